#pragma once

// The editable table the core tests save through: the entities (TABEMPRESA) with their key,
// name and court code, loaded by a statement on a session whose read is then committed.

#include "core/TabelaEditavel.h"
#include "core/db/Sessao.h"

namespace virer::teste {

inline TabelaEditavel tabelaEntidades(ModoAtualizacao modo)
{
    return TabelaEditavel(QStringLiteral("TABEMPRESA"),
                          {CampoTabela(QStringLiteral("EMPRESA"), TipoCampo::Inteiro).comoChave().soLeitura().exigido(),
                           CampoTabela(QStringLiteral("NOME"), TipoCampo::Texto, 80),
                           CampoTabela(QStringLiteral("CODAUDESP"), TipoCampo::Inteiro)},
                          modo);
}

inline void carregaTabela(TabelaEditavel& t, db::Sessao& s,
                          const QString& sql = QStringLiteral("SELECT * FROM TABEMPRESA ORDER BY EMPRESA"))
{
    db::Consulta c = s.prepara(sql);
    t.carrega(c);
    s.commit();
}

}  // namespace virer::teste
