#pragma once

// The Firebird client library as this program uses it: the master interface, status
// handling and the smart pointer that releases every interface on every path.

#include "core/db/Sessao.h"

#include <firebird/Interface.h>

#include <atomic>
#include <memory>

namespace virer::db::detail {

// The client library in use: the system's libfbclient, or the one the installation names.
struct Cliente {
    Firebird::IMaster* mestre = nullptr;
    Firebird::IUtil* util = nullptr;
    ISC_LONG (*sqlcode)(const ISC_STATUS*) = nullptr;
};

// Loads the library once per name and keeps it for the life of the process.
// An empty name is the linked libfbclient. Throws ErroBanco when it cannot be loaded.
const Cliente& cliente(const QString& biblioteca);

// Why the embedded engine may not open a database here (its lock folder is not safe), or empty.
// Known once cliente() has been called.
const QString& recusaDaPastaDeTravas();

// Interfaces are reference counted; this drops our reference whatever happened.
template <class T>
struct Soltador {
    void operator()(T* p) const noexcept
    {
        if (p)
            p->release();
    }
};
template <class T>
using Ref = std::unique_ptr<T, Soltador<T>>;

// The text of a status vector as the server wrote it, decoded as text.
ErroBanco erroDoStatus(const Cliente& cliente, Firebird::IStatus* status);

// One status object reused by every call of a connection. operator() hands it out cleared;
// verifica() turns an error left in it into ErroBanco.
class Status {
public:
    explicit Status(const Cliente& cliente) : cliente_(cliente), status_(cliente.mestre->getStatus()) {}
    ~Status() { status_.dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator()()
    {
        status_.init();
        return &status_;
    }
    bool falhou() const { return (status_.getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void verifica()
    {
        if (falhou())
            throw erro();
    }
    // The error left by the last call (does not clear it). A lost connection is remembered:
    // a server that dropped the attachment may never answer another call on it.
    ErroBanco erro()
    {
        ErroBanco e = erroDoStatus(cliente_, &status_);
        if (conexaoPerdida(e.gdscode()))
            perdida_ = true;
        // Our words alone: the engine's code after an interruption is a cancel or a lost
        // connection, which would be explained as something else.
        if (const int motivo = interrupcao.load())
            return ErroBanco(textoDaInterrupcao(motivo));
        return e;
    }
    bool perdida() const { return perdida_; }

    static bool conexaoPerdida(long gdscode)
    {
        switch (gdscode) {
        case isc_network_error:
        case isc_net_read_err:
        case isc_net_write_err:
        case isc_lost_db_connection:
        case isc_att_shutdown:
        case isc_shutdown:
            return true;
        default:
            return false;
        }
    }

    // Why the call under way was interrupted (Interrupcao), set by the watchdog: the server's
    // own text ("operation was cancelled", "connection lost") would not tell the clerk why.
    enum Interrupcao { Nenhuma = 0, TempoEsgotado = 1, Pedido = 2 };
    std::atomic<int> interrupcao{Nenhuma};
    int limiteSegundos = 0;

private:
    QString textoDaInterrupcao(int motivo) const;

    const Cliente& cliente_;
    Firebird::CheckStatusWrapper status_;
    bool perdida_ = false;
};

}  // namespace virer::db::detail
