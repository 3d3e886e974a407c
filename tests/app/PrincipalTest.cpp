// The stand-in main module as a program (virer-principal), answering the handshake of this
// process; a stand-in run by another user is not taken for the main module; the desktop program
// it starts ends cleanly when the session or an administrator stops it.

#include "core/ModuloLiberado.h"
#include "support/BaseTeste.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QDir>
#include <QThread>

#include <csignal>
#include <pwd.h>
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

// Started by the desktop's menu entry, nobody names the user: the stand-in answers with the
// account's own name, upper case as the suite writes its users.
TEST(VirerPrincipal, SemUsuarioRespondeComAContaDoSistema)
{
    const passwd* conta = getpwuid(getuid());
    ASSERT_NE(conta, nullptr);
    QTemporaryDir pasta;
    Principal principal({}, pasta.path(), {});
    ASSERT_TRUE(principal.pronto()) << principal.erros().toStdString();
    ResultadoLiberacao r = verificaLiberacao({"virer"}, configEm(pasta.path()));
    EXPECT_TRUE(r.liberado);
    EXPECT_EQ(r.usuario.nome, QString::fromLocal8Bit(conta->pw_name).toUpper());
    EXPECT_FALSE(r.usuario.nome.isEmpty());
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

namespace {

// The process whose parent is `pai`, or 0.
pid_t filhoDe(qint64 pai)
{
    for (const QString& nome : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numero = false;
        const qint64 pid = nome.toLongLong(&numero);
        if (!numero)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // pid (comm) state ppid ...: the name may hold blanks, so from the last ')'.
        const QByteArray linha = stat.readAll();
        const QList<QByteArray> campos = linha.mid(linha.lastIndexOf(')') + 2).split(' ');
        if (campos.size() > 1 && campos.at(1).toLongLong() == pai)
            return static_cast<pid_t>(pid);
    }
    return 0;
}

// Whether `pid` runs virer and holds `sinal` for itself (blocked in its main thread, to be taken
// by the thread that waits for it); before that, the signal's default action would end it.
bool guardaOSinal(pid_t pid, int sinal)
{
    // The fork of the stand-in before it runs virer is the stand-in still: only virer counts.
    const QString virer = QFileInfo(programaPrincipal()).absolutePath() + QStringLiteral("/virer");
    if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget() != QFileInfo(virer).canonicalFilePath())
        return false;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& linha : status.readAll().split('\n'))
        if (linha.startsWith("SigBlk:"))
            return (linha.mid(7).trimmed().toULongLong(nullptr, 16) >> (sinal - 1)) & 1;
    return false;
}

}  // namespace

// A logout (SIGTERM) or Ctrl-C in the terminal that started it (SIGINT) closes the program the
// way the clerk would, exit code 0; the engine's client library traps both signals and the
// program used to go on running. Sent as soon as the program holds the signal (from its first
// instants: the handshake, the database being opened), and again until it is heard, as a
// session's end would.
TEST(VirerDesktop, TerminaLimpoComSigtermESigint)
{
    virer::teste::InstalacaoTeste inst(
        2011, QStringLiteral("INSERT INTO CADCLI (MEXER, CGC) VALUES ('2011', '08.000.000/0001-00');\nCOMMIT;\n"));
    for (int sinal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sinal);
        QTemporaryDir pastaSocket;
        QProcess principal;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("VIRER_PASTA_PRINCIPAL", pastaSocket.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        principal.setProcessEnvironment(env);
        principal.start(programaPrincipal(), {"--usuario", "MARIA", "--instalacao", inst.pasta()});
        ASSERT_TRUE(principal.waitForStarted());
        pid_t virer = 0;
        for (int i = 0; i < 1200 && !(virer && guardaOSinal(virer, sinal)); ++i) {
            QThread::msleep(50);
            virer = filhoDe(principal.processId());
        }
        ASSERT_TRUE(virer && guardaOSinal(virer, sinal)) << principal.readAllStandardError().toStdString();
        bool terminou = false;
        for (int i = 0; i < 60 && !terminou; ++i) {
            ::kill(virer, sinal);
            terminou = principal.waitForFinished(500);
        }
        if (!terminou) {
            principal.kill();
            principal.waitForFinished();
        }
        EXPECT_TRUE(terminou) << "virer still running after 30 s of signals";
        EXPECT_EQ(principal.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(principal.exitCode(), 0) << principal.readAllStandardError().toStdString();
    }
}
