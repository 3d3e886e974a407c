#pragma once

// Reads back the court files of a month and checks them against the layout tables before
// they are sent: widths, numeric codes, dates, amounts, bytes and line ends.

#include "export/TabelaArquivos.h"

#include <QString>
#include <vector>

namespace virer::exporta {

struct ProblemaConferencia {
    QString arquivo;   // display name
    qint64 linha = 0;  // 1-based; 0: the file as a whole
    QString campo;     // field name; empty: the line as a whole
    QString descricao;
};

struct ConferenciaArquivo {
    int numero = 0;
    QString arquivo;       // display name
    bool existe = false;
    qint64 linhas = 0;
    int problemas = 0;
};

struct ResultadoConferencia {
    std::vector<ConferenciaArquivo> arquivos;
    std::vector<ProblemaConferencia> problemas;
    bool ok() const { return problemas.empty(); }
};

// `pasta` + `unidade` + MM + YYYY + file name, as the run names them (no separator added).
// `maximoPorArquivo` caps the problems listed per file (all are counted).
// Besides each file's content: temporary files of the month (".parcial", left by a run that
// was stopped or failed) and files older than the month's newest run (a run marks every file
// it writes with its start time), so files of different runs are not sent together.
ResultadoConferencia confereArquivos(const QString& pasta, const QString& unidade, int mes, int ano,
                                     const std::vector<DefinicaoArquivo>& tabela = tabelaArquivos(),
                                     int maximoPorArquivo = 20);

// Checks one file's bytes against its layout (exposed for tests).
void confereConteudo(const QByteArray& bytes, const DefinicaoArquivo& def, const QString& exibicao,
                     ConferenciaArquivo& resumo, std::vector<ProblemaConferencia>& problemas,
                     int maximoPorArquivo);

}  // namespace virer::exporta
