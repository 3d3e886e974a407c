#pragma once

// Runs of the export engine for the file tests: a part of the file table for one month on a
// test installation, with the box the run returns, and what the run left behind
// (the status list, the error log, where the files went).

#include "core/Mensagens.h"
#include "export/Geracao.h"
#include "support/BaseTeste.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace virer::teste {

struct ExecucaoTeste {
    exporta::ResultadoGeracao resultado;
    std::vector<exporta::RegistroErro> erros;  // the error log, in the order it was written
    std::vector<Mensagem> mensagens;           // the box the run returned for the front end to show
    QString pasta;                             // output folder, with trailing "/"
    QString prefixo;                           // unit + MMYYYY

    QString caminho(const QString& nomeArquivo) const { return pasta + prefixo + nomeArquivo; }
    // The status row of a file, or nullptr when the run recorded none.
    const exporta::LinhaStatus* linhaStatus(const QString& nomeArquivo) const;
    // Status code recorded for a file ("1", "0", "3"), or "" when the run recorded none.
    QString status(const QString& nomeArquivo) const;
    // Errors logged with this SEQ, in the order they were logged.
    std::vector<exporta::RegistroErro> errosDe(int seq) const;
};

// Keys of the parameter file with their values, written in this order.
using Parametros = std::vector<std::pair<QString, QString>>;

// Every member has an initializer, so a designated initializer may leave any of them out.
struct PedidoExecucao {
    QString mes{};          // "01".."12", chosen as the clerk does (the month's default options)
    QString pasta{};        // output folder, with trailing "/"; created
    bool consolidado = true;
    int primeiro = 0;       // only files primeiro..ultimo of the table; 0: the whole table
    int ultimo = 0;
    QString nome = QStringLiteral("SECRETARIO DE FINANCAS");
    QString cpf = QStringLiteral("12345678909");
    Parametros parametros{};  // written to the installation's parameter file before the run
    std::function<void(exporta::FormularioGeracao&)> ajuste{};  // last changes to the form
    bool porLinha = false;  // the statements as first written (Geracao::defineConsultasPorLinha)
};

// Writes `parametros` to the parameter file of `instalacao`.
void gravaParametros(const InstalacaoTeste& instalacao, const Parametros& parametros);
// What the generation window's tests find saved: the transfer accounts, a CPF with valid check
// digits, the act and the unit.
Parametros parametrosJanelaGeracao();

// One run on `instalacao` (its exercise year): unit "201001", entity 1, act "2 - Decreto",
// then what `pedido` says. The installation folder is set for the run only.
ExecucaoTeste executaGeracao(const InstalacaoTeste& instalacao, const PedidoExecucao& pedido);

}  // namespace virer::teste
