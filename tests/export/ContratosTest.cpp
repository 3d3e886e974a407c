// Files 42 to 44: contracts, amendments and suppliers.

#include "ObrasContratosBase.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace virer::teste::obrascontratos;
using virer::exporta::RegistroErro;

namespace {

const std::vector<const char*> kArquivos = {"Contratos.txt", "Aditivos.txt", "Fornecedores.txt"};
const std::vector<const char*> kContratosEAditivos = {"Contratos.txt", "Aditivos.txt"};

struct ErroEsperado {
    const char* tipo;
    const char* id;
    const char* erro;
};

void comparaErros(const std::vector<RegistroErro>& obtidos, const std::vector<ErroEsperado>& esperados)
{
    ASSERT_EQ(obtidos.size(), esperados.size());
    for (std::size_t i = 0; i < esperados.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(obtidos[i].tipo, QString::fromUtf8(esperados[i].tipo));
        EXPECT_EQ(obtidos[i].id, QString::fromUtf8(esperados[i].id));
        EXPECT_EQ(obtidos[i].erro, QString::fromUtf8(esperados[i].erro));
    }
}

const QString kSolucaoFornecedor = QStringLiteral("INFORME NO MODULO CONTAS MENU CADASTROS AUXILIARES, 3-FORNECEDORES");

// January: contract 7 on procurement 45 (no year: the exercise year, logged here since the
// procurement file of January does not meet it); suppliers with commitments up to January
// and the register's participant of January, ordered by CPF/CNPJ.
TEST(Contratos, JaneiroIgualAoEsperado)
{
    comparaArquivos(Caso::JaneiroTabelas, QStringLiteral("contratos"), QStringLiteral("janeiro"), kArquivos);
    const Execucao& e = execucao(Caso::JaneiroTabelas);
    comparaErros(e.errosDe(42), {{"LICITACAO", "LICITACAO: 45", "NUMERO DA LICITACAO SEM O ANO: INFORME NUMERO/ANO"},
                                 {"FORNECEDORES", "5", "CPF/CNPJ DO FORNECEDOR INVALIDO"}});
    EXPECT_TRUE(e.errosDe(43).empty());
    EXPECT_TRUE(e.errosDe(44).empty());
    EXPECT_EQ(e.status(QStringLiteral("Contratos.txt")), QStringLiteral("0"));
    EXPECT_EQ(e.status(QStringLiteral("Aditivos.txt")), QStringLiteral("1"));
    EXPECT_EQ(e.status(QStringLiteral("Fornecedores.txt")), QStringLiteral("0"));
}

// March, every entity: a contract with two commitments written once, one without
// procurement (000000000, 09) nor amount, a code of six characters read differently in the
// two files; the amendment without amount written as zero and not logged; suppliers and
// participants together, each once, whatever the register setting.
TEST(Contratos, MarcoConsolidadoIgualAoEsperado)
{
    // The statements as first written give the same files and log.
    for (Caso caso : {Caso::MarcoTabelas, Caso::MarcoCadastroConsolidado, Caso::MarcoTabelasComoEscritas}) {
        comparaArquivos(caso, QStringLiteral("contratos"), QStringLiteral("marco_consolidado"), kArquivos);
        const Execucao& e = execucao(caso);
        comparaErros(e.errosDe(42), {{"VALOR DO CONTRATO", "CONTRATO: 123456", "VALOR DO CONTRATO NAO INFORMADO"},
                                     {"FORNECEDORES", "5", "CPF/CNPJ DO FORNECEDOR INVALIDO"},
                                     {"FORNECEDORES", "3", "CPF/CNPJ DO FORNECEDOR INVALIDO"},
                                     {"FORNECEDORES", "4", "NOME DO FORNECEDOR INVALIDO"}});
        for (const RegistroErro& r : e.errosDe(42)) {
            if (r.tipo == QLatin1String("FORNECEDORES")) {
                EXPECT_EQ(r.solucao, kSolucaoFornecedor);
            }
        }
        EXPECT_EQ(e.status(QStringLiteral("Contratos.txt")), QStringLiteral("0"));
        EXPECT_EQ(e.status(QStringLiteral("Aditivos.txt")), QStringLiteral("1"));
        EXPECT_EQ(e.status(QStringLiteral("Fornecedores.txt")), QStringLiteral("0"));
    }
}

// Entity 1: contracts and amendments are not limited to an entity; the suppliers are (both
// the commitments' and the register's).
TEST(Contratos, MarcoDeUmaEntidadeIgualAoEsperado)
{
    comparaArquivos(Caso::MarcoCadastroEmpresa1, QStringLiteral("contratos"), QStringLiteral("marco_consolidado"),
                    kContratosEAditivos);
    comparaArquivos(Caso::MarcoCadastroEmpresa1, QStringLiteral("contratos"), QStringLiteral("marco_empresa1"),
                    {"Fornecedores.txt"});
    comparaErros(execucao(Caso::MarcoCadastroEmpresa1).errosDe(42),
                 {{"VALOR DO CONTRATO", "CONTRATO: 123456", "VALOR DO CONTRATO NAO INFORMADO"},
                  {"FORNECEDORES", "4", "NOME DO FORNECEDOR INVALIDO"}});
}

// "Não Exportar Fornecedor": the supplier file exists with zero bytes and keeps the status "1".
TEST(Contratos, SemFornecedorArquivoVazioComStatusGerado)
{
    const Execucao& e = execucao(Caso::MarcoEmpresa1SemFornecedor);
    comparaArquivos(Caso::MarcoEmpresa1SemFornecedor, QStringLiteral("contratos"), QStringLiteral("marco_consolidado"),
                    kContratosEAditivos);
    const QFileInfo arquivo(e.caminho(QStringLiteral("Fornecedores.txt")));
    ASSERT_TRUE(arquivo.exists());
    EXPECT_EQ(arquivo.size(), 0);
    EXPECT_EQ(e.status(QStringLiteral("Fornecedores.txt")), QStringLiteral("1"));
    for (const virer::exporta::LinhaStatus& l : e.resultado.status) {
        if (l.arquivo == e.prefixo + QStringLiteral("Fornecedores.txt")) {
            EXPECT_EQ(l.icone, 3);  // shown as "Nenhuma Informação": no line
        }
    }
    for (const RegistroErro& r : e.erros)
        EXPECT_NE(r.tipo, QStringLiteral("FORNECEDORES"));
}

}  // namespace
