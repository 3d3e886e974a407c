/*
 * Declares the window that edits the court code of each accounting entity, exposing its table
 * model and grid and the save action.
 */
#pragma once

// The court codes of the accounting entities (TABEMPRESA.CODAUDESP).

#include "core/ModeloTabela.h"
#include "ui/principal/JanelaModal.h"

class QPushButton;
class QTableView;

namespace virer::ui {

class TFSagreEntidade : public JanelaModal {
    Q_OBJECT
public:
    explicit TFSagreEntidade(Tdm& dm, QWidget* parent = nullptr);

    ModeloTabela* cdsEntidade() const { return cdsEntidade_; }
    QTableView* DBGrid1() const { return DBGrid1_; }
    // Unlike TFrmRelacionarFonte, the save reports no result to its caller.
    void btnOKClick();

private:
    void FormShow() override;

    Tdm& dm_;
    ModeloTabela* cdsEntidade_;
    QTableView* DBGrid1_;
};

}  // namespace virer::ui
