#pragma once

// The court numbers of the budget units in use in the exercise year (TABUNIDADE.CODAUDESP).

#include "core/ModeloTabela.h"
#include "ui/principal/JanelaModal.h"

class QTableView;

namespace virer::ui {

class TFSagresUnidade : public JanelaModal {
    Q_OBJECT
public:
    explicit TFSagresUnidade(Tdm& dm, QWidget* parent = nullptr);

    ModeloTabela* cdsUnidade() const { return cdsUnidade_; }
    QTableView* DBGrid1() const { return DBGrid1_; }
    void btnOKClick();

private:
    void FormShow() override;

    Tdm& dm_;
    ModeloTabela* cdsUnidade_;
    QTableView* DBGrid1_;
};

}  // namespace virer::ui
