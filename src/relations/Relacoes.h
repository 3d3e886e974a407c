#pragma once

// What the relationship windows read and write, without the windows: the in-memory tables
// of entities, budget units, bank accounts and the chart of accounts, the statements that
// fill them, and the reference-month adjustment of programmes, actions and units. Every value
// that comes from the clerk or from the database travels as a bound parameter.

#include "core/ModeloTabela.h"
#include "core/TabelaEditavel.h"
#include "core/Tdm.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace virer::relacoes {

// ---- Entities (TABEMPRESA): only CODAUDESP is written, found by EMPRESA and its value as read.
TabelaEditavel tabelaEntidades();
inline constexpr const char* kSqlEntidades = "select * from TABEMPRESA";

// ---- Budget units (TABUNIDADE), found by PODER, ORGAO and UNIDADE; no new rows.
TabelaEditavel tabelaUnidades();
// The units the year's records use (one parameter: 1 January of the exercise year).
extern const char* const kSqlListaUnidades;
// The codes of the units in use, in the order the database returns them.
QStringList unidadesEmUso(db::Sessao& sessao, int ano);

// ---- Bank accounts (DESCON), found by CONTA as read; NOME comes from TABEMPRESA.
TabelaEditavel tabelaContasCorrentes();
// All entities (`empresa` <= 0) or one (one parameter: the entity).
QString sqlContasCorrentes(int empresa);
// The items of the entity list: "00 - CONSOLIDADO", then "03 - PREFEITURA"...
QStringList itensEntidades(const std::vector<Entidade>& entidades);
// The entity code of an item: its first two characters as a number; nullopt when they are
// empty or not a number.
std::optional<int> entidadeDoItem(const QString& item);

// ---- Chart of accounts (CONPLA_ZORV), found by EMPRESA and BALCO as read; CONTA is BALCO
// followed by EMPRESA with at least two digits, kept in memory only.
TabelaEditavel tabelaElenco();
extern const char* const kSqlElenco;

// ---- Reference months of programmes, actions and budget units.
enum class GrupoAcerto { Programa, Acao, Unidade };
// "01.2011" to "12.2011" for the exercise year.
QStringList mesesDoExercicio(int ano);
// The first day of the month a reference text ("03.2011") names; invalid when it names none.
QDate dataDaReferencia(const QString& referencia);

enum class ResultadoAcerto { Feito, NaoEncontrado };
// Checks that `codigo` exists in the group's table and writes DT_INSERIR; each statement is
// committed at once. Throws (ErroBanco, std::invalid_argument for a reference that names no
// month) when it cannot be done.
ResultadoAcerto acerta(Tdm& dm, GrupoAcerto grupo, const QString& codigo, const QString& referencia);

// The look-up of each group: the statement shown first, the base of searches, the search
// condition (followed by one parameter) and the column taken.
struct ConsultaAcerto {
    QString inicial;
    QString base;
    QString condicao;
    QString coluna;
};
ConsultaAcerto consultaDoGrupo(GrupoAcerto grupo);
// The parameter of a search: the typed text in upper case between "%".
QString padraoDaPesquisa(const QString& texto);

}  // namespace virer::relacoes
