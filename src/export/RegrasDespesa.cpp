/*
 * Turns the codes of expense rows into the court's codes through functions whose results depend
 * only on their arguments. Most compare trimmed text and fall back to an empty code or a fixed
 * default. The text cleaning comes from the field primitives.
 */
#include "export/RegrasDespesa.h"

#include "export/Primitivas.h"

namespace virer::exporta {

QString tipoAtualizacao(const QString& ie, bool temDotacao, int sinalValor)
{
    const QString k = ie.trimmed();
    // Example: ie " 2 " without dotation gives "9". IE 1, 8 or 9 with sign 0 gives "".
    if (k == u"1") {
        if (sinalValor > 0)
            return temDotacao ? QStringLiteral("4") : QStringLiteral("8");
        if (sinalValor < 0)
            return QStringLiteral("11");
        return {};
    }
    if (k == u"2")
        return temDotacao ? QStringLiteral("3") : QStringLiteral("9");
    if (k == u"3")
        return temDotacao ? QStringLiteral("2") : QStringLiteral("7");
    if (k == u"4")
        return temDotacao ? QStringLiteral("1") : QStringLiteral("6");
    // Kind 5 gives "2" with or without dotation.
    if (k == u"5")
        return QStringLiteral("2");
    if (k == u"8" || k == u"9") {
        if (sinalValor > 0)
            return QStringLiteral("13");
        if (sinalValor < 0)
            return QStringLiteral("12");
    }
    return {};
}

QString tipoEmpenho(const QString& tpem)
{
    const QString t = tpem.trimmed();
    // The comparison is case-sensitive: "or" gives "".
    if (t == u"OR" || t == u"AD")
        return QStringLiteral("1");
    if (t == u"ES" || t == u"RD")
        return QStringLiteral("2");
    if (t == u"GL")
        return QStringLiteral("3");
    return {};
}

QString tipoObjeto(const QString& grupo, const QString& elemento)
{
    const QString e = elemento.trimmed();
    // GRUPO is tested first, so grupo 1 with element 39 gives "6".
    if (grupo.trimmed() == u"1")
        return QStringLiteral("6");
    if (e == u"35" || e == u"36" || e == u"39")
        return QStringLiteral("1");
    if (e == u"30" || e == u"52")
        return QStringLiteral("3");
    if (e == u"51")
        return QStringLiteral("4");
    return QStringLiteral("7");
}

QString subElemento(const QString& elemento, const QString& desdobro)
{
    const QString e = elemento.trimmed();
    if (e == u"30" || e == u"36" || e == u"39" || e == u"52" || e == u"92")
        return NumeroZeros(desdobro, 2);
    return QStringLiteral("99");
}

DescricaoEmpenho descricaoEmpenho(const QString& produ)
{
    // TiraEnter runs first because LimpaTexto keeps an inner line feed. A 300-character text
    // splits 255 + 45, and characters past 510 are dropped.
    const QString limpo = LimpaTexto(TiraEnter(produ));
    DescricaoEmpenho d{limpo.mid(0, 255), limpo.mid(255, 255)};
    if (d.parte1.isEmpty())
        d.parte1 = QStringLiteral("NADA INFORMADO");
    if (d.parte2.isEmpty())
        d.parte2 = QStringLiteral("NADA INFORMADO");
    return d;
}

bool credorSemDocumento(const QString& insmf)
{
    // Spaces, dashes or quotes alone clean to "", so they count as no document.
    return LimpaTexto(insmf).isEmpty();
}

QString documentoCredor(const QString& insmf, const QString& codif)
{
    const QString documento = LimpaTexto(insmf);
    // "12.345.678/0001-90" loses the dots, the space from "/" and the dash: "12345678000190".
    return NumeroZeros(documento.isEmpty() ? LimpaTexto(codif) : documento, 14);
}

NotaFiscal notaFiscal(const QString& nota, const QString& serie, const QDate& data)
{
    // "NF-000" keeps "000", which is all zeros, so all three fields stay blank.
    const QString digitos = SoNumeros(nota);
    bool soZeros = true;
    for (QChar c : digitos)
        if (c != u'0')
            soZeros = false;
    if (soZeros)  // also when there is no digit at all
        return {};
    return {NumeroZeros(digitos, 15), serie, DataTxt(data)};
}

QString tipoRetencao(const QString& codre)
{
    // A code shorter than seven characters can match no prefix and gives "5".
    const QString inicio = codre.left(7);
    if (inicio == u"1113.05")
        return QStringLiteral("1");
    if (inicio == u"1112.04")
        return QStringLiteral("2");
    if (inicio == u"1210.29")
        return QStringLiteral("4");
    return QStringLiteral("5");
}

}  // namespace virer::exporta
