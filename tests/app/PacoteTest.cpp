// This build installed as a package installs it (cmake --install into a scratch folder): the
// files in their places, and the installed programs finding the clerk's installation through
// the package's configuration file, with the version every part shows.

#include "core/Utilidades.h"
#include "export/ListaCodigos.h"
#include "export/LogErros.h"
#include "support/BaseTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

using virer::exporta::ListaCodigos;

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

struct Saida {
    int codigo = -1;
    QString texto;
    QString erros;
};

Saida executa(const QString& programa, const QStringList& argumentos, const QProcessEnvironment& ambiente)
{
    Saida r;
    QProcess p;
    p.setProcessEnvironment(ambiente);
    p.start(programa, argumentos);
    if (!p.waitForFinished(300 * 1000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << programa.toStdString() << " did not finish";
        return r;
    }
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.texto = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}

QByteArray le(const QString& caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One install of the build for the whole suite: installing is the slow part.
class Pacote : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char nome[] = "test_app";
            static char* argv[] = {nome, nullptr};
            static QCoreApplication app(argc, argv);
        }
        raiz_ = std::make_unique<QTemporaryDir>();
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(VIRER_CMAKE), {QStringLiteral("--install"), QStringLiteral(VIRER_BUILD_DIR),
                                              QStringLiteral("--prefix"), prefixo()});
        instalado_ = p.waitForFinished(300 * 1000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
        relato_ = QString::fromUtf8(p.readAll());
    }
    static void TearDownTestSuite() { raiz_.reset(); }

    void SetUp() override { ASSERT_TRUE(instalado_) << relato_.toStdString(); }

    static QString prefixo() { return raiz_->filePath(QStringLiteral("usr")); }
    static QString instalado(const QString& relativo) { return prefixo() + QLatin1Char('/') + relativo; }

    // The clerk's session: nothing of the build's or the tests' own settings, the package's
    // configuration folders in the scratch folder.
    static QProcessEnvironment ambiente()
    {
        QProcessEnvironment a = QProcessEnvironment::systemEnvironment();
        a.remove(QStringLiteral("VIRER_INSTALACAO"));
        a.insert(QStringLiteral("XDG_CONFIG_HOME"), raiz_->filePath(QStringLiteral("config")));
        a.insert(QStringLiteral("XDG_CONFIG_DIRS"), raiz_->filePath(QStringLiteral("etc/xdg")));
        return a;
    }
    static void configura(const QString& pasta)
    {
        const QString arquivo = raiz_->filePath(QStringLiteral("config/virer/virer.ini"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(arquivo).absolutePath()));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[VIRER]\nInstalacao=" + pasta.toUtf8() + "\n");
    }

    static inline std::unique_ptr<QTemporaryDir> raiz_;
    static inline bool instalado_ = false;
    static inline QString relato_;
};

}  // namespace

TEST_F(Pacote, ArquivosNosLugaresDoSistema)
{
    for (const char* programa : {"bin/virer", "bin/virer-cli", "bin/virer-principal"})
        EXPECT_TRUE(QFileInfo(instalado(programa)).isExecutable()) << programa;
    EXPECT_EQ(le(instalado("share/virer/schema.sql")), le(virer::teste::caminhoFonte("db/schema.sql")));
    EXPECT_FALSE(le(instalado("share/applications/virer.desktop")).isEmpty());
    EXPECT_TRUE(le(instalado("share/applications/virer.desktop")).contains("\nIcon=virer\n"));
    EXPECT_FALSE(le(instalado("share/icons/hicolor/scalable/apps/virer.svg")).isEmpty());
    for (int lado : {16, 24, 32, 48, 64, 128, 256})
        EXPECT_TRUE(QFileInfo::exists(instalado(QStringLiteral("share/icons/hicolor/%1x%1/apps/virer.png").arg(lado))))
            << lado;

    // The help: every page of the source tree.
    const QDir fonte(virer::teste::caminhoFonte("share/virer/ajuda"));
    const QStringList paginas = fonte.entryList(QDir::Files);
    ASSERT_FALSE(paginas.isEmpty());
    for (const QString& pagina : paginas)
        EXPECT_EQ(le(instalado("share/virer/ajuda/" + pagina)), le(fonte.filePath(pagina))) << pagina.toStdString();

    // The court's default code lists, readable as the relationship windows read them.
    for (const char* lista : {"01", "09", "10"}) {
        const std::optional<ListaCodigos> lida = ListaCodigos::carrega(instalado("share/virer/TABDEF"), lista);
        ASSERT_TRUE(lida.has_value()) << lista;
        const ListaCodigos padrao = ListaCodigos::padrao(lista);
        ASSERT_FALSE(padrao.vazia());
        ASSERT_EQ(lida->itens().size(), padrao.itens().size()) << lista;
        for (std::size_t i = 0; i < padrao.itens().size(); ++i) {
            EXPECT_EQ(lida->itens()[i].codigo, padrao.itens()[i].codigo);
            EXPECT_EQ(lida->itens()[i].descricao, padrao.itens()[i].descricao);
        }
    }
}

// The three programs and the package answer the version of the build (CMake's project version).
TEST_F(Pacote, UmaVersaoEmTodaParte)
{
    const QString versao = virer::GetBuildInfo();
    ASSERT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$")).match(versao).hasMatch());
    for (const char* programa : {"virer", "virer-cli", "virer-principal"}) {
        const Saida s = executa(instalado(QStringLiteral("bin/") + programa), {QStringLiteral("--version")}, ambiente());
        EXPECT_EQ(s.codigo, 0) << programa << s.erros.toStdString();
        EXPECT_EQ(s.texto, QString::fromLatin1(programa) + QLatin1Char(' ') + versao + QLatin1Char('\n'));
    }
    const QString cpack = QString::fromUtf8(le(QStringLiteral(VIRER_BUILD_DIR "/CPackConfig.cmake")));
    EXPECT_TRUE(cpack.contains(QStringLiteral("set(CPACK_PACKAGE_VERSION \"%1\")").arg(versao))) << cpack.toStdString();
}

// Installed, the command line needs no --instalacao: the package's configuration names the
// clerk's installation; --instalacao and VIRER_INSTALACAO still come first.
TEST_F(Pacote, InstalacaoDoArquivoDeConfiguracao)
{
    const QString cli = instalado("bin/virer-cli");
    const QString demo = raiz_->filePath(QStringLiteral("prefeitura"));
    const Saida criada = executa(cli, {QStringLiteral("demo"), demo}, ambiente());
    ASSERT_EQ(criada.codigo, 0) << criada.erros.toStdString();

    configura(demo);
    const Saida gerada = executa(cli, {QStringLiteral("gerar"), QStringLiteral("--mes"), QStringLiteral("01")}, ambiente());
    // 1: the demo plants data errors on purpose.
    EXPECT_TRUE(gerada.codigo == 0 || gerada.codigo == 1) << gerada.codigo << gerada.erros.toStdString();
    EXPECT_TRUE(gerada.texto.contains(demo + QStringLiteral("/ARQ"))) << gerada.texto.toStdString();
    ASSERT_TRUE(QFileInfo::exists(demo + QStringLiteral("/LOG_ERROS.XML")));

    // Each error the run logged is explained, with what to do, on the help's page of errors
    // (the text up to its variable part: "(IE = 3)", ": O NUMERO ...").
    const QString pagina = QString::fromUtf8(le(instalado("share/virer/ajuda/erros.htm")));
    const virer::exporta::LogErros log = virer::exporta::LogErros::carrega(demo + QStringLiteral("/LOG_ERROS.XML"));
    ASSERT_FALSE(log.registros().empty());
    static const QRegularExpression variavel(QStringLiteral("[(:].*$"));
    for (const virer::exporta::RegistroErro& r : log.registros()) {
        const QString erro = QString(r.erro).remove(variavel).trimmed();
        EXPECT_TRUE(pagina.contains(QStringLiteral("<td>") + r.tipo + QStringLiteral("</td>"))) << r.tipo.toStdString();
        EXPECT_TRUE(pagina.contains(erro)) << r.tipo.toStdString() << ": " << erro.toStdString();
    }

    const QString outra = raiz_->filePath(QStringLiteral("camara"));
    ASSERT_TRUE(QDir().mkpath(outra));
    struct Caso {
        const char* nome;
        QStringList antes;      // options before the command
        QString variavel;       // VIRER_INSTALACAO
        QString esperada;
    };
    const Caso casos[] = {
        {"configuration", {}, {}, demo},
        {"variable", {}, outra, outra},
        {"option", {QStringLiteral("--instalacao"), outra}, demo, outra},
    };
    for (const Caso& c : casos) {
        QProcessEnvironment a = ambiente();
        if (!c.variavel.isEmpty())
            a.insert(QStringLiteral("VIRER_INSTALACAO"), c.variavel);
        const Saida s = executa(cli, c.antes + QStringList{QStringLiteral("erros")}, a);
        // 1: the log lists errors (the demo's).
        EXPECT_TRUE(s.codigo == 0 || s.codigo == 1) << c.nome << s.erros.toStdString();
        EXPECT_TRUE(s.texto.contains("(" + c.esperada + "/LOG_ERROS.XML)")) << c.nome << ": " << s.texto.toStdString();
    }
}
