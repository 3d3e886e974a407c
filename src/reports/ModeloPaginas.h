#pragma once

// The pages of a laid-out report, independent of any device: positioned one-line texts and
// lines in millimetres from the paper's top-left corner. The painters (PDF, printer, screen)
// draw the same model; `despejo` writes it as plain text for comparison.

#include "reports/Descricao.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace virer::relatorios {

struct ItemPagina {
    enum class Tipo : std::uint8_t { Texto, Linha };
    // Texts whose content is known only at the end of the layout.
    enum class Pendencia : std::uint8_t {
        Nenhuma,
        TotalPaginas,  // `texto` still holds "%2" for the page count
        Adiado,        // the text is ModeloPaginas::adiados[adiado]
    };
    Tipo tipo = Tipo::Texto;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    Pendencia pendencia = Pendencia::Nenhuma;
    std::int32_t fonte = 0;   // index into ModeloPaginas::fontes
    std::int32_t adiado = -1;
    double x = 0, y = 0, largura = 0, altura = 0;  // mm; a line: from (x, y) `largura` long, `altura` thick
    QString texto;
};

struct Pagina {
    std::vector<ItemPagina> itens;
};

class ModeloPaginas {
public:
    QString titulo;
    QPageSize::PageSizeId papel = QPageSize::A4;
    bool paisagem = false;
    double largura = 210, altura = 297;  // mm, as laid out (landscape: the wider)
    std::vector<Fonte> fontes;
    std::vector<Pagina> paginas;
    std::vector<QString> adiados;

    int quantasPaginas() const { return static_cast<int>(paginas.size()); }
    // The text as printed (page count and totals known ahead filled in).
    QString texto(const ItemPagina& item) const;
    int indiceFonte(const Fonte& fonte);

    // One line per item: page, x, y, width (mm, two places), font marks, text; lines as "----".
    QString despejo() const;
};

}  // namespace virer::relatorios
