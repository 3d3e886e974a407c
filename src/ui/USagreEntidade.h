/*
 * Declares a QDialog holding a data module reference, an entity table model and the grid over it,
 * and exposing both.
 */
#pragma once

// The court codes of the accounting entities (TABEMPRESA.CODAUDESP).

#include "core/ModeloTabela.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace virer::ui {

class TFSagreEntidade : public QDialog {
    Q_OBJECT
public:
    explicit TFSagreEntidade(Tdm& dm, QWidget* parent = nullptr);

    ModeloTabela* cdsEntidade() const { return cdsEntidade_; }
    QTableView* DBGrid1() const { return DBGrid1_; }
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();

    // A reference, so the Tdm passed in must outlive the dialog.
    Tdm& dm_;
    ModeloTabela* cdsEntidade_;
    QTableView* DBGrid1_;
    bool mostrada_ = false;
};

}  // namespace virer::ui
