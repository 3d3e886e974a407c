// The stand-in main module as a program (virer-principal), answering the handshake of this
// process; a stand-in run by another user is not taken for the main module.

#include "core/ModuloLiberado.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace virer;

namespace {

QString programaPrincipal()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nome[] = "test_app";
        static char* argv[] = {nome, nullptr};
        static QCoreApplication app(argc, argv);
    }
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/virer-principal");
}

// Starts the stand-in (through `prefixo`, e.g. setpriv) listening in `pasta` and waits until it listens.
class Principal {
public:
    Principal(const QStringList& prefixo, const QString& pasta, const QStringList& opcoes)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VIRER_PASTA_PRINCIPAL", pasta);
        processo_.setProcessEnvironment(env);
        QStringList args = prefixo.mid(1);
        args << programaPrincipal() << "--so-escuta" << opcoes;
        processo_.start(prefixo.isEmpty() ? programaPrincipal() : prefixo.first(),
                        prefixo.isEmpty() ? QStringList{"--so-escuta"} + opcoes : args);
        pronto_ = processo_.waitForReadyRead(10000) && processo_.readAll().startsWith("pronto");
    }
    ~Principal()
    {
        processo_.terminate();
        if (!processo_.waitForFinished(5000))
            processo_.kill();
    }
    bool pronto() const { return pronto_; }
    QString erros() { return QString::fromLocal8Bit(processo_.readAllStandardError()); }

private:
    QProcess processo_;
    bool pronto_ = false;
};

ConfigLiberacao configEm(const QString& pasta)
{
    ConfigLiberacao c = ConfigLiberacao::le(pasta + "/zorv.ini");
    c.pastaSocket = pasta;
    c.esperaMs = 5000;
    return c;
}

}  // namespace

TEST(VirerPrincipal, RespondeComOUsuarioDaLinhaDeComando)
{
    ASSERT_TRUE(QFileInfo(programaPrincipal()).isExecutable()) << programaPrincipal().toStdString();
    QTemporaryDir pasta;
    Principal principal({}, pasta.path(), {"--usuario", "ANA PAULA", "--permissao", "F"});
    ASSERT_TRUE(principal.pronto()) << principal.erros().toStdString();
    ResultadoLiberacao r = verificaLiberacao({"virer"}, configEm(pasta.path()));
    EXPECT_FALSE(r.liberado);
    ASSERT_TRUE(r.mensagem);
    EXPECT_EQ(r.mensagem->texto, mensagemSemPermissao().texto);
    EXPECT_EQ(r.usuario.nome, "ANA PAULA");
}

// The reply of a process of another user is refused even when it knows the exchange.
TEST(VirerPrincipal, OutroUsuarioNaoEhOPrincipal)
{
    const QString setpriv = QStandardPaths::findExecutable("setpriv");
    if (::geteuid() != 0 || setpriv.isEmpty())
        GTEST_SKIP() << "needs root and setpriv to run the stand-in as another user";
    QTemporaryDir pasta;
    // A folder of the other user, as the main module of that user would have.
    const QString deOutro = pasta.filePath("nobody");
    ASSERT_EQ(::mkdir(QFile::encodeName(deOutro).constData(), 0700), 0);
    ASSERT_EQ(::chown(QFile::encodeName(deOutro).constData(), 65534, 65534), 0);
    ::chmod(QFile::encodeName(pasta.path()).constData(), 0755);
    Principal principal({setpriv, "--reuid=65534", "--regid=65534", "--clear-groups"}, deOutro, {"--usuario", "INTRUSO"});
    if (!principal.pronto())
        GTEST_SKIP() << "the stand-in could not run as uid 65534 here: " << principal.erros().toStdString();
    const ResultadoLiberacao r = verificaLiberacao({"virer"}, configEm(deOutro));
    EXPECT_FALSE(r.liberado);
    ASSERT_TRUE(r.mensagem);
    EXPECT_EQ(r.mensagem->texto, mensagemSemPrincipal().texto);
    EXPECT_TRUE(r.usuario.nome.isEmpty());
}
