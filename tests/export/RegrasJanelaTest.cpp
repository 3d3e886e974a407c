// The generation window's rules without the window: the month's period literals, the window
// an error row opens, the folder a run's files lie in, the entity's name as it is typed, the
// text editor's refusal and a status row's words for a screen reader.

#include "export/Geracao.h"
#include "export/RegrasJanela.h"
#include "export/TabelaArquivos.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace virer;
using namespace virer::exporta;

// First and last day, leap years included; the month as the list or a script gives it.
TEST(RegrasJanela, PeriodoDoMes)
{
    struct Caso {
        const char* mexer;
        const char* mes;
        const char* ini;  // nullptr: no period
        const char* fim;
    };
    const Caso casos[] = {
        {"2011", "03", "'01.03.2011'", "'31.03.2011'"}, {"2011", "3", "'01.03.2011'", "'31.03.2011'"},
        {"2011", "02", "'01.02.2011'", "'28.02.2011'"}, {"2012", "02", "'01.02.2012'", "'29.02.2012'"},
        {"2000", "02", "'01.02.2000'", "'29.02.2000'"}, {"1900", "02", "'01.02.1900'", "'28.02.1900'"},
        {"2011", "04", "'01.04.2011'", "'30.04.2011'"}, {"2011", "12", "'01.12.2011'", "'31.12.2011'"},
        {"2011", "13", nullptr, nullptr},               {"2011", "", nullptr, nullptr},
        {"20x1", "03", nullptr, nullptr},               {"", "03", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.mexer) + "/" + c.mes);
        const auto p = periodoDoMes(QString::fromLatin1(c.mexer), QString::fromLatin1(c.mes));
        ASSERT_EQ(p.has_value(), c.ini != nullptr);
        if (!p)
            continue;
        EXPECT_EQ(p->sDtIni, c.ini);
        EXPECT_EQ(p->sDtFim, c.fim);
        EXPECT_EQ(p->fim.day(), p->inicio.daysInMonth());
        // The file names' prefix reads the same month.
        EXPECT_EQ(prefixoArquivos(QStringLiteral("201001"), p->fim).mid(6),
                  QString::fromLatin1(c.ini).mid(4, 2) + QString::fromLatin1(c.mexer));
    }
}

// By the kind or by the menu the solution names, without regard to case; others open nothing.
TEST(RegrasJanela, JanelaQueCorrigeOErro)
{
    struct Caso {
        const char* tipo;
        const char* solucao;
        const char* janela;
    };
    const Caso casos[] = {
        {"UNIDADE ORCAMENTARIA", "", "TFSagresUnidade"},
        {"PAGAMENTOS", "MENU \"RELACIONAMENTO DAS UNIDADES ORÇAMENTÁRIAS (ZORV - SAGRES)\"", "TFSagresUnidade"},
        {"PAGAMENTOS", "MENU \"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\"", "TFrmRelacionarFonte"},
        {"fonte de recurso", "", "TFrmRelacionarFonte"},
        {"ENTIDADE", "Menu >Relacionamento das Entidades Contábeis (ZORV - SAGRES)", "TFSagreEntidade"},
        {"LICITACAO", "", "TFrmLicitacao"},
        {"EMPENHOS", "CPF/CNPJ DO CREDOR INVALIDO", ""},
        {"", "", ""},
    };
    for (const Caso& c : casos) {
        RegistroErro r;
        r.tipo = QString::fromUtf8(c.tipo);
        r.solucao = QString::fromUtf8(c.solucao);
        EXPECT_EQ(janelaDoErro(r), QString::fromLatin1(c.janela)) << c.tipo << " / " << c.solucao;
    }
}

// With the final separator the folder itself; without it the name is the files' prefix and
// they lie in the folder above.
TEST(RegrasJanela, PastaDosArquivos)
{
    QTemporaryDir base;
    const QString b = QDir::cleanPath(base.path());
    EXPECT_EQ(pastaDosArquivos(b + "/SAGRES/"), b + "/SAGRES");
    EXPECT_EQ(pastaDosArquivos(b + "/SAGRES"), b);
    EXPECT_EQ(pastaDosArquivos(b + "/SAGRES/../SAGRES/"), b + "/SAGRES");
}

TEST(RegrasJanela, NomeDaEntidadeAoDigitar)
{
    std::vector<Entidade> entidades(2);
    entidades[0].EMPRESA = 1;
    entidades[0].NOME = QStringLiteral("PREFEITURA MUNICIPAL  ");
    entidades[1].EMPRESA = 12;
    entidades[1].NOME = QStringLiteral("CÂMARA MUNICIPAL");
    const std::pair<const char*, const char*> casos[] = {
        {"1", "PREFEITURA MUNICIPAL"}, {" 12 ", "CÂMARA MUNICIPAL"}, {"012", "CÂMARA MUNICIPAL"},
        {"2", "Entidade não cadastrada"}, {"1a", "Entidade não cadastrada"}, {"", ""}, {"  ", ""},
    };
    for (const auto& [digitado, nome] : casos)
        EXPECT_EQ(nomeDaEntidade(entidades, QString::fromUtf8(digitado)), QString::fromUtf8(nome)) << digitado;
    EXPECT_EQ(nomeDaEntidade({}, QStringLiteral("1")), "Entidade não cadastrada");
}

// No path set, or a path that is not there: the box names the menu item where it is set.
TEST(RegrasJanela, EditorDeTextoSemCaminhoDizOndeInformar)
{
    QTemporaryDir pasta;
    const QString editor = pasta.filePath("editor");
    QFile f(editor);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(recusaEditor(editor).has_value());
    for (const QString& programa : {QString(), QStringLiteral("   "), pasta.filePath("outro"), pasta.path()}) {
        const auto m = recusaEditor(programa);
        ASSERT_TRUE(m.has_value()) << programa.toStdString();
        EXPECT_TRUE(m->texto.contains("\"Utilitários\" > \"Caminho do Editor de Texto (Bloco de Notas)\""));
        EXPECT_EQ(m->titulo, "Atenção");
    }
    EXPECT_TRUE(recusaEditor(pasta.filePath("outro"))->texto.contains(QDir::toNativeSeparators(pasta.filePath("outro"))));
}

TEST(RegrasJanela, StatusParaLeitorDeTela)
{
    EXPECT_EQ(textoAcessivelStatus("201001032011Orcamento.txt", 0), "201001032011Orcamento.txt: Dados incorretos");
    EXPECT_EQ(textoAcessivelStatus("201001032011Orcamento.txt", 1), "201001032011Orcamento.txt: Gerado com Sucesso");
    EXPECT_EQ(textoAcessivelStatus("A.txt", 3), "A.txt: Nenhuma Informação");
}
