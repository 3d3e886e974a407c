#pragma once

// The data module: the program's one database session on the exercise year's database,
// the shared scratch queries, the installation record and the entity list.

#include "core/Configuracao.h"
#include "core/DiagnosticoConexao.h"
#include "core/Erro.h"
#include "core/Mensagens.h"
#include "core/TrataErro.h"
#include "core/db/Sessao.h"

#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace virer {

// The year's database cannot be reached at start. The box has already been shown through
// the message channel; the program must end (non-zero exit).
class ErroBaseNaoEncontrada : public ErroComMensagem {
public:
    using ErroComMensagem::ErroComMensagem;
};

// Where the configuration comes from: "zorv.ini" read afresh by default.
using FonteConfiguracao = std::function<ConfigZorv()>;

// Options of a connection to `nomeArquivo` in the folder PegaDiretorio gives for
// `codigoPasta` ("B" for the session), with the suite's account and the installation's
// client library. With a server, the "server:" prefix of the folder goes to `servidor`.
db::OpcoesConexao opcoesDaBase(const ConfigZorv& config, const QString& codigoPasta, const QString& nomeArquivo);

// The probe: opens and closes the database `nomeArquivo` in the server-side twin of
// `codigoPasta` (its first "D" becomes "B") on a connection of its own. True when it opened.
// Shows nothing.
bool TestaConexao(const QString& nomeArquivo, const QString& codigoPasta);
bool TestaConexao(const QString& nomeArquivo, const QString& codigoPasta, const ConfigZorv& config);
// The same probe telling why: nullopt when the database opened, otherwise the path that
// failed and the cause in Portuguese (the installation file, the file, the server, time-out).
std::optional<FalhaConexao> SondaBase(const QString& nomeArquivo, const QString& codigoPasta, const ConfigZorv& config);

// The block state of the year's database (CADCLI.BLOQBANCO, BLOQNOME, BLOQMSG) read on a
// connection of its own with the probe's parameters; nullopt when it could not be read.
// This is the lookup TrataErro uses for a blocked database.
std::optional<InfoBloqueio> LeBloqueio(const ConfigZorv& config);

// The installation record (CADCLI, one row). Every column as text in `campos` (upper-case
// names); the columns the program reads have their own members.
struct RegistroCliente {
    bool encontrado = false;  // CADCLI had a row
    QString MEXER;            // exercise year, four digits
    QString CLNT1;            // municipality or body
    QString ENDERE;
    QString CGC;
    QString SECN;             // responsible secretary
    QString PRE;
    QString PREN;
    QString CID;
    QHash<QString, QString> campos;
};

// One accounting entity (TABEMPRESA), every column as text in `campos`.
struct Entidade {
    int EMPRESA = 0;
    QString NOME;
    QHash<QString, QString> campos;
};

class Tdm;

// A shared scratch query (qrAtualiza, qrAux, qrVerifica2). Users follow one order: fecha(),
// defineSql(), then abre() and read the first row, or executa(). The statement is prepared
// again only when its text changes or the session was reconnected.
class ConsultaCompartilhada {
public:
    void fecha();
    void defineSql(const QString& sql);  // closes the query
    const QString& sql() const { return sql_; }
    // Positional parameters of the next abre()/executa() (the statement text stays fixed).
    void define(int indice, const QVariant& valor);

    // Runs the statement and stands on its first row; eof() when there is none.
    void abre();
    bool eof() const { return eof_; }
    bool proxima();  // moves to the next row; false (and eof) at the end
    // A column of the current row; NULL when there is none. Throws ErroBanco for an unknown name.
    db::Valor campo(const QString& nome) const;
    // Runs a command; outside an explicit transaction of the data module it is committed at once.
    int executa();

private:
    friend class Tdm;
    explicit ConsultaCompartilhada(Tdm& dm) : dm_(dm) {}
    db::Consulta& preparada();

    Tdm& dm_;
    QString sql_;
    std::vector<QVariant> parametros_;
    std::unique_ptr<db::Consulta> consulta_;
    QString sqlPreparado_;
    quint64 geracaoPreparada_ = 0;
    bool eof_ = true;
};

class Tdm {
public:
    // `fonte` gives the installation's configuration (default: "zorv.ini" read afresh).
    explicit Tdm(FonteConfiguracao fonte = {});
    ~Tdm();  // DataModuleDestroy: closes the connection
    Tdm(const Tdm&) = delete;
    Tdm& operator=(const Tdm&) = delete;

    // The session, connected on first use; each connect runs ConexaoBeforeConnect.
    // Throws ErroBaseNaoEncontrada (after the box) when the probe fails, ErroBanco otherwise.
    db::Sessao& Conexao();
    bool conectado() const { return sessao_ != nullptr; }
    // Closes the connection (the windows that edit data do this); the next use reconnects.
    // Statements prepared on the old session fail with ErroBanco from then on.
    void fechaConexao();

    // Runs before every connect: reads "zorv.ini", probes the year's database and returns
    // the session's options. On a failed probe shows "Base de Dados do sistema não
    // encontrada !!! O Sistema será finalizado." with, on the next line, the path and the
    // cause, and throws ErroBaseNaoEncontrada.
    db::OpcoesConexao ConexaoBeforeConnect();

    // Explicit transaction of the windows that save several changes as one unit. Its state is
    // the session's (Sessao::transacaoIniciada); closing the connection ends it.
    void iniciaTransacao();
    void commit();
    void rollback();
    bool emTransacao() const;

    ConsultaCompartilhada qrAtualiza;
    ConsultaCompartilhada qrAux;
    ConsultaCompartilhada qrVerifica2;

    // "SELECT * FROM CADCLI": opened, read and closed at each call.
    RegistroCliente qrCliente();
    // "select * from tabempresa order by empresa ascending", read afresh at each call.
    std::vector<Entidade> CdsEntidade();

    // Exercise year: the main window copies CADCLI.MEXER here when it is shown.
    QString MEXER;

    // The two one-time conversions run when the main window is shown: while no expense
    // (DESDIS) / revenue (RECDIS) ficha has a court code, BALCO_TCE moves into COD_TCE.
    // Returns true when the conversion ran.
    bool ConverteCodigosTceDespesa();
    bool ConverteCodigosTceReceita();
    void ConversoesIniciais();

    // The blocked-database lookup for TrataErro, over this installation's configuration.
    ConsultaBloqueio consultaBloqueio() const;
    // TrataErro with the lookup wired in.
    TraducaoErro TrataErro(const QString& mensagem) const;

    ConfigZorv configuracao() const;

private:
    friend class ConsultaCompartilhada;
    bool converteCodigosTce(const QString& tabela);

    FonteConfiguracao fonte_;
    std::unique_ptr<db::Sessao> sessao_;
    quint64 geracao_ = 0;  // bumped at every connect
};

}  // namespace virer
