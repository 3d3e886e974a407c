/*
 * Locates virer-cli and runs it as a child process. The environment, working folder and child-side
 * hook come from OpcoesCli, and the exit code and both output streams come back separately.
 */
#include "support/CliTeste.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace virer::teste {

QString programaCli()
{
    // applicationDirPath needs an application object, so a static one is created once when the
    // test binary has none; it lives until the process ends.
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char nome[] = "test_app";
        static char* argv[] = {nome, nullptr};
        static QCoreApplication app(argc, argv);
    }
    QString programa = qEnvironmentVariable("VIRER_CLI");
    if (programa.isEmpty())
        programa = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/virer-cli");
    return programa;
}

SaidaCli executaCli(const QStringList& argumentos, const OpcoesCli& opcoes)
{
    const QString programa = programaCli();
    SaidaCli r;
    if (!QFileInfo(programa).isExecutable()) {
        ADD_FAILURE() << "virer-cli not found: " << programa.toStdString() << " (set VIRER_CLI)";
        return r;
    }
    QProcess p;
    QProcessEnvironment ambiente =
        opcoes.ambiente.isEmpty() ? QProcessEnvironment::systemEnvironment() : opcoes.ambiente;
    if (!opcoes.lcAll.isEmpty()) {
        ambiente.insert(QStringLiteral("LC_ALL"), opcoes.lcAll);
        ambiente.insert(QStringLiteral("LANG"), opcoes.lcAll);
    }
    p.setProcessEnvironment(ambiente);
    if (!opcoes.pasta.isEmpty())
        p.setWorkingDirectory(opcoes.pasta);
    if (opcoes.noFilho)
        p.setChildProcessModifier(opcoes.noFilho);
    p.start(programa, argumentos);
    // Waits up to five minutes. On a timeout the child is killed and reaped, and the result keeps
    // codigo -1.
    if (!p.waitForFinished(300 * 1000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "virer-cli did not finish: " << argumentos.join(QLatin1Char(' ')).toStdString();
        return r;
    }
    // A crash or a kill gives -1 instead of the exit code.
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.texto = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}

}  // namespace virer::teste
