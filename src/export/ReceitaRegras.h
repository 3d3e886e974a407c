#pragma once

// Per-row rules of the revenue, extra-budgetary and transfer files (21 to 25).

#include "core/Decimal.h"

#include <QString>

namespace virer::exporta::receita {

// Kind of a budget revenue line: "3" for a code whose digits begin with 9 (deductions),
// otherwise "1" when the month's sum is positive and "2" when it is zero or negative.
QString tipoReceitaOrcamentaria(const QString& codigo, const virer::Decimal& valor);
// Kind of an extra-budgetary line: "1" positive, "2" zero or negative.
QString tipoMovimento(const virer::Decimal& valor);
// Kind of a transfer line: "7" for the account 3236, otherwise "1".
QString tipoTransferencia(const QString& conta);

}  // namespace virer::exporta::receita
