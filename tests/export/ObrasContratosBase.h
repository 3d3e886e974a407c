#pragma once

// One suite database of exercise 2011 for the public works (35 to 38), procurement (39 to 41)
// and contract (42 to 44) files, and the runs of those ten files. The expected files under
// golden/obras, golden/licitacao and golden/contratos were written by hand from the rows of
// the fixture script (see its comments) and the court's layouts.

#include "export/Geracao.h"
#include "support/ComparaArquivos.h"
#include "support/ExecucaoTeste.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace virer::teste::obrascontratos {

// Byte-for-byte comparison with the expected file, the first differing line of both shown.
using virer::teste::mesmosBytes;

using Execucao = ExecucaoTeste;

// The runs, made once per test program, in this order (the parameter file changes between them).
enum class Caso {
    JaneiroTabelas,           // January, all entities, no LICITACAO key: the suite's procurement tables
    MarcoTabelas,             // March, all entities, LICITACAO "0"
    MarcoCadastroConsolidado, // March, all entities, LICITACAO "1": the register
    MarcoCadastroEmpresa1,    // March, entity 1, LICITACAO " 1 "
    MarcoEmpresa1SemFornecedor,  // March, entity 1, LICITACAO "2", "Não Exportar Fornecedor" ticked
    MarcoTabelasComoEscritas, // as MarcoTabelas, the statements as first written
};
const Execucao& execucao(Caso caso);

// golden/<grupo>/<caso>/
QString pastaEsperada(const QString& grupo, const QString& caso);

// Every file of `arquivos` of a run compared with golden/<grupo>/<caso>/.
void comparaArquivos(Caso execucao, const QString& grupo, const QString& caso, const std::vector<const char*>& arquivos);

}  // namespace virer::teste::obrascontratos
