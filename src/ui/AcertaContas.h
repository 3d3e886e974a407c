#pragma once

// The reference month in which bank accounts (DESCON) and the accounts of the chart
// (CONPLA_ZORV) are sent: set per row in the grid, or for every listed row at once.

#include "core/ModeloTabela.h"

#include <QDialog>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;

namespace virer::ui {

class TfrmContaCorrentePI : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContaCorrentePI(Tdm& dm, QWidget* parent = nullptr);

    ModeloTabela* cdsConta() const { return cdsConta_; }
    QTableView* grade() const { return grade_; }
    QComboBox* cboEnt() const { return cboEnt_; }
    QDateEdit* edData() const { return edData_; }

    void BitAplicarClick();
    void BitAlterarClick();
    void btnOKClick();
    void btncancelarClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();

    Tdm& dm_;
    ModeloTabela* cdsConta_;
    QTableView* grade_;
    QComboBox* cboEnt_;
    QDateEdit* edData_;
    bool mostrada_ = false;
};

class TfrmContaContabilPI : public QDialog {
    Q_OBJECT
public:
    explicit TfrmContaContabilPI(Tdm& dm, QWidget* parent = nullptr);

    ModeloTabela* cdsConta() const { return cdsConta_; }
    QTableView* grade() const { return grade_; }
    QLineEdit* edConta() const { return edConta_; }
    QDateEdit* edData() const { return edData_; }

    void BitAplicarClick();
    void BitAlterarClick();
    void btnOKClick();
    void btncancelarClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void FormShow();

    Tdm& dm_;
    ModeloTabela* cdsConta_;
    QTableView* grade_;
    QLineEdit* edConta_;
    QDateEdit* edData_;
    bool mostrada_ = false;
};

// An empty date field (nothing chosen yet) reads as an invalid date.
QDate dataEscolhida(const QDateEdit* campo);

}  // namespace virer::ui
