#pragma once

// The court numbers of the budget units in use in the exercise year (TABUNIDADE.CODAUDESP).

#include "core/ModeloTabela.h"

#include <QDialog>

class QTableView;

namespace virer::ui {

class TFSagresUnidade : public QDialog {
    Q_OBJECT
public:
    explicit TFSagresUnidade(Tdm& dm, QWidget* parent = nullptr);

    ModeloTabela* cdsUnidade() const { return cdsUnidade_; }
    QTableView* DBGrid1() const { return DBGrid1_; }
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();

    Tdm& dm_;
    ModeloTabela* cdsUnidade_;
    QTableView* DBGrid1_;
    bool mostrada_ = false;
};

}  // namespace virer::ui
