#pragma once

// The entity search (TFrmPesquisaEmpresa): the accounting entities with their court codes, by
// name, read once; the generation window and the procurement register pick one of them.

#include "core/Tdm.h"
#include "relations/ListaEscolha.h"

#include <QString>

namespace virer::relacoes {

// The statement of cdsLocEmpresa, line breaks included.
extern const char* const kSqlPesquisaEmpresa;

struct LinhaEmpresa {
    int EMPRESA = 0;
    QString NOME;
    QString CODAUDESP;  // empty when the entity has no court code
};

// Columns EMPRESA, NOME and CODAUDESP (titled "SAGRES"), in the statement's order.
ListaEscolha listaDeEmpresas(Tdm& dm);
// The entity of row `linha` of that list.
LinhaEmpresa empresaDaLinha(const ListaEscolha& lista, int linha);

}  // namespace virer::relacoes
