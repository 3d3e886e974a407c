#include "export/RegrasDespesa.h"

#include <gtest/gtest.h>

using namespace virer::exporta;

namespace {

TEST(Pagamento, TipoDeRetencaoPeloCodigoDaReceita)
{
    const std::pair<const char*, const char*> casos[] = {
        {"1113.05.00", "1"}, {"1112.04.31", "2"}, {"1210.29.01", "4"},
        {"1112.02.00", "5"}, {"", "5"},           {"11120400", "5"},
    };
    for (const auto& [codre, tipo] : casos)
        EXPECT_EQ(tipoRetencao(QString::fromLatin1(codre)), QString::fromLatin1(tipo)) << codre;
}

}  // namespace
