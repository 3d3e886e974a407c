#pragma once

// The application sources (VINCODIGO, grouped by VINGRUPO): what the source relationship
// window TFrmRelacionarFonte writes (the court's source code VINCODIGO_TCE) and the tree of
// groups and codes of the source search TFrmPesquisaVinculo.

#include "core/TabelaEditavel.h"
#include "core/Tdm.h"

#include <QString>

#include <vector>

namespace virer::relacoes {

// ---- Relationship ------------------------------------------------------------------------------

// Sources found by VINGRUPO and VINCODIGO; CODIGO (group, a blank, code) and DESCRICAO are
// read only and never written; VINCODIGO_TCE is the one column saved.
TabelaEditavel tabelaFontes();
extern const char* const kSqlFontes;

// ---- Search tree -------------------------------------------------------------------------------

struct LinhaVinculo {
    QString grupo;      // VINGRUPO
    QString codigo;     // VINCODIGO
    QString nome;       // VINCODIGONOME
    QString nomeGrupo;  // VINGRUPONOME (empty when the group has no row)
};

// Sources used by at least one revenue ficha, expense ficha or bank account, with their group
// names (a source whose group has no row is left out).
extern const char* const kSqlVinculosUsados;
// Every source, with its group name when the group has a row.
extern const char* const kSqlVinculosTodos;

// The rows of one of the two statements, in group and code order.
std::vector<LinhaVinculo> carregaVinculos(Tdm& dm, bool soUsados);

struct NoVinculo {
    QString texto;  // VINGRUPO + " " + VINCODIGO + three blanks + VINCODIGONOME
    QString grupo;
    QString codigo;
};

struct NoGrupo {
    QString texto;  // VINGRUPO + three blanks + VINGRUPONOME
    QString grupo;
    std::vector<NoVinculo> vinculos;
};

// One group node per run of rows with the same group label, each with its codes.
std::vector<NoGrupo> montaArvore(const std::vector<LinhaVinculo>& linhas);

}  // namespace virer::relacoes
