/*
 * Tests of the shared helpers. They check accounting-type lookup by prefix, the last day of a
 * month, line counting in files, and rounding of doubles and exact decimals into comma-separated
 * text. They also check that this text is the same in the C and pt_BR locales, and the build
 * number format. The rounding cases are kept in one table, so the locale test can compare its own
 * results against those computed under the C locale.
 */
#include "core/Utilidades.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include "support/LocaleTeste.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

using virer::Arredonda;
using virer::Arredonda2;

// The first matching prefix decides. "311" is type 1 but "31" is 7, and "1111" is 2 while "1119"
// is 4 and "111" is 7. An empty code or one with a leading blank matches nothing and gets 7.
TEST(TipoContabil, primeiroPrefixoQueCasaDecide)
{
    struct Caso { const char* campo; const char* tipo; };
    const Caso casos[] = {
        {"3111001", "1"}, {"311", "1"}, {"25", "1"}, {"2611", "1"}, {"3121", "1"},
        {"1111", "2"}, {"1112", "2"}, {"15301", "2"}, {"1411", "2"}, {"1412", "2"}, {"2211", "2"},
        {"2212", "2"}, {"4111", "2"}, {"4112", "2"}, {"1621", "2"},
        {"121", "3"}, {"163", "3"}, {"151", "3"}, {"1521", "3"},
        {"1119", "4"}, {"1419", "4"}, {"2219", "4"}, {"4119", "4"},
        {"2411", "5"}, {"24", "5"},
        {"32", "6"}, {"3291", "6"},
        {"9", "7"}, {"", "7"}, {"111", "7"}, {"1113", "7"}, {"31", "7"}, {"2", "7"}, {" 311", "7"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(virer::TipoContabil(QString::fromLatin1(c.campo)), QString::fromLatin1(c.tipo)) << c.campo;
}

// Leap years follow the Gregorian rule: 2000 has 29 days in February, but 1900 and 2100 have 28.
TEST(RetornaUltimoDiaMes, mesesEAnosBissextos)
{
    struct Caso { quint16 mes, ano, dia; };
    const Caso casos[] = {
        {2, 2012, 29}, {2, 2011, 28}, {12, 2011, 31}, {2, 2000, 29}, {2, 1900, 28}, {2, 2100, 28},
        {1, 2011, 31}, {3, 2011, 31}, {4, 2011, 30}, {5, 2011, 31}, {6, 2011, 30}, {7, 2011, 31},
        {8, 2011, 31}, {9, 2011, 30}, {10, 2011, 31}, {11, 2011, 30},
        // month 0 is the day before January 1; past December wraps to January next year
        {0, 2011, 31}, {13, 2011, 31},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(virer::Retorna_ultimo_dia_mes(c.mes, c.ano), c.dia) << c.mes << "/" << c.ano;
}

// Fixture that writes each content to a new file in a temporary directory that is removed with the
// fixture.
class QuantasLinTest : public ::testing::Test {
protected:
    QString grava(const QByteArray& conteudo)
    {
        // The counter gives f1.txt, f2.txt and so on, so one test's files never overwrite each
        // other.
        const QString nome = dir.filePath(QStringLiteral("f%1.txt").arg(++n));
        QFile f(nome);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(conteudo);
        return nome;
    }
    QTemporaryDir dir;
    int n = 0;
};

// CR, LF and CRLF each end a line, and a final break adds no empty line. So "a\r\n\nb" is 3 lines
// (CRLF, then LF), while "\r\n\r\n" is 2.
TEST_F(QuantasLinTest, contaLinhasComESemQuebraFinal)
{
    struct Caso { QByteArray conteudo; int linhas; };
    const Caso casos[] = {
        {"", 0}, {"a", 1}, {"a\r\n", 1}, {"a\r\nb", 2}, {"a\r\nb\r\n", 2}, {"a\nb\n", 2},
        {"\r\n\r\n", 2}, {"\r\n", 1}, {"a\rb", 2}, {"a\r\n\nb", 3},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(virer::QuantasLin(grava(c.conteudo)), c.linhas) << c.conteudo.toStdString();
}

TEST_F(QuantasLinTest, quebraCrLfNaDivisaDoBloco)
{
    // The file is read 64 KiB at a time: a CR that ends one read and its LF that starts the
    // next are one break.
    QByteArray conteudo = QByteArray(65535, 'x') + "\r\n" + "y\r\n";
    // Index 65535 is the last byte of the first 65536-byte read, so the LF lands first in the
    // second read.
    ASSERT_EQ(conteudo.at(65535), '\r');
    EXPECT_EQ(virer::QuantasLin(grava(conteudo)), 2);
}

// A missing file throws virer::Erro instead of counting zero lines.
TEST_F(QuantasLinTest, arquivoInexistenteLancaErro)
{
    EXPECT_THROW(virer::QuantasLin(dir.filePath(QStringLiteral("nao-existe.txt"))), virer::Erro);
}

// One rounding case: the value, the number of decimal places and the expected text with a comma
// separator.
struct CasoArredonda {
    double valor;
    int decimal;
    const char* texto;
};

// Expected texts are the exact decimal expansion of the double, cut half away from zero.
const CasoArredonda kCasosArredonda[] = {
    {1234.5, 2, "1234,50"},
    {0.005, 2, "0,01"},        // stored as 0.005000000000000000104...
    {-7, 2, "-7,00"},
    {1.005, 2, "1,00"},        // stored as 1.00499999999999989...
    {2.675, 2, "2,67"},        // stored as 2.67499999999999982...
    {-0.004, 2, "0,00"},       // no "-0,00"
    {-0.005, 2, "-0,01"},
    {0.125, 2, "0,13"},        // an exact tie goes away from zero (printf would give 0,12)
    {-0.125, 2, "-0,13"},
    {0.375, 2, "0,38"},
    {2.5, 0, "3"},
    {-2.5, 0, "-3"},
    {0.49999999999999994, 0, "0"},
    {0, 2, "0,00"},
    {-0.0, 2, "0,00"},
    {0, 0, "0"},
    {1e15 + 0.5, 2, "1000000000000000,50"},
    {1e15 + 0.25, 1, "1000000000000000,3"},
    {123456789.987654321, 0, "123456790"},
    {99.995, 2, "100,00"},     // stored as 99.99500000000000454...: carries into the integer part
    {1.015, 2, "1,01"},        // stored as 1.01499999999999990...
    {5e-324, 2, "0,00"},
    {1.5, -1, "2"},            // negative places count as 0
    // more than 18 significant digits: cut at the 18th, zeros after it
    {0.1, 18, "0,100000000000000006"},
    {123456789012.123456789, 9, "123456789012,123459000"},
    {12345678901234567890.0, 2, "12345678901234567200,00"},  // stored as 12345678901234567168
    {1e20, 2, "100000000000000000000,00"},
    {-9007199254740993.0, 3, "-9007199254740992,000"},
    {999999999999999999999.0, 0, "1000000000000000000000"},  // stored as 1e21
};

// NaN and negative infinity come out as the texts "NAN" and "-INF".
TEST(Arredonda2, casos)
{
    for (const CasoArredonda& c : kCasosArredonda)
        EXPECT_EQ(Arredonda2(c.valor, c.decimal).toStdString(), c.texto) << c.valor << " com " << c.decimal;
    EXPECT_EQ(Arredonda2(std::nan(""), 2), QStringLiteral("NAN"));
    EXPECT_EQ(Arredonda2(-INFINITY, 2), QStringLiteral("-INF"));
}

// A Decimal is a 64-bit integer and a scale: {1005, 3} is exactly 1.005, a tie that rounds to
// 1,01, while the double 1.005 gives 1,00. {123456, 2} is 1234.56, which rounds to 1234,6 with one
// place.
TEST(Arredonda2, decimalExatoNaoPassaPorDouble)
{
    struct Caso { virer::Decimal valor; int decimal; const char* texto; };
    const Caso casos[] = {
        {{1005, 3}, 2, "1,01"},  // exact 1.005 is a tie: away from zero, unlike the double
        {{-1005, 3}, 2, "-1,01"},
        {{-4, 3}, 2, "0,00"},
        {{-7, 0}, 2, "-7,00"},
        {{123456, 2}, 1, "1234,6"},
        {{5, 0}, 0, "5"},
        {{123456789012345678, 2}, 2, "1234567890123456,78"},
        // Too large for two places in 64 bits: still exact, never an overflow.
        {{INT64_MIN, 0}, 2, "-9223372036854775808,00"},
        {{INT64_MAX, 1}, 2, "922337203685477580,70"},
        {{INT64_MAX, 0}, 0, "9223372036854775807"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Arredonda2(c.valor, c.decimal).toStdString(), c.texto) << c.valor.texto().toStdString();
}

// Equality compares values across scales, so -5 equals -5000 at scale 3. INT64_MIN cannot be
// widened to two places, and arredondado(2) leaves it without decimals. The text of Decimal uses a
// point, not a comma.
TEST(Decimal, valoresNosLimitesComparamEArredondamSemEstouro)
{
    using virer::Decimal;
    EXPECT_TRUE((Decimal{INT64_MAX, 0} == Decimal{INT64_MAX, 0}));
    EXPECT_FALSE((Decimal{INT64_MAX, 0} == Decimal{INT64_MAX, 18}));
    EXPECT_TRUE((Decimal{-5, 0} == Decimal{-5000, 3}));
    EXPECT_FALSE((Decimal{INT64_MIN, 0} == Decimal{INT64_MIN / 10, 0}));
    const Decimal grande = Decimal{INT64_MIN, 0}.arredondado(2);
    EXPECT_EQ(grande.texto(), QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(Decimal({-123, 1}).arredondado(3).texto(), QStringLiteral("-12.300"));
}

// Arredonda returns the number read back from the rounded text: 1.005 gives 1.0 because it is
// stored just below the tie. 1e20 and infinity pass through unchanged.
TEST(Arredonda, devolveOTextoComoNumero)
{
    EXPECT_EQ(Arredonda(1.005, 2), 1.0);
    EXPECT_EQ(Arredonda(0.005, 2), 0.01);
    EXPECT_EQ(Arredonda(2.675, 2), 2.67);
    EXPECT_EQ(Arredonda(-1234.5678, 2), -1234.57);
    EXPECT_EQ(Arredonda(2.5, 0), 3.0);
    EXPECT_EQ(Arredonda(1e20, 2), 1e20);
    EXPECT_TRUE(std::isinf(Arredonda(INFINITY, 2)));
}

using virer::teste::LocaleBrasileiro;

// Results computed under the C locale must be equal, text and number, to those under pt_BR; the
// test is skipped when that locale is not installed.
TEST(Arredonda2, mesmoTextoEmCEPtBr)
{
    // The reference run needs the C locale, whose decimal point is '.'.
    std::setlocale(LC_ALL, "C");
    QStringList emC;
    QList<double> numerosEmC;
    for (const CasoArredonda& c : kCasosArredonda) {
        emC << Arredonda2(c.valor, c.decimal);
        numerosEmC << Arredonda(c.valor, c.decimal);
    }
    LocaleBrasileiro br;
    if (!br.ok())
        GTEST_SKIP() << "locale pt_BR.UTF-8 ausente (scripts/bootstrap o gera)";
    // This confirms the switch took effect, so the comparison below really runs with a comma
    // decimal point.
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    for (int i = 0; i < emC.size(); ++i) {
        const CasoArredonda& c = kCasosArredonda[i];
        EXPECT_EQ(Arredonda2(c.valor, c.decimal), emC[i]);
        EXPECT_EQ(Arredonda(c.valor, c.decimal), numerosEmC[i]);
    }
    EXPECT_EQ(Arredonda(1234.567, 2), 1234.57);  // reading back is not fooled by the comma locale
}

// The build string must be four dot-separated integers, each from 0 to 65535.
TEST(GetBuildInfo, quatroNumerosSeparadosPorPonto)
{
    const QStringList partes = virer::GetBuildInfo().split(QLatin1Char('.'));
    ASSERT_EQ(partes.size(), 4) << virer::GetBuildInfo().toStdString();
    for (const QString& p : partes) {
        bool ok = false;
        const int n = p.toInt(&ok);
        EXPECT_TRUE(ok && n >= 0 && n <= 65535) << p.toStdString();
    }
}

}  // namespace
