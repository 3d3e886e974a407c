/*
 * Table-driven tests of two tender rules. `numeroLicitacao` turns a typed "number/year" into nine
 * characters, filling in the exercise year and flagging input it cannot read fully.
 * `modalidadeLicitacao` turns a modality text into a two-digit code. Each table row is traced by
 * its input, so a failure names the case.
 */
#include "export/RegrasLicitacao.h"

#include <gtest/gtest.h>

using virer::exporta::modalidadeLicitacao;
using virer::exporta::numeroLicitacao;

namespace {

// One row of the number table: the typed text, the expected nine characters, and whether
// `completo()` should hold.
struct CasoNumero {
    const char* numlic;
    const char* esperado;
    bool completo;
};

// Two-digit years: 9x of the 1900s, others of the 2000s; four-digit years as they are.
// Anything that cannot be read as number/year is completed with the exercise year and flagged.
const CasoNumero casosNumero[] = {
    {"12/09", "000122009", true},
    {"7/98", "000071998", true},
    {"5/2012", "000052012", true},
    {"", "000000000", true},
    {"   ", "000000000", true},
    {"3/10", "000032010", true},
    {"3/25", "000032025", true},
    {" 12 / 09 ", "000122009", true},
    {"00012/2012", "000122012", true},
    {"000012/2012", "000122012", true},
    {"12345/11", "123452011", true},
    {"123", "001232013", false},
    {"12/", "000122013", false},
    {"12/ABC", "000122013", false},
    {"12/2012/1", "000122013", false},
    {"12/9", "000122013", false},
    {"PP12/2012", "000122012", false},
    {"123456/2012", "123452012", false},
    {"/2012", "000002012", false},
};

// The expected texts are a five-digit number followed by a four-digit year. For example, "12/09"
// gives "00012" + "2009" = "000122009". "123" has no year, so it takes the exercise year "2013"
// and is flagged: "001232013".
TEST(RegrasLicitacao, NumeroDeNoveCaracteres)
{
    for (const CasoNumero& c : casosNumero) {
        SCOPED_TRACE(c.numlic);
        const auto r = numeroLicitacao(QString::fromLatin1(c.numlic), QStringLiteral("2013"));
        EXPECT_EQ(r.texto, QString::fromLatin1(c.esperado));
        // The length holds for every row, including empty and unreadable input.
        EXPECT_EQ(r.texto.size(), 9);
        // On a mismatch the rule's own `problema` text is printed, which explains why the row was
        // flagged.
        EXPECT_EQ(r.completo(), c.completo) << r.problema.toStdString();
    }
}

// Checks that reading a number with its own year ("12/98") leaves no state behind that a later
// number without a year would pick up.
TEST(RegrasLicitacao, NumeroSemAnoNaoHerdaAnoDeOutraLinha)
{
    const auto antes = numeroLicitacao(QStringLiteral("45"), QStringLiteral("2012"));
    // The result is discarded; only a possible effect on later calls matters here.
    numeroLicitacao(QStringLiteral("12/98"), QStringLiteral("2012"));
    const auto depois = numeroLicitacao(QStringLiteral("45"), QStringLiteral("2012"));
    EXPECT_EQ(antes.texto, QStringLiteral("000452012"));
    EXPECT_EQ(depois.texto, antes.texto);
    // The second "45" must still report the missing year, not only produce the same text.
    EXPECT_TRUE(depois.problema.contains(QStringLiteral("SEM O ANO")));
}

TEST(RegrasLicitacao, ModalidadePeloPrimeiroTextoContido)
{
    const std::pair<const char*, const char*> casos[] = {
        {"PREGAO PRESENCIAL", "00"},
        {"CONCORRENCIA PUBLICA", "01"},
        {"TOMADA DE PRECOS", "02"},
        {"CARTA CONVITE", "03"},
        {"CONCURSO", "04"},
        {"LEILAO", "05"},
        {"DISPENSA", "09"},
        {"INEXIGIBILIDADE", "09"},
        {"", "09"},
        {"OUTROS", "09"},
        // Case-sensitive: lower case or accented spellings are not recognised.
        {"pregao", "09"},
        {"Pregão", "09"},
        // The order of the court's table decides when several texts occur.
        {"CONVITE APOS PREGAO", "00"},
        {"CONCURSO DE CONCORRENTES", "01"},
    };
    // The modality text is read as UTF-8 so that "Pregão" reaches the rule with its accent intact.
    // The codes are plain ASCII, so Latin-1 suffices for them.
    for (const auto& [licit, codigo] : casos) {
        SCOPED_TRACE(licit);
        EXPECT_EQ(modalidadeLicitacao(QString::fromUtf8(licit)), QString::fromLatin1(codigo));
    }
}

}  // namespace
