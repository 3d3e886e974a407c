#pragma once

#include <QString>
#include <cstdint>

namespace virer {

// An exact NUMERIC/DECIMAL value as the database stores it: valor × 10^-escala.
// Amounts never pass through a double before they are formatted.
struct Decimal {
    std::int64_t valor = 0;
    int escala = 0;  // number of decimal places, 0..18

    double paraDouble() const;
    // Plain decimal text with "." and all escala places, e.g. "-1234.50".
    QString texto() const;
    // Half away from zero to `casas` decimal places (casas <= escala keeps exactness). More
    // places than escala: the same value at `casas` places, or unchanged when it would not fit.
    Decimal arredondado(int casas) const;
    // As the clerk reads it: thousands dots and the decimal comma, e.g. "-1.234,50".
    QString textoBrasileiro() const;

    friend bool operator==(const Decimal& a, const Decimal& b);
};

// Plain decimal text ("-12.5", "3,75", " 7 ": sign, digits, one "." or ",", blanks and control
// characters around) to an exact value; false when it is not one or does not fit.
bool decimalDeTexto(QStringView texto, Decimal& valor);
// A value as the clerk types it: "1.234,56", "1234,5", "0,10". With a comma, dots may only
// group thousands; without one, dots that group thousands are read so ("1.234" is 1234) and a
// single other dot is the decimal point ("12.5"). False when it is not a number.
bool decimalBrasileiro(QStringView texto, Decimal& valor);

}  // namespace virer
