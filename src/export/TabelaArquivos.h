#pragma once

// The 44 court files in the court's order: name, label, layout and generator of each.

#include "export/Arquivo.h"
#include "export/Layout.h"

#include <QString>

#include <vector>

namespace virer::exporta {

struct DefinicaoArquivo {
    int numero = 0;
    QString nome;       // e.g. "Orcamento.txt"
    QString rotulo;     // label shown while the file is written, e.g. "1. ORCAMENTO"
    Layout layout;      // empty while the file is not built yet
    GeradorArquivo gerar;  // empty while the file is not built yet (SemInformacao)
};

const std::vector<DefinicaoArquivo>& tabelaArquivos();

}  // namespace virer::exporta
