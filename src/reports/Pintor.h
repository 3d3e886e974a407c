#pragma once

// Draws the page model: the one drawing of every device (PDF here; printer and screen in the
// window library). The painter's coordinates are units of the fixed resolution
// (kUnidadesPorMm); the caller scales it to its device.

#include "reports/ModeloPaginas.h"

#include <QString>

#include <functional>

class QPainter;

namespace virer::relatorios {

void pintaPagina(QPainter& pintor, const ModeloPaginas& modelo, int indice);

// Writes the report as a PDF with real, selectable text. The file appears only when it is
// whole: on any failure no file is left under that name and ErroRelatorio says which file
// and why. `progresso(pagina, total)` after each page.
void salvaPdf(const ModeloPaginas& modelo, const QString& caminho,
              const std::function<void(int, int)>& progresso = {});

}  // namespace virer::relatorios
