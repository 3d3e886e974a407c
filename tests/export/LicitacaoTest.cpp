// Files 39 to 41: procurements, participants and proposals, from the suite's tables or from
// this module's register (LICITACAO).

#include "ObrasContratosBase.h"

#include <gtest/gtest.h>

using namespace virer::teste::obrascontratos;
using virer::exporta::RegistroErro;

namespace {

const std::vector<const char*> kArquivos = {"Licitacao.txt", "Participantes.txt", "Propostas.txt"};

struct ErroEsperado {
    int seq;
    const char* tipo;
    const char* id;
    const char* erro;
};

void comparaErros(const std::vector<RegistroErro>& obtidos, const std::vector<ErroEsperado>& esperados)
{
    ASSERT_EQ(obtidos.size(), esperados.size());
    for (std::size_t i = 0; i < esperados.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(obtidos[i].seq, esperados[i].seq);
        EXPECT_EQ(obtidos[i].tipo, QString::fromUtf8(esperados[i].tipo));
        EXPECT_EQ(obtidos[i].id, QString::fromUtf8(esperados[i].id));
        EXPECT_EQ(obtidos[i].erro, QString::fromUtf8(esperados[i].erro));
        EXPECT_FALSE(obtidos[i].solucao.isEmpty());
    }
}

std::vector<RegistroErro> errosDaLicitacao(Caso caso)
{
    std::vector<RegistroErro> r;
    for (int seq = 39; seq <= 41; ++seq)
        for (const RegistroErro& e : execucao(caso).errosDe(seq))
            r.push_back(e);
    return r;
}

// No LICITACAO key: the suite's tables. 12/11 gives 000122011; a participant's proposal
// items summed (14.755 rounds to 14.76), an item without value counts as zero.
TEST(Licitacao, TabelasDaSuiteEmJaneiro)
{
    comparaArquivos(Caso::JaneiroTabelas, QStringLiteral("licitacao"), QStringLiteral("janeiro_tabelas"), kArquivos);
    EXPECT_TRUE(errosDaLicitacao(Caso::JaneiroTabelas).empty());
    for (const char* nome : kArquivos)
        EXPECT_EQ(execucao(Caso::JaneiroTabelas).status(QLatin1String(nome)), QStringLiteral("1")) << nome;
}

// LICITACAO "0", and "2" for entity 1: the suite's tables, never limited to an entity.
// "Obra" gives the object type 0, "OBRAS" 1; a NUMLIC without year takes the exercise year;
// a participant whose supplier is missing gets 14 zeros; an empty amount is zero.
TEST(Licitacao, TabelasDaSuiteEmMarco)
{
    comparaArquivos(Caso::MarcoTabelas, QStringLiteral("licitacao"), QStringLiteral("marco_tabelas"), kArquivos);
    comparaArquivos(Caso::MarcoEmpresa1SemFornecedor, QStringLiteral("licitacao"), QStringLiteral("marco_tabelas"),
                    kArquivos);
}

// The number without year and the missing amount are logged once each; every file that
// writes the completed number is marked "Dados incorretos".
TEST(Licitacao, TabelasDaSuiteRegistramNumeroSemAnoEValorVazio)
{
    for (Caso caso : {Caso::MarcoTabelas, Caso::MarcoEmpresa1SemFornecedor}) {
        comparaErros(errosDaLicitacao(caso),
                     {{39, "LICITACAO", "LICITACAO: 45", "NUMERO DA LICITACAO SEM O ANO: INFORME NUMERO/ANO"},
                      {39, "VALOR DA LICITACAO", "LICITACAO: 45", "VALOR DA LICITACAO NAO INFORMADO"}});
        for (const char* nome : kArquivos)
            EXPECT_EQ(execucao(caso).status(QLatin1String(nome)), QStringLiteral("0")) << nome;
    }
}

// LICITACAO "1": the register, every entity. Digits of the number, first two characters of
// the modality, first of the type; the orphan proposal is written, the participant kept
// under an old modality is not, nor anything homologated outside March.
TEST(Licitacao, CadastroConsolidado)
{
    comparaArquivos(Caso::MarcoCadastroConsolidado, QStringLiteral("licitacao"),
                    QStringLiteral("marco_cadastro_consolidado"), kArquivos);
    comparaErros(errosDaLicitacao(Caso::MarcoCadastroConsolidado),
                 {{39, "VALOR DA LICITACAO", "LICITACAO: 00004/2011", "VALOR DA LICITACAO NAO INFORMADO"},
                  {41, "VALOR DA PROPOSTA", "LICITACAO: 00012/2011 DOCUMENTO: 123.456.789-01",
                   "VALOR DA PROPOSTA NAO INFORMADO"}});
    const Execucao& e = execucao(Caso::MarcoCadastroConsolidado);
    EXPECT_EQ(e.status(QStringLiteral("Licitacao.txt")), QStringLiteral("0"));
    EXPECT_EQ(e.status(QStringLiteral("Participantes.txt")), QStringLiteral("1"));
    EXPECT_EQ(e.status(QStringLiteral("Propostas.txt")), QStringLiteral("0"));
}

// LICITACAO " 1 " (trimmed) for entity 1: entity 3's procurement and its rows are left out.
TEST(Licitacao, CadastroDeUmaEntidade)
{
    comparaArquivos(Caso::MarcoCadastroEmpresa1, QStringLiteral("licitacao"), QStringLiteral("marco_cadastro_empresa1"),
                    kArquivos);
    comparaErros(errosDaLicitacao(Caso::MarcoCadastroEmpresa1),
                 {{41, "VALOR DA PROPOSTA", "LICITACAO: 00012/2011 DOCUMENTO: 123.456.789-01",
                   "VALOR DA PROPOSTA NAO INFORMADO"}});
    const Execucao& e = execucao(Caso::MarcoCadastroEmpresa1);
    EXPECT_EQ(e.status(QStringLiteral("Licitacao.txt")), QStringLiteral("1"));
    EXPECT_EQ(e.status(QStringLiteral("Participantes.txt")), QStringLiteral("1"));
    EXPECT_EQ(e.status(QStringLiteral("Propostas.txt")), QStringLiteral("0"));
}

}  // namespace
