#pragma once

// The entity search: a read-only pick list of the accounting entities (TABEMPRESA) with
// their court codes, by name. The generation window and the procurement register use it.

#include "relations/PesquisaEmpresa.h"
#include "ui/principal/Seletor.h"

#include <QDialog>

class QPushButton;
class QTableView;

namespace virer {
class Tdm;
}

namespace virer::ui {

using relacoes::LinhaEmpresa;

class TFrmPesquisaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(Tdm& dm, QWidget* pai = nullptr);

    // The current row once the window ended with OK.
    bool temEscolha() const;
    LinhaEmpresa escolha() const;

    Seletor* seletor() const { return seletor_; }
    QTableView* grade() const;
    // The entities as read, in the statement's order (the grid shows them filtered).
    ModeloLista& modelo() const { return *seletor_->modeloLista(); }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carrega();

    Tdm& dm_;
    Seletor* seletor_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* BitBtn1_ = nullptr;
    bool carregado_ = false;
};

}  // namespace virer::ui
