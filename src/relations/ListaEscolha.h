#pragma once

// A read-only list for a look-up, loaded once from one statement: the columns shown with
// their titles, and every row as texts. The picker filters it in memory.

#include "core/Tdm.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace virer::relacoes {

enum class FormaColuna {
    Codigo,     // short: sized to its contents
    Descricao,  // long: takes the room left, the whole text in its tooltip
    Mes,        // a date shown as the reference month it names ("03.2011")
};

struct ColunaEscolha {
    QString campo;   // the statement's column
    QString titulo;  // what the clerk reads
    FormaColuna forma = FormaColuna::Codigo;
};

struct ListaEscolha {
    std::vector<ColunaEscolha> colunas;
    std::vector<QStringList> linhas;  // one text per column, in the order of `colunas`
    // The position of `campo` among the columns; -1 when not shown.
    int coluna(const QString& campo) const;
};

// Runs `sql` once on the session and keeps `colunas` of every row.
ListaEscolha carregaLista(Tdm& dm, const QString& sql, std::vector<ColunaEscolha> colunas);

}  // namespace virer::relacoes
