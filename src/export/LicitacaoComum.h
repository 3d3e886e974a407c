#pragma once

// Row helpers shared by the procurement files (39 to 41) and the contracts file (42).

#include "export/Arquivo.h"

#include <QString>

namespace virer::exporta::licitacao {

// The nine-character procurement number of the suite's NUMLIC (same rule as the commitments
// file). A number the court cannot take as it stands (no "/", unreadable year) is completed
// with the exercise year and logged once per NUMLIC for the whole run, whichever of these
// files meets it first; every file that writes it gets the status "0".
QString numeroLicitacaoSuite(Arquivo& a, const QString& numlic);

}  // namespace virer::exporta::licitacao
