#pragma once

// What the bank-account and chart-of-accounts adjustment windows (TfrmContaCorrentePI,
// TfrmContaContabilPI) read and write.

#include "core/TabelaEditavel.h"
#include "core/Tdm.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace virer::relacoes {

// ---- Bank accounts (DESCON), found by CONTA as read; NOME comes from TABEMPRESA.
TabelaEditavel tabelaContasCorrentes();
// All entities (`empresa` <= 0) or one (one parameter: the entity).
QString sqlContasCorrentes(int empresa);
// The items of the entity list: "00 - CONSOLIDADO", then "03 - PREFEITURA"...
QStringList itensEntidades(const std::vector<Entidade>& entidades);
// The entity code of an item: its first two characters as a number; nullopt when they are
// empty or not a number.
std::optional<int> entidadeDoItem(const QString& item);

// ---- Chart of accounts (CONPLA_ZORV), found by EMPRESA and BALCO as read; CONTA is BALCO
// followed by EMPRESA with at least two digits, kept in memory only.
TabelaEditavel tabelaElenco();
extern const char* const kSqlElenco;

}  // namespace virer::relacoes
