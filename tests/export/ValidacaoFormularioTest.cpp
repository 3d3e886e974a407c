// The form's month, unit code, CPF and texts as a clerk types them or a script passes them.

#include "export/ValidacaoFormulario.h"

#include <gtest/gtest.h>

namespace {

using virer::exporta::ConferenciaCpf;
using virer::exporta::kCampoAto;
using virer::exporta::kCampoNome;

// Each pair maps typed text to the two-digit month mesDeReferencia must give, or to null where it
// must give none. A single digit gains a leading zero ("9" gives "09"). Zero, 13, three digits,
// leading or trailing spaces, a sign, empty text and a month name are all refused rather than
// trimmed or parsed.
TEST(ValidacaoFormulario, MesSoDeUmADozeComOuSemZero)
{
    const std::pair<const char*, const char*> casos[] = {
        {"1", "01"}, {"01", "01"}, {"9", "09"}, {"10", "10"}, {"12", "12"},
        {"0", nullptr}, {"00", nullptr}, {"13", nullptr}, {"012", nullptr}, {"123", nullptr},
        {" 1", nullptr}, {"1 ", nullptr}, {"+1", nullptr}, {"-1", nullptr}, {"", nullptr}, {"março", nullptr},
    };
    for (const auto& [texto, mes] : casos) {
        const std::optional<QString> r = virer::exporta::mesDeReferencia(QString::fromUtf8(texto));
        // A null expected month selects the refusal check. The input text is streamed after each
        // expectation so that a failure names its case.
        if (mes)
            EXPECT_EQ(r, std::optional<QString>(QString::fromLatin1(mes))) << texto;
        else
            EXPECT_FALSE(r.has_value()) << texto;
    }
}

TEST(ValidacaoFormulario, UnidadeSeisDigitos)
{
    EXPECT_TRUE(virer::exporta::unidadeValida(QStringLiteral("201001")));
    // Only "201001" is accepted here. Five or seven digits, a letter, an inner space, path-like
    // text and a fullwidth digit in place of the first "2" are each refused, so any digit from
    // outside ASCII fails as well.
    for (const char* ruim : {"", "20100", "2010011", "../../escape", "20100a", "201 01", "/tmp/x", "２01001"})
        EXPECT_FALSE(virer::exporta::unidadeValida(QString::fromUtf8(ruim))) << ruim;
}

// The output folder is a whole path: a relative one would be read from wherever the program
// was started, and one beginning with "-" could reach the editor as an option.
TEST(ValidacaoFormulario, PastaDeSaidaSoCaminhoCompleto)
{
    // An absolute path passes even with ".." inside it. Blank text, relative paths, "~", "%" and a
    // leading "-" all fail.
    const std::pair<const char*, bool> casos[] = {
        {"/home/sagres/", true}, {"/tmp/saida", true},    {"/home/x/../y/", true}, {"", false},
        {"   ", false},          {"saida/", false},       {"../../etc/", false},   {"-rf", false},
        {"./-x/", false},        {"%", false},            {"~/sagres/", false},
    };
    for (const auto& [pasta, valida] : casos) {
        EXPECT_EQ(virer::exporta::pastaDeSaidaValida(QString::fromUtf8(pasta)), valida) << pasta;
        // For every refused folder, the message must quote the text exactly as it was typed.
        if (!valida) {
            EXPECT_TRUE(virer::exporta::mensagemPastaInvalida(QString::fromUtf8(pasta)).contains(QString::fromUtf8(pasta)));
        }
    }
}

TEST(ValidacaoFormulario, CpfOnzeDigitosSemAPontuacaoEVerificadores)
{
    using R = ConferenciaCpf::Resultado;
    // Punctuated and bare eleven-digit forms are both valid. Wrong check digits give
    // DigitosVerificadores, which is kept apart from Invalido: a wrong length, letters, an empty
    // text or a "/" separator.
    const std::pair<const char*, R> casos[] = {
        {"123.456.789-09", R::Valido},
        {"12345678909", R::Valido},
        {"529.982.247-25", R::Valido},
        {"123.456.789-01", R::DigitosVerificadores},
        {"111.111.111-11", R::DigitosVerificadores},  // passes the arithmetic, no one's CPF
        {"123456789012345", R::Invalido},
        {"1234567890", R::Invalido},
        {"abcdefghijk", R::Invalido},
        {"123.456.789/09", R::Invalido},
        {"", R::Invalido},
    };
    for (const auto& [cpf, esperado] : casos)
        EXPECT_EQ(virer::exporta::confereCpf(QString::fromUtf8(cpf)).resultado, esperado) << cpf;
    // digitos holds the number with its punctuation removed.
    EXPECT_EQ(virer::exporta::confereCpf(QStringLiteral("123.456.789-09")).digitos, QStringLiteral("12345678909"));
}

// Letters of any alphabet pass; every control character is named with its position.
TEST(ValidacaoFormulario, CaracteresDeControleRecusados)
{
    // Accented letters, an apostrophe, hyphens, digits and empty text are not refused.
    for (const char* bom : {"JOSÉ DA SILVA", "2 - Decreto", "MARIA D'ÁVILA-SÃO JOÃO", ""})
        EXPECT_FALSE(virer::exporta::recusaCaractereDeControle(kCampoNome, QString::fromUtf8(bom))) << bom;
    // Each bad text is paired with the fragment its message must hold: the character's name, or
    // its decimal code, and its 1-based position. In "ANA\tMARIA" the TAB is the 4th character.
    // "\r" is named as a line break, and 0x85 is given as code 133.
    const std::pair<QString, QString> ruins[] = {
        {QStringLiteral("ANA\tMARIA"), QStringLiteral("(TAB) na posição 4!")},
        {QStringLiteral("\x1b[2J"), QStringLiteral("(ESC) na posição 1!")},
        {QStringLiteral("ANA\x7f"), QStringLiteral("(DEL) na posição 4!")},
        {QString(QStringLiteral("AB")) + QChar(0x01), QStringLiteral("(código 1) na posição 3!")},
        {QStringLiteral("AB\rCD"), QStringLiteral("(quebra de linha) na posição 3!")},
        {QStringLiteral("AB") + QChar(0x85), QStringLiteral("(código 133) na posição 3!")},
    };
    for (const auto& [texto, trecho] : ruins) {
        const auto m = virer::exporta::recusaCaractereDeControle(kCampoAto, texto);
        ASSERT_TRUE(m) << texto.toStdString();
        // The message opens with the field name passed in, here kCampoAto, followed by fixed text.
        EXPECT_TRUE(m->startsWith(kCampoAto + QStringLiteral(" contém um caractere de controle ")))
            << m->toStdString();
        EXPECT_TRUE(m->contains(trecho)) << m->toStdString();
    }
}

}  // namespace
