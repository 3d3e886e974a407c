// The self-check of a month's files: silent on what the run wrote, and one problem, with its
// file, line and field, for each kind of damage done to a copy.

#include "ExecucaoCompletaBase.h"

#include "export/Conferencia.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace virer::teste::completa {
namespace {

using exporta::ProblemaConferencia;
using exporta::ResultadoConferencia;

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void grava(const QString& caminho, const QByteArray& bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Offset of the first byte of a line (1-based) in the file.
qsizetype inicioDaLinha(const QByteArray& b, int linha)
{
    qsizetype p = 0;
    for (int i = 1; i < linha; ++i)
        p = b.indexOf("\r\n", p) + 2;
    return p;
}

TEST(Conferencia, SaidaDaExecucaoSemProblemas)
{
    const ExecucaoCompleta& e = execucaoCompleta();
    const ResultadoConferencia r = exporta::confereArquivos(e.pasta(), QStringLiteral("201001"), 3, 2011);
    for (const ProblemaConferencia& p : r.problemas)
        ADD_FAILURE() << p.arquivo.toStdString() << " line " << p.linha << " " << p.campo.toStdString() << ": "
                      << p.descricao.toStdString();
    EXPECT_TRUE(r.ok());
    ASSERT_EQ(r.arquivos.size(), 44u);
    for (const exporta::ConferenciaArquivo& a : r.arquivos) {
        SCOPED_TRACE(a.arquivo.toStdString());
        EXPECT_TRUE(a.existe);
        EXPECT_EQ(a.linhas, le(e.pasta() + a.arquivo).count("\r\n"));
        EXPECT_GT(a.linhas, 0);  // the fixture has rows for every file
        EXPECT_EQ(a.problemas, 0);
    }
}

// One damage per kind, each in a file of its own. Positions are the court's 1-based columns.
struct Dano {
    const char* arquivo;
    std::function<void(QByteArray&)> aplica;
    qint64 linha;          // expected line of the problem (0: the file)
    const char* campo;     // expected field ("": the line or file as a whole)
    const char* trecho;    // expected part of the description
};

void substitui(QByteArray& b, int linha, int coluna, const QByteArray& texto)
{
    b.replace(inicioDaLinha(b, linha) + coluna - 1, texto.size(), texto);
}

const Dano kDanos[] = {
    // Decrees: line 1 one byte short (its last blank of the unit code removed).
    {"Decretos.txt", [](QByteArray& b) { b.remove(inicioDaLinha(b, 1) + 31, 1); }, 1, "",
     "linha com 31 caracteres; o layout tem 32"},
    // Commitments: a letter inside the commitment number (columns 54 to 60) of line 2.
    {"Empenhos.txt", [](QByteArray& b) { substitui(b, 2, 58, "A"); }, 2, "NEMPG", "\"0000A16\""},
    // Liquidations: 31 February as the liquidation date (columns 30 to 37).
    {"Liquidacao.txt", [](QByteArray& b) { substitui(b, 1, 30, "31022011"); }, 1, "DATAE", "\"31022011\""},
    // Appropriations: a decimal point in the amount (columns 41 to 56).
    {"Dotacao.txt", [](QByteArray& b) { substitui(b, 1, 41, "0000000001234.50"); }, 1, "DOTAC",
     "\"0000000001234.50\""},
    // Actions: a byte Windows-1252 does not define, inside the name.
    {"Acao.txt", [](QByteArray& b) { substitui(b, 1, 13, QByteArray(1, char(0x81))); }, 1, "",
     "byte 0x81 fora do Windows-1252 na coluna 13"},
    // Programmes: a line feed left inside the name, in place of the blank at column 17.
    {"Programas.txt", [](QByteArray& b) { substitui(b, 1, 17, "\n"); }, 1, "",
     "quebra de linha solta na coluna 17"},
};

TEST(Conferencia, CadaDanoApontadoComArquivoLinhaECampo)
{
    const ExecucaoCompleta& e = execucaoCompleta();
    QTemporaryDir copia;
    ASSERT_TRUE(copia.isValid());
    const QString pasta = copia.path() + QLatin1Char('/');
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos())
        ASSERT_TRUE(QFile::copy(e.caminho(d.nome), pasta + e.prefixo() + d.nome));

    for (const Dano& d : kDanos) {
        const QString caminho = pasta + e.prefixo() + QLatin1String(d.arquivo);
        QByteArray b = le(caminho);
        const QByteArray original = b;
        d.aplica(b);
        ASSERT_NE(b, original) << d.arquivo;
        grava(caminho, b);
    }
    ASSERT_TRUE(QFile::remove(pasta + e.prefixo() + QStringLiteral("Fornecedores.txt")));

    const ResultadoConferencia r = exporta::confereArquivos(pasta, QStringLiteral("201001"), 3, 2011);
    EXPECT_FALSE(r.ok());

    // Exactly one problem per damage, none elsewhere.
    if (r.problemas.size() != std::size(kDanos) + 1) {
        for (const ProblemaConferencia& p : r.problemas)
            ADD_FAILURE() << p.arquivo.toStdString() << ", line " << p.linha << ", field " << p.campo.toStdString()
                          << ": " << p.descricao.toStdString();
    }
    for (const Dano& d : kDanos) {
        SCOPED_TRACE(d.arquivo);
        const QString nome = e.prefixo() + QLatin1String(d.arquivo);
        int achados = 0;
        for (const ProblemaConferencia& p : r.problemas) {
            if (p.arquivo != nome)
                continue;
            ++achados;
            EXPECT_EQ(p.linha, d.linha);
            EXPECT_EQ(p.campo, QString::fromUtf8(d.campo));
            EXPECT_TRUE(p.descricao.contains(QString::fromUtf8(d.trecho))) << p.descricao.toStdString();
        }
        EXPECT_EQ(achados, 1);
    }

    const QString fornecedores = e.prefixo() + QStringLiteral("Fornecedores.txt");
    bool faltaApontada = false;
    for (const ProblemaConferencia& p : r.problemas)
        if (p.arquivo == fornecedores)
            faltaApontada = p.linha == 0 && p.descricao == QStringLiteral("arquivo não encontrado");
    EXPECT_TRUE(faltaApontada);

    // The per-file summary agrees: the damaged files have one problem each, the rest none.
    for (const exporta::ConferenciaArquivo& a : r.arquivos) {
        bool danificado = a.arquivo == fornecedores;
        for (const Dano& d : kDanos)
            danificado = danificado || a.arquivo == e.prefixo() + QLatin1String(d.arquivo);
        EXPECT_EQ(a.problemas, danificado ? 1 : 0) << a.arquivo.toStdString();
        EXPECT_EQ(a.existe, a.arquivo != fornecedores);
    }
}

}  // namespace
}  // namespace virer::teste::completa
