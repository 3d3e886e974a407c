#pragma once

// The pages of a laid-out report, independent of any device: positioned one-line texts and
// lines in millimetres from the paper's top-left corner. The painters (PDF, printer, screen)
// draw the same model; `despejo` writes it as plain text for comparison.

#include "reports/Descricao.h"

#include <QImage>
#include <QString>

#include <cstdint>
#include <vector>

namespace virer::relatorios {

// Kept small: a long report holds millions of them.
struct ItemPagina {
    // Linha: from (x, y) `largura` long, `altura` thick; Regua: from (x, y) `altura` long,
    // `largura` thick; Retangulo: a frame `largura` by `altura`, the stroke in `espessura`;
    // Imagem: ModeloPaginas::imagens[adiado] in the box.
    enum class Tipo : std::uint8_t { Texto, Linha, Regua, Retangulo, Imagem };
    // Texts whose content is known only at the end of the layout.
    enum class Pendencia : std::uint8_t {
        Nenhuma,
        TotalPaginas,  // the text still holds "%2" for the page count
        Adiado,        // the text is followed by ModeloPaginas::adiados[adiado]
    };
    float x = 0, y = 0, largura = 0, altura = 0;  // mm
    std::uint32_t inicio = 0, tamanho = 0;        // the text, in the page's buffer (UTF-8)
    std::int32_t adiado = -1;                     // Adiado: the slot; Imagem: the picture
    float espessura = 0;                          // Retangulo
    std::int16_t fonte = 0;                       // index into ModeloPaginas::fontes
    Tipo tipo = Tipo::Texto;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    Pendencia pendencia = Pendencia::Nenhuma;
};

struct Pagina {
    std::vector<ItemPagina> itens;
    QByteArray textos;  // every item's text, one after the other

    void acrescenta(ItemPagina item, const QString& texto);
    QString textoProprio(const ItemPagina& item) const
    {
        return QString::fromUtf8(textos.constData() + item.inicio, static_cast<qsizetype>(item.tamanho));
    }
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
    std::vector<QImage> imagens;  // each picture once, however many pages show it

    int indiceImagem(const QImage& imagem);

    int quantasPaginas() const { return static_cast<int>(paginas.size()); }
    // The text as printed (page count and totals known ahead filled in).
    QString texto(const Pagina& pagina, const ItemPagina& item) const;
    int indiceFonte(const Fonte& fonte);

    // One line per item: page, x, y, width (mm, two places), font marks, text; lines as "----",
    // rules as "| <height>", frames as "[] <height>", pictures as "img <w>x<h> px".
    QString despejo() const;
};

}  // namespace virer::relatorios
