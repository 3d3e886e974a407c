#include "reports/Pintor.h"

#include "reports/Composicao.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <optional>

namespace virer::relatorios {

void pintaPagina(QPainter& pintor, const ModeloPaginas& modelo, int indice)
{
    if (indice < 0 || indice >= modelo.quantasPaginas())
        return;
    const Pagina& pagina = modelo.paginas[static_cast<std::size_t>(indice)];
    int fonteAtual = -1;
    double ascendente = 0;
    std::optional<QFontMetricsF> metricas;
    pintor.setPen(QPen(Qt::black, 0));
    for (const ItemPagina& i : pagina.itens) {
        const double x = i.x * kUnidadesPorMm;
        const double y = i.y * kUnidadesPorMm;
        if (i.tipo == ItemPagina::Tipo::Linha) {
            pintor.setPen(QPen(Qt::black, std::max(0.0, i.altura * kUnidadesPorMm)));
            pintor.drawLine(QPointF(x, y), QPointF(x + i.largura * kUnidadesPorMm, y));
            pintor.setPen(QPen(Qt::black, 0));
            continue;
        }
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
            const double sobra = i.largura * kUnidadesPorMm - metricas->horizontalAdvance(texto);
            xTexto += i.alinhamento == Alinhamento::Direita ? sobra : sobra / 2;
        }
        pintor.drawText(QPointF(xTexto, y + ascendente), texto);
    }
}

void salvaPdf(const ModeloPaginas& modelo, const QString& caminho, const std::function<void(int, int)>& progresso)
{
    auto falha = [&](const QString& motivo) {
        return ErroRelatorio(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                                 .arg(QFileInfo(caminho).absoluteFilePath(), motivo));
    };
    QSaveFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly))
        throw falha(arquivo.errorString());
    {
        QPdfWriter pdf(&arquivo);
        pdf.setResolution(static_cast<int>(kUnidadesPorPolegada));
        pdf.setTitle(modelo.titulo);
        pdf.setCreator(QStringLiteral("VIR-ER"));
        pdf.setPageLayout(QPageLayout(QPageSize(modelo.papel),
                                      modelo.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        QPainter pintor;
        if (!pintor.begin(&pdf)) {
            arquivo.cancelWriting();
            throw falha(QStringLiteral("o gerador de PDF não pôde começar"));
        }
        for (int p = 0; p < modelo.quantasPaginas(); ++p) {
            if (p > 0)
                pdf.newPage();
            pintaPagina(pintor, modelo, p);
            if (progresso)
                progresso(p + 1, modelo.quantasPaginas());
        }
        pintor.end();
    }
    if (arquivo.error() != QFileDevice::NoError) {
        const QString motivo = arquivo.errorString();
        arquivo.cancelWriting();
        throw falha(motivo);
    }
    if (!arquivo.commit())
        throw falha(arquivo.errorString());
}

}  // namespace virer::relatorios
