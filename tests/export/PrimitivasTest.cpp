/*
 * Tests the primitives that build fields of the fixed-width text files: padding and cutting,
 * zero-filling, text cleaning and accent removal, date fields, code and text fields, two-digit and
 * sixteen-character value fields, and parsing database text into Decimal. Most tests run a table
 * of inputs through one function. Others check three things: that a composite field equals the
 * chain of simpler primitives, that results match under the C and pt_BR locales, and that a
 * field's width in characters equals its width in Windows-1252 bytes.
 */
#include "export/Primitivas.h"

#include "core/Texto.h"
#include "core/Utilidades.h"

#include <QLocale>

#include "support/CadeiasCampo.h"
#include "support/LocaleTeste.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

using namespace virer;
using namespace virer::teste;

// The source literals are UTF-8, so each case goes through fromUtf8 to keep accented characters
// intact.
QString q(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

TEST(Espacos, cortaOuCompletaComBrancos)
{
    struct Caso { int largura; const char* texto; const char* saida; };
    // Espacos cuts to the width or pads with trailing blanks. A zero or negative width gives an
    // empty string. The width counts characters, not bytes, so "ção" at width 1 keeps "ç".
    const Caso casos[] = {
        {5, "ABCDEFG", "ABCDE"}, {5, "AB", "AB   "}, {5, "", "     "}, {3, "ABC", "ABC"},
        {0, "ABC", ""}, {-2, "ABC", ""}, {1, "ção", "ç"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(Espacos(c.largura, q(c.texto)), q(c.saida)) << c.largura << " " << c.texto;
}

TEST(ZerosEsquerda, completaSemNuncaCortar)
{
    EXPECT_EQ(ZerosEsquerda(q("123"), 5), q("00123"));
    EXPECT_EQ(ZerosEsquerda(q("123456"), 5), q("123456"));
    // The cut to width is Espacos' job, not ZerosEsquerda's, and it keeps the left-hand digits:
    // "123456" becomes "12345".
    EXPECT_EQ(Espacos(5, ZerosEsquerda(q("123456"), 5)), q("12345"));
    // A null string is treated as empty and filled entirely with zeros.
    EXPECT_EQ(ZerosEsquerda(QString(), 3), q("000"));
    EXPECT_EQ(ZerosEsquerda(q("12"), 0), q("12"));
}

TEST(NumeroZeros, limpaEZeraAEsquerda)
{
    struct Caso { const char* texto; int largura; const char* saida; };
    // NumeroZeros cleans first and then zero-fills. "12.345-6" loses the dot and the dash to
    // become "123456", then fills to nine as "000123456". The comma stays, so value text keeps its
    // decimal separator.
    const Caso casos[] = {
        {"12.345-6", 9, "000123456"},
        {"1234,50", 16, "0000000001234,50"},
        {"1234567", 5, "1234567"},
        {"- 12 . 3", 4, "0123"},
        {"-7,00", 16, "0000000000007,00"},  // the sign goes
        {"ab-c", 5, "00ABC"},               // letters survive, upper-cased
        {"1'2\"3/4\\5", 5, "12345"},        // separators became spaces, then went
        {"n\xC2\xBA 1", 4, "0N\xC2\xBA" "1"},  // "º" passes through
        {"\t 12 \r\n", 4, "0012"},
        {"", 3, "000"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NumeroZeros(q(c.texto), c.largura), q(c.saida)) << c.texto;
}

TEST(LimpaTexto, exemplosEBordas)
{
    struct Caso { const char* texto; const char* saida; };
    // In the first case the apostrophe and slash become spaces and the dash is dropped, leaving
    // its two surrounding blanks, which gives "EDUCACAO  2011 A".
    const Caso casos[] = {
        {"Secretaria d'Educação - 2011/A", "SECRETARIA D EDUCACAO  2011 A"},
        {"linha\numa", "LINHA\nUMA"},          // a line feed inside stays
        {"\n  meio \n", "MEIO"},               // at either end it is trimmed
        {"a\rb", "A B"},                       // a carriage return becomes a space
        {"\"x\"\\y", "X  Y"},
        {"nº 5, 1ª via, 30°", "Nº 5, 1ª VIA, 30°"},
        {"ñandu Ýves ÿ", "NANDU YVES Y"},
        {"€ Œ ß æ", "€ Œ ß æ"},                // no row for them: kept as they are
        {"   ", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(LimpaTexto(q(c.texto)), q(c.saida)) << c.texto;
}

TEST(TiraAcento, tabelaCompleta)
{
    struct Caso { const char* de; const char* para; };
    // TiraAcento keeps the case of each letter. Ordinal marks, the degree sign, ø, Ø and Ÿ pass
    // unchanged because they have no row in its table.
    const Caso casos[] = {
        {"áâãàäå", "aaaaaa"}, {"ÁÂÃÀÄÅ", "AAAAAA"}, {"éêèë", "eeee"}, {"ÉÊÈË", "EEEE"},
        {"íîìï", "iiii"}, {"ÍÎÌÏ", "IIII"}, {"óôõòö", "ooooo"}, {"ÓÔÕÒÖ", "OOOOO"},
        {"úûùü", "uuuu"}, {"ÚÛÙÜ", "UUUU"}, {"çÇñÑ", "cCnN"}, {"ýÿÝ", "yyY"},
        {"abc º ª ° ø Ø Ÿ", "abc º ª ° ø Ø Ÿ"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(TiraAcento(q(c.de)), q(c.para)) << c.de;
}

TEST(Filtros, enterPontoENumeros)
{
    // TiraEnter deletes CR and LF outright, while LimpaTexto turns CR into a space and keeps an
    // inner LF. The order of the two calls therefore changes the result.
    EXPECT_EQ(TiraEnter(q("a\r\nb\rc\nd")), q("abcd"));
    EXPECT_EQ(TiraEnter(LimpaTexto(q("linha\numa"))), q("LINHAUMA"));
    EXPECT_EQ(TiraPonto(q("03.2011")), q("032011"));
    EXPECT_EQ(TiraPonto(q("...")), QString());
    // Only ASCII digits survive: the full-width seven is dropped and the ASCII 7 after it is kept.
    EXPECT_EQ(SoNumeros(q("12.345-6/ab ７7")), q("1234567"));  // full-width digits are not "0"-"9"
    EXPECT_EQ(SoNumeros(QString()), QString());
}

TEST(Datas, dataTxtEDataValida)
{
    EXPECT_EQ(DataTxt(QDate(2011, 3, 31)), q("31032011"));
    EXPECT_EQ(DataTxt(QDate(1, 1, 1)), q("01010001"));
    // An invalid date is written as 30121899, the same text as the real date 1899-12-30. That is
    // why DataValida rejects that date as well as QDate().
    EXPECT_EQ(DataTxt(QDate()), q("30121899"));  // the unset date
    EXPECT_EQ(DataTxt(QDate(1899, 12, 30)), q("30121899"));

    EXPECT_FALSE(DataValida(QDate()));
    EXPECT_FALSE(DataValida(QDate(1899, 12, 30)));
    // Valid dates run from 1899-12-31 to 9999-12-31 and must be real calendar days: 2012-02-29
    // passes and 2011-02-29 does not.
    EXPECT_TRUE(DataValida(QDate(1899, 12, 31)));
    EXPECT_TRUE(DataValida(QDate(2012, 2, 29)));
    EXPECT_FALSE(DataValida(QDate(2011, 2, 29)));
    EXPECT_TRUE(DataValida(QDate(9999, 12, 31)));
    EXPECT_FALSE(DataValida(QDate(10000, 1, 1)));
    EXPECT_FALSE(DataValida(QDate(-5, 1, 1)));

    EXPECT_EQ(CampoData(QDate(2011, 3, 31)), q("31032011"));
    EXPECT_EQ(CampoData(QDate()), q("30121899"));
}

TEST(Datas, ultimoDiaSegueORetornaUltimoDiaMes)
{
    // Months 0 and 13 are included, so the two functions must also agree on out-of-range months,
    // whatever they return.
    for (quint16 ano : {1900, 2000, 2011, 2012})
        for (quint16 mes = 0; mes <= 13; ++mes)
            EXPECT_EQ(UltimoDia(mes, ano), Retorna_ultimo_dia_mes(mes, ano)) << mes << "/" << ano;
    EXPECT_EQ(UltimoDia(2, 2012), 29);
}

TEST(Cadeias, codigoTextoLetraAnoUnidadeLei)
{
    EXPECT_EQ(CampoCodigo(q("123"), 5), q("00123"));
    // Unlike ZerosEsquerda, CampoCodigo cleans, zero-fills and then cuts to the width. A negative
    // integer loses its sign.
    EXPECT_EQ(CampoCodigo(q("123456"), 5), q("12345"));  // the right-hand digits are lost
    EXPECT_EQ(CampoCodigo(q("12.345-6"), 9), q("000123456"));
    EXPECT_EQ(CampoCodigo(42, 4), q("0042"));
    EXPECT_EQ(CampoCodigo(-42, 4), q("0042"));
    EXPECT_EQ(CampoCodigo(q(""), 2), q("00"));

    EXPECT_EQ(CampoTexto(q("Secretaria d'Educação - 2011/A"), 10), q("SECRETARIA"));
    EXPECT_EQ(CampoTexto(q(" abc "), 5), q("ABC  "));
    // The text is cleaned, cut to the first width, then padded to the second: "LINHAUMA" has 8
    // characters and gains 2 blanks to reach 10.
    EXPECT_EQ(CampoTextoSemEnter(q("linha\numa"), 9, 10), q("LINHAUMA  "));
    EXPECT_EQ(CampoTextoSemEnter(q("ABCDEFGHIJ"), 4, 5), q("ABCD "));  // m = n - 1 leaves the last blank
    EXPECT_EQ(CampoTextoSemEnter(q("ab\r\ncd"), 10, 6), q("AB CD "));  // CR became a space first

    EXPECT_EQ(CampoLetra(q("ABC")), q("A"));
    EXPECT_EQ(CampoLetra(QString()), q(" "));
    EXPECT_EQ(CampoAno(q("2011")), q("2011"));
    EXPECT_EQ(CampoAno(QString()), q("    "));
    EXPECT_EQ(CampoUnidade(q("000000")), q("000000"));
    EXPECT_EQ(CampoUnidade(q("12")), q("12    "));

    // CampoLei writes the number in four digits followed by the year, cut to eight characters. 12
    // gives "0012" + "2011", but 12345 takes five digits, so only "201" of the year fits.
    EXPECT_EQ(CampoLei(12, q("2011")), q("00122011"));
    EXPECT_EQ(CampoLei(0, q("2011")), q("00002011"));
    EXPECT_EQ(CampoLei(12345, q("2011")), q("12345201"));  // five digits push the year's end out
}

TEST(Cadeias, doisDigitos)
{
    struct Caso { double valor; const char* saida; };
    // Halves round away from zero: 4.5 gives "05" and 9.5 gives "10". The result is zero-filled to
    // two digits. -0.4 rounds to "00" with no sign, -5 keeps "-05", and 123 stays three digits.
    const Caso casos[] = {
        {5, "05"}, {0, "00"}, {12, "12"}, {4.5, "05"}, {5.5, "06"}, {0.4, "00"}, {9.5, "10"},
        {123, "123"}, {-5, "-05"}, {-0.4, "00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CampoDoisDigitos(c.valor), q(c.saida)) << c.valor;
}

struct CasoValor {
    double valor;
    const char* saida;
};

const CasoValor kValores[] = {
    {1234.5, "0000000001234,50"},
    {0, "0000000000000,00"},
    {-7, "0000000000007,00"},
    {-0.004, "0000000000000,00"},
    {0.005, "0000000000000,01"},
    {1.005, "0000000000001,00"},  // the stored double is below the half
    {2.675, "0000000000002,67"},
    {-1234.565, "0000000001234,57"},
    {1000000.1, "0000001000000,10"},
    {9999999999999.99, "9999999999999,99"},
    {10000000000000.0, "10000000000000,0"},  // 17 characters: Espacos keeps the first 16
};

TEST(CampoValor, dezesseisCaracteresComVirgula)
{
    for (const CasoValor& c : kValores) {
        EXPECT_EQ(CampoValor(c.valor), q(c.saida)) << c.valor;
        // The same as the chain spelt out.
        EXPECT_EQ(CampoValor(c.valor), Espacos(16, NumeroZeros(Arredonda2(c.valor, 2), 16))) << c.valor;
    }
}

TEST(CampoValor, decimalExato)
{
    struct Caso { Decimal valor; const char* saida; };
    // A Decimal is {integer, decimal places}: {123450, 2} is 1234.50, and {-123456789, 4} is
    // -12345.6789, which is written unsigned as 12345,68.
    const Caso casos[] = {
        {{123450, 2}, "0000000001234,50"}, {{0, 0}, "0000000000000,00"}, {{-7, 0}, "0000000000007,00"},
        {{-4, 3}, "0000000000000,00"}, {{5, 3}, "0000000000000,01"},
        {{1005, 3}, "0000000000001,01"},  // exact 1.005: the half goes up
        {{-123456789, 4}, "0000000012345,68"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CampoValor(c.valor), q(c.saida)) << c.valor.texto().toStdString();
}

TEST(CampoValor, textoDoBancoViraValor)
{
    struct Caso { const char* texto; bool ok; Decimal valor; };
    // decimalDeTexto takes a comma or a dot as the separator, with an optional sign and
    // surrounding blanks. It rejects a thousands dot followed by a decimal comma, an exponent, a
    // lone sign, empty text and a twenty-digit number.
    const Caso casos[] = {
        {"1234,50", true, {123450, 2}}, {"1234.50", true, {123450, 2}}, {" -7 ", true, {-7, 0}},
        {"+3,1", true, {31, 1}}, {",5", true, {5, 1}},
        {"1.234,50", false, {}}, {"", false, {}}, {"abc", false, {}}, {"1e3", false, {}}, {"-", false, {}},
        {"99999999999999999999", false, {}},
    };
    for (const Caso& c : casos) {
        // The {99, 9} seed shows whether a failed parse leaves the output untouched.
        Decimal v{99, 9};
        EXPECT_EQ(decimalDeTexto(q(c.texto), v), c.ok) << c.texto;
        if (c.ok) {
            EXPECT_EQ(v.valor, c.valor.valor) << c.texto;
            EXPECT_EQ(v.escala, c.valor.escala) << c.texto;
        } else {
            EXPECT_EQ(v.valor, 99) << c.texto;  // left alone
        }
    }
}

TEST(CampoValor, igualEmCEPtBr)
{
    // The C locale is set first so that emC records the reference outputs. LocaleBrasileiro then
    // switches to pt_BR, whose decimal point is a comma, and every output must still match.
    std::setlocale(LC_ALL, "C");
    QStringList emC;
    for (const CasoValor& c : kValores)
        emC << CampoValor(c.valor) + CampoDoisDigitos(c.valor);
    LocaleBrasileiro br;
    // Without the pt_BR locale the comparison cannot run, so the test is skipped rather than
    // failed.
    if (!br.ok())
        GTEST_SKIP() << "locale pt_BR.UTF-8 ausente (scripts/bootstrap o gera)";
    ASSERT_EQ(std::localeconv()->decimal_point, std::string(","));
    for (int i = 0; i < emC.size(); ++i) {
        EXPECT_EQ(CampoValor(kValores[i].valor) + CampoDoisDigitos(kValores[i].valor), emC[i]);
        EXPECT_EQ(CampoValor(kValores[i].valor), q(kValores[i].saida));
    }
    EXPECT_EQ(CampoValor(Decimal{123450, 2}), q("0000000001234,50"));
}

// A field's width in characters is its width in bytes in the file.
TEST(Cadeias, larguraEmBytesIgualALargura)
{
    // The texts include characters outside Windows-1252 (CJK, emoji), a line feed, an empty string
    // and a single character.
    const QString textos[] = {q("Ação € 漢字 😀 fim"), q("ÿÝ\nº"), QString(), q("x")};
    for (const QString& t : textos) {
        EXPECT_EQ(paraWin1252(CampoTexto(t, 12)).size(), 12);
        EXPECT_EQ(paraWin1252(CampoTextoSemEnter(t, 9, 10)).size(), 10);
        EXPECT_EQ(paraWin1252(CampoCodigo(t, 7)).size(), 7);
    }
    // Accents are stripped, so "Ação" becomes "ACAO". ✓ has no Windows-1252 byte and comes out as
    // a single "?", so the eight-byte width still holds.
    EXPECT_EQ(paraWin1252(CampoTexto(q("Ação ✓"), 8)), QByteArray("ACAO ?  "));
}

}  // namespace
