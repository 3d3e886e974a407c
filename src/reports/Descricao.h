#pragma once

// A banded report as data: paper, margins and bands in millimetres, the items of each band,
// group breaks, sums. The layout (Composicao) turns a description and a stream of rows into
// pages; nothing here draws.

#include <QImage>
#include <QPageSize>
#include <QString>
#include <QStringList>
#include <QHash>
#include <QVariant>

#include <cstdint>
#include <vector>

namespace virer::relatorios {

struct Fonte {
    QString familia = QStringLiteral("DejaVu Sans");
    double pontos = 9.0;
    bool negrito = false;
    bool italico = false;
    friend bool operator==(const Fonte&, const Fonte&) = default;
};

enum class Alinhamento : std::uint8_t { Esquerda, Centro, Direita };

// What a text does when it does not fit its width.
enum class Ajuste {
    Corta,   // one line, cut at the item's width
    Quebra,  // wrapped; lines beyond the item's height are dropped
    Estica,  // wrapped; the item grows and the band with it (and may continue on the next page)
};

enum class TipoItem {
    Texto,   // fixed text
    Campo,   // a field of the row (or a report parameter of that name), shown with `formato`
    Soma,    // the sum of `campo` over the group `grupo` (-1: the whole report)
    Pagina,  // `texto` with %1 the page number and %2 the page count, e.g. "Página %1 de %2"
    Linha,   // a horizontal line `largura` long at y (thickness `altura`, 0: hairline)
    Regua,   // a vertical rule at x from y, `altura` long (a column grid's divider)
    Retangulo,  // a frame: x, y, `largura` by `altura`
    Imagem,  // `imagem` scaled into x, y, `largura` by `altura`, keeping its proportions
};

struct Item {
    TipoItem tipo = TipoItem::Texto;
    double x = 0, y = 0, largura = 0, altura = 4;  // mm, from the band's top-left corner
    QString texto;      // Texto, Pagina; for Campo and Soma, text written before the value
    QString campo;      // Campo, Soma
    QString formato;    // display mask, e.g. "#,0.00;-#,0.00", "0000", "dd/mm/yyyy"
    bool brancoSeZero = false;
    int grupo = -1;     // Soma: the group summed over; -1 the whole report
    Fonte fonte;
    Alinhamento alinhamento = Alinhamento::Esquerda;
    Ajuste ajuste = Ajuste::Corta;
    double espessura = 0.2;  // Regua, Retangulo: the stroke in mm (0: hairline)
    QImage imagem;           // Imagem
};

struct Banda {
    double altura = 0;  // mm; 0 with no items: the band is absent
    std::vector<Item> itens;
    bool vazia() const { return itens.empty() && altura <= 0; }
};

struct Grupo {
    QString campo;            // break when this field's value changes (null groups as "")
    Banda cabecalho;
    Banda rodape;
    bool mantemJunto = false;      // the whole group on one page when it fits on one
    bool repeteCabecalho = false;  // the header again at the top of every page the group goes on to
    // Sums in the header show the group's totals, known only when the group ends.
    bool totaisAntecipados = false;
    bool novaPagina = false;  // every group but the first starts on a new page
};

// Rows of a second source printed under each row of the main one (a decree's reinforcements,
// its sources of funds): the caller's provider opens `fonte` for the main row. Fields of these
// bands are looked up in the sub-detail's row first, then in the main row and the parameters.
struct SubDetalhe {
    QString fonte;  // the name the provider is asked for
    QStringList camposMestre;  // fields of the main row the provider reads
    Banda cabecalho;  // before the first row (absent when there is none)
    Banda detalhe;    // one per row of the source
    Banda rodape;     // after the last row
    Banda semLinhas;  // instead of all three when the source has no row
};

struct Descricao {
    QString titulo;  // the document's title (PDF metadata, preview window)
    QPageSize::PageSizeId papel = QPageSize::A4;
    bool paisagem = false;
    double margemEsquerda = 6.35, margemDireita = 6.35, margemSuperior = 6.35, margemInferior = 6.35;

    Banda cabecalhoPagina;   // every page
    Banda titulosColunas;    // every page, below the page header
    std::vector<Grupo> grupos;  // outermost first
    Banda detalhe;           // one per row
    std::vector<SubDetalhe> subDetalhes;  // after each detail band, in this order
    Banda sumario;           // after the last row
    Banda rodapePagina;      // bottom of every page

    // Values that Campo items find by name before the row's (installation data, references).
    QHash<QString, QVariant> parametros;
    // The page printed when there is no row.
    QString semDados = QStringLiteral("Não há dados para imprimir.");

    // Width and height of the paper as laid out, in mm.
    double larguraPagina() const;
    double alturaPagina() const;
    double larguraUtil() const { return larguraPagina() - margemEsquerda - margemDireita; }
};

}  // namespace virer::relatorios
