#pragma once

// The printer's painter of a laid-out report.

#include "reports/ModeloPaginas.h"

class QPrinter;

namespace virer::relatorios {

// Prints the pages of `modelo` within the printer's page range (all when none was chosen).
// False when the printer could not start.
bool imprime(const ModeloPaginas& modelo, QPrinter& impressora);

// Paper and orientation of the report, for the print dialog to start from.
void preparaImpressora(const ModeloPaginas& modelo, QPrinter& impressora);

}  // namespace virer::relatorios
