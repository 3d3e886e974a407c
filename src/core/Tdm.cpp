/*
 * Turns the installation configuration into connection options, probes the year's database before
 * any real connect, and keeps one lazily created session that the shared scratch queries and the
 * record readers all prepare on. Conexao connects on first use, runs ConexaoBeforeConnect first
 * and bumps a generation counter. Each ConsultaCompartilhada compares that counter with the one it
 * prepared under and prepares again after a reconnect. fechaConexao drops every shared statement
 * before the session itself. Commands run through executa are committed at once unless
 * iniciaTransacao opened an explicit transaction, and the block lookup for TrataErro opens its own
 * connection from the same configuration source.
 */
#include "core/Tdm.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

namespace virer {

namespace {

const char* kTextoBaseNaoEncontrada = "Base de Dados do sistema não encontrada !!! O Sistema será finalizado.";
const char* kTituloBaseNaoEncontrada = "Erro na Base de Dados";

// The year text goes between the prefix and the extension as it stands, with no separator or
// padding.
QString nomeDaBase(const ConfigZorv& config)
{
    return QStringLiteral("ZORV") + config.ano + QStringLiteral(".FDB");
}

// Every column of the current row as text, by upper-case name.
QHash<QString, QString> camposDaLinha(const db::Consulta& c)
{
    QHash<QString, QString> campos;
    // QHash::insert replaces an existing key, so when two columns upper-case to the same name the
    // later column's text wins.
    for (int i = 0; i < c.quantasColunas(); ++i)
        campos.insert(c.nomeColuna(i).toUpper(), c.campo(i).texto());
    return campos;
}

}  // namespace

db::OpcoesConexao opcoesDaBase(const ConfigZorv& config, const QString& codigoPasta, const QString& nomeArquivo)
{
    db::OpcoesConexao o;
    // A folder code the configuration cannot resolve surfaces here as ErroConfiguracao, which
    // SondaBase turns into a failure naming the installation file.
    QString caminho = PegaDiretorio(codigoPasta, config) + nomeArquivo;
    if (!config.local()) {
        o.servidor = config.servidor;
        const QString prefixo = config.servidor + QLatin1Char(':');
        // With servidor "srv", a folder "srv:C:\DADOS\" and file "ZORV.FDB" give caminho
        // "C:\DADOS\ZORV.FDB"; a folder without the prefix is kept whole. Locally servidor is left
        // unset, which is how SondaBase tells the two cases apart.
        if (caminho.startsWith(prefixo))
            caminho = caminho.mid(prefixo.size());
    }
    o.caminho = caminho;
    o.usuario = config.usuario;
    o.senha = config.senha;
    o.papel = config.papel;
    o.bibliotecaCliente = config.dll;
    o.tempoLimiteSegundos = config.tempoLimiteConexao;
    o.tempoLimiteComandoSegundos = config.tempoLimiteComando;
    return o;
}

bool TestaConexao(const QString& nomeArquivo, const QString& codigoPasta)
{
    return TestaConexao(nomeArquivo, codigoPasta, ConfigZorv::le());
}

bool TestaConexao(const QString& nomeArquivo, const QString& codigoPasta, const ConfigZorv& config)
{
    return !SondaBase(nomeArquivo, codigoPasta, config).has_value();
}

std::optional<FalhaConexao> SondaBase(const QString& nomeArquivo, const QString& codigoPasta, const ConfigZorv& config)
{
    // The installation check comes first, so a broken installation is reported before any folder
    // or file is looked up.
    if (auto falha = confereInstalacao(config))
        return falha;
    // The client-side folder code names the server-side twin: "D" → "B", "DA" → "BA".
    QString codigo = codigoPasta;
    // Only the first "D" changes, so "DD" becomes "BD"; a code with no "D" is used unchanged.
    const qsizetype d = codigo.indexOf(QLatin1Char('D'));
    if (d >= 0)
        codigo[d] = QLatin1Char('B');
    db::OpcoesConexao opcoes;
    try {
        opcoes = opcoesDaBase(config, codigo, nomeArquivo);
    } catch (const ErroConfiguracao& e) {
        return FalhaConexao{config.arquivo, e.texto()};
    }
    // The target named in every failure below: the bare path locally, "servidor:caminho" with a
    // server.
    const QString alvo = opcoes.servidor.isEmpty() ? opcoes.caminho : opcoes.servidor + QLatin1Char(':') + opcoes.caminho;
    if (opcoes.servidor.isEmpty()) {
        const QFileInfo arquivo(opcoes.caminho);
        // Locally the file is checked before the engine is asked, so a missing file and a missing
        // folder each get their own cause instead of an engine error.
        if (!arquivo.exists())
            return FalhaConexao{alvo, arquivo.dir().exists() ? QStringLiteral("arquivo não encontrado")
                                                              : QStringLiteral("pasta inexistente")};
    } else {
        // A host that drops the packets would hold the engine for minutes.
        const QString causa = confereServidor(opcoes.servidor, opcoes.tempoLimiteSegundos);
        if (!causa.isEmpty())
            return FalhaConexao{alvo, causa};
    }
    // Timed so that a failure which used up the whole connection time-out can be told apart from a
    // quick refusal.
    QElapsedTimer relogio;
    relogio.start();
    try {
        // The session is built and destroyed within this scope; opening without throwing is the
        // whole test.
        db::Sessao sonda(opcoes);
        return std::nullopt;
    } catch (const db::ErroBanco& e) {
        // A server that takes the connection but never answers is reported as a rejection
        // once the engine's wait ends.
        if (!opcoes.servidor.isEmpty() && relogio.elapsed() >= opcoes.tempoLimiteSegundos * 1000 - 250)
            return FalhaConexao{alvo, QStringLiteral("o servidor não respondeu em %1 s (tempo esgotado)")
                                          .arg(opcoes.tempoLimiteSegundos)};
        // Local failures and quick refusals land here: with a 10 s limit, a server failure after
        // 9750 ms or more took the time-out branch above, while one after 3000 ms gets the
        // engine's cause.
        return FalhaConexao{alvo, causaDaFalha(e, opcoes.tempoLimiteSegundos)};
    } catch (const std::exception& e) {
        return FalhaConexao{alvo, QString::fromLocal8Bit(e.what())};
    }
}

std::optional<InfoBloqueio> LeBloqueio(const ConfigZorv& config)
{
    try {
        // A session of its own, not the data module's, so the lookup works whether or not Tdm is
        // connected; folder "B" is the one the main session uses.
        db::Sessao sessao(opcoesDaBase(config, QStringLiteral("B"), nomeDaBase(config)));
        db::Consulta c = sessao.prepara(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
        c.abre();
        c.proxima();  // no row: every field reads empty, so the database is not blocked
        InfoBloqueio info;
        info.bloqBanco = c.campo(QStringLiteral("BLOQBANCO")).texto();
        info.bloqNome = c.campo(QStringLiteral("BLOQNOME")).texto();
        info.bloqMsg = c.campo(QStringLiteral("BLOQMSG")).texto();
        c.fecha();
        return info;
    } catch (const std::exception&) {
        // Any failure, from connecting to reading, gives nullopt.
        return std::nullopt;
    }
}

// ---- ConsultaCompartilhada ------------------------------------------------------------------

void ConsultaCompartilhada::fecha()
{
    // Only the cursor closes; the prepared statement stays for the next abre or executa with the
    // same text.
    if (consulta_)
        consulta_->fecha();
    eof_ = true;
}

void ConsultaCompartilhada::defineSql(const QString& sql)
{
    fecha();
    sql_ = sql;
    // Parameter positions belong to the old text, so they are cleared with it.
    parametros_.clear();
}

void ConsultaCompartilhada::define(int indice, const QVariant& valor)
{
    if (indice < 0)
        throw db::ErroBanco(QStringLiteral("Parâmetro %1 inexistente.").arg(indice));
    // The list grows to reach the index and the gaps hold null QVariants: define(2, x) on an empty
    // list leaves positions 0 and 1 null.
    if (parametros_.size() <= static_cast<size_t>(indice))
        parametros_.resize(static_cast<size_t>(indice) + 1);
    parametros_[static_cast<size_t>(indice)] = valor;
}

db::Consulta& ConsultaCompartilhada::preparada()
{
    // Fetching the session first matters: it may connect right here and bump the generation, which
    // the test below then sees, so no statement from a closed session is reused.
    db::Sessao& sessao = dm_.Conexao();
    if (!consulta_ || sqlPreparado_ != sql_ || geracaoPreparada_ != dm_.geracao_) {
        consulta_.reset();
        consulta_ = std::make_unique<db::Consulta>(sessao.prepara(sql_));
        sqlPreparado_ = sql_;
        geracaoPreparada_ = dm_.geracao_;
    }
    // Every stored parameter is bound again on each run, since the statement may come from an
    // earlier run with other values.
    consulta_->limpaParametros();
    for (size_t i = 0; i < parametros_.size(); ++i)
        consulta_->define(static_cast<int>(i), parametros_[i]);
    return *consulta_;
}

void ConsultaCompartilhada::abre()
{
    fecha();
    db::Consulta& c = preparada();
    c.abre();
    // Stands on the first row at once; eof_ is true when the result is empty.
    eof_ = !c.proxima();
}

bool ConsultaCompartilhada::proxima()
{
    // Before abre, or after a reconnect dropped the statement, there is nothing to move on.
    if (eof_ || !consulta_)
        return false;
    eof_ = !consulta_->proxima();
    return !eof_;
}

db::Valor ConsultaCompartilhada::campo(const QString& nome) const
{
    if (!consulta_)
        throw db::ErroBanco(QStringLiteral("Coluna não encontrada na consulta: %1").arg(nome));
    return consulta_->campo(nome);
}

int ConsultaCompartilhada::executa()
{
    fecha();
    const int afetadas = preparada().executa();
    // Durable at once; the reads open on the data module's session go on (commit retaining).
    if (!dm_.emTransacao())
        dm_.Conexao().commitRetendo();
    return afetadas;
}

// ---- Tdm ----------------------------------------------------------------------------------------

Tdm::Tdm(FonteConfiguracao fonte)
    : qrAtualiza(*this), qrAux(*this), qrVerifica2(*this), fonte_(std::move(fonte))
{
    // An empty source is replaced, so fonte_ is callable from here on.
    if (!fonte_)
        fonte_ = [] { return ConfigZorv::le(); };
}

Tdm::~Tdm()
{
    fechaConexao();
}

ConfigZorv Tdm::configuracao() const
{
    return fonte_();
}

db::OpcoesConexao Tdm::ConexaoBeforeConnect()
{
    // Configuration is read at each connect, so an edited installation file applies after
    // fechaConexao.
    const ConfigZorv config = fonte_();
    const QString arquivo = nomeDaBase(config);
    // The probe gets "D" and turns it into "B", the same folder the returned options use, so it
    // tests the database about to be opened.
    if (const std::optional<FalhaConexao> falha = SondaBase(arquivo, QStringLiteral("D"), config)) {
        Mensagem m;
        m.texto = QString::fromUtf8(kTextoBaseNaoEncontrada) + QLatin1Char('\r') + falha->caminho
            + QStringLiteral(": ") + falha->causa;
        m.titulo = QString::fromUtf8(kTituloBaseNaoEncontrada);
        m.icone = Icone::Erro;
        mostraMensagem(m);
        throw ErroBaseNaoEncontrada(m);
    }
    // Called while connected, this also closes the current session, so the returned options always
    // go to a fresh one.
    fechaConexao();
    return opcoesDaBase(config, QStringLiteral("B"), arquivo);
}

db::Sessao& Tdm::Conexao()
{
    if (!sessao_) {
        const db::OpcoesConexao opcoes = ConexaoBeforeConnect();
        sessao_ = std::make_unique<db::Sessao>(opcoes);
        // The new generation marks every statement the shared queries prepared earlier as stale.
        ++geracao_;
    }
    return *sessao_;
}

void Tdm::fechaConexao()
{
    // The shared statements go before the session they were prepared on; their cursors read as
    // ended until the next abre.
    for (ConsultaCompartilhada* q : {&qrAtualiza, &qrAux, &qrVerifica2}) {
        q->eof_ = true;
        q->consulta_.reset();
    }
    // Closing rolls back what was not committed, as closing the connection always did.
    sessao_.reset();
}

bool Tdm::emTransacao() const
{
    // Without a session there is no transaction, and asking does not connect.
    return sessao_ && sessao_->transacaoIniciada();
}

void Tdm::iniciaTransacao()
{
    db::Sessao& s = Conexao();
    // A second call while the explicit transaction is open does nothing; there is no nesting.
    if (s.transacaoIniciada())
        return;
    // What ran before was committed command by command; close the implicit reading transaction.
    if (s.emTransacao())
        s.commit();
    s.inicia();
}

void Tdm::commit()
{
    // With no session there is nothing to commit, and no connection is opened for it.
    if (sessao_)
        sessao_->commit();
}

void Tdm::rollback()
{
    if (sessao_)
        sessao_->rollback();
}

RegistroCliente Tdm::qrCliente()
{
    // A query of its own, so the shared ones keep their text and state.
    db::Consulta c = Conexao().prepara(QStringLiteral("SELECT * FROM CADCLI"));
    c.abre();
    RegistroCliente r;
    // Only the first row is read; when there is none, every member stays empty.
    r.encontrado = c.proxima();
    if (r.encontrado) {
        r.campos = camposDaLinha(c);
        r.MEXER = r.campos.value(QStringLiteral("MEXER"));
        r.CLNT1 = r.campos.value(QStringLiteral("CLNT1"));
        r.ENDERE = r.campos.value(QStringLiteral("ENDERE"));
        r.CGC = r.campos.value(QStringLiteral("CGC"));
        r.SECN = r.campos.value(QStringLiteral("SECN"));
        r.PRE = r.campos.value(QStringLiteral("PRE"));
        r.PREN = r.campos.value(QStringLiteral("PREN"));
        r.CID = r.campos.value(QStringLiteral("CID"));
    }
    c.fecha();
    return r;
}

std::vector<Entidade> Tdm::CdsEntidade()
{
    db::Consulta c = Conexao().prepara(QStringLiteral("select * from tabempresa order by empresa ascending"));
    c.abre();
    std::vector<Entidade> entidades;
    while (c.proxima()) {
        Entidade e;
        e.campos = camposDaLinha(c);
        // EMPRESA is read as an integer from the column itself, not from its text in campos.
        e.EMPRESA = static_cast<int>(c.campo(QStringLiteral("EMPRESA")).inteiro());
        e.NOME = e.campos.value(QStringLiteral("NOME"));
        entidades.push_back(std::move(e));
    }
    return entidades;
}

bool Tdm::converteCodigosTce(const QString& tabela)
{
    qrAtualiza.fecha();
    // The count is compared as text: only exactly "0" lets the conversion run, so one ficha
    // already carrying a code stops it.
    qrAtualiza.defineSql(QStringLiteral("SELECT COUNT(*) AS TOT FROM %1 WHERE COALESCE(COD_TCE, '') <> ''").arg(tabela));
    qrAtualiza.abre();
    const bool converte = qrAtualiza.campo(QStringLiteral("TOT")).texto() == QLatin1String("0");
    qrAtualiza.fecha();
    if (!converte)
        return false;
    qrAux.fecha();
    // Copy first, then clear; each UPDATE goes through executa, so outside an explicit transaction
    // the copy is committed before the clearing runs.
    qrAux.defineSql(QStringLiteral("UPDATE %1 SET COD_TCE = BALCO_TCE").arg(tabela));
    qrAux.executa();
    qrAux.fecha();
    qrAux.defineSql(QStringLiteral("UPDATE %1 SET BALCO_TCE = NULL").arg(tabela));
    qrAux.executa();
    return true;
}

bool Tdm::ConverteCodigosTceDespesa()
{
    return converteCodigosTce(QStringLiteral("DESDIS"));
}

bool Tdm::ConverteCodigosTceReceita()
{
    return converteCodigosTce(QStringLiteral("RECDIS"));
}

void Tdm::ConversoesIniciais()
{
    // Both run in this order, the second whatever the first returned.
    ConverteCodigosTceDespesa();
    ConverteCodigosTceReceita();
}

ConsultaBloqueio Tdm::consultaBloqueio() const
{
    // The lookup keeps its own copy of the source and no reference to this Tdm.
    const FonteConfiguracao fonte = fonte_;
    return [fonte]() -> std::optional<InfoBloqueio> {
        try {
            return LeBloqueio(fonte());
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
}

TraducaoErro Tdm::TrataErro(const QString& mensagem) const
{
    return virer::TrataErro(mensagem, consultaBloqueio());
}

}  // namespace virer
