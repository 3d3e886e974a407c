/*
 * Measures text in report fonts and breaks it into lines of a given width in millimetres. Medidor
 * keeps one QFontMetricsF per distinct Fonte, made on first use; largura reads it, and cabe and
 * quebra build on largura. quebraLinhas checks for a QGuiApplication before using a fresh Medidor.
 */
#include "reports/Medidor.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace virer::relatorios {

void exigeAplicacaoGrafica()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        throw ErroRelatorio(QStringLiteral("Os relatórios precisam de uma aplicação gráfica (QGuiApplication) para medir os textos."));
}

const QFontMetricsF& Medidor::metricas(const Fonte& f)
{
    // Linear search; each metrics object sits behind a unique_ptr, so a reference returned earlier
    // stays valid when the vector grows.
    for (auto& [fonte, m] : cache_)
        if (fonte == f)
            return *m;
    cache_.emplace_back(f, std::make_unique<QFontMetricsF>(fonteQt(f)));
    return *cache_.back().second;
}

qsizetype Medidor::cabe(const Fonte& f, const QString& t, double largura)
{
    qsizetype lo = 0, hi = t.size();
    while (lo < hi) {
        // Binary search on prefix length; rounding the midpoint up keeps lo moving when hi is lo +
        // 1. Example: "abcd" with three characters fitting: meio 2 fits, lo 2; meio 3 fits, lo 3;
        // meio 4 fails, hi 3; result 3. A text with no fitting character gives 0.
        const qsizetype meio = (lo + hi + 1) / 2;
        if (this->largura(f, t.left(meio)) <= largura + kFolga)
            lo = meio;
        else
            hi = meio - 1;
    }
    return lo;
}

QStringList Medidor::quebra(const Fonte& f, const QString& texto, double largura)
{
    QStringList linhas;
    QString normal = texto;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    for (const QString& paragrafo : normal.split(QLatin1Char('\n'))) {
        if (this->largura(f, paragrafo) <= largura + kFolga) {
            linhas << paragrafo;
            continue;
        }
        QString linha;
        for (QString palavra : paragrafo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            const QString tentativa = linha.isEmpty() ? palavra : linha + QLatin1Char(' ') + palavra;
            if (this->largura(f, tentativa) <= largura + kFolga) {
                linha = tentativa;
                continue;
            }
            if (!linha.isEmpty())
                linhas << linha;
            while (this->largura(f, palavra) > largura + kFolga) {
                // At least one character is cut per pass even when none fits, so the loop ends.
                const qsizetype n = std::max<qsizetype>(1, cabe(f, palavra, largura));
                linhas << palavra.left(n);
                palavra.remove(0, n);
            }
            linha = palavra;
        }
        linhas << linha;
    }
    return linhas;
}

QFont fonteQt(const Fonte& fonte)
{
    QFont f(fonte.familia);
    // Points to pixels at the fixed resolution: pontos * kUnidadesPorPolegada / 72, rounded
    // because setPixelSize takes an int.
    f.setPixelSize(static_cast<int>(std::lround(fonte.pontos * kUnidadesPorPolegada / 72.0)));
    f.setBold(fonte.negrito);
    f.setItalic(fonte.italico);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QStringList quebraLinhas(const Fonte& fonte, const QString& texto, double largura)
{
    exigeAplicacaoGrafica();
    Medidor m;
    return m.quebra(fonte, texto, largura);
}

}  // namespace virer::relatorios
