/*
 * Tests the forecast exports, files 12 to 14. A table-driven test checks tipoAtualizacao, which
 * maps an IE code, whether there is an appropriation and the sign of the change to an update code.
 * The other tests use the shared fixture runs: they compare the three files with the "previsao"
 * golden group, then check statuses, the list icon and the error log of each file number for the
 * March, entity 1 and February cases.
 */
#include "DespesaBase.h"

#include "export/RegrasDespesa.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace virer::exporta;

namespace {

TEST(Previsao, TipoDeAtualizacaoOrcamentaria)
{
    struct Caso {
        const char* ie;
        bool temDotacao;
        int sinal;
        const char* tipo;
    };
    // The table covers several patterns. Sign -1 with IE "1" gives "11" with or without an
    // appropriation, and IE "5" gives "2" either way. A zero sign, an empty IE, or IE "6" or "7"
    // gives the empty string.
    const Caso casos[] = {
        {"1", false, 1, "8"},  {"1", true, 1, "4"},   {"1", false, -1, "11"}, {"1", true, -1, "11"},
        {"2", false, 1, "9"},  {"2", true, -1, "3"},  {"3", false, 1, "7"},   {"3", true, 1, "2"},
        {"4", false, -1, "6"}, {"4", true, -1, "1"},  {"5", false, 1, "2"},   {"5", true, 1, "2"},
        {"8", false, 1, "13"}, {"9", true, 1, "13"},  {"8", true, -1, "12"},  {"9", false, -1, "12"},
        // No code of its own: the file writes 00 and logs it.
        {"6", true, 1, ""},    {"7", false, -1, ""},  {"", true, 1, ""},      {"1", true, 0, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(tipoAtualizacao(QString::fromLatin1(c.ie), c.temDotacao, c.sinal), QString::fromLatin1(c.tipo))
            << "IE " << c.ie << " dotacao " << c.temDotacao << " sinal " << c.sinal;
}

}  // namespace

// ---- runs of files 12 to 14 on the fixture database ----

namespace {

using namespace virer::teste::despesa;

TEST(Previsao, ArquivosIguaisAosEsperados)
{
    comparaGrupo(QStringLiteral("previsao"),
                 {QStringLiteral("ReceitaPrevista.txt"), QStringLiteral("AtualizacaoOrcamentaria.txt"),
                  QStringLiteral("Decretos.txt")});
}

TEST(Previsao, ReceitaPrevistaExcluidaPelosArquivosIniciais)
{
    // Skipped by "Não Exportar Arquivos Iniciais": the file exists, empty, its status stays "1"
    // and the list shows it without information.
    const Execucao& e = execucao(Caso::MarcoConsolidado);
    EXPECT_EQ(e.status(QStringLiteral("ReceitaPrevista.txt")), QStringLiteral("1"));
    // linhaStatus returns a pointer that is null when the file has no row in the list, so the
    // ASSERT stops the test before the pointer is used.
    const auto* linha = e.linhaStatus(QStringLiteral("ReceitaPrevista.txt"));
    ASSERT_NE(linha, nullptr);
    EXPECT_EQ(linha->icone, 3);
    EXPECT_TRUE(QFileInfo::exists(e.caminho(QStringLiteral("ReceitaPrevista.txt"))));
    // A size of 0 shows that the skipped file was still created, and created empty.
    EXPECT_EQ(QFileInfo(e.caminho(QStringLiteral("ReceitaPrevista.txt"))).size(), 0);
    // Entity 1 alone gets the same status, so the skip does not depend on the consolidated run.
    EXPECT_EQ(execucao(Caso::MarcoEmpresa1).status(QStringLiteral("ReceitaPrevista.txt")), QStringLiteral("1"));
}

TEST(Previsao, TipoDeAlteracaoSemCodigoRegistradoUmaVez)
{
    const Execucao& e = execucao(Caso::MarcoConsolidado);
    EXPECT_EQ(e.status(QStringLiteral("AtualizacaoOrcamentaria.txt")), QStringLiteral("0"));
    const auto erros = e.errosDe(13);
    // The single entry is decree 8 with type 6, a type that tipoAtualizacao maps to the empty
    // string in the table above.
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].tipo.toStdString(), "ATUALIZACAO ORCAMENTARIA");
    EXPECT_EQ(erros[0].id.toStdString(), "DECRETO: 8 TIPO: 6");
    EXPECT_EQ(execucao(Caso::JaneiroConsolidado).status(QStringLiteral("AtualizacaoOrcamentaria.txt")),
              QStringLiteral("1"));
}

TEST(Previsao, DecretoSemLeiNemLeiOrcamentaria)
{
    EXPECT_EQ(execucao(Caso::MarcoConsolidado).status(QStringLiteral("Decretos.txt")), QStringLiteral("1"));
    // In March the decree file has data and logs nothing, which makes it the contrast for the
    // February run below.
    EXPECT_TRUE(execucao(Caso::MarcoConsolidado).errosDe(14).empty());

    const Execucao& e = execucao(Caso::FevereiroSemLei);
    // As in the other files' tests, status "0" goes with a logged error and "1" with none.
    EXPECT_EQ(e.status(QStringLiteral("Decretos.txt")), QStringLiteral("0"));
    const auto erros = e.errosDe(14);
    ASSERT_EQ(erros.size(), 1u);
    EXPECT_EQ(erros[0].tipo.toStdString(), "DECRETOS");
    // A decree error is identified by the bare decree number, unlike the "DECRETO: 8 TIPO: 6" form
    // of file 13.
    EXPECT_EQ(erros[0].id.toStdString(), "9");
    EXPECT_EQ(erros[0].erro.toStdString(), "NUMERO DA LEI INVALIDO");
    // Nothing else of February: the other files are empty with the status "3".
    EXPECT_EQ(e.status(QStringLiteral("AtualizacaoOrcamentaria.txt")), QStringLiteral("3"));
    EXPECT_EQ(QFileInfo(e.caminho(QStringLiteral("AtualizacaoOrcamentaria.txt"))).size(), 0);
}

}  // namespace
