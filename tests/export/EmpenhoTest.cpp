/*
 * Tests the commitment rules in two parts. First, pure functions from RegrasDespesa are checked
 * against literal tables of inputs and outputs. Then files 15 to 17 are checked using the runs
 * cached by DespesaBase, so these tests read results instead of generating them again.
 */
#include "DespesaBase.h"

#include "export/RegrasDespesa.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace virer::exporta;

namespace {

TEST(Empenho, TipoDeEmpenho)
{
    // The mapping is case sensitive: "or" gives an empty type, as unknown and empty codes do.
    const std::pair<const char*, const char*> casos[] = {
        {"OR", "1"}, {"AD", "1"}, {"ES", "2"}, {"RD", "2"}, {"GL", "3"}, {"XX", ""}, {"", ""}, {"or", ""},
    };
    for (const auto& [tpem, tipo] : casos)
        EXPECT_EQ(tipoEmpenho(QString::fromLatin1(tpem)), QString::fromLatin1(tipo)) << tpem;
}

TEST(Empenho, TipoDeObjetoPelaPrimeiraRegra)
{
    struct Caso {
        const char* grupo;
        const char* elemento;
        const char* tipo;
    };
    // Group "1" decides alone. Otherwise the element picks the type, and unlisted elements such as
    // 31, or an empty pair, fall to "7".
    const Caso casos[] = {
        {"1", "39", "6"},  // personnel wins over the element
        {"3", "35", "1"}, {"3", "36", "1"}, {"3", "39", "1"}, {"3", "30", "3"},
        {"4", "52", "3"}, {"4", "51", "4"}, {"3", "31", "7"}, {"", "", "7"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(tipoObjeto(QString::fromLatin1(c.grupo), QString::fromLatin1(c.elemento)),
                  QString::fromLatin1(c.tipo))
            << c.grupo << "/" << c.elemento;
}

TEST(Empenho, SubElementoSoParaOsElementosDesdobrados)
{
    struct Caso {
        const char* elemento;
        const char* desdobro;
        const char* sub;
    };
    // For the listed elements the desdobro is zero-padded to two digits ("5" becomes "05", empty
    // becomes "00"). For 31, 35 and an empty element the result is "99" whatever the desdobro.
    const Caso casos[] = {
        {"39", "5", "05"}, {"30", "12", "12"}, {"36", "", "00"}, {"52", "3", "03"}, {"92", "1", "01"},
        {"31", "5", "99"}, {"35", "7", "99"}, {"", "7", "99"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(subElemento(QString::fromLatin1(c.elemento), QString::fromLatin1(c.desdobro)),
                  QString::fromLatin1(c.sub))
            << c.elemento << "/" << c.desdobro;
}

TEST(Empenho, DescricaoEmDuasPartesDe255)
{
    // 200 'a', a CR LF pair and 100 'b', uppercased in the result.
    const QString longa = QString(200, u'a') + QStringLiteral("\r\n") + QString(100, u'b');
    const DescricaoEmpenho d = descricaoEmpenho(longa);
    // The line break is dropped, not replaced, so 300 characters remain.
    EXPECT_EQ(d.parte1, QString(200, u'A') + QString(55, u'B'));
    // 255 characters go in the first part (200 A and 55 B) and the remaining 45 B go in the
    // second: 255 + 45 = 300.
    EXPECT_EQ(d.parte2, QString(45, u'B'));

    const DescricaoEmpenho curta = descricaoEmpenho(QStringLiteral("Aquisição de 'material' - escola"));
    // Accents are removed. The expected doubled and tripled spaces show that each apostrophe
    // becomes a space while the hyphen is dropped. A text that fits in one part gets "NADA
    // INFORMADO" as its second part.
    EXPECT_EQ(curta.parte1, QStringLiteral("AQUISICAO DE  MATERIAL   ESCOLA"));
    EXPECT_EQ(curta.parte2, QStringLiteral("NADA INFORMADO"));

    const DescricaoEmpenho vazia = descricaoEmpenho(QStringLiteral(" \r\n "));
    // A text made only of blanks and a line break counts as empty in both parts.
    EXPECT_EQ(vazia.parte1, QStringLiteral("NADA INFORMADO"));
    EXPECT_EQ(vazia.parte2, QStringLiteral("NADA INFORMADO"));
}

TEST(Empenho, DocumentoDoCredor)
{
    // Only the digits are kept and padded with leading zeros to 14: the 11-digit CPF gains three
    // zeros, and the 14-digit CNPJ stays as is. A missing or blank document is replaced by the
    // second argument, padded the same way.
    EXPECT_EQ(documentoCredor(QStringLiteral("123.456.789-01"), QStringLiteral("77")), QStringLiteral("00012345678901"));
    EXPECT_EQ(documentoCredor(QStringLiteral("12.345.678/0001-90"), QStringLiteral("77")),
              QStringLiteral("12345678000190"));
    EXPECT_EQ(documentoCredor(QString(), QStringLiteral("77")), QStringLiteral("00000000000077"));
    EXPECT_EQ(documentoCredor(QStringLiteral("  "), QStringLiteral("77")), QStringLiteral("00000000000077"));
    EXPECT_TRUE(credorSemDocumento(QString()));
    EXPECT_TRUE(credorSemDocumento(QStringLiteral(" - ")));
    EXPECT_FALSE(credorSemDocumento(QStringLiteral("123")));
}

TEST(Liquidacao, NotaFiscalSoComNumero)
{
    const QDate data(2012, 3, 5);
    // The number keeps its digits padded to 15, the series passes through, and the date is written
    // day, month, year.
    const NotaFiscal com = notaFiscal(QStringLiteral("NF-123"), QStringLiteral("A1"), data);
    EXPECT_EQ(com.numero, QStringLiteral("000000000000123"));
    EXPECT_EQ(com.serie, QStringLiteral("A1"));
    EXPECT_EQ(com.data, QStringLiteral("05032012"));
    // Each of these notes yields all three fields empty together, never a partial note.
    for (const char* nota : {"000", "S/N", "", " 0 0 "}) {
        const NotaFiscal sem = notaFiscal(QString::fromLatin1(nota), QStringLiteral("A1"), data);
        EXPECT_TRUE(sem.numero.isEmpty() && sem.serie.isEmpty() && sem.data.isEmpty()) << nota;
    }
}

}  // namespace

// ---- runs of files 15 to 17 on the fixture database ----

namespace {

using namespace virer::teste::despesa;

TEST(Empenho, ArquivosIguaisAosEsperados)
{
    comparaGrupo(QStringLiteral("empenho"),
                 {QStringLiteral("Empenhos.txt"), QStringLiteral("Estorno.txt"), QStringLiteral("Liquidacao.txt")});
}

TEST(Empenho, CredorSemDocumentoRegistradoUmaVezPorCredor)
{
    // Creditor 3 has two commitments in March (16 and 17); the log holds it once.
    const Execucao& e = execucao(Caso::MarcoConsolidado);
    // In the March consolidated run, file 15 gets status 0; January, whose only commitment has a
    // CNPJ creditor, gets 1.
    EXPECT_EQ(e.status(QStringLiteral("Empenhos.txt")), QStringLiteral("0"));
    int credor = 0;
    // errosDe(15) returns the log entries of file 15. The creditor error has to appear exactly
    // once, with id "3", although creditor 3 has two March commitments.
    for (const auto& erro : e.errosDe(15))
        if (erro.erro == QStringLiteral("CPF/CNPJ DO CREDOR INVALIDO")) {
            ++credor;
            EXPECT_EQ(erro.tipo.toStdString(), "EMPENHOS");
            EXPECT_EQ(erro.id.toStdString(), "3");
        }
    EXPECT_EQ(credor, 1);
    EXPECT_EQ(execucao(Caso::JaneiroConsolidado).status(QStringLiteral("Empenhos.txt")), QStringLiteral("1"));
}

TEST(Empenho, NumeroDeLicitacaoSemAnoRegistrado)
{
    const Execucao& e = execucao(Caso::MarcoConsolidado);
    const auto erros = e.errosDe(15);
    // "45" is the number of commitment 13, the only one in March without a year.
    const auto it = std::find_if(erros.begin(), erros.end(),
                                 [](const auto& r) { return r.id == QStringLiteral("LICITACAO: 45"); });
    ASSERT_NE(it, erros.end());
    EXPECT_TRUE(it->erro.contains(QStringLiteral("SEM O ANO")));
    // 12/09, 7/98, 5/2012 and an empty number are complete: nothing else about procurement.
    EXPECT_EQ(std::count_if(erros.begin(), erros.end(), [](const auto& r) { return r.id.startsWith(QStringLiteral("LICITACAO")); }), 1);
}

TEST(Empenho, EstornoELiquidacaoSemVerificacao)
{
    for (Caso caso : {Caso::MarcoConsolidado, Caso::MarcoEmpresa1}) {
        const Execucao& e = execucao(caso);
        EXPECT_EQ(e.status(QStringLiteral("Estorno.txt")), QStringLiteral("1")) << nomeCaso(caso);
        EXPECT_EQ(e.status(QStringLiteral("Liquidacao.txt")), QStringLiteral("1")) << nomeCaso(caso);
    }
    // January has no commitment reversal in the fixture; all three reversals, 20 to 22, are dated
    // March.
    EXPECT_EQ(execucao(Caso::JaneiroConsolidado).status(QStringLiteral("Estorno.txt")), QStringLiteral("3"));
}

}  // namespace
