#pragma once

// INI files as Windows reads and writes them (GetPrivateProfileString /
// WritePrivateProfileString), which is how the suite's other modules see the same files:
//  - sections in square brackets, key=value lines; section and key names matched without
//    regard to case; the first matching section and the first matching key win;
//  - reading drops the blanks around the value and one pair of matching quotes ('...' or
//    "...") around it; lines before the first section, lines starting with ";" and lines
//    without "=" are skipped;
//  - writing stores "key=value" with the value exactly as typed (a line break, which the
//    format cannot hold, becomes a blank); the file and the section are created by the
//    first write; every other line (comments, other keys and sections) is kept byte for
//    byte; lines end in CR LF;
//  - text is Windows-1252;
//  - nothing is cached: every call opens the file, and a write replaces the whole file at
//    once (core/GravacaoAtomica), so a crash or a full disk never leaves it cut short or
//    half old, half new.
// A missing file reads as empty; one that is there but cannot be read (no permission, a folder
// in its place, a disk error) throws ErroLeituraIni, so that it is never taken for an empty one.

#include "core/Erro.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace virer {

// The keys of one section as read at one moment.
class SecaoIni {
public:
    using Pares = std::vector<std::pair<QString, QString>>;

    // Value of the key (matched without regard to case), or `padrao` when absent.
    QString valor(const QString& chave, const QString& padrao = {}) const;
    bool contem(const QString& chave) const;
    // Key and value pairs in file order, first occurrence of each key only.
    const Pares& pares() const { return pares_; }

private:
    friend class ArquivoIni;
    Pares pares_;
};

// "Não foi possível ler o arquivo <caminho>: <motivo>." with what to do.
class ErroLeituraIni : public Erro {
public:
    ErroLeituraIni(const QString& texto, QString motivo) : Erro(texto), motivo_(std::move(motivo)) {}
    // The cause alone, without the file's name.
    const QString& motivo() const { return motivo_; }

private:
    QString motivo_;
};

class ArquivoIni {
public:
    explicit ArquivoIni(QString caminho) : caminho_(std::move(caminho)) {}

    const QString& caminho() const { return caminho_; }

    // Value of a key, or `padrao` when the file, the section or the key is missing. The readers
    // throw ErroLeituraIni when the file is there but cannot be read.
    QString le(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    bool contem(const QString& secao, const QString& chave) const;
    // Every key of a section in one opening of the file.
    SecaoIni leSecao(const QString& secao) const;
    // Section names in file order (first occurrence of each).
    QStringList secoes() const;

    // Writes a key; false when the file cannot be read back or written (the file is then
    // left as it was and `motivo`, when given, says why in Portuguese, naming the file).
    bool grava(const QString& secao, const QString& chave, const QString& valor, QString* motivo = nullptr) const;
    // Writes several keys of one section in one replacement of the file: a reader sees all of
    // them or none. Each key as grava() would write it, in the order given.
    bool grava(const QString& secao, const SecaoIni::Pares& valores, QString* motivo = nullptr) const;

private:
    QString caminho_;
};

}  // namespace virer
