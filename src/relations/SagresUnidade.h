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
// The units the year's records use (one parameter: 1 January of the exercise year).
extern const char* const kSqlListaUnidades;
// The codes of the units in use, in the order the database returns them.
QStringList unidadesEmUso(db::Sessao& sessao, int ano);

}  // namespace virer::relacoes
