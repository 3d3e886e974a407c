// A line built field by field straight into its text must equal the fields' own chains
// (formataCampo) put side by side, whatever the values.

#include "export/Layout.h"

#include <gtest/gtest.h>

namespace virer::exporta {
namespace {

TEST(LayoutLinha, LinhaIgualAsCadeiasDeCadaCampo)
{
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
        ASSERT_EQ(esperada.size(), layout.largura()) << c.nome;
        EXPECT_EQ(montaLinha(layout, c.valores), esperada) << c.nome;
    }
}

}  // namespace
}  // namespace virer::exporta
