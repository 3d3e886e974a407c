#pragma once

// A master and its details saved as one unit: one transaction writes every table, or none.

#include "core/TabelaEditavel.h"

#include <functional>
#include <vector>

namespace virer {

// Saves `tabelas` (the master first, then each detail after the table it depends on) in one
// transaction of its own on `sessao`: updates and inserts table by table in that order, deletes
// before them in the reverse order (details first), so the database's foreign keys see a
// parent before its children arrive and after they leave. When no row failed the transaction
// is committed and every table's changes stop being pending; when any row failed it is rolled
// back, in every table, and every change stays pending, each failed row with its cause.
// A one-table save is the case of one table. The reading transaction the rows came in is
// committed first; a unit of work already open on the session is refused (ErroBanco).
ResultadoGravacao salvaJuntas(db::Sessao& sessao, const std::vector<TabelaEditavel*>& tabelas);

// Statements that must live or die with the tables' changes (rows of other tables that follow
// a key): run in the same transaction after every table was written. A failure they add to
// the result, or a database error they throw, rolls the whole save back.
using TrabalhoJunto = std::function<void(db::Sessao& sessao, ResultadoGravacao& resultado)>;
ResultadoGravacao salvaJuntas(db::Sessao& sessao, const std::vector<TabelaEditavel*>& tabelas, const TrabalhoJunto& junto);

}  // namespace virer
