#pragma once

// Each group of court files provides its layouts and generators; the run merges them
// with its own table of names and labels.

#include "export/Arquivo.h"

#include <vector>

namespace virer::exporta {

// Places outside the suite's records where a line's value is kept, for the self-check.
inline constexpr const char* kJanelaGeracao = "NESSE MÓDULO, JANELA \"GERAR ARQUIVOS\" (DADOS DO SECRETÁRIO)";
inline constexpr const char* kParametroEnteTrans =
    "NESSE MÓDULO, MENU RELACIONAMENTO DAS TABELAS, CODIGO DO ENTE TRANSFERIDOR";

std::vector<ParteArquivo> arquivosPlanejamento();  // files 1 to 5: budget laws, budget units, programmes, actions, appropriations
std::vector<ParteArquivo> arquivosContas();  // files 6 to 11: chart of accounts, bank accounts, relationship files
std::vector<ParteArquivo> arquivosPrevisao();  // files 12 to 14: revenue forecast, budget updates, decrees
std::vector<ParteArquivo> arquivosEmpenho();  // files 15 to 17: commitments, reversals, liquidations
std::vector<ParteArquivo> arquivosPagamento();  // files 18 to 20: payments, payment reversals, withholdings
std::vector<ParteArquivo> arquivosReceita();  // files 21 to 25: revenue, extra-budgetary movement, transfers
std::vector<ParteArquivo> arquivosRestos();  // files 26 to 29: carried-over commitments
std::vector<ParteArquivo> arquivosTesouraria();  // files 30 to 34: bank reconciliation, balances, diary, accounting entries
std::vector<ParteArquivo> arquivosObras();  // files 35 to 38: public works
std::vector<ParteArquivo> arquivosLicitacao();  // files 39 to 41: procurements, participants, proposals
std::vector<ParteArquivo> arquivosContratos();  // files 42 to 44: contracts, amendments, suppliers

}  // namespace virer::exporta
