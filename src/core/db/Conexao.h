#pragma once

// The attachment and its current transaction, shared by the Sessao that opened it and
// every Consulta prepared on it (a Consulta may outlive its Sessao without dangling).

#include "core/db/Cliente.h"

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
    Firebird::ITransaction* transacao();
    bool emTransacao() const { return transacao_ != nullptr; }
    // Starts a transaction; throws ErroBanco when one is already open.
    void inicia();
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

private:
    void avisaFimDaTransacao() noexcept;
    [[noreturn]] void desfazDepoisDeFalha();
    bool largaSePerdida() noexcept;

    const Cliente& cliente_;
    Status status_;
    OpcoesConexao opcoes_;
    Ref<Firebird::IAttachment> anexo_;
    Ref<Firebird::ITransaction> transacao_;
    std::vector<UsuarioConexao*> usuarios_;
};

// "server:path", or the path alone for the embedded engine.
QByteArray textoDeConexao(const OpcoesConexao& opcoes);

}  // namespace virer::db::detail

namespace virer::db {

struct Sessao::Impl {
    std::shared_ptr<detail::Conexao> conexao;
};

}  // namespace virer::db
