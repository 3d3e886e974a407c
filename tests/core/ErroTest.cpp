// The errors the clerk reads reach every front end with their accents: through texto() for
// code that knows them, through what() (UTF-8) for code that only knows std::exception.

#include "core/CanalPrincipal.h"
#include "core/Configuracao.h"
#include "core/PacoteXml.h"
#include "core/Tdm.h"
#include "core/db/ErroBanco.h"

#include <gtest/gtest.h>

#include <functional>

namespace virer {
namespace {

TEST(Erro, TextoIntactoPorTextoEPorWhat)
{
    const QString texto = QStringLiteral("Não é possível criar o diretório: /tmp/ação");
    const std::function<void()> lancam[] = {
        [&] { throw ErroConfiguracao(texto); },
        [&] { throw ErroCanal(texto); },
        [&] { throw ErroPacoteXml(texto); },
        [&] { throw db::ErroBanco(texto, -902, 335544344); },
        [&] { throw ErroBaseNaoEncontrada(Mensagem{texto, QStringLiteral("Atenção"), Icone::Erro}); },
    };
    for (const auto& lanca : lancam) {
        try {
            lanca();
            ADD_FAILURE() << "nada lançado";
        } catch (const Erro& e) {
            EXPECT_EQ(e.texto(), texto);
            EXPECT_EQ(QString::fromUtf8(e.what()), texto);
        }
    }
}

}  // namespace
}  // namespace virer
