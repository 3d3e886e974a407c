#pragma once

// Numbers and dates as a Brazilian clerk reads them, whatever the host's locale:
// "#,0.00" gives 1.234,50; dates dd/mm/yyyy.

#include "core/Decimal.h"

#include <QString>
#include <QVariant>

namespace virer::relatorios {

// A display mask in the report designer's notation: "#,0.00", "#,0.00;-#,0.00" (positive;negative),
// "0000" (zero-filled), "###,###,##0.00", "dd/mm/yyyy". Digits are rounded half away from zero.
// A negative number without a negative section gets a leading "-".
QString formataNumero(const Decimal& numero, const QString& mascara);
// Doubles go through their shortest exact text, so 2.675 rounds to 2,68 as written.
QString formataNumero(double numero, const QString& mascara);

// Any value of a row: numbers by the mask (none: as they are, with the decimal comma),
// dates as dd/mm/yyyy (or the mask), texts as they are; null gives "".
QString formataValor(const QVariant& valor, const QString& mascara);

// A value that counts as zero for "blank when zero" (numbers only).
bool ehZero(const QVariant& valor);

// The value as an exact decimal for sums; texts that are not numbers count 0.
Decimal paraDecimal(const QVariant& valor);
// a + b at the larger scale of the two.
Decimal soma(const Decimal& a, const Decimal& b);

}  // namespace virer::relatorios
