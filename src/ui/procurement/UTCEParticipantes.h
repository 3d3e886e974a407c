#pragma once

// The participants of a procurement (TCEPI_PARTICIPANTES), chosen from the suppliers, and
// what both lists of a procurement share: the procurement shown above, "&Salvar" and "&Voltar".

#include "core/ModeloTabela.h"
#include "procurement/CadastroLicitacao.h"
#include "ui/principal/JanelaModal.h"

#include <functional>

class QLineEdit;
class QTableView;
class QVBoxLayout;

namespace virer::ui {

class ListaDaLicitacao : public JanelaModal {
    Q_OBJECT
public:
    const licitacao::ChaveLicitacao& chave() const { return chave_; }
    QLineEdit* edLicitacao() const { return edLicitacao_; }
    QLineEdit* edModalidade() const { return edModalidade_; }
    QTableView* grade() const { return grade_; }

    // "&Salvar": the open cell kept, every change written in one transaction with what follows
    // it, "Operação Concluída Com Sucesso!" and the list read again.
    void btnSalvarClick();

protected:
    // Closes the shared connection: the window's first statement attaches again.
    ListaDaLicitacao(Tdm& dm, licitacao::ChaveLicitacao chave, QWidget* parent);
    // The procurement panel, `grade` and the bottom bar.
    void monta(QTableView* grade, const QString& titulo);
    // Reads `modelo` with `sql` and the key; false (after the box) when it could not.
    bool le(ModeloTabela* modelo, const char* sql);
    virtual ModeloTabela* modelo() const = 0;
    // A row that cannot be posted: the reason (empty when every row can).
    virtual QString recusaAntesDeGravar() const { return {}; }
    virtual TrabalhoJunto junto() const { return {}; }
    virtual void releLista() = 0;

    Tdm& dm_;
    licitacao::ChaveLicitacao chave_;
    QLineEdit* edLicitacao_;
    QLineEdit* edModalidade_;
    QTableView* grade_ = nullptr;
};

class TFrmPesqFornecedor;

class TFrmParticipantes : public ListaDaLicitacao {
    Q_OBJECT
public:
    TFrmParticipantes(Tdm& dm, licitacao::ChaveLicitacao chave, QWidget* parent = nullptr);

    ModeloTabela* cdsParticipantes() const { return cdsParticipantes_; }
    // F2: the supplier search; the chosen supplier goes into the current row (a new one when
    // the list is empty).
    void pesquisaFornecedor();
    // F8: the current row leaves the list (and the database with the next "Salvar").
    void excluiLinha();
    // Insert, or Down on the last row: a new row waiting for its supplier.
    void novaLinha();
    // How the supplier search is shown (AbreModal by default); returns its result.
    std::function<int(TFrmPesqFornecedor*)> abre;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;
    ModeloTabela* modelo() const override { return cdsParticipantes_; }
    QString recusaAntesDeGravar() const override;
    TrabalhoJunto junto() const override;
    void releLista() override;

private:
    void FormShow() override;

    ModeloTabela* cdsParticipantes_;
};

}  // namespace virer::ui
