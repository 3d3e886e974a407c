#pragma once

// The generation run on a worker thread, on an attachment of its own (and the engine's extra
// attachments): the engine's observer becomes queued signals for the window, the stop
// request a flag the engine polls at file boundaries. The window's event loop never waits
// for the database.

#include "core/db/OpcoesConexao.h"
#include "export/Conferencia.h"
#include "export/Geracao.h"
#include "export/LogErros.h"

#include <QObject>

#include <atomic>
#include <mutex>
#include <optional>
#include <vector>

class QThread;

namespace virer::ui {

// The engine's observer for a window: called on the worker thread, it emits queued signals.
// Progress and errors are coalesced: a burst of them costs the window one event.
class ObservadorJanela : public QObject, public exporta::ObservadorGeracao {
    Q_OBJECT
public:
    explicit ObservadorJanela(QObject* pai = nullptr);

    void statusAtualizado(const exporta::LinhaStatus& linha, bool nova) override;
    void rotulo(const QString& texto) override;
    void progressoArquivo(qint64 posicao, qint64 maximo) override;
    void progressoGeral(int posicao, int maximo) override;
    void erroRegistrado(const exporta::RegistroErro& erro) override;
    bool pararSolicitado() override { return parar_.load(); }
    // The form's values are kept for the next time once the run is accepted.
    void execucaoAceita(const exporta::FormularioGeracao& formulario) override;

    // The window's side.
    void pedeParada() { parar_ = true; }
    void limpaParada() { parar_ = false; }
    bool paradaPedida() const { return parar_.load(); }
    std::vector<exporta::RegistroErro> retiraErros();
    // The latest per-file progress (position, maximum; maximum 0: unknown).
    std::pair<qint64, qint64> progressoAtual();

signals:
    void statusMudou(const virer::exporta::LinhaStatus& linha, bool nova);
    void rotuloMudou(const QString& texto);
    void arquivoAvancou();
    void geralAvancou(int posicao, int maximo);
    void errosNovos();

private:
    std::atomic<bool> parar_{false};
    std::mutex mutex_;
    std::vector<exporta::RegistroErro> pendentes_;
    qint64 posicao_ = 0;
    qint64 maximo_ = 0;
    bool progressoPendente_ = false;
};

// What a run is given.
struct PedidoGeracao {
    db::OpcoesConexao opcoes;
    QString mexer;
    QString pastaLog;
    exporta::FormularioGeracao formulario;
    std::optional<std::vector<exporta::DefinicaoArquivo>> tabela;  // tests replace the 44 files
    int anexos = 2;
};

// What a run leaves: the end (message, caption, icon, status rows), the error log and the
// self-check of the files written.
struct FimExecucao {
    exporta::ResultadoGeracao resultado;
    exporta::LogErros log;
    std::optional<exporta::ResultadoConferencia> conferencia;
};

class ExecucaoEmFundo : public QObject {
    Q_OBJECT
public:
    explicit ExecucaoEmFundo(QObject* pai = nullptr);
    ~ExecucaoEmFundo() override;  // asks for the stop and waits for the boundary

    ObservadorJanela& observador() { return observador_; }
    bool emExecucao() const { return thread_ != nullptr; }
    void inicia(PedidoGeracao pedido);
    // Blocks until the worker has ended (tests and the destructor).
    void aguarda();
    FimExecucao& fim() { return fim_; }

signals:
    // On the window's thread, after every signal of the run; fim() holds what it left.
    void terminou();

private:
    void acabou();

    ObservadorJanela observador_;
    QThread* thread_ = nullptr;
    FimExecucao fim_;
};

}  // namespace virer::ui

Q_DECLARE_METATYPE(virer::exporta::LinhaStatus)
