// Files 21 to 25: budget revenue, extra-budgetary revenue and expense, transfers.

#include "ReceitaRestosBase.h"

#include "export/ReceitaRegras.h"

#include <gtest/gtest.h>

using namespace virer::teste::receitarestos;
using virer::Decimal;

namespace {

const char* const kArquivos[] = {"ReceitaOrcamentaria.txt", "ReceitaExtra.txt", "DespesaExtra.txt",
                                 "TransfRecebida.txt", "TransfConcedida.txt"};

TEST(Receita, TipoDaReceitaOrcamentaria)
{
    struct Caso {
        const char* codigo;
        Decimal valor;
        const char* tipo;
    };
    const Caso casos[] = {
        {"11120400", {136756, 2}, "1"},
        {"11120400", {0, 2}, "2"},
        {"13250000", {-300, 2}, "2"},
        {"97210100", {-30000, 2}, "3"},  // deductions are kind 3 whatever the sign
        {"97210100", {30000, 2}, "3"},
        {"", {100, 2}, "1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        EXPECT_EQ(virer::exporta::receita::tipoReceitaOrcamentaria(QString::fromLatin1(c.codigo), c.valor),
                  QString::fromLatin1(c.tipo));
    }
}

// March: codes grouped over both entities, a code cut to nine digits, a net negative code,
// a deduction; the chamber's transfers left out of files 22 and 23 and written in 24 and 25
// (an unregistered entity's and a negative entry left out of 24).
TEST(Receita, MarcoConsolidadoIgualAoEsperado)
{
    comparaGrupo(QStringLiteral("receita"), Caso::MarcoConsolidado, kArquivos);
}

// Entity 1: files 21 to 23 limited to it, 24 and 25 not; ENTE_TRANS empty is written as zeros.
TEST(Receita, MarcoDeUmaEntidadeIgualAoEsperado)
{
    comparaGrupo(QStringLiteral("receita"), Caso::MarcoEmpresa1, kArquivos);
}

// January: only budget revenue moved; the other four files exist with zero bytes.
TEST(Receita, JaneiroIgualAoEsperado)
{
    comparaGrupo(QStringLiteral("receita"), Caso::JaneiroConsolidado, kArquivos);
}

TEST(Receita, StatusDosArquivos)
{
    const Execucao& mar = execucao(Caso::MarcoConsolidado);
    for (const char* nome : kArquivos)
        EXPECT_EQ(mar.status(QLatin1String(nome)), QStringLiteral("1")) << nome;

    const Execucao& mar1 = execucao(Caso::MarcoEmpresa1);
    EXPECT_EQ(mar1.status(QStringLiteral("TransfRecebida.txt")), QStringLiteral("0"));
    EXPECT_EQ(mar1.status(QStringLiteral("TransfConcedida.txt")), QStringLiteral("1"));  // no check of its own

    const Execucao& jan = execucao(Caso::JaneiroConsolidado);
    EXPECT_EQ(jan.status(QStringLiteral("ReceitaOrcamentaria.txt")), QStringLiteral("1"));
    for (const char* nome : {"ReceitaExtra.txt", "DespesaExtra.txt", "TransfRecebida.txt", "TransfConcedida.txt"})
        EXPECT_EQ(jan.status(QLatin1String(nome)), QStringLiteral("3")) << nome;
}

// Two transfer rows without ENTE_TRANS log one entry; with ENTE_TRANS nothing is logged.
TEST(Receita, EnteTransferidorVazioRegistradoUmaVez)
{
    const auto& erros = execucao(Caso::MarcoEmpresa1).erros;
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].seq, 22);
    EXPECT_EQ(erros[0].tipo, QStringLiteral("TRANSF. RECEBIDA"));
    EXPECT_EQ(erros[0].id, QString());
    EXPECT_EQ(erros[0].erro, QStringLiteral("NENHUM CÓDIGO INFORMADO PARA ENTRE TRANSFERIDOR"));
    EXPECT_EQ(erros[0].solucao,
              QStringLiteral("INFORME NO MODULO ATUAL MENU RELACIONAMENTO DAS TABELAS, CODIGO DO ENTE TRANSFERIDOR"));

    EXPECT_TRUE(execucao(Caso::MarcoConsolidado).erros.empty());
    EXPECT_TRUE(execucao(Caso::JaneiroConsolidado).erros.empty());
}

}  // namespace
