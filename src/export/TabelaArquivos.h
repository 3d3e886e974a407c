#pragma once

// The 44 court files in the court's order: name, label, layout and generator of each.

#include "export/Arquivo.h"
#include "export/Layout.h"

#include <QDate>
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

// The file names' prefix: the unit's court code and the period's month and year ("201001032011").
// A file is written and looked for as prefix + DefinicaoArquivo::nome.
QString prefixoArquivos(const QString& unidade, const QDate& periodo);

}  // namespace virer::exporta
