#pragma once

// The local socket between this module and the suite's main module, in the place of the
// window message of the other platform: one request, one reply, each framed as
// tag (u32) + handle (u32) + size (u32), little-endian, then the block.

#include "core/Erro.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace virer {

enum class EstadoEnvio {
    Respondido,    // a reply came from a process of this user
    SemPrincipal,  // nobody listens on the socket
    SemResposta,   // the main module took the request but did not answer in time
    OutroUsuario,  // the socket belongs to a process of another user: not the main module
    Falha,         // anything else (a broken frame, a lost line)
};

struct RespostaCanal {
    EstadoEnvio estado = EstadoEnvio::Falha;
    QByteArray bloco;
};

// Sends `bloco` to the socket at `caminho` and waits at most `esperaMs` for the reply.
// The reply is taken only from a peer with this process's user id (SO_PEERCRED).
RespostaCanal enviaAoPrincipal(const QString& caminho, quint32 handle, const QByteArray& bloco, int esperaMs);

class ErroCanal : public Erro {
public:
    using Erro::Erro;
};

// The main module's side (the stand-in of tests and of the demo).
class ServidorPrincipal {
public:
    // Answers one request: the reply block, or nullopt to keep silent.
    using Atende = std::function<std::optional<QByteArray>(quint32 handle, const QByteArray& pedido, pid_t pidCliente)>;

    // Listens at `caminho`. A missing folder is created for this user only; an existing one
    // must belong to this user. A stale socket is replaced; a live one is refused (ErroCanal).
    explicit ServidorPrincipal(const QString& caminho);
    ~ServidorPrincipal();
    ServidorPrincipal(const ServidorPrincipal&) = delete;
    ServidorPrincipal& operator=(const ServidorPrincipal&) = delete;

    const QString& caminho() const { return caminho_; }

    // Serves requests until `parar` is set (checked every 100 ms).
    void atende(const Atende& atende, const std::atomic<bool>& parar);

private:
    void atendeConexao(int fd, const Atende& atende);

    QString caminho_;
    int fd_ = -1;
    std::vector<int> silenciosas_;  // connections left unanswered on purpose
};

}  // namespace virer
