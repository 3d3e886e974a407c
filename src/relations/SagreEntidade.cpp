/*
 * Builds the editable description of TABEMPRESA: EMPRESA keys each row and NOME is read only, so
 * CODAUDESP, which refuses negative values, is the only column the grid can change.
 */
#include "relations/SagreEntidade.h"

namespace virer::relacoes {

TabelaEditavel tabelaEntidades()
{
    return TabelaEditavel(QStringLiteral("TABEMPRESA"),
                          {CampoTabela(QStringLiteral("EMPRESA"), TipoCampo::Inteiro).comoChave().soLeitura(),
                           CampoTabela(QStringLiteral("NOME"), TipoCampo::Texto, 80).soLeitura(),
                           CampoTabela(QStringLiteral("CODAUDESP"), TipoCampo::Inteiro).semNegativo()},
                          ModoAtualizacao::ChaveEAlterados);
}

}  // namespace virer::relacoes
