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
//  - nothing is cached: every call opens the file, and a write replaces the file
//    atomically (temporary file + rename), so a crash never leaves it cut short.
// A missing or unreadable file reads as empty.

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

class ArquivoIni {
public:
    explicit ArquivoIni(QString caminho) : caminho_(std::move(caminho)) {}

    const QString& caminho() const { return caminho_; }

    // Value of a key, or `padrao` when the file, the section or the key is missing.
    QString le(const QString& secao, const QString& chave, const QString& padrao = {}) const;
    bool contem(const QString& secao, const QString& chave) const;
    // Every key of a section in one opening of the file.
    SecaoIni leSecao(const QString& secao) const;
    // Section names in file order (first occurrence of each).
    QStringList secoes() const;

    // Writes a key; false when the file cannot be read back or written (the file is then
    // left as it was).
    bool grava(const QString& secao, const QString& chave, const QString& valor) const;

private:
    QString caminho_;
};

}  // namespace virer
