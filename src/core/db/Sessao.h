#pragma once

// A thin layer over Firebird's own C++ interface (firebird/Interface.h).
// No connection character set: text arrives as stored and is decoded as Windows-1252.

#include "core/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <stdexcept>
#include <vector>

namespace virer::db {

namespace detail {
struct Coluna;
}

// A database error; texto() carries the server's own message (status vector text).
class ErroBanco : public std::runtime_error {
public:
    ErroBanco(const QString& texto, int sqlcode = 0, long gdscode = 0);
    QString texto() const { return texto_; }
    int sqlcode() const { return sqlcode_; }
    long gdscode() const { return gdscode_; }

private:
    QString texto_;
    int sqlcode_;
    long gdscode_;
};

struct OpcoesConexao {
    QString servidor;          // empty: embedded engine opens `caminho` directly
    QString caminho;           // database file as the server (or this machine) sees it
    QString usuario;
    QString senha;             // never logged or shown
    QString papel;             // SQL role, may be empty
    QString bibliotecaCliente; // client library to load at run time; empty: system libfbclient
    int tempoLimiteSegundos = 10;  // connect time-out
};

// One value of a result row. Text keeps its bytes (CHAR keeps its trailing blanks).
class Valor {
public:
    enum class Tipo { Nulo, Texto, Inteiro, Decimal, Double, Data, DataHora, Blob };

    Valor() = default;  // a NULL

    Tipo tipo() const;
    bool nulo() const;
    QString texto() const;          // any type as text (Decimal with "." separator, date as dd/mm/yyyy); null: ""
    QByteArray bytes() const;       // raw bytes of text and blobs
    qint64 inteiro() const;         // null: 0; decimal truncated; text parsed (0 when not a number)
    virer::Decimal decimal() const; // exact for NUMERIC/DECIMAL and integers; null: 0
    double numero() const;          // null: 0
    QDate data() const;             // DATE or TIMESTAMP; null: invalid QDate
    QDateTime dataHora() const;

private:
    // A view into the current row of its Consulta: valid until the next fetch.
    friend class Consulta;
    Valor(const detail::Coluna* coluna, const unsigned char* linha) : coluna_(coluna), linha_(linha) {}
    const detail::Coluna* coluna_ = nullptr;
    const unsigned char* linha_ = nullptr;
};

class Sessao;

// Told of the work a session sends, in order: a benchmark records a run this way and replays
// the same statements alone. Each statement is named by a number unique in its session.
// Calls come after the work succeeded; with no listener set the session pays one test per call.
class EscutaSessao {
public:
    virtual ~EscutaSessao() = default;
    virtual void preparado(quint64 comando, const QString& sql) = 0;
    // abre() (`cursor`) or executa() with the parameter values it sent.
    virtual void executado(quint64 comando, const std::vector<QVariant>& parametros, bool cursor) = 0;
    // One fetch on an open result: `linha` false when it found the end.
    virtual void buscado(quint64 comando, bool linha) = 0;
    virtual void liberado(quint64 comando) = 0;
    virtual void fimTransacao(bool commit) = 0;
};

// A prepared statement, executed many times with bound parameters.
// Metadata is read once at prepare; columns found by name (case-insensitive, alias as written).
class Consulta {
public:
    Consulta(Consulta&&) noexcept;
    Consulta& operator=(Consulta&&) noexcept;
    ~Consulta();

    int quantosParametros() const;
    // Parameters by position, 0-based. QVariant types: null/invalid → NULL, QString, int/qint64,
    // double, QDate, QDateTime, QByteArray (raw bytes), virer::Decimal via QVariant::fromValue.
    void define(int indice, const QVariant& valor);
    void limpaParametros();

    // Opens a result set (SELECT or selectable procedure). Closes the previous cursor.
    void abre();
    bool proxima();              // fetch the next row; false at end (cursor closed)
    void fecha();
    // Executes a statement without result set; returns rows affected.
    int executa();

    int quantasColunas() const;
    QString nomeColuna(int i) const;
    int indice(const QString& nome) const;  // -1 when absent
    Valor campo(int i) const;
    Valor campo(const QString& nome) const; // throws ErroBanco naming the column when absent
    // The same by a name written in the code ("NEMPG"): found once, then remembered by the
    // text's address (checked against its bytes), so a row loop pays no lookup per field.
    Valor campo(const char* nome) const;

private:
    friend class Sessao;
    struct Impl;
    explicit Consulta(std::unique_ptr<Impl> impl);
    unsigned tipoComando() const;  // isc_info_sql_stmt_*
    std::unique_ptr<Impl> impl_;
};

// One attachment and its current transaction (read committed, record version, wait).
// A transaction starts on demand; commit() ends it (see commit() for open cursors).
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

    // Commits the work. When a cursor of this session is still open the transaction goes on
    // (commit retaining) so the cursor can finish; otherwise it ends. rollback() always ends
    // it, and a cursor still open then fails at its next proxima().
    void commit();
    void rollback();
    bool emTransacao() const;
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

}  // namespace virer::db

Q_DECLARE_METATYPE(virer::Decimal)
