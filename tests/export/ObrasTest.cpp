// Files 35 to 38: public works.

#include "ObrasContratosBase.h"

#include <gtest/gtest.h>

using namespace virer::teste::obrascontratos;

namespace {

const std::vector<const char*> kArquivos = {"ObraCadastro.txt", "ObraInicio.txt", "ObraConclusao.txt",
                                            "ObraSituacao.txt"};

// January: the work begun in January is registered; it and the work begun in 2010 are in
// the start and situation files; nothing concluded (empty file).
TEST(Obras, JaneiroIgualAoEsperado)
{
    comparaArquivos(Caso::JaneiroTabelas, QStringLiteral("obras"), QStringLiteral("janeiro"), kArquivos);
}

// March, every entity: the work begun on 1 March registered (its five-digit number loses
// the year's last digit), four works begun so far, two concluded (one on the 31st without
// acceptance date). The procurement source does not change these files.
TEST(Obras, MarcoConsolidadoIgualAoEsperado)
{
    comparaArquivos(Caso::MarcoTabelas, QStringLiteral("obras"), QStringLiteral("marco_consolidado"), kArquivos);
    comparaArquivos(Caso::MarcoCadastroConsolidado, QStringLiteral("obras"), QStringLiteral("marco_consolidado"),
                    kArquivos);
}

// March, entity 1: entity 3's works are left out of all four files (the register of the
// period then has no work at all).
TEST(Obras, MarcoDeUmaEntidadeIgualAoEsperado)
{
    comparaArquivos(Caso::MarcoCadastroEmpresa1, QStringLiteral("obras"), QStringLiteral("marco_empresa1"), kArquivos);
    comparaArquivos(Caso::MarcoEmpresa1SemFornecedor, QStringLiteral("obras"), QStringLiteral("marco_empresa1"),
                    kArquivos);
}

TEST(Obras, StatusSemVerificacoes)
{
    const Execucao& jan = execucao(Caso::JaneiroTabelas);
    EXPECT_EQ(jan.status(QStringLiteral("ObraCadastro.txt")), QStringLiteral("1"));
    EXPECT_EQ(jan.status(QStringLiteral("ObraInicio.txt")), QStringLiteral("1"));
    EXPECT_EQ(jan.status(QStringLiteral("ObraConclusao.txt")), QStringLiteral("3"));
    EXPECT_EQ(jan.status(QStringLiteral("ObraSituacao.txt")), QStringLiteral("1"));

    const Execucao& mar1 = execucao(Caso::MarcoCadastroEmpresa1);
    EXPECT_EQ(mar1.status(QStringLiteral("ObraCadastro.txt")), QStringLiteral("3"));
    EXPECT_EQ(mar1.status(QStringLiteral("ObraConclusao.txt")), QStringLiteral("1"));

    for (Caso caso : {Caso::JaneiroTabelas, Caso::MarcoTabelas, Caso::MarcoCadastroEmpresa1})
        for (int seq = 35; seq <= 38; ++seq)
            EXPECT_TRUE(execucao(caso).errosDe(seq).empty()) << seq;
}

}  // namespace
