#pragma once

// TFrmRelacionarFonte: gives each of the suite's application sources (VINCODIGO) the court's
// source code (VINCODIGO_TCE), picked with F2 from the court's list "01".

#include "core/ModeloTabela.h"
#include "relations/RelacionamentoFichas.h"
#include "ui/principal/JanelaModal.h"

#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QTableView;

namespace virer::ui {

class TFrmRelacionarFonte : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmRelacionarFonte(Tdm& dm, QWidget* parent = nullptr);

    ModeloTabela* cdsFonte() const { return cdsFonte_; }
    QTableView* DBGrid1() const { return DBGrid1_; }
    // The band under the grid: the description of the current row's court code.
    QLabel* lblTitulo2() const { return lblTitulo2_; }

    // F2 on the grid.
    void abreLista();
    // "&Salvar"; true when everything was written.
    bool btnOKClick();
    // "&Voltar" and Escape: unsaved edits are dropped.
    void reject() override;

    // Shows the picker (AbreModal by default) and returns its result.
    std::function<int(QDialog*)> abre;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void FormShow() override;
    void leLista();
    void atualizaFaixa();

    Tdm& dm_;
    relacoes::ListaTce lista_;
    ModeloTabela* cdsFonte_;
    QTableView* DBGrid1_;
    QLabel* lblTitulo2_;
};

}  // namespace virer::ui
