/*
 * Turns the page model into drawing. pintaPagina paints one page's items, converting each
 * millimetre value through kUnidadesPorMm, and salvaPdf runs it over every page into a QPdfWriter
 * set to the same resolution, so model units need no further scaling. The PDF is built in memory
 * and handed to gravaArquivoInteiro as a whole.
 */
#include "reports/Pintor.h"

#include "core/ErroSistema.h"
#include "core/GravacaoAtomica.h"
#include "reports/Composicao.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <optional>

namespace virer::relatorios {

void pintaPagina(QPainter& pintor, const ModeloPaginas& modelo, int indice)
{
    // An index outside the model draws nothing.
    if (indice < 0 || indice >= modelo.quantasPaginas())
        return;
    const Pagina& pagina = modelo.paginas[static_cast<std::size_t>(indice)];
    // The index of the font last set on the painter; -1 makes the first text item set its font and
    // metrics.
    int fonteAtual = -1;
    double ascendente = 0;
    std::optional<QFontMetricsF> metricas;
    // Width 0 gives a cosmetic pen, one device pixel wide at any scale; each stroke case sets its
    // own width and returns to this.
    pintor.setPen(QPen(Qt::black, 0));
    for (const ItemPagina& i : pagina.itens) {
        const double x = i.x * kUnidadesPorMm;
        const double y = i.y * kUnidadesPorMm;
        switch (i.tipo) {
        case ItemPagina::Tipo::Linha:
            // A negative thickness is clamped to zero, the cosmetic pen.
            pintor.setPen(QPen(Qt::black, std::max(0.0, i.altura * kUnidadesPorMm)));
            pintor.drawLine(QPointF(x, y), QPointF(x + i.largura * kUnidadesPorMm, y));
            pintor.setPen(QPen(Qt::black, 0));
            continue;
        case ItemPagina::Tipo::Regua:
            pintor.setPen(QPen(Qt::black, std::max(0.0, i.largura * kUnidadesPorMm)));
            pintor.drawLine(QPointF(x, y), QPointF(x, y + i.altura * kUnidadesPorMm));
            pintor.setPen(QPen(Qt::black, 0));
            continue;
        case ItemPagina::Tipo::Retangulo:
            pintor.setPen(QPen(Qt::black, std::max(0.0, static_cast<double>(i.espessura) * kUnidadesPorMm)));
            pintor.setBrush(Qt::NoBrush);
            pintor.drawRect(QRectF(x, y, i.largura * kUnidadesPorMm, i.altura * kUnidadesPorMm));
            pintor.setPen(QPen(Qt::black, 0));
            continue;
        case ItemPagina::Tipo::Imagem: {
            if (i.adiado < 0 || i.adiado >= static_cast<int>(modelo.imagens.size()))
                continue;
            const QImage& img = modelo.imagens[static_cast<std::size_t>(i.adiado)];
            if (img.isNull())
                continue;
            // Kept in proportion inside its box, at the box's top-left corner.
            const QSizeF caixa(i.largura * kUnidadesPorMm, i.altura * kUnidadesPorMm);
            const QSizeF tamanho = QSizeF(img.size()).scaled(caixa, Qt::KeepAspectRatio);
            pintor.drawImage(QRectF(QPointF(x, y), tamanho), img);
            continue;
        }
        case ItemPagina::Tipo::Texto:
            break;
        }
        // Font and metrics are rebuilt only when the index changes, so a run of items in one font
        // reuses them.
        if (i.fonte != fonteAtual) {
            fonteAtual = i.fonte;
            pintor.setFont(fonteQt(modelo.fontes[static_cast<std::size_t>(i.fonte)]));
            metricas.emplace(pintor.font());
            ascendente = metricas->ascent();
        }
        const QString texto = modelo.texto(pagina, i);
        if (texto.isEmpty())
            continue;
        double xTexto = x;
        if (i.alinhamento != Alinhamento::Esquerda) {
            // The box's leftover width: right alignment shifts by all of it, centring by half. A
            // 100-unit box with a 60-unit text starts at x + 40 or x + 20; a text wider than its
            // box starts left of x.
            const double sobra = i.largura * kUnidadesPorMm - metricas->horizontalAdvance(texto);
            xTexto += i.alinhamento == Alinhamento::Direita ? sobra : sobra / 2;
        }
        // drawText takes the baseline, so the item's top is moved down by the font's ascent.
        pintor.drawText(QPointF(xTexto, y + ascendente), texto);
    }
}

void salvaPdf(const ModeloPaginas& modelo, const QString& caminho, const std::function<void(int, int)>& progresso)
{
    // Drawn in memory and written in one go: the PDF writer says nothing of a disk that refuses
    // its bytes, the file writer does.
    QByteArray bytes;
    {
        QBuffer memoria(&bytes);
        memoria.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&memoria);
        pdf.setResolution(static_cast<int>(kUnidadesPorPolegada));
        pdf.setTitle(modelo.titulo);
        pdf.setCreator(QStringLiteral("VIR-ER"));
        // Zero margins, so model coordinates count from the paper's corner.
        pdf.setPageLayout(QPageLayout(QPageSize(modelo.papel),
                                      modelo.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter pintor;
        if (!pintor.begin(&pdf))
            throw ErroRelatorio(falhaDeArquivo(QStringLiteral("gravar"), QFileInfo(caminho).absoluteFilePath(),
                                               QStringLiteral("o gerador de PDF não pôde começar")));
        for (int p = 0; p < modelo.quantasPaginas(); ++p) {
            if (p > 0)
                pdf.newPage();
            pintaPagina(pintor, modelo, p);
            if (progresso)
                progresso(p + 1, modelo.quantasPaginas());
        }
        // Ended inside the block, before the writer and buffer go out of scope, so `bytes` holds
        // the finished PDF.
        pintor.end();
    }
    try {
        gravaArquivoInteiro(QFileInfo(caminho).absoluteFilePath(), bytes);
    } catch (const ErroGravacao& e) {
        // The write error's text is carried over into ErroRelatorio.
        throw ErroRelatorio(e.texto());
    }
}

}  // namespace virer::relatorios
