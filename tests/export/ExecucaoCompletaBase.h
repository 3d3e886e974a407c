#pragma once

// The whole run of March 2011 on the fixture of golden/completa/dados.sql (opening files and
// chart of accounts included, all entities), made once per test program and shared by the
// whole-run and self-check tests.

#include "core/Mensagens.h"
#include "export/Geracao.h"
#include "support/BaseTeste.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace virer::teste::completa {

struct ExecucaoCompleta {
    std::unique_ptr<InstalacaoTeste> instalacao;
    QTemporaryDir saida;
    exporta::ResultadoGeracao resultado;
    std::vector<Mensagem> mensagens;  // message boxes of the run

    QString pasta() const { return saida.path() + QLatin1Char('/'); }
    QString prefixo() const { return QStringLiteral("201001032011"); }
    QString caminho(const QString& nomeArquivo) const { return pasta() + prefixo() + nomeArquivo; }
    QString caminhoLog() const { return instalacao->pasta() + QStringLiteral("/LOG_ERROS.XML"); }
};

const ExecucaoCompleta& execucaoCompleta();
// The same run on an installation of its own, with the statements as first written (one
// statement per row where the files now read in one pass).
const ExecucaoCompleta& execucaoCompletaPorLinha();

// golden/completa/, with a trailing "/".
QString pastaEsperada();

}  // namespace virer::teste::completa
