#pragma once

// One suite database of exercise 2012 for the revenue forecast, budget update and decree
// files (12 to 14), the commitment files (15 to 17) and the payment files (18 to 20), and the
// runs of those nine files. The expected files under golden/previsao, golden/empenho and
// golden/pagamento were written by hand from the rows of the fixture script (see its comments).

#include "export/Geracao.h"
#include "support/ComparaArquivos.h"
#include "support/ExecucaoTeste.h"

#include <gtest/gtest.h>

#include <QString>

#include <vector>

namespace virer::teste::despesa {

// Byte-for-byte comparison with the expected file, the first differing line of both shown.
using virer::teste::mesmosBytes;

using Execucao = ExecucaoTeste;

enum class Caso {
    JaneiroConsolidado,  // January, all entities
    MarcoConsolidado,    // March, all entities, opening files excluded (the month's default)
    MarcoEmpresa1,       // March, entity 1 only, opening files included, only valid creditors
    FevereiroSemLei,     // February after the budget law was removed from PARAMORC
};
const Execucao& execucao(Caso caso);
// The same case for files primeiro..ultimo only, with the statements as first written (one
// summing statement per row where the files now sum in one pass), into a folder of its own.
Execucao execucaoPorLinha(Caso caso, int primeiro, int ultimo);
// Folder of the expected files of a group for a case: golden/<grupo>/<caso>/.
QString pastaEsperada(const QString& grupo, Caso caso);
const char* nomeCaso(Caso caso);

// Compares every file of a group in every case with its expected file.
void comparaGrupo(const QString& grupo, const std::vector<QString>& arquivos);

}  // namespace virer::teste::despesa
