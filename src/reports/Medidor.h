#pragma once

// Text measured in a report's own fonts, in mm: widths, line heights and the breaking of a text
// into the lines of a given width. The layout and quebraLinhas share it.

#include "reports/Composicao.h"

#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

namespace virer::relatorios {

// What a measure may exceed a width by and still fit (rounding of the font metrics).
inline constexpr double kFolga = 1e-6;

// Measuring needs the fonts of a QGuiApplication; ErroRelatorio otherwise.
void exigeAplicacaoGrafica();

class Medidor {
public:
    const QFontMetricsF& metricas(const Fonte& f);
    double largura(const Fonte& f, const QString& t) { return metricas(f).horizontalAdvance(t) / kUnidadesPorMm; }
    double alturaLinha(const Fonte& f) { return metricas(f).lineSpacing() / kUnidadesPorMm; }

    // The longest prefix of `t` that fits in `largura`.
    qsizetype cabe(const Fonte& f, const QString& t, double largura);
    // Paragraphs by their line breaks, words to the width; a word wider than the line is cut
    // where it stops fitting.
    QStringList quebra(const Fonte& f, const QString& texto, double largura);

private:
    std::vector<std::pair<Fonte, std::unique_ptr<QFontMetricsF>>> cache_;
};

}  // namespace virer::relatorios
