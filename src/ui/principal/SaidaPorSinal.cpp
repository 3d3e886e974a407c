#include "ui/principal/SaidaPorSinal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <pthread.h>
#include <thread>

namespace virer::ui {

namespace {

// A signal handler may only write(); the byte wakes the GUI thread's event loop.
int g_tubo[2] = {-1, -1};

extern "C" void aoSinal(int)
{
    const char c = 1;
    (void)!::write(g_tubo[1], &c, 1);
}

void fechaModais()
{
    // A dialog that will not go (it reopens itself) must not hold the loop for ever.
    for (int i = 0; i < 16; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* dialogo = qobject_cast<QDialog*>(modal))
            dialogo->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            return;
    }
}

}  // namespace

void encerraPorSinal(QWidget* principal)
{
    QPointer<QWidget> alvo(principal);
    fechaModais();
    if (!alvo || !alvo->isVisible())
        return;
    alvo->close();
    if (alvo && alvo->isVisible())
        QTimer::singleShot(250, alvo, [alvo] { encerraPorSinal(alvo); });
}

void preparaSaidaPorSinal()
{
    if (g_tubo[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_tubo) != 0)
        return;
    // Blocked here, before any other thread exists, so every thread inherits the block and only
    // the waiting thread takes the signals: the handler the engine's library installs when it
    // opens a database never runs (it starts the engine's own shutdown, which hangs an attach
    // in progress and leaves the program running).
    sigset_t sinais;
    sigemptyset(&sinais);
    sigaddset(&sinais, SIGTERM);
    sigaddset(&sinais, SIGINT);
    ::pthread_sigmask(SIG_BLOCK, &sinais, nullptr);
    std::thread([sinais] {
        for (;;) {
            int sinal = 0;
            if (::sigwait(&sinais, &sinal) == 0)
                aoSinal(sinal);
        }
    }).detach();
    // For threads started before this call (a program that comes here late), a handler too.
    struct sigaction acao {};
    acao.sa_handler = aoSinal;
    sigemptyset(&acao.sa_mask);
    acao.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &acao, nullptr);
    ::sigaction(SIGINT, &acao, nullptr);
}

void instalaSaidaPorSinal(QWidget* principal)
{
    preparaSaidaPorSinal();
    if (g_tubo[0] < 0)
        return;
    auto* aviso = new QSocketNotifier(g_tubo[0], QSocketNotifier::Read, principal);
    QObject::connect(aviso, &QSocketNotifier::activated, principal, [principal] {
        char lixo[64];
        while (::read(g_tubo[0], lixo, sizeof lixo) > 0) {
        }
        encerraPorSinal(principal);
    });
}

}  // namespace virer::ui
