#pragma once

// What the entity relationship window (TFSagreEntidade) reads and writes.

#include "core/TabelaEditavel.h"

namespace virer::relacoes {

// ---- Entities (TABEMPRESA): only CODAUDESP is written, found by EMPRESA and its value as read.
// A court code is never negative: "-5" is refused when typed.
TabelaEditavel tabelaEntidades();
inline constexpr const char* kSqlEntidades = "select * from TABEMPRESA";

}  // namespace virer::relacoes
