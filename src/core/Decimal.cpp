/*
 * Keeps amounts as an integer and a scale, and converts, rounds and compares them in integer
 * arithmetic; only paraDouble leaves it. textoBrasileiro regroups texto's output.
 * decimalBrasileiro strips thousand dots and hands the text to decimalDeTexto, which alone builds
 * a parsed value.
 */
#include "core/Decimal.h"

#include <QList>
#include <QStringView>

#include <cstdint>
#include <cstdlib>

namespace virer {

namespace {

bool branco(char16_t c)
{
    return c <= 0x20;
}

std::int64_t potencia10(int n)
{
    std::int64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}
}  // namespace

double Decimal::paraDouble() const
{
    // 12345 at escala 2 gives 12345 / 100, the double nearest 123.45.
    return static_cast<double>(valor) / static_cast<double>(potencia10(escala));
}

QString Decimal::texto() const
{
    const bool negativo = valor < 0;
    // Magnitude as unsigned so INT64_MIN does not overflow.
    const std::uint64_t mag = negativo ? std::uint64_t(0) - std::uint64_t(valor) : std::uint64_t(valor);
    QString digitos = QString::number(mag);
    if (escala > 0) {
        // Pads so a digit stays before the point: -5 at escala 2 gives "5", then "005", "0.05",
        // and finally "-0.05".
        if (digitos.size() <= escala)
            digitos = QString(escala - digitos.size() + 1, QLatin1Char('0')) + digitos;
        digitos.insert(digitos.size() - escala, QLatin1Char('.'));
    }
    return negativo ? QLatin1Char('-') + digitos : digitos;
}

QString Decimal::textoBrasileiro() const
{
    QString t = texto();
    const bool negativo = t.startsWith(QLatin1Char('-'));
    if (negativo)
        t.remove(0, 1);
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    QString inteira = ponto < 0 ? t : t.left(ponto);
    const QString fracao = ponto < 0 ? QString() : t.mid(ponto + 1);
    // Dots go in from the right every three digits: "1234567" gets one at 4, then one at 1, so
    // -1234567.50 reads "-1.234.567,50".
    for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
        inteira.insert(i, QLatin1Char('.'));
    QString r = negativo ? QStringLiteral("-") + inteira : inteira;
    if (!fracao.isEmpty())
        r += QLatin1Char(',') + fracao;
    return r;
}

Decimal Decimal::arredondado(int casas) const
{
    if (casas >= escala) {
        // More places need no rounding; a value too large for them keeps its own places.
        std::int64_t r = 0;
        if (__builtin_mul_overflow(valor, potencia10(casas - escala), &r))
            return *this;
        return {r, casas};
    }
    // Division truncates toward zero and the remainder takes valor's sign, so comparing twice its
    // size with the divisor rounds halves away from zero. For example, -1235 at escala 3 to 2
    // places gives q -123 and r -5; 10 >= 10, so the result is -124.
    const std::int64_t divisor = potencia10(escala - casas);
    std::int64_t q = valor / divisor;
    const std::int64_t r = valor % divisor;
    if (std::llabs(r) * 2 >= divisor)
        q += valor < 0 ? -1 : 1;
    return {q, casas};
}

bool operator==(const Decimal& a, const Decimal& b)
{
    // Compared at the larger scale in 128 bits: 2^63 * 10^18 still fits.
    __extension__ using i128 = __int128;
    // 1.50 (150, 2) and 1.5 (15, 1) meet at escala 2 as 150 and 150, so they are equal.
    const int e = a.escala > b.escala ? a.escala : b.escala;
    return i128(a.valor) * potencia10(e - a.escala) == i128(b.valor) * potencia10(e - b.escala);
}

bool decimalDeTexto(QStringView texto, Decimal& valor)
{
    QStringView v = texto;
    while (!v.isEmpty() && branco(v.front().unicode()))
        v = v.mid(1);
    while (!v.isEmpty() && branco(v.back().unicode()))
        v.chop(1);
    bool negativo = false;
    if (!v.isEmpty() && (v.front() == QLatin1Char('-') || v.front() == QLatin1Char('+'))) {
        negativo = v.front() == QLatin1Char('-');
        v = v.mid(1);
    }
    std::uint64_t mag = 0;
    int escala = 0;
    int algarismos = 0;
    bool separador = false;
    for (QChar c : v) {
        const char16_t u = c.unicode();
        // Either mark is the point, so "3,75" and "3.75" read alike; a second mark rejects the
        // text.
        if (u == u',' || u == u'.') {
            if (separador)
                return false;
            separador = true;
            continue;
        }
        if (u < u'0' || u > u'9')
            return false;
        // Stops before mag could pass INT64_MAX or the scale could pass 18, so the negation below
        // cannot overflow.
        if (mag > (std::uint64_t(INT64_MAX) - 9) / 10 || (separador && escala == 18))
            return false;
        mag = mag * 10 + (u - u'0');
        ++algarismos;
        if (separador)
            ++escala;
    }
    // Empty text, or a sign or mark alone, has no digit; "5." gives 5 at escala 0 and ".5" gives 5
    // at escala 1.
    if (algarismos == 0)
        return false;
    const std::int64_t s = std::int64_t(mag);
    valor = Decimal{negativo ? -s : s, escala};
    return true;
}

namespace {

// "1.234.567": the first group of one to three digits, every later one of three.
bool agrupaMilhares(QStringView inteira)
{
    const auto grupos = inteira.split(QLatin1Char('.'));
    if (grupos.size() < 2)
        return false;
    for (qsizetype i = 0; i < grupos.size(); ++i) {
        const qsizetype n = grupos[i].size();
        if (i == 0 ? (n < 1 || n > 3) : n != 3)
            return false;
    }
    return true;
}

}  // namespace

bool decimalBrasileiro(QStringView texto, Decimal& valor)
{
    const QString t = texto.toString().trimmed();
    QString sinal;
    QString corpo = t;
    if (!corpo.isEmpty() && (corpo.front() == QLatin1Char('-') || corpo.front() == QLatin1Char('+'))) {
        sinal = corpo.left(1);
        corpo.remove(0, 1);
    }
    const qsizetype virgula = corpo.indexOf(QLatin1Char(','));
    QString inteira = virgula < 0 ? corpo : corpo.left(virgula);
    const QString resto = virgula < 0 ? QString() : corpo.mid(virgula);
    // Dots are removed only when every group fits: "1.234,5" becomes "1234,5"; "12.5" keeps its
    // dot for decimalDeTexto to read as the point; "1.23,4" fails.
    if (inteira.contains(QLatin1Char('.'))) {
        if (agrupaMilhares(inteira))
            inteira.remove(QLatin1Char('.'));
        else if (virgula >= 0)
            return false;  // beside a comma a dot can only group thousands
    }
    return decimalDeTexto(QString(sinal + inteira + resto), valor);
}

}  // namespace virer
