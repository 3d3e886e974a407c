#pragma once

// The generation window: the clerk picks the month, checks the secretary and the entity and
// presses "Gerar Arquivos"; the engine writes the 44 court files on a worker thread while the
// window shows a status row per file, two bars and the error grid, and stays responsive.
// "Cancelar" (and closing the window) stops the run at the next file boundary.

#include "export/Conferencia.h"
#include "export/Geracao.h"
#include "export/LogErros.h"
#include "core/Tdm.h"

#include <QIcon>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSplitter;
class QTableView;
class QTextBrowser;
class QTimer;
class QTreeWidget;
class QTreeWidgetItem;
class QToolButton;

namespace virer {
class Tdm;
}

namespace virer::ui {

class ExecucaoEmFundo;
class ModeloErros;

class TfrmGeraArquivoTXT : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGeraArquivoTXT(Tdm& dm, QWidget* pai = nullptr);
    ~TfrmGeraArquivoTXT() override;

    // Run context.
    QString mexer() const { return mexer_; }
    QString sDtIni() const { return sDtIni_; }
    QString sDtFim() const { return sDtFim_; }
    exporta::FormularioGeracao formulario() const;
    bool emExecucao() const;
    const exporta::LogErros& log() const { return log_; }
    const std::optional<exporta::ResultadoConferencia>& conferencia() const { return conferencia_; }
    // Upper share of the lower area, in percent (100: the error grid is closed).
    int percentualSuperior() const;

    // Seams for tests and the main window.
    void defineTabela(std::vector<exporta::DefinicaoArquivo> tabela) { tabela_ = std::move(tabela); }
    void defineAnexos(int anexos) { anexos_ = anexos; }
    using SeletorPasta = std::function<QString(QWidget* dono, const QString& inicial)>;
    void defineSeletorPasta(SeletorPasta seletor) { seletorPasta_ = std::move(seletor); }
    // Windows of the program an error row can open (class name); `disponivel` says which
    // are built.
    void defineAbridorJanelas(std::function<bool(const QString&)> disponivel, std::function<void(const QString&)> abre)
    {
        janelaDisponivel_ = std::move(disponivel);
        abreJanela_ = std::move(abre);
    }

    // Handlers.
    void FormShow();
    void cboMesSAGRESChange();
    void btnEntidadeClick();
    void btnAbrirClick();
    void btnGeraArqClick();
    void BitPararClick();
    void btnVisualizarClick();
    void lstStatusDblClick(QTreeWidgetItem* item);
    void btnPastaClick();
    void edEmpresaChange();

signals:
    // The run ended and its end message was shown (tests wait for it).
    void execucaoTerminada();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // MontagemGeracao.cpp.
    void montaJanela();
    void montaTabulacao();
    // The status list's icon by index: 0 wrong data, 1 generated, 2 being filled, 3 nothing to
    // send, 4 not generated.
    static QIcon iconeStatus(int indice);
    void defineSuperior(int percentual);
    void ESCREVE_ESTATUS(const exporta::LinhaStatus& linha, bool nova);
    void errosNovos();
    void progressoArquivo();
    void terminou();
    void limpa();
    void mostraConferencia();
    // The window of this program that corrects the error on `indice`'s row, when one is open
    // to this window; empty otherwise. Double click and the context menu both go by it.
    QString janelaDeCorrecao(const QModelIndex& indice) const;
    void abreJanelaDoErro(const QModelIndex& indice);
    QWidget* controleDoCampo(const QString& campo) const;
    void mostraDetalheErro(int linha);

    Tdm& dm_;
    QString mexer_;
    QString sDtIni_;
    QString sDtFim_;
    bool mostrada_ = false;
    bool fecharAoTerminar_ = false;
    bool houveExecucao_ = false;
    exporta::LogErros log_;
    std::optional<exporta::ResultadoConferencia> conferencia_;
    std::optional<std::vector<exporta::DefinicaoArquivo>> tabela_;
    int anexos_ = 2;
    SeletorPasta seletorPasta_;
    std::function<bool(const QString&)> janelaDisponivel_;
    std::function<void(const QString&)> abreJanela_;

    ExecucaoEmFundo* execucao_ = nullptr;
    ModeloErros* modeloErros_ = nullptr;
    QTreeWidgetItem* linhaAtual_ = nullptr;
    QString pastaDaExecucao_;
    std::vector<Entidade> entidades_;

    QLabel* lblTitulo_ = nullptr;
    QComboBox* cboMesSAGRES_ = nullptr;
    QLineEdit* edNome_ = nullptr;
    QLineEdit* edCPF_ = nullptr;
    QComboBox* cbAto_ = nullptr;
    QLineEdit* edCaminho_ = nullptr;
    QToolButton* btnAbrir_ = nullptr;
    QLineEdit* edEmpresa_ = nullptr;
    QToolButton* btnEntidade_ = nullptr;
    QLabel* lblNome_ = nullptr;
    QLineEdit* edUnidade_ = nullptr;
    QCheckBox* chINICIAL_ = nullptr;
    QCheckBox* chConsolidado_ = nullptr;
    QCheckBox* chElenco_ = nullptr;
    QCheckBox* chFORNECEDOR_ = nullptr;
    QCheckBox* chValidar_ = nullptr;
    QLabel* lblStatus_ = nullptr;
    QTreeWidget* lstStatus_ = nullptr;
    QLabel* lblConferencia_ = nullptr;
    QTreeWidget* lstConferencia_ = nullptr;
    QSplitter* divisao_ = nullptr;
    QLabel* tituloErros_ = nullptr;
    QTableView* gradeErros_ = nullptr;
    QSplitter* divisaoErros_ = nullptr;
    QTextBrowser* detalheErro_ = nullptr;
    QProgressBar* GParte_ = nullptr;
    QProgressBar* GTodos_ = nullptr;
    QTimer* barras_ = nullptr;  // applies the latest progress once a burst of signals was handled
    std::optional<std::pair<qint64, qint64>> parteNova_;
    std::optional<std::pair<qint64, qint64>> todosNovo_;
    QPushButton* btnGeraArq_ = nullptr;
    QPushButton* BitParar_ = nullptr;
    QPushButton* btnVisualizar_ = nullptr;
    QPushButton* btnPasta_ = nullptr;
    QToolButton* btnAjuda_ = nullptr;
};

}  // namespace virer::ui
