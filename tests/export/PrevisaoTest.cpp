#include "export/RegrasDespesa.h"

#include <gtest/gtest.h>

using namespace virer::exporta;

namespace {

TEST(Previsao, TipoDeAtualizacaoOrcamentaria)
{
    struct Caso {
        const char* ie;
        bool temDotacao;
        int sinal;
        const char* tipo;
    };
    const Caso casos[] = {
        {"1", false, 1, "8"},  {"1", true, 1, "4"},   {"1", false, -1, "11"}, {"1", true, -1, "11"},
        {"2", false, 1, "9"},  {"2", true, -1, "3"},  {"3", false, 1, "7"},   {"3", true, 1, "2"},
        {"4", false, -1, "6"}, {"4", true, -1, "1"},  {"5", false, 1, "2"},   {"5", true, 1, "2"},
        {"8", false, 1, "13"}, {"9", true, 1, "13"},  {"8", true, -1, "12"},  {"9", false, -1, "12"},
        // No code of its own: the file writes 00 and logs it.
        {"6", true, 1, ""},    {"7", false, -1, ""},  {"", true, 1, ""},      {"1", true, 0, ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(tipoAtualizacao(QString::fromLatin1(c.ie), c.temDotacao, c.sinal), QString::fromLatin1(c.tipo))
            << "IE " << c.ie << " dotacao " << c.temDotacao << " sinal " << c.sinal;
}

}  // namespace
