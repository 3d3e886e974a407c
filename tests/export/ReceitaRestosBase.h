#pragma once

// One suite database for the revenue (21 to 25) and carried-over commitment (26 to 29) files,
// and the runs of those nine files for January and March 2011, consolidated and for entity 1.
// The expected files under golden/receita and golden/restos were written by hand from the
// same rows (see the comments of the fixture script).

#include "export/Geracao.h"
#include "support/ComparaArquivos.h"
#include "support/ExecucaoTeste.h"

#include <gtest/gtest.h>

#include <QString>

#include <span>
#include <vector>

namespace virer::teste::receitarestos {

// Byte-for-byte comparison with the expected file, the first differing line of both shown.
using virer::teste::mesmosBytes;

using Execucao = ExecucaoTeste;

// The three runs; made once per test program.
enum class Caso { JaneiroConsolidado, MarcoConsolidado, MarcoEmpresa1 };
const Execucao& execucao(Caso caso);
// Folder of the expected files of a group for a case: golden/<grupo>/<caso>/.
QString pastaEsperada(const QString& grupo, Caso caso);

// Every file of `arquivos` written by the run of `caso` compared with golden/<grupo>/<caso>/.
void comparaGrupo(const QString& grupo, Caso caso, std::span<const char* const> arquivos);

}  // namespace virer::teste::receitarestos
