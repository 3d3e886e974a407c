#include "DespesaBase.h"

#include "export/RegrasDespesa.h"

#include <gtest/gtest.h>

using namespace virer::exporta;

namespace {

TEST(Pagamento, TipoDeRetencaoPeloCodigoDaReceita)
{
    const std::pair<const char*, const char*> casos[] = {
        {"1113.05.00", "1"}, {"1112.04.31", "2"}, {"1210.29.01", "4"},
        {"1112.02.00", "5"}, {"", "5"},           {"11120400", "5"},
    };
    for (const auto& [codre, tipo] : casos)
        EXPECT_EQ(tipoRetencao(QString::fromLatin1(codre)), QString::fromLatin1(tipo)) << codre;
}

}  // namespace

// ---- runs of files 18 to 20 on the fixture database ----

namespace {

using namespace virer::teste::despesa;

TEST(Pagamento, ArquivosIguaisAosEsperados)
{
    comparaGrupo(QStringLiteral("pagamento"),
                 {QStringLiteral("Pagamentos.txt"), QStringLiteral("EstornoPagamento.txt"), QStringLiteral("Retencao.txt")});
}

// The payments' totals read in one pass give the bytes and the log of one summing statement
// per row (bank and cash halves, two accounts, a discount share, a unit without court code).
TEST(Pagamento, SomasNumaPassadaIguaisAsSomasPorLinha)
{
    for (Caso caso : {Caso::JaneiroConsolidado, Caso::MarcoConsolidado, Caso::MarcoEmpresa1, Caso::FevereiroSemLei}) {
        const Execucao porLinha = execucaoPorLinha(caso, 18, 20);
        ASSERT_EQ(porLinha.resultado.status.size(), 3u) << nomeCaso(caso) << ": " << porLinha.resultado.mensagem.toStdString();
        for (const QString& arquivo : {QStringLiteral("Pagamentos.txt"), QStringLiteral("EstornoPagamento.txt")}) {
            EXPECT_TRUE(mesmosBytes(pastaEsperada(QStringLiteral("pagamento"), caso) + arquivo, porLinha.caminho(arquivo)))
                << nomeCaso(caso);
            EXPECT_EQ(porLinha.status(arquivo), execucao(caso).status(arquivo)) << nomeCaso(caso);
        }
        const auto esperados = execucao(caso).errosDe(17);
        const auto erros = porLinha.errosDe(17);
        ASSERT_EQ(erros.size(), esperados.size()) << nomeCaso(caso);
        for (size_t i = 0; i < erros.size(); ++i)
            EXPECT_EQ(erros[i].tipo + erros[i].id + erros[i].erro, esperados[i].tipo + esperados[i].id + esperados[i].erro)
                << nomeCaso(caso);
    }
}

TEST(Pagamento, ErrosDosPagamentos)
{
    const Execucao& e = execucao(Caso::MarcoConsolidado);
    EXPECT_EQ(e.status(QStringLiteral("Pagamentos.txt")), QStringLiteral("0"));
    // The payments file logs under 17, the number its label carries: the source without court
    // code once for commitment 17, and the unit without court code of commitment 18.
    auto comTipo = [](const std::vector<virer::exporta::RegistroErro>& erros, const char* tipo) {
        std::vector<virer::exporta::RegistroErro> r;
        for (const auto& erro : erros)
            if (erro.tipo == QLatin1String(tipo))
                r.push_back(erro);
        return r;
    };
    const auto erros = e.errosDe(17);
    EXPECT_EQ(erros.size(), 2u);
    const auto fonte = comTipo(erros, "PAGAMENTOS");
    ASSERT_EQ(fonte.size(), 1u);
    EXPECT_EQ(fonte[0].id.toStdString(), "EMPENHO: 17");
    EXPECT_EQ(fonte[0].erro.toStdString(), "RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO NÃO PREENCHIDOS");
    const auto unidade = comTipo(erros, "UNIDADE ORCAMENTARIA");
    ASSERT_EQ(unidade.size(), 1u);
    EXPECT_EQ(unidade[0].id.toStdString(), "EMPENHO: 18");
    EXPECT_TRUE(e.errosDe(18).empty());

    // Entity 1 has no payment without source code, only the one of the unit without code.
    const auto erros1 = execucao(Caso::MarcoEmpresa1).errosDe(17);
    ASSERT_EQ(erros1.size(), 1u);
    EXPECT_EQ(erros1[0].id.toStdString(), "EMPENHO: 18");
    EXPECT_EQ(execucao(Caso::JaneiroConsolidado).status(QStringLiteral("Pagamentos.txt")), QStringLiteral("1"));
}

TEST(Pagamento, RetencaoSemValorRegistrada)
{
    const Execucao& e = execucao(Caso::MarcoConsolidado);
    EXPECT_EQ(e.status(QStringLiteral("Retencao.txt")), QStringLiteral("0"));
    const auto erros = e.errosDe(20);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].tipo.toStdString(), "RETENCAO");
    EXPECT_EQ(erros[0].id.toStdString(), "EMPENHO: 18 SUB: 0");
    EXPECT_EQ(execucao(Caso::JaneiroConsolidado).status(QStringLiteral("Retencao.txt")), QStringLiteral("1"));
    EXPECT_EQ(e.status(QStringLiteral("EstornoPagamento.txt")), QStringLiteral("1"));
}

}  // namespace
