/*
 * Tests the report formatting: `formataNumero` under masks, rounding of half a unit, exact
 * `Decimal` output that ignores the default locale, `formataValor` on dates and nulls, exact sums
 * with `soma`, `ehZero`, and extreme inputs. One parameterised check covers the mask table, and
 * each of its cases gets a name made from its expected text. The other three tests call the
 * functions directly.
 */
#include "reports/Formato.h"

#include "core/db/Consulta.h"

#include <QDate>
#include <QLocale>

#include <gtest/gtest.h>

#include <limits>

#include <cctype>
#include <string>

using virer::Decimal;
using namespace virer::relatorios;

namespace {

// One mask case: the value, the mask, and the text expected, with '.' grouping thousands and ','
// before the decimals.
struct CasoNumero {
    double numero;
    const char* mascara;
    const char* esperado;
};

class FormatoNumero : public testing::TestWithParam<CasoNumero> {};

TEST_P(FormatoNumero, ComoOContadorLe)
{
    const CasoNumero& c = GetParam();
    // The mask is taken as Latin-1, and both sides are compared as std::string so that a failure
    // prints readable text.
    EXPECT_EQ(formataNumero(c.numero, QString::fromLatin1(c.mascara)).toStdString(), c.esperado);
}

// A mask with ';' gives negatives their own section, so -5 under "#,0.00;(#,0.00)" prints
// "(5,00)". Without that section, -12 still gets a leading minus. "0000" pads 7 to four digits but
// keeps all five digits of 12345. -0.004 rounds to "0,00" with no minus sign.
INSTANTIATE_TEST_SUITE_P(
    Mascaras, FormatoNumero,
    testing::Values(CasoNumero{0, "#,0.00;-#,0.00", "0,00"}, CasoNumero{-1234.5, "#,0.00;-#,0.00", "-1.234,50"},
                    CasoNumero{1234.5, "#,0.00;-#,0.00", "1.234,50"}, CasoNumero{1234.5, "#,0.00", "1.234,50"},
                    CasoNumero{1e12, "#,0.00;-#,0.00", "1.000.000.000.000,00"},
                    // Half a cent goes away from zero, as written (not as the double stores it).
                    CasoNumero{0.005, "#,0.00", "0,01"}, CasoNumero{1.005, "#,0.00", "1,01"},
                    CasoNumero{2.675, "#,0.00", "2,68"}, CasoNumero{-0.005, "#,0.00;-#,0.00", "-0,01"},
                    CasoNumero{0.004, "#,0.00;-#,0.00", "0,00"}, CasoNumero{-0.004, "#,0.00;-#,0.00", "0,00"},
                    CasoNumero{999.995, "#,0.00", "1.000,00"}, CasoNumero{-12, "#,0.00", "-12,00"},
                    CasoNumero{7, "0000", "0007"}, CasoNumero{12345, "0000", "12345"},
                    CasoNumero{1234.5, "###,###,##0.00", "1.234,50"}, CasoNumero{0.5, "###,###,##0.00", "0,50"},
                    CasoNumero{-5, "#,0.00;(#,0.00)", "(5,00)"}),
    [](const testing::TestParamInfo<CasoNumero>& info) {
        // The index prefix keeps names unique where expected texts repeat. Case 1, "-1.234,50",
        // becomes "1__1_234_50".
        std::string nome = std::to_string(info.index) + "_";
        for (const char* c = info.param.esperado; *c; ++c)
            nome += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        return nome;
    });

TEST(Formato, DecimalExatoENaoDependeDoLocale)
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Decimal{mantissa, scale}: 123456789012345678 at scale 2 has more digits than a double holds
    // exactly, yet it prints exactly. Decimal{-1005, 3} is -1.005, which rounds to "-1,01".
    EXPECT_EQ(formataNumero(Decimal{123456789012345678, 2}, QStringLiteral("#,0.00")),
              QStringLiteral("1.234.567.890.123.456,78"));
    EXPECT_EQ(formataNumero(Decimal{-1005, 3}, QStringLiteral("#,0.00;-#,0.00")), QStringLiteral("-1,01"));
    EXPECT_EQ(formataValor(QVariant::fromValue(Decimal{123450, 2}), QStringLiteral("#,0.00")), QStringLiteral("1.234,50"));
    // An empty mask gives day/month/year; the mask "dd/mm/yyyy" prints the month for "mm", giving
    // the same text.
    EXPECT_EQ(formataValor(QDate(2012, 3, 5), {}), QStringLiteral("05/03/2012"));
    EXPECT_EQ(formataValor(QDate(2012, 3, 5), QStringLiteral("dd/mm/yyyy")), QStringLiteral("05/03/2012"));
    // A null value gives an empty string whatever the mask.
    EXPECT_EQ(formataValor(QVariant(), QStringLiteral("#,0.00")), QString());
    QLocale::setDefault(QLocale::c());
}

TEST(Formato, SomasExatas)
{
    // A default Decimal starts the total at zero. Ten additions of paraDecimal(0.1) make exactly
    // 1,00, where double addition would not.
    Decimal total;
    for (int i = 0; i < 10; ++i)
        total = soma(total, paraDecimal(0.1));
    EXPECT_EQ(formataNumero(total, QStringLiteral("#,0.00")), QStringLiteral("1,00"));
    // Scales 2 and 0 add at the larger scale: 1.50 + 3 = 4.50.
    EXPECT_EQ(formataNumero(soma(Decimal{150, 2}, Decimal{3, 0}), QStringLiteral("#,0.00")), QStringLiteral("4,50"));
    EXPECT_TRUE(ehZero(QVariant::fromValue(Decimal{0, 2})));
    // A string "0" is not taken as zero; only the Decimal above is.
    EXPECT_FALSE(ehZero(QVariant(QStringLiteral("0"))));
}

// Found by the fuzzer: a double beyond int64 recursed until the stack overflowed, and a sum of
// values at different scales overflowed int64.
TEST(Formato, ValoresExtremosNaoQuebram)
{
    // Magnitudes beyond int64, infinity and tiny values all print as zero instead of failing.
    EXPECT_EQ(formataNumero(1e30, QStringLiteral("#,0.00")), QStringLiteral("0,00"));
    EXPECT_EQ(formataNumero(-1e300, QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(formataNumero(std::numeric_limits<double>::infinity(), QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(formataNumero(1.5e-30, QStringLiteral("0.00")), QStringLiteral("0,00"));
    // 1.25e-18 at 18 places keeps a last digit of 1, because the remaining .25 rounds down.
    EXPECT_EQ(formataNumero(0.00000000000000000125, QStringLiteral("0.000000000000000000")),
              QStringLiteral("0,000000000000000001"));
    EXPECT_EQ(formataNumero(123456789012345.67, QStringLiteral("#,0.00")), QStringLiteral("123.456.789.012.345,67"));

    // The larger scale does not fit: the total keeps fewer places instead of wrapping around.
    const Decimal grande{900000000000000000, 0};
    // Aligning 9e17 to scale 18 would need 9e35, beyond int64. So the sum stays at scale 0 and the
    // tiny addend is dropped.
    EXPECT_EQ(soma(grande, Decimal{5, 18}), grande);
    // Adding past int64 max returns max unchanged instead of wrapping to a negative.
    EXPECT_EQ(soma(Decimal{std::numeric_limits<std::int64_t>::max(), 0}, Decimal{1, 0}),
              (Decimal{std::numeric_limits<std::int64_t>::max(), 0}));
    // 123.45 + (-0.5) = 122.95, kept at the larger scale 2.
    EXPECT_EQ(soma(Decimal{12345, 2}, Decimal{-5, 1}), (Decimal{12295, 2}));
}

}  // namespace
