/*
 * Runs one annex layout at a time on a QThread. inicia starts the worker, which opens a session of
 * its own, composes the pages and leaves the outcome in fim_. When the thread finishes, acabou
 * runs on the owner's thread, deletes the thread and emits terminou. The destructor raises the
 * stop flag and waits, so the worker never outlives the object.
 */
#include "ui/reports/ExecucaoAnexo.h"

#include "core/DiagnosticoConexao.h"
#include "core/db/ErroBanco.h"
#include "core/db/Sessao.h"
#include "reports/AnexoDecretos.h"

#include <QThread>

namespace virer::ui {

ExecucaoAnexo::ExecucaoAnexo(QObject* pai) : QObject(pai) {}

ExecucaoAnexo::~ExecucaoAnexo()
{
    if (thread_) {
        parar_ = true;
        thread_->wait();
        delete thread_;
    }
}

void ExecucaoAnexo::inicia(const db::OpcoesConexao& opcoes, const relatorios::DefinicaoAnexo& anexo,
                           const relatorios::ReferenciaAnexo& referencia)
{
    // A second start while a run is still going is ignored.
    if (thread_)
        return;
    parar_ = false;
    // Cleared so that fim() no longer holds the previous run's outcome.
    fim_ = FimAnexo{};
    // antesDeLer_ is copied when the run starts, so a later defineAntesDeLer call does not affect
    // this run.
    thread_ = QThread::create([this, opcoes, &anexo, referencia, antes = antesDeLer_] {
        FimAnexo fim;
        try {
            if (antes)
                antes();
            db::Sessao sessao(opcoes);
            fim.modelo = relatorios::compoeAnexo(
                sessao, anexo, referencia, [this] { return parar_.load(); },
                [this](long long linhas) { emit progresso(linhas); });
        } catch (const relatorios::SemDocumentos& e) {
            fim.aviso = QString::fromUtf8(e.what());
        } catch (const db::ErroBanco& e) {
            fim.erro = explicaErroBanco(e, nomeDaBase(opcoes));
        } catch (const std::exception& e) {
            // A generic failure raised after a stop request counts as a cancellation.
            fim.cancelado = parar_.load();
            fim.erro = QString::fromUtf8(e.what());
        }
        fim_ = std::move(fim);  // read by the window's thread only after the thread ended
    });
    // Queued, so acabou runs on this object's thread once its event loop delivers the signal.
    connect(thread_, &QThread::finished, this, &ExecucaoAnexo::acabou, Qt::QueuedConnection);
    thread_->start();
}

void ExecucaoAnexo::aguarda()
{
    if (thread_)
        thread_->wait();
}

void ExecucaoAnexo::acabou()
{
    if (!thread_)
        return;
    // The wait ensures the worker has returned and fim_ is written before terminou reaches its
    // listeners.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    emit terminou();
}

}  // namespace virer::ui
