/*
 * Builds each field chain by nesting the export primitives in the order the header states, so a
 * test can hold the engine's field against a separate composition of the same steps.
 */
#include "support/CadeiasCampo.h"

#include "core/Utilidades.h"
#include "export/Primitivas.h"

namespace virer::teste {

QString CampoCodigo(const QString& texto, int n)
{
    return Espacos(n, NumeroZeros(texto, n));
}

QString CampoCodigo(qint64 numero, int n)
{
    return Espacos(n, NumeroZeros(QString::number(numero), n));
}

QString CampoTexto(const QString& texto, int n)
{
    return Espacos(n, LimpaTexto(texto));
}

QString CampoTextoSemEnter(const QString& texto, int m, int n)
{
    // A negative m is clamped to 0 because QString::left returns the whole string for a negative
    // count; with m below 0 the field becomes blank padding.
    return Espacos(n, TiraEnter(LimpaTexto(texto)).left(m < 0 ? 0 : m));
}

QString CampoData(const QDate& data)
{
    return Espacos(8, DataTxt(data));
}

QString CampoAno(const QString& mexer)
{
    return Espacos(4, mexer);
}

QString CampoUnidade(const QString& unidadeGestora)
{
    return Espacos(6, unidadeGestora);
}

QString CampoDoisDigitos(double valor)
{
    QString texto = Arredonda2(valor, 0);
    const bool negativo = texto.startsWith(QLatin1Char('-'));
    const qsizetype algarismos = texto.size() - (negativo ? 1 : 0);
    // Pads to two digits after any sign: "5" becomes "05", "-5" becomes "-05", and "123" stays as
    // it is. An empty text, or one not ending in a digit, is left unchanged.
    if (algarismos < 2 && !texto.isEmpty() && texto.back().isDigit())
        texto.insert(negativo ? 1 : 0, QLatin1Char('0'));
    return texto;
}

QString CampoLetra(const QString& texto)
{
    return Espacos(1, texto);
}

}  // namespace virer::teste
