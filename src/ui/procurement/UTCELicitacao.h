#pragma once

// The register of homologated procurements (TCEPI_LICIT): one procurement edited in the first
// tab, the list by entity in the second, and its participants and proposals a button away.

#include "core/ModeloTabela.h"
#include "procurement/CadastroLicitacao.h"
#include "ui/principal/JanelaModal.h"

#include <QList>

#include <functional>

class QComboBox;
class QDataWidgetMapper;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;

namespace virer::ui {

class TFrmLicitacao : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmLicitacao(Tdm& dm, QWidget* parent = nullptr);

    ModeloTabela* cdsLicitacao() const { return cdsLicitacao_; }
    ModeloTabela* cdsLista() const { return cdsLista_; }
    QTabWidget* paginas() const { return paginas_; }
    QLineEdit* edNumero() const { return edNumero_; }
    QComboBox* cbModalidade() const { return cbModalidade_; }
    QComboBox* cbTipo() const { return cbTipo_; }
    QLineEdit* edEmpresa() const { return edEmpresa_; }
    QToolButton* btnEmpresa() const { return btnEmpresa_; }
    QDateEdit* edData() const { return edData_; }
    QLineEdit* edValor() const { return edValor_; }
    QLineEdit* edProposta() const { return edProposta_; }
    QPlainTextEdit* mmDescricao() const { return mmDescricao_; }
    QComboBox* cbEntidade() const { return cbEntidade_; }
    QTableView* dbgLicitacao() const { return dbgLicitacao_; }
    // The data-bound editors and the entity button, in tab order.
    const QList<QWidget*>& editores() const { return editores_; }
    bool emEdicao() const { return editando_; }
    // An empty date edit (nothing chosen).
    bool temData() const;

    void btnIncluirClick();
    void btnAlterarClick();
    void btnExcluirClick();
    void btnSalvarClick();
    void btnCancelarClick();
    void cbEntidadeChange();
    // Double click on a row of the list.
    void dbgLicitacaoDblClick(int linha);
    void btnEmpresaClick();
    void btnParticipantesClick();
    void btnPropostasClick();

    // How the windows opened from here are shown (AbreModal by default); returns the result.
    std::function<int(QDialog*)> abre;

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void FormShow() override;
    void modoNavegacao();
    void modoEdicao();
    void mostraRegistro();
    void leRegistro(const licitacao::ChaveLicitacao& chave);
    void leLista(const QString& sql, const std::vector<QVariant>& parametros);
    QWidget* controle(licitacao::CampoLicitacao campo) const;
    template <class Janela>
    void abreLista();

    Tdm& dm_;
    ModeloTabela* cdsLicitacao_;
    ModeloTabela* cdsLista_;
    QDataWidgetMapper* mapa_;
    QTabWidget* paginas_;
    QLineEdit* edNumero_;
    QComboBox* cbModalidade_;
    QComboBox* cbTipo_;
    QLineEdit* edEmpresa_;
    QToolButton* btnEmpresa_;
    QDateEdit* edData_;
    QLineEdit* edValor_;
    QLineEdit* edProposta_;
    QPlainTextEdit* mmDescricao_;
    QComboBox* cbEntidade_;
    QTableView* dbgLicitacao_;
    QList<QWidget*> editores_;
    QStringList recusas_;  // what the table refused while the form was posted
    bool editando_ = false;
};

}  // namespace virer::ui
