#pragma once

// An annex laid out on a worker thread, on an attachment of its own: the window's event loop
// never waits for the statement or the layout. Progress (rows read) comes back as a queued
// signal; the stop request is a flag the layout asks between rows.

#include "core/db/OpcoesConexao.h"
#include "reports/Anexos.h"
#include "reports/ModeloPaginas.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class QThread;

namespace virer::ui {

struct FimAnexo {
    std::optional<relatorios::ModeloPaginas> modelo;  // the pages, when laid out
    QString erro;           // why not (the database's message, in the clerk's words)
    QString aviso;          // nothing to print in the period: a warning, not an error
    bool cancelado = false;
};

class ExecucaoAnexo : public QObject {
    Q_OBJECT
public:
    explicit ExecucaoAnexo(QObject* pai = nullptr);
    ~ExecucaoAnexo() override;  // asks for the stop and waits for the worker

    bool emExecucao() const { return thread_ != nullptr; }
    void inicia(const db::OpcoesConexao& opcoes, const relatorios::DefinicaoAnexo& anexo,
                const relatorios::ReferenciaAnexo& referencia);
    void pedeParada() { parar_ = true; }
    void aguarda();  // tests
    // Called on the worker before it reads anything (tests hold the worker there).
    void defineAntesDeLer(std::function<void()> antes) { antesDeLer_ = std::move(antes); }
    FimAnexo& fim() { return fim_; }

signals:
    void progresso(qint64 linhas);
    // On the window's thread, after the worker ended; fim() holds what it left.
    void terminou();

private:
    void acabou();

    QThread* thread_ = nullptr;
    std::atomic<bool> parar_{false};
    std::function<void()> antesDeLer_;
    FimAnexo fim_;
};

}  // namespace virer::ui
