#pragma once

// Reads back the court files of a month and checks them against the layout tables before
// they are sent: widths, numbers, dates, codes of the court's lists, amounts, bytes and line
// ends. A problem inside a line names the record it came from, as the error log names it.

#include "export/TabelaArquivos.h"

#include <QString>
#include <vector>

namespace virer::exporta {

struct ProblemaConferencia {
    QString arquivo;   // display name
    qint64 linha = 0;  // 1-based; 0: the file as a whole
    QString campo;     // field name; empty: the line as a whole
    QString descricao;
    // The record to correct, when the layout names it: the error log's TIPO and ID
    // ("ACAO", "1001") and the place in the suite ("MODULO CONTAS MENU ...").
    QString tipo{};
    QString chave{};
    QString onde{};

    // The description followed by the record and its place, for the clerk.
    QString mensagem() const;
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
