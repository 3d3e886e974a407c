// The help this program ships: a page for every topic a window opens, links that lead to
// pages, and AbreAjuda opening the page in the desktop's browser when "ZORV9.chm" is absent.

#include "core/Mensagens.h"
#include "support/BaseTeste.h"
#include "ui/principal/Programas.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using namespace virer;
using namespace virer::ui;

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Stands in for the desktop's browser: keeps the addresses it is asked to open.
class Navegador : public QObject {
    Q_OBJECT
public:
    Navegador() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abre"); }
    ~Navegador() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    std::vector<QUrl> abertas;

public slots:
    void abre(const QUrl& url) { abertas.push_back(url); }
};

std::vector<Mensagem> mostradas;
Resposta guarda(const Mensagem& m)
{
    mostradas.push_back(m);
    return Resposta::Ok;
}

// Puts a program's folder in place for one test.
class PastaDoPrograma {
public:
    explicit PastaDoPrograma(const QString& pasta) { definePastaPrograma(pasta); }
    ~PastaDoPrograma() { definePastaPrograma({}); }
};

QString leTexto(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void escreve(const QString& caminho, const QByteArray& texto = "<html></html>")
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(caminho).absolutePath()));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto);
}

// Every topic text the sources name ("::/IDH_Topic1820.htm"), each once.
QStringList topicosDoCodigo()
{
    static const QRegularExpression topico(QStringLiteral("::/IDH_Topic[0-9]+\\.htm"));
    QSet<QString> achados;
    QDirIterator it(teste::caminhoFonte(QStringLiteral("src")), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString texto = leTexto(it.next());
        for (const QRegularExpressionMatch& m : topico.globalMatch(texto))
            achados.insert(m.captured());
    }
    QStringList lista(achados.begin(), achados.end());
    lista.sort();
    return lista;
}

const QString kFonteAjuda = QStringLiteral("share/virer/ajuda");

}  // namespace

// The pages of the build (beside its programs) are the ones a package installs; each topic a
// window names must have one, or its help button would say the help is missing.
TEST(Ajuda, TodoTopicoDeUmaJanelaTemPagina)
{
    const QStringList topicos = topicosDoCodigo();
    ASSERT_TRUE(topicos.contains(QString::fromLatin1(kTopicoPrincipal))) << topicos.join(' ').toStdString();
    PastaDoPrograma programa(QApplication::applicationDirPath() + QStringLiteral("/../src/app"));
    ASSERT_FALSE(pastaAjuda().isEmpty()) << "the build has no help folder beside its programs";
    for (const QString& topico : topicos) {
        EXPECT_FALSE(paginaAjuda(topico).isEmpty()) << "no page for " << topico.toStdString();
        const QString fonte = teste::caminhoFonte(kFonteAjuda + topico.mid(2));
        EXPECT_TRUE(QFileInfo(fonte).isFile()) << fonte.toStdString();
    }
}

// Links between pages lead to pages (and anchors) that exist, and every page can be reached
// from the main page, so none is lost when a window's page is renamed.
TEST(Ajuda, LigacoesLevamAPaginasQueExistem)
{
    const QDir pasta(teste::caminhoFonte(kFonteAjuda));
    const QStringList paginas = pasta.entryList({QStringLiteral("*.htm")}, QDir::Files);
    ASSERT_FALSE(paginas.isEmpty());
    static const QRegularExpression ligacao(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
    QSet<QString> alcancadas{QStringLiteral("IDH_Topic190.htm")};
    QStringList fila{QStringLiteral("IDH_Topic190.htm")};
    for (const QString& pagina : paginas) {
        const QString texto = leTexto(pasta.filePath(pagina));
        EXPECT_TRUE(texto.contains(QStringLiteral("<html lang=\"pt-BR\">"))) << pagina.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("<meta charset=\"utf-8\">"))) << pagina.toStdString();
        for (const QRegularExpressionMatch& m : ligacao.globalMatch(texto)) {
            const QString alvo = m.captured(1).isEmpty() ? pagina : m.captured(1);
            ASSERT_FALSE(alvo.contains(QLatin1Char(':'))) << pagina.toStdString() << " leaves the help: " << alvo.toStdString();
            ASSERT_TRUE(pasta.exists(alvo)) << pagina.toStdString() << " -> " << alvo.toStdString();
            if (!m.captured(2).isEmpty()) {
                EXPECT_TRUE(leTexto(pasta.filePath(alvo)).contains("id=\"" + m.captured(2) + "\""))
                    << pagina.toStdString() << " -> " << alvo.toStdString() << '#' << m.captured(2).toStdString();
            }
        }
    }
    while (!fila.isEmpty()) {
        const QString pagina = fila.takeFirst();
        for (const QRegularExpressionMatch& m : ligacao.globalMatch(leTexto(pasta.filePath(pagina)))) {
            const QString alvo = m.captured(1);
            if (alvo.endsWith(QLatin1String(".htm")) && !alcancadas.contains(alvo)) {
                alcancadas.insert(alvo);
                fila << alvo;
            }
        }
    }
    for (const QString& pagina : paginas)
        EXPECT_TRUE(alcancadas.contains(pagina)) << pagina.toStdString() << " cannot be reached from the main page";
}

// Without "ZORV9.chm" the topic's page opens in the browser; with it, the compiled help wins;
// a topic without a page, or one that is not a page's name, gets the missing-help warning.
TEST(AbreAjuda, PaginaNoNavegadorSemChm)
{
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    CanalTemporario canal(guarda);
    Navegador navegador;

    struct Caso {
        const char* nome;
        QString programa;  // the executable's folder
        QString pagina;    // where its pages are
    };
    const Caso casos[] = {
        {"build", raiz.filePath("build/src/app"), raiz.filePath("build/src/app/ajuda/IDH_Topic200.htm")},
        {"package", raiz.filePath("usr/bin"), raiz.filePath("usr/share/virer/ajuda/IDH_Topic200.htm")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(QDir().mkpath(c.programa));
        escreve(c.pagina);
        PastaDoPrograma programa(c.programa);
        mostradas.clear();
        navegador.abertas.clear();
        AbreAjuda(QStringLiteral("::/IDH_Topic200.htm"));
        EXPECT_TRUE(mostradas.empty());
        ASSERT_EQ(navegador.abertas.size(), 1u);
        EXPECT_EQ(navegador.abertas[0], QUrl::fromLocalFile(c.pagina));

        for (const char* semPagina : {"::/IDH_Topic9999.htm", "::/../IDH_Topic200.htm", "::/ajuda/IDH_Topic200.htm"}) {
            mostradas.clear();
            navegador.abertas.clear();
            AbreAjuda(QString::fromLatin1(semPagina));
            EXPECT_TRUE(navegador.abertas.empty()) << semPagina;
            ASSERT_EQ(mostradas.size(), 1u) << semPagina;
            EXPECT_EQ(mostradas[0].titulo, "Arquivo de Ajuda");
            EXPECT_TRUE(mostradas[0].texto.startsWith("O Arquivo de Ajuda do ZORV 8.0 (ZORV9.chm), \r\n"));
        }
    }

    // "ZORV9.chm" beside the executable: its viewer gets the topic, the browser nothing.
    const QString pastaPacote = raiz.filePath("usr/bin");
    PastaDoPrograma programa(pastaPacote);
    escreve(pastaPacote + "/ZORV9.chm", "");
    const QString saida = raiz.filePath("aberto");
    escreve(raiz.filePath("visualizador"), QString("#!/bin/sh\nprintf '%s' \"$1\" > '%1'\n").arg(saida).toUtf8());
    QFile(raiz.filePath("visualizador")).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("VIRER_VISUALIZADOR_AJUDA", raiz.filePath("visualizador").toUtf8());
    mostradas.clear();
    navegador.abertas.clear();
    AbreAjuda(QStringLiteral("::/IDH_Topic200.htm"));
    qunsetenv("VIRER_VISUALIZADOR_AJUDA");
    EXPECT_TRUE(mostradas.empty());
    EXPECT_TRUE(navegador.abertas.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(saida).size() > 0; }, 5000));
    EXPECT_EQ(leTexto(saida), pastaPacote + "/ZORV9.chm::/IDH_Topic200.htm");
}

#include "AjudaTest.moc"
