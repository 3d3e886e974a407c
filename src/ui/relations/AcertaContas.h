#pragma once

// The reference month in which bank accounts (DESCON) and the accounts of the chart
// (CONPLA_ZORV) are sent: set per row in the grid, or for every listed row at once.

#include "core/ModeloTabela.h"
#include "ui/principal/JanelaModal.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTableView;
class QVBoxLayout;

namespace virer::ui {

// What both windows share: the grid of accounts, the reference date with "Alterar Todas",
// "&Salvar" and "&Voltar". Each window adds how its list is chosen.
class AcertaMesEnvio : public JanelaModal {
    Q_OBJECT
public:
    ModeloTabela* cdsConta() const { return cdsConta_; }
    QTableView* grade() const { return grade_; }
    QDateEdit* edData() const { return edData_; }

    void BitAlterarClick();
    void btnOKClick();
    void btncancelarClick();

protected:
    // Closes the shared connection: the window's first statement attaches again and reads
    // what is in the database now.
    AcertaMesEnvio(Tdm& dm, TabelaEditavel tabela, std::vector<std::pair<QString, QString>> colunas,
                   const QString& nomeAcessivel, const std::vector<int>& larguras, QWidget* parent);
    // The date panel and the button bar (help on `topicoAjuda`) under the grid.
    void montaRodape(QVBoxLayout* coluna, const QString& topicoAjuda);
    // Tab goes through `topo` in order, then on to the bottom; the window opens in the grid.
    void ordemTabulacao(std::initializer_list<QWidget*> topo);

    Tdm& dm_;
    ModeloTabela* cdsConta_;
    QTableView* grade_;
    QDateEdit* edData_;
};

class TfrmContaCorrentePI : public AcertaMesEnvio {
    Q_OBJECT
public:
    explicit TfrmContaCorrentePI(Tdm& dm, QWidget* parent = nullptr);

    QComboBox* cboEnt() const { return cboEnt_; }
    void BitAplicarClick();

private:
    void FormShow() override;

    QComboBox* cboEnt_;
};

class TfrmContaContabilPI : public AcertaMesEnvio {
    Q_OBJECT
public:
    explicit TfrmContaContabilPI(Tdm& dm, QWidget* parent = nullptr);

    QLineEdit* edConta() const { return edConta_; }
    void BitAplicarClick();

private:
    void FormShow() override;

    QLineEdit* edConta_;
};

// An empty date field (nothing chosen yet) reads as an invalid date.
QDate dataEscolhida(const QDateEdit* campo);

}  // namespace virer::ui
