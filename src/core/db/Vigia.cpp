// The watchdog over calls waiting on the database. Firebird 3 has no statement time-out and the
// client waits on its socket for ever when the server stops answering (frozen, network gone):
// a thread of its own asks the engine to cancel the call (fb_cancel_raise) once it waits past
// the connection's limit or when the user interrupts, and, when that brings no answer either
// (a frozen server never reads the request), closes the client's side of the connection
// (fb_cancel_abort), which ends the wait with a lost connection.

#include "core/db/Conexao.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace virer::db {

namespace detail {

namespace {

// How long a cancelled call may take to give up before its connection is dropped.
constexpr qint64 kCarenciaMs = 3000;

qint64 agoraMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

class Vigia {
public:
    // Never destroyed: connections may close during the program's exit, after statics are gone.
    static Vigia& instancia()
    {
        static Vigia* v = new Vigia;
        return *v;
    }

    void registra(Conexao* c)
    {
        std::lock_guard<std::mutex> trava(mutex_);
        conexoes_.push_back(c);
        if (!iniciada_) {
            iniciada_ = true;
            std::thread(&Vigia::vigia, this).detach();
        }
    }

    // Once it returns the watchdog no longer touches `c`.
    void desregistra(Conexao* c) noexcept
    {
        std::lock_guard<std::mutex> trava(mutex_);
        std::erase(conexoes_, c);
    }

    void interrompe()
    {
        {
            std::lock_guard<std::mutex> trava(mutex_);
            pedido_ = true;
        }
        aviso_.notify_all();
    }

private:
    void vigia()
    {
        std::unique_lock<std::mutex> trava(mutex_);
        for (;;) {
            aviso_.wait_for(trava, std::chrono::milliseconds(100));
            const bool pedido = std::exchange(pedido_, false);
            const qint64 agora = agoraMs();
            for (Conexao* c : conexoes_)
                c->vigia(agora, pedido);
        }
    }

    std::mutex mutex_;
    std::condition_variable aviso_;
    std::vector<Conexao*> conexoes_;
    bool pedido_ = false;
    bool iniciada_ = false;
};

}  // namespace

Conexao::Espera::Espera(Conexao& c) : c_(c)
{
    c_.status_.interrupcao.store(Status::Nenhuma);
    c_.esperaDesde_.store(agoraMs());
}

Conexao::Espera::~Espera()
{
    c_.esperaDesde_.store(0);
}

void Conexao::vigia(qint64 agora, bool pedido) noexcept
{
    const qint64 desde = esperaDesde_.load();
    if (desde == 0)
        return;
    if (status_.interrupcao.load() == Status::Nenhuma) {
        abortada_ = false;
        const int limite = status_.limiteSegundos;
        const int motivo = pedido                                     ? Status::Pedido
                           : limite > 0 && agora - desde >= limite * 1000LL ? Status::TempoEsgotado
                                                                            : Status::Nenhuma;
        if (motivo == Status::Nenhuma)
            return;
        status_.interrupcao.store(motivo);
        interrompidaEm_ = agora;
        cancela(fb_cancel_raise);
    } else if (!abortada_ && agora - interrompidaEm_ >= kCarenciaMs) {
        abortada_ = true;
        cancela(fb_cancel_abort);
    }
}

void Conexao::cancela(int modo) noexcept
{
    if (!anexo_)
        return;
    Firebird::CheckStatusWrapper st(cliente_.mestre->getStatus());
    anexo_->cancelOperation(&st, modo);
    st.dispose();
}

void registraNaVigia(Conexao* c)
{
    Vigia::instancia().registra(c);
}

void desregistraDaVigia(Conexao* c) noexcept
{
    Vigia::instancia().desregistra(c);
}

QString Status::textoDaInterrupcao(int motivo) const
{
    if (motivo == Pedido)
        return QStringLiteral("Comando interrompido a pedido do usuário.");
    return QStringLiteral("O banco de dados não respondeu em %1; o comando foi interrompido. Verifique se o "
                          "servidor do banco de dados está funcionando e se a rede chega até ele (o tempo de espera "
                          "é o TempoLimiteComando do zorv.ini).")
        .arg(limiteSegundos == 1 ? QStringLiteral("1 segundo") : QStringLiteral("%1 segundos").arg(limiteSegundos));
}

}  // namespace detail

void interrompeComandos()
{
    detail::Vigia::instancia().interrompe();
}

}  // namespace virer::db
