#pragma once

// The generation run's error report ("Imprimir Erros"): the error log grouped by kind (TIPO)
// and record (ID), under a header with the installation's name, address, tax number and year.

#include "reports/Descricao.h"
#include "reports/ModeloPaginas.h"

#include <QString>

namespace virer::exporta {
class LogErros;
}

namespace virer::relatorios {

// The installation record's lines of the header.
struct CabecalhoErros {
    QString CLNT1;
    QString ENDERE;
    QString CGC;
    QString mexer;
};

Descricao descricaoErros(const CabecalhoErros& cabecalho);

// Kinds in the order the run first met them, each kind's records in the log's order.
ModeloPaginas compoeErros(const exporta::LogErros& log, const CabecalhoErros& cabecalho);

}  // namespace virer::relatorios
