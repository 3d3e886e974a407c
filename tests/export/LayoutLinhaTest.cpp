// A line built field by field straight into its text must equal the fields' own chains
// (formataCampo) put side by side, whatever the values.

#include "export/Layout.h"
#include "export/Primitivas.h"

#include "support/CadeiasCampo.h"

#include <gtest/gtest.h>

namespace virer::exporta {
namespace {

// Each case's values line up by index with the layout's fields, and the test requires that
// montaLinha gives the same text as calling formataCampo on every field in order and joining the
// results.
TEST(LayoutLinha, LinhaIgualAsCadeiasDeCadaCampo)
{
    // The widths add up to 71: 5+6+10+8+6+16+8+6+6. The fourth value on LC and LL is a cut. LC
    // cuts at 4 inside a width of 8. LL cuts at 9, which is past its width of 6.
    const Layout layout(71, {
        {"T", 5, Formato::Texto},
        {"C", 6, Formato::Codigo},
        {"L", 10, Formato::Limpo},
        {"LC", 8, Formato::Limpo, 4},
        {"LL", 6, Formato::Limpo, 9},
        {"V", 16, Formato::Valor},
        {"D", 8, Formato::Data},
        {"TN", 6, Formato::Texto},
        {"CN", 6, Formato::Codigo},
    });
    struct Caso {
        const char* nome;
        std::vector<ValorCampo> valores;
    };
    // Every case needs nine values in field order, because the loop below reads c.valores[i]
    // without checking the size. The last case puts numbers and dates into text and code fields.
    const std::vector<Caso> casos = {
        {"curtos", {QString("ab"), QString("12"), QString("ação"), QString("x"), QString("y"), 12.5,
                    QDate(2011, 3, 31), QString("z"), QString("7")}},
        {"exatos e longos", {QString("abcdefgh"), QString("1234567890"), QString("Lingüiça São João-X"),
                             QString("abcdefghij"), QString("abcdefghijkl"), Decimal{-123456, 2}, QDate(),
                             QString("123456"), QString("1.2.3 4")}},
        {"quebras e vazios", {QString(), QString(" 0 1 "), QString("linha\r\nnova"), QString("\na\nb"),
                              QString("'x\"/\\y'"), 0.0, QDate(1899, 12, 30), QString(), QString()}},
        {"números em campos de texto", {3.0, Decimal{42, 0}, 1234.0, QString("ç"), QString("-"), 1e20,
                                        QDate(2011, 1, 1), QDate(2011, 12, 25), 99.0}},
    };
    for (const Caso& c : casos) {
        QString esperada;
        for (size_t i = 0; i < layout.campos().size(); ++i)
            esperada += formataCampo(layout.campos()[i], c.valores[i]);
        // ASSERT_EQ returns from the test, so if one case has the wrong width, the cases after it
        // are not run.
        ASSERT_EQ(esperada.size(), layout.largura()) << c.nome;
        EXPECT_EQ(montaLinha(layout, c.valores), esperada) << c.nome;
    }
}

// Each format is the court's chain of its field, as the chains are spelt out from the primitives.
TEST(LayoutLinha, FormatosSaoAsCadeiasDoTribunal)
{
    using namespace virer::teste;
    // The texts cover a null string, padding spaces, a 12-character text that is longer than every
    // width below, CR/LF breaks, and characters outside Latin-1.
    const QString textos[] = {QString(), QStringLiteral("7"), QStringLiteral(" 12.345-6 "), QStringLiteral("123456789012"),
                              QStringLiteral("Secretaria d'Educação - 2011/A"), QStringLiteral("linha\r\nnova\nfim"),
                              QStringLiteral("ção ✓ 漢字")};
    for (const QString& t : textos) {
        // Width 1 is the narrowest field, and 9 is still shorter than the 12-character text, so
        // every text is both padded and cut.
        for (int n : {1, 4, 6, 9}) {
            EXPECT_EQ(formataCampo({"C", n, Formato::Codigo}, t), CampoCodigo(t, n)) << t.toStdString() << " " << n;
            EXPECT_EQ(formataCampo({"T", n, Formato::Texto}, t), Espacos(n, t)) << t.toStdString() << " " << n;
            EXPECT_EQ(formataCampo({"L", n, Formato::Limpo}, t), CampoTextoSemEnter(t, n, n)) << t.toStdString();
            if (n > 1) {  // a cut of 0 keeps the whole width
                EXPECT_EQ(formataCampo({"LC", n, Formato::Limpo, n - 1}, t), CampoTextoSemEnter(t, n - 1, n))
                    << t.toStdString() << " " << n;
            }
        }
        // Here the chain is picked by the field's name as well as its format: "UnidadeGestora",
        // "mexer" and "TIPO" are plain Texto fields, yet each must match its own chain.
        EXPECT_EQ(formataCampo({"UnidadeGestora", 6, Formato::Texto}, t), CampoUnidade(t)) << t.toStdString();
        EXPECT_EQ(formataCampo({"mexer", 4, Formato::Texto}, t), CampoAno(t)) << t.toStdString();
        EXPECT_EQ(formataCampo({"TIPO", 1, Formato::Texto}, t), CampoLetra(t)) << t.toStdString();
    }
    // The number is turned into text first and must match the numeric overload. This includes a
    // sign (-42) and seven digits in a width of 5.
    for (qint64 numero : {0LL, 42LL, -42LL, 1234567LL})
        EXPECT_EQ(formataCampo({"C", 5, Formato::Codigo}, QString::number(numero)), CampoCodigo(numero, 5)) << numero;
    // An invalid QDate is included, so an empty date must also follow CampoData.
    for (const QDate& d : {QDate(2011, 3, 31), QDate(), QDate(1899, 12, 30), QDate(2011, 1, 1)})
        EXPECT_EQ(formataCampo({"D", 8, Formato::Data}, d), CampoData(d)) << d.toString().toStdString();
    for (double v : {0.0, 1234.5, -7.0, 2.675, 1e13})
        EXPECT_EQ(formataCampo({"V", 16, Formato::Valor}, v), CampoValor(v)) << v;
}


// A layout that names a key field it does not have, or a code list without codes, is refused
// when it is built, not when the self-check first reads a line of it.
TEST(LayoutLinha, RecusaRegistroOuListaQueNaoFecham)
{
    // The key template names NEMPGX, and no field has that name.
    EXPECT_THROW(Layout(10, {{"NEMPG", 7, Formato::Codigo}, {"X", 3, Formato::Texto}},
                        Registro{"EMPENHOS", "EMPENHO: {#NEMPGX}", "MODULO CONTAS"}),
                 ErroLayout);
    EXPECT_THROW(Layout(10, {{"NEMPG", 7, Formato::Codigo}, {"X", 3, Formato::Texto}},
                        Registro{"EMPENHOS", nullptr, "MODULO CONTAS"}),
                 ErroLayout);
    EXPECT_THROW(Layout(10, {{"NEMPG", 7, Formato::Codigo}, codigos("X", 3, "")}), ErroLayout);

    // Widths 7 and 3 fill the layout's 10 columns exactly.
    const Layout bom(10, {{"NEMPG", 7, Formato::Codigo}, {"SUB", 3, Formato::Codigo}},
                     Registro{"LIQUIDACAO", "EMPENHO: {#NEMPG} SUB: {SUB}", "MODULO CONTAS"});
    // NEMPG takes the first 7 characters, "0000015". The # marker turns that into "15", while
    // SUB's "000" is copied unchanged.
    EXPECT_EQ(bom.chave("0000015000"), QStringLiteral("EMPENHO: 15 SUB: 000"));
    // Columns count from 0: NEMPG covers 0–6, SUB covers 7–9, and column 10 is past the width, so
    // it gives -1.
    EXPECT_EQ(bom.campoNaColuna(6), 0);
    EXPECT_EQ(bom.campoNaColuna(7), 1);
    EXPECT_EQ(bom.campoNaColuna(10), -1);
}

}  // namespace
}  // namespace virer::exporta
