#pragma once

// What the budget-unit relationship window (TFSagresUnidade) reads and writes.

#include "core/TabelaEditavel.h"
#include "core/db/Sessao.h"

#include <QStringList>

namespace virer::relacoes {

// ---- Budget units (TABUNIDADE), found by PODER, ORGAO and UNIDADE; no new rows.
TabelaEditavel tabelaUnidades();
// Every unit, as the grid shows them.
extern const char* const kSqlUnidades;
// The units the year's records use (one parameter: 1 January of the exercise year), as first
// written: a union of the budget fichas' units, the commitments' units and the carried-over
// commitments' units (these through the suite's procedure CALCULA_APAGAR).
extern const char* const kSqlListaUnidadesUniao;
// The codes that union returns, in the order the database returns them.
QStringList unidadesDaUniao(db::Sessao& sessao, int ano);

// The units of TABUNIDADE the window lists: the codes of the union above that name a unit of the
// table (the window shows no other), in the order of the codes. Each unit is decided by the
// cheapest source that can tell; the carried-over commitments are asked only when a unit could
// be in use through them alone.
QStringList unidadesEmUso(db::Sessao& sessao, int ano);

}  // namespace virer::relacoes
