#pragma once

// Runs the command line the way a script does: its exit code, stdout and stderr apart.

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace virer::teste {

struct SaidaCli {
    int codigo = -1;
    QString texto;  // stdout
    QString erros;  // stderr
};

struct OpcoesCli {
    QString lcAll{};                      // replaces LC_ALL and LANG when given
    QString pasta{};                      // working folder; empty: the test's own
    QProcessEnvironment ambiente{};       // empty: the test's environment
    std::function<void()> noFilho{};      // run in the child before the program starts (limits, account)
};

// VIRER_CLI, or src/app/virer-cli of the build. A test failure when it cannot be run.
QString programaCli();

// Runs virer-cli with `argumentos` and waits for it to end.
SaidaCli executaCli(const QStringList& argumentos, const OpcoesCli& opcoes = {});

}  // namespace virer::teste
