/*
 * Implements the session over a detail::Conexao held by shared pointer in the Impl. Single
 * statements go through prepara. executaScript sends each statement from divideScript down the
 * same path, drops isql's own SET commands, and turns COMMIT and ROLLBACK (with or without WORK)
 * into the session's own calls. commit, commitRetendo and rollback tell the listener set by
 * defineEscuta only after the connection has done its part.
 */
#include "core/db/Conexao.h"
#include "core/db/Script.h"

#include <QRegularExpression>

namespace virer::db {

Sessao::Sessao(const OpcoesConexao& opcoes) : impl_(std::make_unique<Impl>())
{
    // The false flag attaches to an existing database; criaBase's constructor passes true to
    // create one.
    impl_->conexao = std::make_shared<detail::Conexao>(opcoes, false);
}

Sessao::~Sessao()
{
    // Consultas may outlive the session: they keep the state alive but lose their statements now.
    impl_->conexao->fecha();
}

std::unique_ptr<Sessao> Sessao::criaBase(const OpcoesConexao& opcoes)
{
    // Built by hand: the public constructor attaches, this one creates.
    std::unique_ptr<Sessao> s(new Sessao(opcoes, Criacao{}));
    return s;
}

Sessao::Sessao(const OpcoesConexao& opcoes, Criacao) : impl_(std::make_unique<Impl>())
{
    impl_->conexao = std::make_shared<detail::Conexao>(opcoes, true);
}

int Sessao::executa(const QString& sql, const std::vector<QVariant>& parametros)
{
    Consulta c = prepara(sql);
    // Parameters are defined by position from 0, so the vector's order must match the statement's
    // placeholders.
    for (size_t i = 0; i < parametros.size(); ++i)
        c.define(static_cast<int>(i), parametros[i]);
    return c.executa();
}

namespace {

// isql's own commands: they mean nothing to the server.
bool comandoDoIsql(const QString& comando)
{
    // Anchored at the start with a word boundary: SET NAMES WIN1252 is skipped, while SET
    // GENERATOR or SET STATISTICS still reaches the server.
    static const QRegularExpression re(
        QStringLiteral("^SET\\s+(SQL\\s+DIALECT|NAMES|AUTODDL|AUTO|ECHO|BAIL|LIST|HEADING|WARNINGS|WNG|STATS|"
                       "PLAN|PLANONLY|COUNT|TIME|BLOB|BLOBDISPLAY|ROWCOUNT|SQLDA_DISPLAY|EXPLAIN|TRANSACTION)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re.match(comando).hasMatch();
}

bool comandoDeFim(const QString& comando, const char* palavra)
{
    // Built on each call. It accepts the word alone or followed by WORK, as in "commit work", but
    // not "COMMIT RETAIN", which goes to the server like any statement.
    const QRegularExpression re(QStringLiteral("^%1(\\s+WORK)?$").arg(QLatin1String(palavra)),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(comando).hasMatch();
}

}  // namespace

void Sessao::executaScript(const QString& script)
{
    for (const QString& comando : detail::divideScript(script)) {
        if (comandoDoIsql(comando))
            continue;
        // Script COMMITs and ROLLBACKs go through the session's methods, so the listener hears of
        // them.
        if (comandoDeFim(comando, "COMMIT")) {
            commit();
            continue;
        }
        if (comandoDeFim(comando, "ROLLBACK")) {
            rollback();
            continue;
        }
        try {
            Consulta c = prepara(comando);
            c.executa();
            // Later statements of the script use what this one created.
            if (c.tipoComando() == isc_info_sql_stmt_ddl)
                commit();
        } catch (const ErroBanco& e) {
            // Rethrown with the failing statement appended, cut to 300 characters, keeping the SQL
            // and engine codes.
            throw ErroBanco(e.texto() + QStringLiteral("\nNo comando: ") + comando.left(300), e.sqlcode(), e.gdscode());
        }
    }
    // Makes the script's last work permanent even when the script doesn't end with a COMMIT.
    commit();
}

void Sessao::commit()
{
    impl_->conexao->commit();
    // The listener hears only after the connection's commit returned; a commit that throws never
    // reaches it.
    if (impl_->conexao->escuta)
        impl_->conexao->escuta->fimTransacao(true);
}

void Sessao::commitRetendo()
{
    impl_->conexao->commitRetendo();
    if (impl_->conexao->escuta)
        impl_->conexao->escuta->fimTransacao(true);
}

void Sessao::inicia(Travas travas)
{
    impl_->conexao->inicia(travas == Travas::NaoEspera);
}

void Sessao::rollback()
{
    impl_->conexao->rollback();
    if (impl_->conexao->escuta)
        impl_->conexao->escuta->fimTransacao(false);
}

bool Sessao::emTransacao() const
{
    return impl_->conexao->emTransacao();
}

void Sessao::defineEscuta(EscutaSessao* escuta)
{
    impl_->conexao->escuta = escuta;
}

bool Sessao::transacaoIniciada() const
{
    return impl_->conexao->transacaoIniciada();
}

const OpcoesConexao& Sessao::opcoes() const
{
    return impl_->conexao->opcoes();
}

}  // namespace virer::db
