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

// What the form alone can tell before a run is started (the month, control characters in the
// secretary's name and the act, a CPF that is not eleven digits, the unit code, a relative output
// folder), so that the focus goes to the field at once; `campo` as below, "mes" for the month.
std::optional<Mensagem> recusaFormulario(const FormularioGeracao& formulario, QString* campo = nullptr);

// The rest: the transfer parameters, the exercise year, payments shared among commitments,
// the secretary, the act, the entity, the budget units' relationship. Fills the period, the
// entity and the options of `ctx` on the way. On a refusal about one of the form's values,
// `campo` (when given) names it as FormularioGeracao does ("edNome", "edCPF", "cbAto",
// "edEmpresa"), for the window to put the focus there.
std::optional<Mensagem> verificaPreCondicoes(db::Sessao& sessao, const QString& mexer,
                                             const FormularioGeracao& formulario, ContextoGeracao& ctx,
                                             QString* campo = nullptr);

}  // namespace virer::exporta
