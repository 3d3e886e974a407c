#pragma once

// Row helpers shared by the procurement files (39 to 41) and the contracts file (42).

#include "core/db/Sessao.h"
#include "export/Geracao.h"
#include "export/Layout.h"

#include <QString>

namespace virer::exporta::licitacao {

// An amount column as the layout takes it: exact for NUMERIC, as stored for DOUBLE
// PRECISION. An empty amount is sent as zero; whether that is a data problem is the
// caller's to say.
ValorCampo quantia(const db::Valor& valor);

// The nine-character procurement number of the suite's NUMLIC (same rule as the commitments
// file). A number the court cannot take as it stands (no "/", unreadable year) is completed
// with the exercise year and logged once per NUMLIC for the whole run, whichever of these
// files meets it first; every file that writes it gets the status "0".
QString numeroLicitacaoSuite(Arquivo& a, const QString& numlic);

}  // namespace virer::exporta::licitacao
