#pragma once

// Row values and statement parameters as every group of court files reads and binds them.

#include "core/db/Sessao.h"
#include "export/Arquivo.h"
#include "export/Layout.h"

#include <QString>
#include <QVariant>

namespace virer::exporta {

// NULL, or a text that is blank once trimmed.
bool vazio(const db::Valor& valor);

// An amount column as the layout takes it: exact for NUMERIC, as stored for DOUBLE
// PRECISION. An empty amount is sent as zero; whether that is a data problem is the
// caller's to say.
ValorCampo quantia(const db::Valor& valor);

// A row value bound as a parameter of another statement, keeping its type (NULL stays NULL).
QVariant parametro(const db::Valor& valor);

// The period's first and last day bound to the parameters `primeiro` and `primeiro + 1`.
void definePeriodo(db::Consulta& q, const ContextoGeracao& ctx, int primeiro = 0);

// Registration records count in the month they were registered in (DT_INSERIR), except in
// January, when every record counts. The condition on `alias`.DT_INSERIR after `ligacao`
// (" WHERE " or " AND "), or nothing in January.
QString condicaoCadastro(const ContextoGeracao& ctx, const QString& alias, const QString& ligacao);
// Binds that condition's two parameters from `primeiro`; nothing in January.
void definePeriodoCadastro(db::Consulta& q, const ContextoGeracao& ctx, int primeiro = 0);

}  // namespace virer::exporta
