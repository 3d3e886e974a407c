#pragma once

// Runs of the budget files (1 to 5) and of the chart of accounts, bank account and
// relationship files (6 to 11) on a fixture installation of exercise 2011, and the
// byte-for-byte comparison with the expected files kept under golden/planejamento and
// golden/contas (written by hand from the fixture rows and the court's layouts).

#include "export/Geracao.h"
#include "support/ComparaArquivos.h"
#include "support/ExecucaoTeste.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <vector>

namespace virer::teste::planejamentocontas {

// Byte-for-byte comparison with the expected file, the first differing line of both shown.
using virer::teste::mesmosBytes;

using Execucao = ExecucaoTeste;

// Transfer parameters of every run: CAM_REC_EXTRA "4121", CAM_DEP_EXTRA "2121".
// Unit of the file names "201001"; secretary "José da Silva", CPF "123.456.789-01",
// act "2 - Decreto"; entity 1 when not consolidated.
class Cenario {
public:
    explicit Cenario(const QString& script);
    ~Cenario();

    // Runs files primeiro..ultimo for the month ("01".."12") with the month's default options
    // (January: chINICIAL unticked, chElenco ticked), then `ajuste` on the form; `comoEscritas`:
    // the statements as first written.
    Execucao executa(const QString& mes, bool consolidado, int primeiro, int ultimo,
                     const std::function<void(exporta::FormularioGeracao&)>& ajuste = {}, bool comoEscritas = false);

    // Changes the fixture's rows between runs (statements separated by ";", committed).
    void executaScript(const QString& script);

    // Folder of the court's code lists (created); lists written by the test go here.
    QString pastaTabelas() const;
    // Writes the code list `lista` ("09", "10", "11") with the given codes.
    void escreveLista(const QString& lista, const QStringList& codigos) const;

private:
    std::unique_ptr<InstalacaoTeste> instalacao_;
    QTemporaryDir saida_;
    int execucoes_ = 0;
};

// golden/<grupo>/<caso>/
QString pastaEsperada(const QString& grupo, const QString& caso);

}  // namespace virer::teste::planejamentocontas
