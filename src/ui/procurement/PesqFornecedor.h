#pragma once

// The supplier search (DESFOR): by code, company name or trade name, the name searches from
// the start or anywhere; the participants window takes the chosen supplier's name and CPF/CNPJ.

#include "procurement/CadastroLicitacao.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

namespace virer {
class Tdm;
}

namespace virer::ui {

class ModeloLista;
class FiltroSeletor;

class TFrmPesqFornecedor : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPesqFornecedor(Tdm& dm, QWidget* parent = nullptr);

    QRadioButton* opcao(licitacao::OpcaoPesquisa o) const;
    QRadioButton* filtro(licitacao::FiltroPesquisa f) const;
    QGroupBox* grupoFiltro() const { return grpFiltro_; }
    QLineEdit* edPesquisa() const { return edPesquisa_; }
    QTableView* grade() const { return grade_; }
    QLabel* painelRegistro() const { return lblRegistro_; }

    void btnPesquisarClick();
    // First, previous, next and last supplier of the list.
    void vaiPara(int linha);
    void primeiro();
    void anterior();
    void proximo();
    void ultimo();

    int quantos() const;
    int atual() const;  // -1 when none
    // The chosen supplier's NOME and DOCUMENTO (empty when none).
    QString nome() const;
    QString documento() const;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void opcaoMudou();
    void atualizaRegistro();
    QString valor(int coluna) const;

    Tdm& dm_;
    QRadioButton* rbOpcao_[3];
    QRadioButton* rbFiltro_[2];
    QGroupBox* grpFiltro_;
    QLineEdit* edPesquisa_;
    QTableView* grade_;
    ModeloLista* modelo_;
    FiltroSeletor* vista_;
    QLabel* lblRegistro_;
};

}  // namespace virer::ui
