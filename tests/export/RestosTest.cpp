// Files 26 to 29: cancellations, payments, payment reversals and withholdings of
// carried-over commitments.

#include "ReceitaRestosBase.h"

#include "export/RestosRegras.h"

#include <gtest/gtest.h>

using namespace virer::teste::receitarestos;

namespace {

const char* const kArquivos[] = {"CancelamentoRestos.txt", "PagamentosRestos.txt", "EstornoPagamentoRestos.txt",
                                 "RetencaoRestos.txt"};

TEST(Restos, DescricaoDoCancelamento)
{
    using virer::exporta::restos::descricaoCancelamento;
    EXPECT_EQ(descricaoCancelamento(QString()), QStringLiteral("NAO INFORMADO"));
    EXPECT_EQ(descricaoCancelamento(QStringLiteral("  \r\n ")), QStringLiteral("NAO INFORMADO"));
    // The line break goes before cleaning, so the words around it join.
    EXPECT_EQ(descricaoCancelamento(QStringLiteral("saldo\r\nanulado")), QStringLiteral("SALDOANULADO"));
    EXPECT_EQ(descricaoCancelamento(QString(130, QLatin1Char('a'))), QString(120, QLatin1Char('A')));
}

// March: a cancellation of a missing commitment (0000000, 1899, N), a description with
// accents, apostrophe, slash and a line break, one cut to 120; payments from bank and cash
// (the discount share's cheque cut to DESCON), reversals (the one whose creditor is missing
// only in file 27); withholdings grouped per commitment with the discount share and kinds 1, 4, 5.
TEST(Restos, MarcoConsolidadoIgualAoEsperado)
{
    comparaGrupo(QStringLiteral("restos"), Caso::MarcoConsolidado, kArquivos);
}

// Entity 1: all four files limited to it; file 28 is left empty.
TEST(Restos, MarcoDeUmaEntidadeIgualAoEsperado)
{
    comparaGrupo(QStringLiteral("restos"), Caso::MarcoEmpresa1, kArquivos);
}

TEST(Restos, JaneiroIgualAoEsperado)
{
    comparaGrupo(QStringLiteral("restos"), Caso::JaneiroConsolidado, kArquivos);
}

TEST(Restos, StatusDosArquivos)
{
    const Execucao& mar = execucao(Caso::MarcoConsolidado);
    for (const char* nome : kArquivos)
        EXPECT_EQ(mar.status(QLatin1String(nome)), QStringLiteral("1")) << nome;

    const Execucao& mar1 = execucao(Caso::MarcoEmpresa1);
    EXPECT_EQ(mar1.status(QStringLiteral("EstornoPagamentoRestos.txt")), QStringLiteral("3"));
    EXPECT_EQ(mar1.status(QStringLiteral("RetencaoRestos.txt")), QStringLiteral("1"));

    const Execucao& jan = execucao(Caso::JaneiroConsolidado);
    EXPECT_EQ(jan.status(QStringLiteral("CancelamentoRestos.txt")), QStringLiteral("1"));
    for (const char* nome : {"PagamentosRestos.txt", "EstornoPagamentoRestos.txt", "RetencaoRestos.txt"})
        EXPECT_EQ(jan.status(QLatin1String(nome)), QStringLiteral("3")) << nome;
}

}  // namespace
