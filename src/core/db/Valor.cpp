/*
 * Reads one column of the current row straight from the fetched message buffer. The Coluna
 * supplies the SQL type, offsets and scale. Each accessor converts from whatever SQL type is
 * stored, so a number column can be read as text and a text column as a number. Every accessor
 * checks nulo first and returns an empty or zero value for NULL. Text is decoded as Windows-1252,
 * and blobs come from bytes the Coluna already holds.
 */
#include "core/Texto.h"
#include "core/db/Coluna.h"
#include "core/db/Consulta.h"  // QVariant of a Decimal

#include <QTime>

#include <cmath>
#include <cstring>
#include <limits>

namespace virer::db {

using detail::Coluna;

namespace {

// memcpy reads the value whatever the alignment of p.
template <class T>
T le(const unsigned char* p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

QDate dataDe(ISC_DATE dias)
{
    // kDiaZeroJuliano shifts the engine's day count to the Julian day number QDate expects.
    return QDate::fromJulianDay(dias + detail::kDiaZeroJuliano);
}

QTime horaDe(ISC_TIME decimosDeMilesimo)
{
    // ISC_TIME counts ten-thousandths of a second, and dividing by 10 drops the last digit:
    // 450001234 becomes 45000123 ms, 12:30:00.123.
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(decimosDeMilesimo / 10));
}

}  // namespace

bool Valor::nulo() const
{
    // A default-constructed Valor, or a column typed Nulo, reads as NULL without touching any
    // buffer.
    if (!coluna_ || !linha_ || coluna_->tipo == Tipo::Nulo)
        return true;
    // The null indicator is a short at its own offset, and any non-zero value means NULL.
    return le<short>(linha_ + coluna_->deslocamentoNulo) != 0;
}

Valor::Tipo Valor::tipo() const
{
    return nulo() ? Tipo::Nulo : coluna_->tipo;
}

QByteArray Valor::bytes() const
{
    if (nulo())
        return {};
    const unsigned char* p = linha_ + coluna_->deslocamento;
    switch (coluna_->tipoSql) {
    case SQL_TEXT:
        // CHAR keeps its full declared length, trailing blanks included.
        return QByteArray(reinterpret_cast<const char*>(p), coluna_->tamanho);
    case SQL_VARYING:
        // VARCHAR holds a 2-byte length followed by that many bytes.
        return QByteArray(reinterpret_cast<const char*>(p) + 2, le<unsigned short>(p));
    case SQL_BLOB:
        return coluna_->blob;
    default:
        // Other types go through their text form, re-encoded to Windows-1252.
        return paraWin1252(texto());
    }
}

QString Valor::texto() const
{
    if (nulo())
        return {};
    const unsigned char* p = linha_ + coluna_->deslocamento;
    switch (coluna_->tipoSql) {
    case SQL_TEXT:
        return deWin1252(reinterpret_cast<const char*>(p), static_cast<int>(coluna_->tamanho));
    case SQL_VARYING:
        return deWin1252(reinterpret_cast<const char*>(p) + 2, le<unsigned short>(p));
    case SQL_BLOB:
        return deWin1252(coluna_->blob);
    case SQL_TYPE_TIME:
        return horaDe(le<ISC_TIME>(p)).toString(QStringLiteral("HH:mm:ss"));
    case SQL_TYPE_DATE:
        return data().toString(QStringLiteral("dd/MM/yyyy"));
    case SQL_TIMESTAMP: {
        const QDateTime dh = dataHora();
        // As the program's short date; the time only when there is one.
        if (dh.time() == QTime(0, 0))
            return dh.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dh.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        // 15 significant digits hide binary noise: a double holding 0.1 prints "0.1".
        return QString::number(numero(), 'g', 15);
    case SQL_BOOLEAN:
        return *p ? QStringLiteral("1") : QStringLiteral("0");
    default:
        break;
    }
    // Scaled integers print exactly through Decimal; plain integers print as their value.
    if (coluna_->tipo == Tipo::Decimal)
        return decimal().texto();
    return QString::number(inteiro());
}

qint64 Valor::inteiro() const
{
    if (nulo())
        return 0;
    const unsigned char* p = linha_ + coluna_->deslocamento;
    switch (coluna_->tipoSql) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A scaled value is divided by 10^escala, which truncates toward zero: 1234 with escala 2
        // (12.34) gives 12, and -1234 gives -12.
        if (coluna_->casas != 0) {
            const Decimal d = decimal();
            std::int64_t divisor = 1;
            for (int i = 0; i < d.escala; ++i)
                divisor *= 10;
            return d.valor / divisor;
        }
        return decimal().valor;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        const double d = std::trunc(numero());
        // 9.2e18 sits just under the int64 limit (about 9.22e18), so NaN, infinity and values at
        // or past it read as 0 instead of overflowing the cast.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
            return 0;
        return static_cast<qint64>(d);
    }
    case SQL_BOOLEAN:
        return *p ? 1 : 0;
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        Decimal d;
        // Text is parsed as a decimal and then truncated the same way; unparseable text reads 0.
        if (!decimalDeTexto(texto(), d))
            return 0;
        std::int64_t divisor = 1;
        for (int i = 0; i < d.escala; ++i)
            divisor *= 10;
        return d.valor / divisor;
    }
    default:
        return 0;
    }
}

Decimal Valor::decimal() const
{
    if (nulo())
        return {};
    const unsigned char* p = linha_ + coluna_->deslocamento;
    switch (coluna_->tipoSql) {
    case SQL_SHORT:
        return Decimal{le<ISC_SHORT>(p), coluna_->casas};
    case SQL_LONG:
        return Decimal{le<ISC_LONG>(p), coluna_->casas};
    case SQL_INT64:
        return Decimal{le<ISC_INT64>(p), coluna_->casas};
    case SQL_BOOLEAN:
        return Decimal{*p ? 1 : 0, 0};
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        Decimal d;
        // A float goes through its text with six decimals, so anything beyond the sixth place is
        // rounded away.
        if (!decimalDeTexto(QString::number(numero(), 'f', 6), d))
            return {};
        return d;
    }
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        Decimal d;
        if (!decimalDeTexto(texto(), d))
            return {};
        return d;
    }
    default:
        return {};
    }
}

double Valor::numero() const
{
    if (nulo())
        return 0;
    const unsigned char* p = linha_ + coluna_->deslocamento;
    switch (coluna_->tipoSql) {
    case SQL_FLOAT:
        return le<float>(p);
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return le<double>(p);
    case SQL_TEXT:
    case SQL_VARYING:
    case SQL_BLOB: {
        bool ok = false;
        // A comma is accepted as the decimal separator, so " 12,5 " reads 12.5; text that still
        // doesn't parse reads 0.
        const double d = texto().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        return ok ? d : 0;
    }
    default:
        // Integer and scaled types go through Decimal.
        return decimal().paraDouble();
    }
}

QDate Valor::data() const
{
    if (nulo())
        return {};
    const unsigned char* p = linha_ + coluna_->deslocamento;
    switch (coluna_->tipoSql) {
    case SQL_TYPE_DATE:
        return dataDe(le<ISC_DATE>(p));
    case SQL_TIMESTAMP:
        return dataDe(le<ISC_DATE>(p));
    case SQL_TEXT:
    case SQL_VARYING: {
        const QString t = texto().trimmed();
        // Text dates are tried as dd/MM/yyyy first, then as ISO from the first ten characters, so
        // a yyyy-MM-dd followed by a time still gives its date.
        QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy"));
        if (!d.isValid())
            d = QDate::fromString(t.left(10), Qt::ISODate);
        return d;
    }
    default:
        return {};
    }
}

QDateTime Valor::dataHora() const
{
    if (nulo())
        return {};
    const unsigned char* p = linha_ + coluna_->deslocamento;
    if (coluna_->tipoSql == SQL_TIMESTAMP)
        return QDateTime(dataDe(le<ISC_DATE>(p)), horaDe(le<ISC_TIME>(p + sizeof(ISC_DATE))));
    const QDate d = data();
    // Other types give their date at midnight, or an invalid QDateTime when there is no date.
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QVariant Valor::variante() const
{
    switch (tipo()) {
    case Tipo::Nulo:
        return {};
    case Tipo::Inteiro:
        return QVariant::fromValue(inteiro());
    case Tipo::Decimal:
        return QVariant::fromValue(decimal());
    case Tipo::Double:
        return numero();
    case Tipo::Data:
        return data();
    case Tipo::DataHora:
        return dataHora();
    case Tipo::Texto:
    case Tipo::Blob:
        break;
    }
    // Text and Blob both end here, so a blob's bytes come back decoded as text.
    return texto();
}

}  // namespace virer::db
