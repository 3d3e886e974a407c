// Where a packaged program finds its own files and the installation it works on.

#include "core/Instalado.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <optional>
#include <ostream>

using namespace virer;

static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Sets an environment variable for one test and puts back what was there.
class Variavel {
public:
    Variavel(const char* nome, const QString& valor) : nome_(nome)
    {
        if (qEnvironmentVariableIsSet(nome))
            antes_ = qgetenv(nome);
        qputenv(nome, valor.toUtf8());
    }
    ~Variavel()
    {
        if (antes_)
            qputenv(nome_, *antes_);
        else
            qunsetenv(nome_);
    }
    Variavel(const Variavel&) = delete;
    Variavel& operator=(const Variavel&) = delete;

private:
    const char* nome_;
    std::optional<QByteArray> antes_;
};

void escreve(const QString& caminho, const QByteArray& texto)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(caminho).absolutePath())) << caminho.toStdString();
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << caminho.toStdString();
    f.write(texto);
}

// A machine in a folder: a packaged program in usr/bin, the user's and the system's
// configuration folders, and two installations of the suite.
class MaquinaInstalada : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(raiz_.isValid());
        ASSERT_TRUE(QDir().mkpath(bin()));
        ASSERT_TRUE(QDir().mkpath(caminho("usr/share/virer/ajuda")));
        ASSERT_TRUE(QDir().mkpath(caminho("prefeitura")));
        ASSERT_TRUE(QDir().mkpath(caminho("camara")));
        usuario_.emplace("XDG_CONFIG_HOME", caminho("home/.config"));
        sistema_.emplace("XDG_CONFIG_DIRS", caminho("etc/xdg"));
        casa_.emplace("HOME", caminho("home"));
    }

    QString caminho(const QString& relativo) const { return QDir::cleanPath(raiz_.filePath(relativo)); }
    QString bin() const { return caminho("usr/bin"); }
    void configUsuario(const QByteArray& texto) { escreve(caminho("home/.config/virer/virer.ini"), texto); }
    void configSistema(const QByteArray& texto) { escreve(caminho("etc/xdg/virer/virer.ini"), texto); }

    QTemporaryDir raiz_;
    std::optional<Variavel> usuario_, sistema_, casa_;
};

}  // namespace

TEST_F(MaquinaInstalada, DadosDoPacoteSoAoLadoDeUmBinInstalado)
{
    EXPECT_EQ(pastaDadosInstalados(bin()), caminho("usr/share/virer"));
    EXPECT_EQ(pastaDadosInstalados(bin() + "/"), caminho("usr/share/virer"));
    // A build folder, or the suite's own layout, has no share/virer beside a bin.
    ASSERT_TRUE(QDir().mkpath(caminho("build/src/app")));
    EXPECT_EQ(pastaDadosInstalados(caminho("build/src/app")), QString());
    ASSERT_TRUE(QDir().mkpath(caminho("opt/bin")));
    EXPECT_EQ(pastaDadosInstalados(caminho("opt/bin")), QString());
    // share/virer beside a folder that is not a bin does not make it a package.
    ASSERT_TRUE(QDir().mkpath(caminho("outro/programas")));
    ASSERT_TRUE(QDir().mkpath(caminho("outro/share/virer")));
    EXPECT_EQ(pastaDadosInstalados(caminho("outro/programas")), QString());
}

TEST_F(MaquinaInstalada, UsuarioAntesDoSistema)
{
    EXPECT_EQ(instalacaoConfigurada(), QString());
    configSistema("[VIRER]\nInstalacao=" + caminho("camara").toUtf8() + "\n");
    EXPECT_EQ(instalacaoConfigurada(), caminho("camara"));
    // The user's file wins only when it names a folder.
    configUsuario("[VIRER]\nOutra=1\n");
    EXPECT_EQ(instalacaoConfigurada(), caminho("camara"));
    configUsuario("[VIRER]\nInstalacao = " + caminho("prefeitura").toUtf8() + "  \n");
    EXPECT_EQ(instalacaoConfigurada(), caminho("prefeitura"));
}

TEST_F(MaquinaInstalada, CaminhosDoArquivoDeConfiguracao)
{
    struct Caso {
        QByteArray valor;
        QString esperado;
    };
    const Caso casos[] = {
        {"~/zorv/CIDADES/X", caminho("home/zorv/CIDADES/X")},
        {"~", caminho("home")},
        // Relative to the file's own folder, the way a hand-written file reads.
        {"../../zorv", caminho("home/zorv")},
        {caminho("prefeitura").toUtf8() + "/", caminho("prefeitura")},
        // UTF-8, as the system writes paths.
        {"/srv/zorv/São José de Piranhas", QStringLiteral("/srv/zorv/São José de Piranhas")},
    };
    for (const Caso& c : casos) {
        configUsuario("[VIRER]\nInstalacao=" + c.valor + "\n");
        EXPECT_EQ(instalacaoConfigurada(), c.esperado) << c.valor.toStdString();
    }
}

TEST_F(MaquinaInstalada, PastaDaInstalacaoDeCadaPrograma)
{
    configSistema("[VIRER]\nInstalacao=" + caminho("prefeitura").toUtf8() + "\n");
    // Packaged, nothing beside it: the configured installation.
    EXPECT_EQ(instalacaoDoPrograma(bin()), caminho("prefeitura"));
    // A build (or the suite's own layout) keeps its own folder whatever the configuration says.
    ASSERT_TRUE(QDir().mkpath(caminho("build/src/app")));
    EXPECT_EQ(instalacaoDoPrograma(caminho("build/src/app")), caminho("build/src/app"));
    // The suite's installation file beside the program wins, whatever its case.
    escreve(bin() + "/ZORV.INI", "[ZORV]\nAno=2011\n");
    EXPECT_EQ(instalacaoDoPrograma(bin()), bin());
    ASSERT_TRUE(QFile::remove(bin() + "/ZORV.INI"));
    // No configuration: the program's folder, as before (the database message then names it).
    ASSERT_TRUE(QFile::remove(caminho("etc/xdg/virer/virer.ini")));
    EXPECT_EQ(instalacaoDoPrograma(bin()), bin());
}
