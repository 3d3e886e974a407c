#pragma once

// The attachment and its current transaction, shared by the Sessao that opened it and
// every Consulta prepared on it (a Consulta may outlive its Sessao without dangling).

#include "core/db/Cliente.h"

#include <atomic>
#include <vector>

namespace virer::db::detail {

// A statement living on a connection: told when the transaction ends (its cursor is gone)
// and when the connection closes (its statement is gone).
class UsuarioConexao {
public:
    virtual bool cursorAberto() const noexcept = 0;
    virtual void fimDaTransacao() noexcept = 0;
    virtual void fimDaConexao() noexcept = 0;

protected:
    ~UsuarioConexao() = default;
};

class Conexao {
public:
    // Attaches to (or creates) the database of `opcoes`. Throws ErroBanco.
    Conexao(const OpcoesConexao& opcoes, bool criaBase);
    ~Conexao();
    Conexao(const Conexao&) = delete;
    Conexao& operator=(const Conexao&) = delete;

    const Cliente& cliente() const { return cliente_; }
    Status& status() { return status_; }
    const OpcoesConexao& opcoes() const { return opcoes_; }

    // Throws ErroBanco once the connection was closed.
    Firebird::IAttachment* anexo();
    // The current transaction, started on demand.
    Firebird::ITransaction* transacao(bool semEspera = false);
    bool emTransacao() const { return transacao_ != nullptr; }
    // The open transaction was begun by inicia(), not on demand by a statement.
    bool transacaoIniciada() const { return transacao_ != nullptr && iniciada_; }
    // Starts a transaction; throws ErroBanco when one is already open. `semEspera`: a row
    // another transaction holds fails at once instead of waiting for it.
    void inicia(bool semEspera = false);
    // Ends the transaction; cursors still open lose their rows.
    void commit();
    // Makes the work durable and keeps the transaction and its open cursors (commit retaining).
    void commitRetendo();
    void rollback();
    // Releases every statement, rolls back and detaches; never throws.
    void fecha() noexcept;

    // The session's listener (Sessao::defineEscuta) and the numbers that name its statements.
    EscutaSessao* escuta = nullptr;
    quint64 proximoComando = 0;

    void registra(UsuarioConexao* u) { usuarios_.push_back(u); }
    void desregistra(UsuarioConexao* u) noexcept;

    // A call that may wait on the database, from its start to its error read: the watchdog
    // interrupts it past the connection's limit or at interrompeComandos().
    class Espera {
    public:
        explicit Espera(Conexao& c);
        ~Espera();
        Espera(const Espera&) = delete;
        Espera& operator=(const Espera&) = delete;

    private:
        Conexao& c_;
    };
    // The watchdog's look at this connection (its thread, under its lock): `agora` in
    // milliseconds of the steady clock; `pedido`: interrupt whatever waits.
    void vigia(qint64 agora, bool pedido) noexcept;

private:
    void cancela(int modo) noexcept;
    void avisaFimDaTransacao() noexcept;
    [[noreturn]] void desfazDepoisDeFalha();
    bool largaSePerdida() noexcept;

    const Cliente& cliente_;
    Status status_;
    OpcoesConexao opcoes_;
    Ref<Firebird::IAttachment> anexo_;
    Ref<Firebird::ITransaction> transacao_;
    bool iniciada_ = false;  // meaningful only while transacao_ is open
    std::vector<UsuarioConexao*> usuarios_;
    std::atomic<qint64> esperaDesde_{0};  // steady-clock milliseconds; 0: no call waiting
    qint64 interrompidaEm_ = 0;           // the watchdog's own
    bool abortada_ = false;               // the watchdog's own
    bool vigiada_ = false;
};

// The watchdog (Vigia.cpp) looks at the connection from its registration until it is removed.
void registraNaVigia(Conexao* c);
void desregistraDaVigia(Conexao* c) noexcept;

// "server:path", or the path alone for the embedded engine.
QByteArray textoDeConexao(const OpcoesConexao& opcoes);

}  // namespace virer::db::detail

namespace virer::db {

struct Sessao::Impl {
    std::shared_ptr<detail::Conexao> conexao;
};

}  // namespace virer::db
