#pragma once

// TFM9: relates the revenue and extra-budgetary fichas to the court's code lists, in one of
// three modes (09 extra revenue, 10 extra expense, 11 budget revenue). Each ficha gets its
// court code (COD_TCE, picked with F2 from the mode's list) and whether it is sent (EXP_TCE).

#include "core/ModeloTabela.h"
#include "relations/RelacionamentoFichas.h"
#include "relations/ModoRelacionamento.h"
#include "ui/principal/JanelaModal.h"

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;

namespace virer::ui {

class TFM9 : public JanelaModal {
    Q_OBJECT
public:
    TFM9(Tdm& dm, relacoes::ModoRelacionamento modo, QWidget* parent = nullptr);

    relacoes::ModoRelacionamento modo() const { return modo_; }
    // The fichas of the mode: QRRECDIS in modes 09 and 11, QRDESDIS in mode 10 (the other null).
    ModeloTabela* QRRECDIS() const { return modo_ == relacoes::ModoRelacionamento::DespesaExtra10 ? nullptr : fichas_; }
    ModeloTabela* QRDESDIS() const { return modo_ == relacoes::ModoRelacionamento::DespesaExtra10 ? fichas_ : nullptr; }
    ModeloTabela* fichas() const { return fichas_; }
    QTableView* grade() const { return grade_; }
    QComboBox* cboEnt() const { return cboEnt_; }
    QLabel* pNome() const { return pNome_; }
    QLabel* lblCorrigido() const { return lblCorrigido_; }
    QTabWidget* abas() const { return abas_; }
    // The band under the grid: the court code of the current row and its description.
    QString textoFaixa() const;

    // "Filtrar"
    void BitAplicarClick();
    // "Marcar Todos" / "Desmarcar Todos" (in memory) and the context menu's items (then saved).
    void marcaTodos(bool marca);
    void marcaTodosESalva(bool marca);
    // "Classificação Automática" (mode 11)
    void BitClassificarClick();
    // F2 on the grid: the mode's code list; the code picked goes into the current ficha.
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
    bool carrega(std::optional<int> empresa, bool filtrada);
    // After a load: the mode's rule for codes, and the save the opening and "Filtrar" make.
    void aposCarregar(std::optional<int> empresa, bool filtrada);
    void leLista();
    QString pastaTabelas() const;
    void atualizaFaixa();
    QString exclusao() const;

    Tdm& dm_;
    relacoes::ModoRelacionamento modo_;
    // The court's list of the mode as last read; empty when the file is missing. Shared with
    // the colours of the grid.
    relacoes::ListaTce lista_;
    ModeloTabela* fichas_;
    QTableView* grade_;
    QLabel* pNome_;
    QComboBox* cboEnt_;
    QTabWidget* abas_;
    QLabel* lblCodigo_;
    QLabel* lblCorrigido_ = nullptr;
};

}  // namespace virer::ui
