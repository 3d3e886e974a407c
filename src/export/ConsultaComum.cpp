/*
 * Helpers that read row values and bind period parameters for the court file statements. The
 * cadastro pair must be used together: condicaoCadastro writes two placeholders and
 * definePeriodoCadastro fills them, both skipped in January.
 */
#include "export/ConsultaComum.h"

namespace virer::exporta {

bool vazio(const db::Valor& valor)
{
    return valor.nulo() || valor.texto().trimmed().isEmpty();
}

ValorCampo quantia(const db::Valor& valor)
{
    if (valor.tipo() == db::Valor::Tipo::Double)
        return valor.numero();
    return valor.decimal();
}

QVariant parametro(const db::Valor& valor)
{
    return valor.variante();
}

// The start is bound to primeiro and the end to primeiro + 1, in the same order as the two
// placeholders written by condicaoCadastro.
void definePeriodo(db::Consulta& q, const ContextoGeracao& ctx, int primeiro)
{
    q.define(primeiro, ctx.inicio);
    q.define(primeiro + 1, ctx.fim);
}

QString condicaoCadastro(const ContextoGeracao& ctx, const QString& alias, const QString& ligacao)
{
    if (ctx.janeiro())
        return {};
    return ligacao + QStringLiteral("(%1.DT_INSERIR >= ? AND %1.DT_INSERIR<= ?)").arg(alias);
}

void definePeriodoCadastro(db::Consulta& q, const ContextoGeracao& ctx, int primeiro)
{
    if (!ctx.janeiro())
        definePeriodo(q, ctx, primeiro);
}

}  // namespace virer::exporta
