#pragma once

// The entity search: a read-only pick list of the accounting entities (TABEMPRESA) with
// their court codes, by name. The generation window and the procurement register use it.

#include <QAbstractTableModel>
#include <QDialog>
#include <QString>

#include <vector>

class QPushButton;
class QTableView;

namespace virer {
class Tdm;
}

namespace virer::ui {

struct LinhaEmpresa {
    int EMPRESA = 0;
    QString NOME;
    QString CODAUDESP;  // empty when the entity has no court code
};

class ModeloEmpresas : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void define(std::vector<LinhaEmpresa> linhas);
    const LinhaEmpresa& linha(int i) const { return linhas_.at(size_t(i)); }
    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    std::vector<LinhaEmpresa> linhas_;
};

class TFrmPesquisaEmpresa : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPesquisaEmpresa(Tdm& dm, QWidget* pai = nullptr);

    // The statement of cdsLocEmpresa, line breaks included.
    static const char* const kSql;

    // The current row once the window ended with OK.
    bool temEscolha() const;
    LinhaEmpresa escolha() const;

    QTableView* grade() const { return gridpesquisa_; }
    ModeloEmpresas& modelo() { return modelo_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void carrega();

    Tdm& dm_;
    ModeloEmpresas modelo_;
    QTableView* gridpesquisa_ = nullptr;
    QPushButton* btnOk_ = nullptr;
    QPushButton* BitBtn1_ = nullptr;
    bool carregado_ = false;
};

}  // namespace virer::ui
