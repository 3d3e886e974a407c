/*
 * Turns row values into report text and adds them as exact decimals. Numbers become a Decimal
 * first (integers at scale 0, doubles through their shortest text, texts parsed after a comma
 * becomes a dot), then aplicaSecao splits a mask section into literal prefix, digit body and
 * suffix, rounds through digitos, pads, groups thousands with '.' and writes the decimal comma.
 * formataNumero turns to the negative section only when the first one finds the rounded value
 * negative, and soma gives up decimal places rather than overflow an int64.
 */
#include "reports/Formato.h"

#include "core/db/Consulta.h"  // QVariant of a Decimal

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace virer::relatorios {

namespace {

// Integer digits and decimal digits of |numero| rounded to `casas` places, as text.
void digitos(const Decimal& numero, int casas, QString& inteira, QString& fracao, bool& negativo)
{
    Decimal d = numero;
    // Only fewer places than the value has need rounding; more places are filled with zeros below.
    if (casas < d.escala)
        d = d.arredondado(casas);
    negativo = d.valor < 0;
    // |valor| as text, also for the most negative int64.
    const unsigned long long absoluto = d.valor < 0 ? 0ULL - static_cast<unsigned long long>(d.valor)
                                                    : static_cast<unsigned long long>(d.valor);
    QString t = QString::number(absoluto);
    // E.g. valor 5 at escala 2: "5" becomes "005", so inteira is "0" and fracao "05"; the extra
    // zero keeps inteira from being empty.
    if (t.size() <= d.escala)
        t = QString(d.escala - t.size() + 1, QLatin1Char('0')) + t;
    inteira = t.left(t.size() - d.escala);
    fracao = t.mid(t.size() - d.escala);
    // E.g. escala 0 with casas 2: fracao "" becomes "00".
    if (fracao.size() < casas)
        fracao += QString(casas - fracao.size(), QLatin1Char('0'));
    fracao.truncate(casas);
    qsizetype zeros = 0;
    // Leading zeros go but the last digit stays: "007" gives "7", "000" gives "0".
    while (zeros < inteira.size() - 1 && inteira[zeros] == QLatin1Char('0'))
        ++zeros;
    inteira.remove(0, zeros);
    if (negativo && inteira == QLatin1String("0")
        && std::all_of(fracao.begin(), fracao.end(), [](QChar c) { return c == QLatin1Char('0'); }))
        negativo = false;  // -0,00 reads as 0,00
}

// One section of a mask applied to an absolute value.
QString aplicaSecao(const QString& secao, const Decimal& numero, bool& negativo)
{
    // Literal text around the digit placeholders is kept (e.g. "-" in "-#,0.00").
    const qsizetype primeiro = secao.indexOf(QRegularExpression(QStringLiteral("[#0]")));
    // A section with no placeholder is printed as it is, and clearing negativo stops formataNumero
    // from adding a "-" or turning to another section.
    if (primeiro < 0) {
        negativo = false;
        return secao;
    }
    qsizetype ultimo = primeiro;
    // The body is the run of "#0,." from the first placeholder: "R$ #,0.00 C" gives prefix "R$ ",
    // body "#,0.00", suffix " C".
    for (qsizetype i = primeiro; i < secao.size(); ++i)
        if (QStringLiteral("#0,.").contains(secao[i]))
            ultimo = i;
        else
            break;
    const QString prefixo = secao.left(primeiro);
    const QString sufixo = secao.mid(ultimo + 1);
    const QString corpo = secao.mid(primeiro, ultimo - primeiro + 1);

    const qsizetype ponto = corpo.indexOf(QLatin1Char('.'));
    const QString parteInteira = ponto < 0 ? corpo : corpo.left(ponto);
    const QString parteDecimal = ponto < 0 ? QString() : corpo.mid(ponto + 1);
    const bool milhares = parteInteira.contains(QLatin1Char(','));
    // Each '0' is a digit that is always written: "0000" pads 7 to "0007"; a '#' is written only
    // when needed.
    const int minimoInteiro = int(parteInteira.count(QLatin1Char('0')));
    const int casas = int(parteDecimal.size());
    const int casasObrigatorias = int(parteDecimal.count(QLatin1Char('0')));

    QString inteira, fracao;
    digitos(numero, casas, inteira, fracao, negativo);
    // With no required integer digit a zero integer part vanishes: "#.00" shows 0.5 as ",50".
    if (inteira == QLatin1String("0") && minimoInteiro == 0)
        inteira.clear();
    if (inteira.size() < minimoInteiro)
        inteira = QString(minimoInteiro - inteira.size(), QLatin1Char('0')) + inteira;
    if (milhares) {
        // Groups of three from the right: "1234567" becomes "1.234.567".
        for (qsizetype i = inteira.size() - 3; i > 0; i -= 3)
            inteira.insert(i, QLatin1Char('.'));
    }
    // Optional decimals ("#") are dropped when they are trailing zeros.
    while (fracao.size() > casasObrigatorias && fracao.endsWith(QLatin1Char('0')))
        fracao.chop(1);
    QString r = inteira;
    if (!fracao.isEmpty())
        r += QLatin1Char(',') + fracao;
    return prefixo + r + sufixo;
}

Decimal deDouble(double numero)
{
    // The shortest text that reads back as the same double, then exact decimal digits.
    if (!std::isfinite(numero) || std::fabs(numero) >= 1e18)
        return {};  // no int64 holds it; no amount of the suite comes near
    // E.g. 2.675 gives "2.675", so valor 2675 at escala 3, and rounding then works on the digits
    // as written.
    QString t = QString::number(numero, 'f', QLocale::FloatingPointShortest);
    if (t.contains(QLatin1Char('.')) && t.size() - t.indexOf(QLatin1Char('.')) - 1 > 18)
        t = QString::number(numero, 'f', 18);  // below 0.1: 18 places at most
    Decimal d;
    const qsizetype ponto = t.indexOf(QLatin1Char('.'));
    QString digitosTexto = t;
    if (ponto >= 0) {
        d.escala = int(t.size() - ponto - 1);
        digitosTexto.remove(ponto, 1);
    }
    bool ok = false;
    // A digit string too long for an int64 also gives the default Decimal.
    d.valor = digitosTexto.toLongLong(&ok);
    return ok ? d : Decimal{};
}

}  // namespace

QString formataNumero(const Decimal& numero, const QString& mascara)
{
    // With no mask the value keeps all its places and gets no thousands grouping.
    if (mascara.isEmpty()) {
        QString t = numero.texto();
        t.replace(QLatin1Char('.'), QLatin1Char(','));
        return t;
    }
    const QStringList secoes = mascara.split(QLatin1Char(';'));
    bool negativo = false;
    QString r = aplicaSecao(secoes.first(), numero, negativo);
    if (!negativo)
        return r;
    if (secoes.size() > 1) {
        bool ignorado = false;
        // This section also formats the absolute digits, so it must carry its own sign:
        // "#,0.00;(#,0.00)" gives "(1.234,50)".
        return aplicaSecao(secoes.at(1), numero, ignorado);
    }
    // The sign goes before any prefix: "R$ 0.00" on -1 gives "-R$ 1,00".
    return QLatin1Char('-') + r;
}

QString formataNumero(double numero, const QString& mascara)
{
    return formataNumero(deDouble(numero), mascara);
}

bool ehZero(const QVariant& valor)
{
    // Null is not zero, and neither is any text, even "0".
    if (valor.isNull() || !valor.isValid())
        return false;
    if (valor.canConvert<Decimal>() && valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>().valor == 0;
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return valor.toDouble() == 0.0;
    default:
        return false;
    }
}

Decimal paraDecimal(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return valor.value<Decimal>();
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return Decimal{valor.toLongLong(), 0};
    case QMetaType::Double:
    case QMetaType::Float:
        return deDouble(valor.toDouble());
    default: {
        bool ok = false;
        // E.g. " 12,5 " is trimmed, becomes "12.5" and then 12.5 at scale 1; the text goes through
        // a double first.
        const double d = valor.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? deDouble(d) : Decimal{};
    }
    }
}

Decimal soma(const Decimal& a, const Decimal& b)
{
    // At the larger scale when the sum fits; otherwise at fewer places, so a total of
    // absurd values loses its last decimals rather than wrapping around.
    for (int escala = std::max(a.escala, b.escala); escala >= 0; --escala) {
        // A value loses places only once the loop has come below its own scale.
        const Decimal x = a.arredondado(std::min(escala, a.escala));
        const Decimal y = b.arredondado(std::min(escala, b.escala));
        auto escalado = [escala](const Decimal& d, std::int64_t& v) {
            v = d.valor;
            for (int i = d.escala; i < escala; ++i)
                if (__builtin_mul_overflow(v, 10, &v))
                    return false;
            return true;
        };
        std::int64_t vx = 0, vy = 0, total = 0;
        if (escalado(x, vx) && escalado(y, vy) && !__builtin_add_overflow(vx, vy, &total))
            return Decimal{total, escala};
    }
    // Even at scale 0 the sum overflows: it saturates at the lowest int64 when both are negative,
    // otherwise at the highest.
    const bool negativo = a.valor < 0 && b.valor < 0;
    return Decimal{negativo ? std::numeric_limits<std::int64_t>::min() : std::numeric_limits<std::int64_t>::max(), 0};
}

QString formataValor(const QVariant& valor, const QString& mascara)
{
    if (!valor.isValid() || valor.isNull())
        return {};
    if (valor.metaType() == QMetaType::fromType<Decimal>())
        return formataNumero(valor.value<Decimal>(), mascara);
    // Qt reads "mm" as minutes, so the designer's month "mm" becomes "MM".
    const QString mascaraData = mascara.isEmpty() ? QStringLiteral("dd/MM/yyyy") : QString(mascara).replace(QLatin1String("mm"), QLatin1String("MM"));
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(mascaraData);
    case QMetaType::QDateTime:
        // A date-time with no mask shows the time to the second.
        return valor.toDateTime().toString(mascara.isEmpty() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : mascaraData);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return formataNumero(Decimal{valor.toLongLong(), 0}, mascara);
    case QMetaType::Double:
    case QMetaType::Float:
        return formataNumero(valor.toDouble(), mascara);
    default:
        // Texts and any other type go through QVariant::toString, and the mask is ignored.
        return valor.toString();
    }
}

}  // namespace virer::relatorios
