#pragma once

// The annex launcher: the month, the entity, a period that overrides the month, the list of
// the annexes; a click lays the annex out off the GUI thread under the wait window and shows
// it in the preview.

#include "reports/Anexos.h"
#include "reports/ModeloPaginas.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QToolButton;
class QTreeWidget;

namespace virer {
class Tdm;
}

namespace virer::ui {

class ExecucaoAnexo;
class Tfrmaguarde;

class TfrmAnexosTCE : public QWidget {
    Q_OBJECT
public:
    explicit TfrmAnexosTCE(Tdm& dm, QWidget* parent = nullptr);
    ~TfrmAnexosTCE() override;

    // The source search behind the hidden source box: the chosen group and code, or nothing.
    using PesquisaVinculo = std::function<std::optional<std::pair<QString, QString>>(QWidget* dono)>;
    void definePesquisaVinculo(PesquisaVinculo pesquisa) { pesquisaVinculo_ = std::move(pesquisa); }
    // Where a laid-out annex goes (default: the preview, maximised).
    using Destino = std::function<void(relatorios::ModeloPaginas modelo)>;
    void defineDestino(Destino destino) { destino_ = std::move(destino); }

    // Operations of the window.
    void FormShow();
    void cboMesChange();
    void cboEntidadeChange();
    void lvAnexosClick(int linha);
    void btnVinculoClick();

    // What the reports read.
    const QString& CodEmp() const { return CodEmp_; }
    const QString& sDtIni() const { return sDtIni_; }
    const QString& sDtFim() const { return sDtFim_; }
    const QDate& DtIni() const { return DtIni_; }
    const QDate& DtFim() const { return DtFim_; }
    bool emExecucao() const;
    ExecucaoAnexo& execucao();
    bool produzido(int linha) const;

signals:
    void anexoTerminado(int linha);

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montaTela();
    QWidget* campoData(QLineEdit*& edit, const QString& nome, const QString& papel);
    void terminou(int linha);

    Tdm& dm_;
    bool mostrada_ = false;
    QString CodEmp_ = QStringLiteral("00");
    QString sDtIni_, sDtFim_;
    QDate DtIni_, DtFim_;

    QComboBox* cboMes_ = nullptr;
    QComboBox* cboEntidade_ = nullptr;
    QLineEdit* edDtIni_ = nullptr;
    QLineEdit* edDtFim_ = nullptr;
    QGroupBox* grpVinculo_ = nullptr;
    QLineEdit* edVinGrupo_ = nullptr;
    QLineEdit* edVinCodigo_ = nullptr;
    QToolButton* btnVinculo_ = nullptr;
    QTreeWidget* lvAnexos_ = nullptr;

    PesquisaVinculo pesquisaVinculo_;
    Destino destino_;
    std::unique_ptr<ExecucaoAnexo> execucao_;
    std::unique_ptr<Tfrmaguarde> aguarde_;
};

}  // namespace virer::ui
