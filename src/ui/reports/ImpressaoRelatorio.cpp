/*
 * Sets a printer up for a laid-out page model and paints the model's pages onto it.
 * preparaImpressora gives the printer the report's title, paper and orientation with zero margins.
 * imprime then opens one painter, and for each chosen page it sets a transform and calls
 * pintaPagina, the same routine the screen preview uses.
 */
#include "ui/reports/ImpressaoRelatorio.h"

#include "reports/Composicao.h"
#include "reports/Pintor.h"

#include <QPageLayout>
#include <QPainter>
#include <QPrinter>

namespace virer::relatorios {

void preparaImpressora(const ModeloPaginas& modelo, QPrinter& impressora)
{
    impressora.setFullPage(true);
    impressora.setDocName(modelo.titulo);
    impressora.setPageLayout(QPageLayout(QPageSize(modelo.papel),
                                         modelo.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                         QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
}

bool imprime(const ModeloPaginas& modelo, QPrinter& impressora)
{
    int de = 1;
    int ate = modelo.quantasPaginas();
    // A chosen range narrows the default of all pages. For example, from 3 and to 0 prints page 3
    // to the last page. A to-page past the model's count is cut down to that count, and a
    // from-page past it prints nothing.
    if (impressora.printRange() == QPrinter::PageRange && impressora.fromPage() > 0) {
        de = std::max(1, impressora.fromPage());
        ate = std::min(ate, impressora.toPage() > 0 ? impressora.toPage() : ate);
    }
    QPainter pintor;
    if (!pintor.begin(&impressora))
        return false;
    // The page model is in paper millimetres; the printer may print only inside its margins.
    const QRectF papel = impressora.paperRect(QPrinter::DevicePixel);
    const QRectF pagina = impressora.pageRect(QPrinter::DevicePixel);
    // Device pixels per model unit, so model coordinates come out at their true size at the
    // printer's resolution.
    const double escala = impressora.resolution() / kUnidadesPorPolegada;
    for (int p = de; p <= ate; ++p) {
        if (p > de)
            impressora.newPage();
        pintor.save();
        // The layout was made for the whole sheet, so the origin moves from the printable area
        // back to the paper corner. With the page 50 pixels inside the paper, drawing shifts 50
        // pixels up and left.
        pintor.translate(papel.left() - pagina.left(), papel.top() - pagina.top());
        pintor.scale(escala, escala);
        // pintaPagina takes a 0-based index, while p counts from 1. save and restore keep each
        // page's transform from stacking on the last one.
        pintaPagina(pintor, modelo, p - 1);
        pintor.restore();
    }
    return pintor.end();
}

}  // namespace virer::relatorios
