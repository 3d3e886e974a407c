/*
 * Wraps one prepared Firebird statement. Sessao::prepara builds an Impl that shares the session's
 * connection and registers with it, so the connection can report the end of a transaction or of
 * the connection itself. prepara reads the output metadata into one Coluna per column and sizes a
 * single row buffer. abre, proxima and executa fill that buffer, and campo builds each Valor from
 * the column and the buffer. Parameters pass through Parametros on every execution. The session's
 * listener, if set, hears each step only after the call succeeded.
 */
#include "core/Texto.h"
#include "core/db/Coluna.h"
#include "core/db/Conexao.h"
#include "core/db/Parametros.h"

#include <QHash>

#include <cstring>

#include <algorithm>
#include <optional>

namespace virer::db {

using namespace Firebird;
using detail::Coluna;
using detail::Ref;

namespace {

// Receives the SQL type with the nullable bit already stripped. Integer storage with a negative
// scale is fixed-point: NUMERIC(9,2) arrives as SQL_LONG with scale -2 and becomes Decimal, while
// scale 0 gives Inteiro. TIME values are read as text.
Valor::Tipo tipoDaColuna(unsigned tipoSql, int escala)
{
    switch (tipoSql) {
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_TYPE_TIME:
        return Valor::Tipo::Texto;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return escala < 0 ? Valor::Tipo::Decimal : Valor::Tipo::Inteiro;
    case SQL_BOOLEAN:
        return Valor::Tipo::Inteiro;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return Valor::Tipo::Double;
    case SQL_TYPE_DATE:
        return Valor::Tipo::Data;
    case SQL_TIMESTAMP:
        return Valor::Tipo::DataHora;
    case SQL_BLOB:
        return Valor::Tipo::Blob;
    default:
        return Valor::Tipo::Nulo;  // SQL_NULL, arrays: nothing this program reads
    }
}

// Only these two statement types open a cursor. Other statements with output columns, such as
// EXECUTE PROCEDURE, are executed once and their single row is held in the buffer.
bool ehConsulta(unsigned tipoComando)
{
    return tipoComando == isc_info_sql_stmt_select || tipoComando == isc_info_sql_stmt_select_for_upd;
}

}  // namespace

// Holding the connection by shared_ptr keeps it alive for as long as any statement exists.
// Registering here and deregistering in the destructor is what lets the connection call
// fimDaTransacao and fimDaConexao on this object.
struct Consulta::Impl final : detail::UsuarioConexao {
    explicit Impl(std::shared_ptr<detail::Conexao> c) : conexao(std::move(c)) { conexao->registra(this); }
    // The cursor is closed before the statement is freed, and both happen while still registered.
    // The listener hears liberado only after both are gone.
    ~Impl()
    {
        fechaCursor();
        soltaComando();
        conexao->desregistra(this);
        if (escuta)
            escuta->liberado(numero);
    }
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    std::shared_ptr<detail::Conexao> conexao;
    Ref<IStatement> comando;
    Ref<IMessageMetadata> saida;
    // Non-null only while a result set from openCursor is open.
    Ref<IResultSet> cursor;
    unsigned tipoComando = 0;
    detail::Parametros parametros;
    // One entry per output column, in column order. Its offsets point into linha.
    std::vector<Coluna> colunas;
    // Output message buffer, sized from getMessageLength at prepare. fetchNext and execute write
    // each row here.
    std::vector<unsigned char> linha;
    // Only the first column with a given name is kept. In "SELECT a.ID, b.ID", ID maps to 0.
    QHash<QString, int> nomes;            // as written
    QHash<QString, int> nomesMaiusculos;  // case-insensitive fallback
    // campo(const char*): names already found, by the address of their text.
    struct NomeLembrado {
        const char* endereco;
        QByteArray texto;
        int indice;
    };
    // mutable because campo(const char*) is const yet fills this cache.
    mutable std::vector<NomeLembrado> lembrados;
    mutable size_t proximoLembrado = 0;  // row loops ask for the fields in the same order
    bool temLinha = false;         // the buffer holds a current row
    bool linhaPendente = false;    // EXECUTE PROCEDURE: the one row waits for proxima()
    bool cursorPerdido = false;    // the transaction ended under an open cursor
    bool semConexao = false;
    quint64 numero = 0;             // names the statement to the session's listener
    EscutaSessao* escuta = nullptr; // the listener when the statement was prepared

    // Status object of the connection, shared by every statement on it. Each API call passes
    // st()() and is followed by verifica.
    detail::Status& st() { return conexao->status(); }

    void prepara(const QString& sql);
    // Once fimDaConexao has run, the statement cannot be used again; only a fresh prepare works.
    void verificaComando() const
    {
        if (semConexao || !comando)
            throw ErroBanco(QStringLiteral("A conexão com o banco de dados foi fechada; prepare o comando de novo."));
    }
    // noexcept because the destructor and fimDaTransacao call it. It also drops a pending
    // procedure row. On a lost connection the reference is dropped without sending close. On a
    // failed close the pointer is still held when reset runs.
    void fechaCursor() noexcept
    {
        linhaPendente = false;
        if (!cursor)
            return;
        if (conexao->status().perdida()) {  // no close sent on a lost connection
            cursor.reset();
            return;
        }
        cursor->close(conexao->status()());
        if (!conexao->status().falhou())
            (void)cursor.release();  // a successful close releases the interface
        cursor.reset();
    }
    // Same pattern as fechaCursor, for the statement handle.
    void soltaComando() noexcept
    {
        if (!comando)
            return;
        if (conexao->status().perdida()) {
            comando.reset();
            return;
        }
        comando->free(conexao->status()());
        if (!conexao->status().falhou())
            (void)comando.release();
        comando.reset();
    }
    // A pending EXECUTE PROCEDURE row counts as open, just like a cursor.
    bool cursorAberto() const noexcept override { return cursor != nullptr || linhaPendente; }
    // Setting cursorPerdido makes the next proxima throw instead of reporting an ordinary end of
    // rows.
    void fimDaTransacao() noexcept override
    {
        if (cursor || linhaPendente)
            cursorPerdido = true;
        fechaCursor();
        temLinha = false;
    }
    void fimDaConexao() noexcept override
    {
        fimDaTransacao();
        soltaComando();
        semConexao = true;
    }
    void leBlobs();
    int executaSemCursor(bool comSaida);
};

// Prepares the statement and reads both metadata sets. On success it assigns the statement's
// number and reports it to the listener.
void Consulta::Impl::prepara(const QString& sql)
{
    const QByteArray texto = paraWin1252(sql);
    IAttachment* anexo = conexao->anexo();
    ITransaction* tra = conexao->transacao();
    {
        detail::Conexao::Espera espera(*conexao);
        // The 3 is the SQL dialect argument of IAttachment::prepare. PREPARE_PREFETCH_METADATA
        // brings the metadata back with the prepare call.
        comando.reset(anexo->prepare(st()(), tra, static_cast<unsigned>(texto.size()), texto.constData(), 3,
                                     IStatement::PREPARE_PREFETCH_METADATA));
        st().verifica();
    }
    tipoComando = comando->getType(st()());
    st().verifica();
    Ref<IMessageMetadata> entrada(comando->getInputMetadata(st()()));
    st().verifica();
    // Parametros keeps the declared input metadata and builds its own layouts from it at each
    // execution.
    parametros.inicia(std::move(entrada), st());

    saida.reset(comando->getOutputMetadata(st()()));
    st().verifica();
    const unsigned n = saida->getCount(st()());
    st().verifica();
    colunas.resize(n);
    for (unsigned i = 0; i < n; ++i) {
        Coluna& c = colunas[i];
        const char* alias = saida->getAlias(st()(), i);
        const char* campo = saida->getField(st()(), i);
        st().verifica();
        // The alias is used when non-empty, then the field name, then an empty string.
        c.nome = deWin1252(QByteArray(alias && *alias ? alias : (campo ? campo : "")));
        // Firebird sets the low bit of the type when the column is nullable. Masking it off leaves
        // the plain type for the comparisons below.
        c.tipoSql = saida->getType(st()(), i) & ~1u;
        c.subtipo = static_cast<unsigned>(saida->getSubType(st()(), i));
        c.tamanho = saida->getLength(st()(), i);
        const int escala = saida->getScale(st()(), i);
        c.deslocamento = saida->getOffset(st()(), i);
        c.deslocamentoNulo = saida->getNullOffset(st()(), i);
        st().verifica();
        // Scale -2 gives casas 2. A zero or positive scale gives 0.
        c.casas = escala < 0 ? -escala : 0;
        c.tipo = tipoDaColuna(c.tipoSql, escala);
        if (!nomes.contains(c.nome))
            nomes.insert(c.nome, static_cast<int>(i));
        // Case-insensitive fallback: "Total" and "TOTAL" share the key TOTAL, and the first one
        // wins.
        if (!nomesMaiusculos.contains(c.nome.toUpper()))
            nomesMaiusculos.insert(c.nome.toUpper(), static_cast<int>(i));
    }
    // Zero-filled until the first fetch or execute writes a row.
    linha.assign(saida->getMessageLength(st()()), 0);
    st().verifica();
    // Numbers come from the connection's counter, so each statement prepared on it gets a new one.
    numero = ++conexao->proximoComando;
    escuta = conexao->escuta;
    if (escuta)
        escuta->preparado(numero, sql);
}

// For every BLOB column of the current row, loads its content into Coluna::blob. The blob id
// stored in the row is used to open it in the current transaction, and it is read segment by
// segment until RESULT_NO_DATA.
void Consulta::Impl::leBlobs()
{
    for (Coluna& c : colunas) {
        if (c.tipoSql != SQL_BLOB)
            continue;
        // Cleared first so that a NULL blob, or a skipped column, never shows the previous row's
        // bytes.
        c.blob.resize(0);
        // The null indicator is a short at deslocamentoNulo. Any non-zero value means NULL.
        if (*reinterpret_cast<const short*>(linha.data() + c.deslocamentoNulo) != 0)
            continue;
        ISC_QUAD id;
        std::memcpy(&id, linha.data() + c.deslocamento, sizeof id);
        detail::Conexao::Espera espera(*conexao);
        Ref<IBlob> blob(conexao->anexo()->openBlob(st()(), conexao->transacao(), &id, 0, nullptr));
        st().verifica();
        qsizetype lidos = 0;
        for (;;) {
            constexpr unsigned kParte = 65535;
            // The buffer grows by kParte before each read and is trimmed afterwards. For 100000
            // bytes: the first read gives lidos 65535, the size becomes 131070, the next read adds
            // 34465, RESULT_NO_DATA ends the loop, and the final size is 100000.
            c.blob.resize(lidos + kParte);
            unsigned n = 0;
            const int r = blob->getSegment(st()(), kParte, c.blob.data() + lidos, &n);
            // RESULT_SEGMENT means only part of a segment fit in the space given. The loop goes on
            // reading the rest into the next slice.
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
                lidos += n;
                continue;
            }
            if (r == IStatus::RESULT_NO_DATA)
                break;
            c.blob.resize(lidos);
            st().verifica();
            break;
        }
        c.blob.resize(lidos);
        blob->close(st()());
        if (!st().falhou())
            (void)blob.release();
    }
}

// Binds the parameters and runs the statement once. When comSaida is set, the output row lands in
// linha. Returns the affected-record count narrowed to int.
int Consulta::Impl::executaSemCursor(bool comSaida)
{
    ITransaction* tra = conexao->transacao();
    const auto msg = parametros.monta(*conexao, tra);
    detail::Conexao::Espera espera(*conexao);
    comando->execute(st()(), tra, msg.metadados, msg.dados, comSaida ? saida.get() : nullptr,
                     comSaida ? linha.data() : nullptr);
    st().verifica();
    const ISC_UINT64 afetadas = comando->getAffectedRecords(st()());
    st().verifica();
    return static_cast<int>(afetadas);
}

// ---- Sessao::prepara lives here: it is where a Consulta is born. ----------------------

Consulta Sessao::prepara(const QString& sql)
{
    // If prepare throws, the unique_ptr destroys the Impl, and its destructor deregisters it from
    // the connection.
    auto impl = std::make_unique<Consulta::Impl>(impl_->conexao);
    impl->prepara(sql);
    return Consulta(std::move(impl));
}

// ---- Consulta --------------------------------------------------------------------------

Consulta::Consulta(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Consulta::Consulta(Consulta&&) noexcept = default;
Consulta& Consulta::operator=(Consulta&&) noexcept = default;
Consulta::~Consulta() = default;

unsigned Consulta::tipoComando() const
{
    return impl_->tipoComando;
}

int Consulta::quantosParametros() const
{
    return impl_->parametros.quantos();
}

void Consulta::define(int indice, const QVariant& valor)
{
    impl_->parametros.define(indice, valor);
}

void Consulta::limpaParametros()
{
    impl_->parametros.limpa();
}

// Discards any previous result and its lost-cursor flag before starting. A statement without
// output columns is refused.
void Consulta::abre()
{
    Impl& d = *impl_;
    d.verificaComando();
    d.fechaCursor();
    d.temLinha = false;
    d.cursorPerdido = false;
    if (d.colunas.empty())
        throw ErroBanco(QStringLiteral("O comando não devolve linhas; use executa()."));
    if (!ehConsulta(d.tipoComando)) {
        // EXECUTE PROCEDURE with outputs: one row, handed out by the first proxima().
        d.executaSemCursor(true);
        d.linhaPendente = true;
        if (d.escuta)
            d.escuta->executado(d.numero, d.parametros.valores(), true);
        return;
    }
    ITransaction* tra = d.conexao->transacao();
    // Builds the parameter message for this execution; a changed layout is rebuilt here.
    const auto msg = d.parametros.monta(*d.conexao, tra);
    {
        detail::Conexao::Espera espera(*d.conexao);
        d.cursor.reset(d.comando->openCursor(d.st()(), tra, msg.metadados, msg.dados, d.saida.get(), 0));
        d.st().verifica();
    }
    if (d.escuta)
        d.escuta->executado(d.numero, d.parametros.valores(), true);
}

// Three paths. A pending procedure row is handed out once. With no cursor, it returns false, or
// throws once if a transaction end took the cursor. Otherwise it fetches one row into linha and
// loads its blobs.
bool Consulta::proxima()
{
    Impl& d = *impl_;
    if (d.linhaPendente) {
        d.linhaPendente = false;
        d.temLinha = true;
        d.leBlobs();
        if (d.escuta)
            d.escuta->buscado(d.numero, true);
        return true;
    }
    if (!d.cursor) {
        d.temLinha = false;
        if (d.cursorPerdido) {
            d.cursorPerdido = false;
            throw ErroBanco(QStringLiteral("A transação terminou com a consulta ainda aberta; as linhas restantes não foram lidas."));
        }
        return false;
    }
    // Held in an optional so the wait can end before leBlobs, which takes its own Espera per blob,
    // and before fechaCursor.
    std::optional<detail::Conexao::Espera> espera(std::in_place, *d.conexao);
    const int r = d.cursor->fetchNext(d.st()(), d.linha.data());
    if (r == IStatus::RESULT_OK) {
        espera.reset();
        d.temLinha = true;
        d.leBlobs();
        if (d.escuta)
            d.escuta->buscado(d.numero, true);
        return true;
    }
    d.temLinha = false;
    // Reaching the end closes the cursor, so later calls take the no-cursor path and keep
    // returning false.
    if (r == IStatus::RESULT_NO_DATA) {
        espera.reset();
        d.fechaCursor();
        if (d.escuta)
            d.escuta->buscado(d.numero, false);
        return false;
    }
    // The error is copied out before fechaCursor reuses the same status object.
    ErroBanco erro = d.st().erro();
    espera.reset();
    d.fechaCursor();
    throw erro;
}

// Also clears cursorPerdido, so a query closed on purpose reads as ended rather than lost.
void Consulta::fecha()
{
    impl_->fechaCursor();
    impl_->temLinha = false;
    impl_->cursorPerdido = false;
}

// Commit and rollback statements are not executed on the server as statements. They go to the
// connection's commit or rollback, the listener is told, and 0 is returned.
int Consulta::executa()
{
    Impl& d = *impl_;
    d.verificaComando();
    d.fechaCursor();
    d.temLinha = false;
    d.cursorPerdido = false;
    // Transaction control goes through the session, which owns the transaction.
    switch (d.tipoComando) {
    case isc_info_sql_stmt_commit:
        d.conexao->commit();
        if (d.conexao->escuta)
            d.conexao->escuta->fimTransacao(true);
        return 0;
    case isc_info_sql_stmt_rollback:
        d.conexao->rollback();
        if (d.conexao->escuta)
            d.conexao->escuta->fimTransacao(false);
        return 0;
    case isc_info_sql_stmt_start_trans:
        throw ErroBanco(QStringLiteral("SET TRANSACTION não é usado: a sessão inicia as transações."));
    default:
        break;
    }
    // A singleton SELECT or EXECUTE PROCEDURE leaves its row readable through campo().
    const bool comSaida = !d.colunas.empty();
    // For statements with output columns, the single row is written into linha and stays readable
    // through campo.
    const int afetadas = d.executaSemCursor(comSaida);
    if (comSaida) {
        d.temLinha = true;
        d.leBlobs();
    }
    if (d.escuta)
        d.escuta->executado(d.numero, d.parametros.valores(), false);
    return afetadas;
}

int Consulta::quantasColunas() const
{
    return static_cast<int>(impl_->colunas.size());
}

QString Consulta::nomeColuna(int i) const
{
    if (i < 0 || i >= quantasColunas())
        throw ErroBanco(QStringLiteral("Coluna %1 inexistente (a consulta tem %2).").arg(i).arg(quantasColunas()));
    return impl_->colunas[static_cast<size_t>(i)].nome;
}

// Exact match first, then the uppercase table. "nempg" misses nomes and is found under NEMPG.
// Returns -1 when neither table has the name.
int Consulta::indice(const QString& nome) const
{
    const auto it = impl_->nomes.constFind(nome);
    if (it != impl_->nomes.constEnd())
        return it.value();
    return impl_->nomesMaiusculos.value(nome.toUpper(), -1);
}

// An out-of-range index throws even when there is no row. Only a valid index without a current row
// yields a default Valor.
Valor Consulta::campo(int i) const
{
    if (i < 0 || i >= quantasColunas())
        throw ErroBanco(QStringLiteral("Coluna %1 inexistente (a consulta tem %2).").arg(i).arg(quantasColunas()));
    // Without a current row (empty result, or before the first fetch) every field is NULL.
    if (!impl_->temLinha)
        return Valor();
    return Valor(&impl_->colunas[static_cast<size_t>(i)], impl_->linha.data());
}

// Searches the remembered names in a circle, starting after the last hit. A hit needs the same
// address and the same bytes, so a reused buffer holding other text is not mistaken for a
// remembered name. In a loop reading A then B, each call finds its entry on the first comparison.
Valor Consulta::campo(const char* nome) const
{
    const auto& l = impl_->lembrados;
    const size_t n = l.size();
    for (size_t k = 0; k < n; ++k) {
        const size_t j = (impl_->proximoLembrado + k) % n;
        if (l[j].endereco == nome && std::strcmp(l[j].texto.constData(), nome) == 0) {
            // Wraps to 0 after the last entry, so the next row's first field is tried first.
            impl_->proximoLembrado = j + 1 == n ? 0 : j + 1;
            return campo(l[j].indice);
        }
    }
    // A miss falls back to a full lookup, and the result is remembered below.
    const QString texto = QString::fromUtf8(nome);
    const int i = indice(texto);
    if (i < 0)
        throw ErroBanco(QStringLiteral("Coluna não encontrada na consulta: %1").arg(texto));
    impl_->lembrados.push_back({nome, QByteArray(nome), i});
    return campo(i);
}

Valor Consulta::campo(const QString& nome) const
{
    const int i = indice(nome);
    if (i < 0)
        throw ErroBanco(QStringLiteral("Coluna não encontrada na consulta: %1").arg(nome));
    return campo(i);
}

}  // namespace virer::db
