#pragma once

// The small helpers of the data module that need no database.

#include "core/Decimal.h"
#include "core/Erro.h"

#include <QString>
#include <stdexcept>

namespace virer {

// Class digit "1" to "7" of a chart-of-accounts code (from its leading characters).
QString TipoContabil(const QString& campo);

// Number of lines of a text file: a line ends at LF, CR LF or a lone CR; a last line
// without a break counts; an empty file has 0. Throws Erro when it cannot be opened.
int QuantasLin(const QString& nomeDoArquivo);

// Day number of the last day of month `wmes` of `wano` (Gregorian). Month 0 and months
// above 12 give 31, as "the day before the first of month wmes + 1 (or January next year)".
quint16 Retorna_ultimo_dia_mes(quint16 wmes, quint16 wano);

// `valor` in fixed point with exactly `decimal` decimals (clamped to 0..18), decimal comma
// whatever the locale, no thousands separator, "-" only when the rounded value is not zero.
// Rounding is half away from zero on the exact decimal expansion of the double
// (1.005 is stored as 1.00499999999999989... and gives "1,00"; 0.005 gives "0,01").
// At most 18 significant digits: when the integer part leaves fewer than `decimal` places
// within 18 digits, rounding happens at the 18th significant digit and the places after it
// are written as "0" (never scientific notation). NaN and infinities give "NAN", "INF", "-INF".
QString Arredonda2(double valor, int decimal);
// The same for an exact amount (no binary rounding on the way).
QString Arredonda2(const Decimal& valor, int decimal);

// Arredonda2 read back as a number (non-finite values come back unchanged).
double Arredonda(double valor, int decimal);

// The four numbers of the program's version joined by "." (major.minor.release.build).
QString GetBuildInfo();

}  // namespace virer
