/*
 * Turns the suite's NUMLIC into the court's procurement number and logs a LICITACAO error when
 * numeroLicitacao reports it incomplete.
 */
#include "export/LicitacaoComum.h"

#include "export/RegrasLicitacao.h"

namespace virer::exporta::licitacao {

QString numeroLicitacaoSuite(Arquivo& a, const QString& numlic)
{
    const NumeroLicitacao numero = numeroLicitacao(numlic, a.ctx().mexer);
    if (!numero.completo())
        a.erro(QStringLiteral("LICITACAO"), QStringLiteral("LICITACAO: ") + numlic.trimmed(), numero.problema,
               QStringLiteral("CORRIJA O NUMERO DA LICITACAO NO MODULO DE COMPRAS E LICITACOES, "
                              "NO FORMATO NUMERO/ANO (EX.: 12/2011)"));
    // The text is returned even when incomplete, so the line is still written.
    return numero.texto;
}

}  // namespace virer::exporta::licitacao
