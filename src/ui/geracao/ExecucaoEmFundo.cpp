/*
 * Runs a generation on a worker thread and relays it to the window. ObservadorJanela takes the
 * run's callbacks and re-emits them as signals; file progress and errors are batched under a
 * mutex, with one signal per batch and the window pulling the data. ExecucaoEmFundo starts one
 * thread per run, stores its FimExecucao, and emits terminou after the thread ends.
 */
#include "ui/geracao/ExecucaoEmFundo.h"

#include "core/Configuracao.h"
#include "core/DiagnosticoConexao.h"
#include "core/db/Sessao.h"

#include <QThread>

#include <utility>

namespace virer::ui {

using namespace virer::exporta;

ObservadorJanela::ObservadorJanela(QObject* pai) : QObject(pai)
{
    // Registered so LinhaStatus can pass through queued signals between threads.
    qRegisterMetaType<LinhaStatus>();
}

void ObservadorJanela::statusAtualizado(const LinhaStatus& linha, bool nova)
{
    emit statusMudou(linha, nova);
}

void ObservadorJanela::rotulo(const QString& texto)
{
    emit rotuloMudou(texto);
}

void ObservadorJanela::progressoArquivo(qint64 posicao, qint64 maximo)
{
    bool avisa = false;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        posicao_ = posicao;
        maximo_ = maximo;
        // Signals only when no earlier signal is still unread; newer positions overwrite the
        // stored pair until progressoAtual reads it, so a fast run cannot flood the queue.
        avisa = !progressoPendente_;
        progressoPendente_ = true;
    }
    if (avisa)
        emit arquivoAvancou();
}

std::pair<qint64, qint64> ObservadorJanela::progressoAtual()
{
    std::lock_guard<std::mutex> trava(mutex_);
    progressoPendente_ = false;
    return {posicao_, maximo_};
}

void ObservadorJanela::progressoGeral(int posicao, int maximo)
{
    emit geralAvancou(posicao, maximo);
}

void ObservadorJanela::erroRegistrado(const RegistroErro& erro)
{
    bool avisa = false;
    {
        std::lock_guard<std::mutex> trava(mutex_);
        // Only the first error into an empty list signals; retiraErros empties the list and so
        // re-arms it.
        avisa = pendentes_.empty();
        pendentes_.push_back(erro);
    }
    if (avisa)
        emit errosNovos();
}

std::vector<RegistroErro> ObservadorJanela::retiraErros()
{
    std::lock_guard<std::mutex> trava(mutex_);
    return std::exchange(pendentes_, {});
}

void ObservadorJanela::execucaoAceita(const FormularioGeracao& formulario)
{
    gravaFormulario(formulario);
}

ExecucaoEmFundo::ExecucaoEmFundo(QObject* pai) : QObject(pai)
{
}

ExecucaoEmFundo::~ExecucaoEmFundo()
{
    if (thread_) {
        // Asks the run to stop and waits, so the worker's use of `this` ends before destruction.
        observador_.pedeParada();
        thread_->wait();
        delete thread_;
    }
}

void ExecucaoEmFundo::inicia(PedidoGeracao pedido)
{
    // A call while a run is going does nothing.
    if (thread_)
        return;
    observador_.limpaParada();
    fim_ = FimExecucao{};
    thread_ = QThread::create([this, pedido = std::move(pedido)] {
        FimExecucao fim;
        try {
            db::Sessao sessao(pedido.opcoes);
            Geracao geracao(sessao, pedido.mexer, pedido.pastaLog, observador_);
            geracao.defineAnexos(pedido.anexos);
            if (pedido.tabela)
                geracao.defineTabela(*pedido.tabela);
            fim.resultado = geracao.executa(pedido.formulario);
            fim.log = geracao.log();
            const FimGeracao f = fim.resultado.fim;
            // Output files are checked only after these three endings.
            if (f == FimGeracao::Sucesso || f == FimGeracao::ComErros || f == FimGeracao::NadaExportado) {
                const FormularioGeracao& form = pedido.formulario;
                fim.conferencia = pedido.tabela
                    ? confereArquivos(form.edCaminho, form.edUnidade, form.mes.toInt(), pedido.mexer.toInt(), *pedido.tabela)
                    : confereArquivos(form.edCaminho, form.edUnidade, form.mes.toInt(), pedido.mexer.toInt());
            }
        } catch (const db::ErroBanco& e) {
            fim.resultado.fim = FimGeracao::Falha;
            fim.resultado.mensagem = explicaErroBanco(e, nomeDaBase(pedido.opcoes));
            fim.resultado.titulo = QStringLiteral("Erro");
            fim.resultado.icone = Icone::Erro;
        } catch (const std::exception& e) {
            fim.resultado.fim = FimGeracao::Falha;
            fim.resultado.mensagem = QString::fromUtf8(e.what());
            fim.resultado.titulo = QStringLiteral("Erro");
            fim.resultado.icone = Icone::Erro;
        }
        fim_ = std::move(fim);  // read by the window's thread only after the thread ended
    });
    // Queued, so acabou runs on this object's thread after the worker's earlier posted signals.
    connect(thread_, &QThread::finished, this, &ExecucaoEmFundo::acabou, Qt::QueuedConnection);
    thread_->start();
}

void ExecucaoEmFundo::aguarda()
{
    if (thread_)
        thread_->wait();
}

void ExecucaoEmFundo::acabou()
{
    if (!thread_)
        return;
    // Waiting ensures the worker has fully returned before the thread object is deleted.
    thread_->wait();
    delete thread_;
    thread_ = nullptr;
    // The run's own signals were posted before this one: the window has seen them all.
    emit terminou();
}

}  // namespace virer::ui
