#pragma once

// What must hold before a run writes anything; each refusal is the box the clerk sees, in the
// order the clerk meets them.

#include "core/Mensagens.h"
#include "core/db/Sessao.h"
#include "export/Arquivo.h"
#include "export/Geracao.h"

#include <optional>

namespace virer::exporta {

// A month chosen on the form.
std::optional<Mensagem> recusaMes(const FormularioGeracao& formulario);

// The rest: the transfer parameters, the exercise year, payments shared among commitments,
// the secretary, the act, the entity, the budget units' relationship. Fills the period, the
// entity and the options of `ctx` on the way. On a refusal about one of the form's values,
// `campo` (when given) names it as FormularioGeracao does ("edNome", "edCPF", "cbAto",
// "edEmpresa"), for the window to put the focus there.
std::optional<Mensagem> verificaPreCondicoes(db::Sessao& sessao, const QString& mexer,
                                             const FormularioGeracao& formulario, ContextoGeracao& ctx,
                                             QString* campo = nullptr);

}  // namespace virer::exporta
