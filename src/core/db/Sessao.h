#pragma once

// A thin layer over Firebird's own C++ interface (firebird/Interface.h).
// No connection character set: text arrives as stored and is decoded as Windows-1252.

#include "core/db/Consulta.h"
#include "core/db/ErroBanco.h"
#include "core/db/EscutaSessao.h"
#include "core/db/OpcoesConexao.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace virer::db {

// How a unit of work meets a row another transaction is still writing: it waits for that
// transaction to end, or fails at once (a window's save: the clerk is told, never frozen).
enum class Travas { Espera, NaoEspera };

// One attachment and its current transaction (read committed, record version, wait).
// A transaction starts on demand (or by inicia()); commit() and rollback() end it.
class Sessao {
public:
    explicit Sessao(const OpcoesConexao& opcoes);
    ~Sessao();
    Sessao(const Sessao&) = delete;
    Sessao& operator=(const Sessao&) = delete;

    // Creates a new empty database (dialect 3, page size 8192, default character set NONE)
    // and returns a session attached to it.
    static std::unique_ptr<Sessao> criaBase(const OpcoesConexao& opcoes);

    Consulta prepara(const QString& sql);
    // Prepares and executes once, for DDL and one-off statements.
    int executa(const QString& sql, const std::vector<QVariant>& parametros = {});
    // Runs a script of statements separated by ";" (SET TERM honoured, comments skipped),
    // committing after each DDL statement.
    void executaScript(const QString& script);

    // Starts a transaction now rather than on demand; throws ErroBanco when one is open
    // (a transaction never takes up work it did not begin). See Transacao.
    void inicia(Travas travas = Travas::Espera);
    // Commits the work and ends the transaction; rollback() undoes it and ends it. A cursor
    // still open then fails at its next proxima().
    void commit();
    void rollback();
    // Commits the work and keeps the transaction and its open cursors (commit retaining): a
    // long read that records as it goes.
    void commitRetendo();
    bool emTransacao() const;
    // The open transaction is a unit of work begun by inicia() (a Transacao, the data module's
    // explicit transaction), not the one a read started on demand. The session is the one
    // place that knows; nobody keeps a flag of their own.
    bool transacaoIniciada() const;
    const OpcoesConexao& opcoes() const;

    // Every statement prepared on this session from now on reports to `escuta` (null: none).
    // The listener must outlive those statements or be removed first.
    void defineEscuta(EscutaSessao* escuta);

private:
    struct Criacao {};
    Sessao(const OpcoesConexao& opcoes, Criacao);
    struct Impl;
    std::unique_ptr<Impl> impl_;
    friend class Consulta;
};

// Interrupts every call now waiting on a database in this process (Ctrl-C): the call fails with
// "interrompido a pedido do usuário". The engine is asked to stop it; a server that does not
// answer loses the connection after a short grace. Safe from any thread, not from a signal
// handler. Calls that start later are not affected.
void interrompeComandos();

}  // namespace virer::db
