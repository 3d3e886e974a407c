#pragma once

// The procurement register (TCEPI_LICIT, TCEPI_PARTICIPANTES, TCEPI_PROPOSTA): the tables as
// the windows edit them, their statements with bound parameters, the checks of "Salvar", and
// the rule that keeps participants and proposals with their procurement. Files 39 to 41 read
// the three tables by the procurement's key, and file 44 reads the participants: a row left
// behind under an old key is a proposal of nobody sent to the court.

#include "core/GravacaoConjunta.h"
#include "core/TabelaEditavel.h"
#include "core/Tdm.h"
#include "relations/ListaEscolha.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <map>
#include <optional>
#include <vector>

namespace virer::licitacao {

// ---- The pick lists, as offered; a text is stored cut to its column.
QStringList modalidades();
QStringList tiposObjeto();
QStringList situacoes();  // SITUACAO keeps the entry's first character
inline constexpr int kLarguraModalidade = 30;
inline constexpr int kLarguraTipo = 30;
QString cortaTexto(const QString& texto, int largura);
// The entry of `lista` whose first character is `codigo` ("1" gives "1 - Vencedora"); the code
// itself when none has it.
QString entradaDoCodigo(const QStringList& lista, const QString& codigo);

// ---- Tables, each row found by its key alone.
TabelaEditavel tabelaLicitacao();
TabelaEditavel tabelaParticipantes();
// NOME comes from the participant and is never written.
TabelaEditavel tabelaPropostas();

// The key of a procurement, the same three columns in the three tables.
struct ChaveLicitacao {
    QString numero;
    int empresa = 0;
    QString modalidade;
    // NUMERO, EMPRESA, MODALIDADE: the order of kSqlChave.
    std::vector<QVariant> parametrosChave() const;
    // EMPRESA, NUMERO, MODALIDADE: the order of the participants' and proposals' statements.
    std::vector<QVariant> parametros() const;
    bool operator==(const ChaveLicitacao&) const = default;
};
// The key of row `linha` of a table with the three columns; nullopt when one is empty.
std::optional<ChaveLicitacao> chaveDaLinha(const TabelaEditavel& tabela, int linha);

extern const char* const kSqlNova;           // no rows, every column: the copy a new row goes into
extern const char* const kSqlChave;          // one procurement: NUMERO, EMPRESA, MODALIDADE
extern const char* const kSqlTodas;          // the viewing grid, every entity
extern const char* const kSqlDaEntidade;     // the viewing grid, one entity (EMPRESA)
extern const char* const kSqlEntidades;      // the entity chooser's entries
extern const char* const kSqlParticipantes;  // EMPRESA, NUMERO, MODALIDADE
extern const char* const kSqlPropostas;      // EMPRESA, NUMERO, MODALIDADE

// ---- The viewing tab's entity chooser: "TODAS", then "code - name" by name.
inline constexpr const char* kTodas = "TODAS";
QStringList itensEntidades(Tdm& dm);
// The statement and parameters for an entry; nullopt for an empty entry or one that names no
// entity (the grid is left as it is).
struct ConsultaGrade {
    QString sql;
    std::vector<QVariant> parametros;
};
std::optional<ConsultaGrade> consultaDaEntidade(const QString& item);

// ---- "Salvar": the checks in their order, each naming the control that gets the focus.
enum class CampoLicitacao { Numero, Modalidade, Tipo, Entidade, Data, Valor, Propostas, Descricao };
struct FormularioLicitacao {
    QString numero;      // as the masked edit holds it ("00012/2011"; blanks dropped or shown)
    QString modalidade;
    QString tipo;
    QString entidade;
    bool temData = false;
    QString valor;       // as typed, the Brazilian way ("1.234,56")
    QString propostas;
    QString descricao;
};
struct RecusaFormulario {
    CampoLicitacao campo;
    QString mensagem;
};
inline constexpr const char* kMensagemNumero = "O Campo Número da Licitação deve ser formatado assim: NNNNNAAAA";
inline constexpr const char* kMensagemVazio = "O Campo deve ser Preenchido !";
std::optional<RecusaFormulario> verificaLicitacao(const FormularioLicitacao& f);

// ---- What a save carries into the other tables, in the save's own transaction.
struct ComandoJunto {
    QString tabela;
    QString registro;  // what the clerk is told when it fails
    QString sql;
    std::vector<QVariant> parametros;
};
// For the procurement's pending changes: a changed key takes the participants and proposals
// with it; a deleted procurement takes them away.
std::vector<ComandoJunto> comandosDaLicitacao(const TabelaEditavel& licitacao);
// For the participants' pending changes: a deleted participant, or one whose supplier was
// replaced, takes its proposal away.
std::vector<ComandoJunto> comandosDosParticipantes(const TabelaEditavel& participantes);
// Runs `comandos` in order; a database error becomes a failure of the save (rolled back).
TrabalhoJunto executaJuntos(std::vector<ComandoJunto> comandos);

// The participants of a procurement as the participants window reads them.
TabelaEditavel participantesDaLicitacao(db::Sessao& sessao, const ChaveLicitacao& chave);

// ---- The proposals window: one row per participant. The rows to add for the participants
// that have no proposal yet (key compared without regard to case), in the participants' order.
std::vector<std::map<QString, QVariant>> propostasFaltantes(const TabelaEditavel& propostas,
                                                            const TabelaEditavel& participantes,
                                                            const ChaveLicitacao& chave);

// ---- The supplier search (TFrmPesqFornecedor). What the clerk types is plain text: "%" and "_"
// match themselves; "Contém" and "Começa com" add the wildcards.
enum class OpcaoPesquisa { Codigo, RazaoSocial, NomeFantasia };
enum class FiltroPesquisa { ComecaCom, Contem };
ConsultaGrade consultaFornecedores(OpcaoPesquisa opcao, FiltroPesquisa filtro, const QString& texto);
// Columns CODIGO, NOME, DOCUMENTO, CIDADE, in name order.
relacoes::ListaEscolha pesquisaFornecedores(Tdm& dm, OpcaoPesquisa opcao, FiltroPesquisa filtro, const QString& texto);

}  // namespace virer::licitacao
