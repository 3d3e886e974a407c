#pragma once

// The indexes the heaviest files' statements rely on. The program never creates an index in a
// clerk's database (db/schema.sql does, for the databases it builds); a run on a database
// without one of them still writes the same files, only slower, and the clerk is told which.

#include "core/Mensagens.h"
#include "core/db/Sessao.h"

#include <QString>

#include <optional>
#include <vector>

namespace virer::exporta {

struct IndiceGeracao {
    const char* tabela;
    const char* coluna;    // the index's first column
    std::vector<int> arquivos;  // the files (numbers of the court's order) that slow down without it
};

const std::vector<IndiceGeracao>& indicesGeracao();

// The indexes of indicesGeracao() the database lacks: no active index whose first column is
// that column of that table.
std::vector<IndiceGeracao> indicesAusentes(db::Sessao& sessao);

// The warning for those indexes (none when nothing is missing).
std::optional<Mensagem> avisoIndicesAusentes(const std::vector<IndiceGeracao>& ausentes);

}  // namespace virer::exporta
