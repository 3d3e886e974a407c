/*
 * Holds the run's error entries in memory and round-trips them through an XML data packet with the
 * columns SEQ, STATUS, TIPO, ID, ERRO and SOLUCAO. escreve cuts each text to its column width
 * first, then drops the entry if its case-folded TIPO and ID pair is already known. As a result
 * the first message for a record wins. carrega rebuilds a log by feeding each stored row to
 * escreve, so the same cutting and de-duplication apply, then restores STATUS only on rows that
 * were kept. salva writes entries back in insertion order.
 */
#include "export/LogErros.h"

#include "core/PacoteXml.h"

#include <QDir>
#include <QFileInfo>

namespace virer::exporta {

namespace {

// These widths are the ones pacoteVazio declares for TIPO, ID and ERRO, so stored texts always fit
// their columns.
constexpr int kLarguraTipo = 60;
constexpr int kLarguraId = 60;
constexpr int kLarguraErro = 256;

// The table cuts texts longer than their column; a surrogate pair is never split.
QString corta(const QString& texto, int largura)
{
    if (texto.size() <= largura)
        return texto;
    QString cortado = texto.left(largura);
    // Example: with a limit of 60, if character 60 is the high half of a pair, 59 characters are
    // kept.
    if (cortado.back().isHighSurrogate())
        cortado.chop(1);
    return cortado;
}

// Entries are compared on the texts as stored (already cut), so a second report whose TIPO
// differs only after the 60th character is the same entry.
QString chave(const QString& tipo, const QString& id)
{
    // The 0x1F separator keeps tipo "AB" with id "C" apart from tipo "A" with id "BC".
    return tipo.toCaseFolded() + QChar(u'\x1F') + id.toCaseFolded();
}

PacoteXml pacoteVazio()
{
    PacoteXml pacote;
    // SOLUCAO is declared as bin.hex with subtype Text and no width; it is the only text column
    // never cut.
    pacote.campos = {
        {QStringLiteral("SEQ"), QStringLiteral("i4"), 0, QString()},
        {QStringLiteral("STATUS"), QStringLiteral("string"), 1, QString()},
        {QStringLiteral("TIPO"), QStringLiteral("string"), kLarguraTipo, QString()},
        {QStringLiteral("ID"), QStringLiteral("string"), kLarguraId, QString()},
        {QStringLiteral("ERRO"), QStringLiteral("string"), kLarguraErro, QString()},
        {QStringLiteral("SOLUCAO"), QStringLiteral("bin.hex"), 0, QStringLiteral("Text")},
    };
    return pacote;
}

[[noreturn]] void corrompido(const QString& caminho, const QString& detalhe)
{
    throw ErroPacoteXml(QStringLiteral("O registro de erros \"%1\" da geração anterior não pôde ser lido: %2")
                            .arg(QDir::toNativeSeparators(caminho), detalhe));
}

}  // namespace

bool LogErros::escreve(int seq, const QString& tipo, const QString& id, const QString& erro,
                       const QString& solucao)
{
    RegistroErro registro;
    registro.seq = seq;
    registro.tipo = corta(tipo, kLarguraTipo);
    registro.id = corta(id, kLarguraId);
    registro.erro = corta(erro, kLarguraErro);
    registro.solucao = solucao;

    // Keyed on the cut texts, so de-duplication matches what the file will store.
    const QString k = chave(registro.tipo, registro.id);
    if (chaves_.contains(k))
        return false;
    chaves_.insert(k, int(registros_.size()));
    registros_.push_back(std::move(registro));
    return true;
}

// Entries and keys are cleared together; clearing only one would make escreve drop new entries or
// accept duplicates.
void LogErros::limpa()
{
    registros_.clear();
    chaves_.clear();
}

void LogErros::salva(const QString& caminho) const
{
    PacoteXml pacote = pacoteVazio();
    pacote.linhas.reserve(registros_.size());
    for (const RegistroErro& r : registros_)
        pacote.linhas.push_back({QString::number(r.seq), corta(r.status, 1), r.tipo, r.id, r.erro, r.solucao});
    pacote.salva(caminho);
}

LogErros LogErros::carrega(const QString& caminho)
{
    LogErros log;
    if (!QFileInfo::exists(caminho))
        return log;

    PacoteXml pacote;
    try {
        pacote = PacoteXml::carrega(caminho);
    } catch (const ErroPacoteXml& e) {
        corrompido(caminho, e.texto());
    }

    for (const QString& nome : {QStringLiteral("SEQ"), QStringLiteral("STATUS"), QStringLiteral("TIPO"),
                                QStringLiteral("ID"), QStringLiteral("ERRO"), QStringLiteral("SOLUCAO")})
        if (pacote.coluna(nome) < 0)
            corrompido(caminho, QStringLiteral("falta a coluna %1.").arg(nome));

    for (std::size_t i = 0; i < pacote.linhas.size(); ++i) {
        bool ok = false;
        // A SEQ that does not parse as an integer rejects the whole file, naming the 1-based row.
        const int seq = pacote.valor(i, QStringLiteral("SEQ")).toInt(&ok);
        if (!ok)
            corrompido(caminho, QStringLiteral("SEQ inválido na linha %1.").arg(i + 1));
        // escreve returns false on duplicates; comparing sizes tells whether this row was kept, so
        // its STATUS is applied only to its own entry.
        const std::size_t antes = log.registros_.size();
        log.escreve(seq, pacote.valor(i, QStringLiteral("TIPO")), pacote.valor(i, QStringLiteral("ID")),
                    pacote.valor(i, QStringLiteral("ERRO")), pacote.valor(i, QStringLiteral("SOLUCAO")));
        if (log.registros_.size() > antes)
            log.registros_.back().status = corta(pacote.valor(i, QStringLiteral("STATUS")), 1);
    }
    return log;
}

}  // namespace virer::exporta
