#pragma once

// The one picker of every look-up: a list or a tree read once into a model, a code box and a
// description box that filter it as the clerk types, Enter or a double click to choose, Esc to
// go back. Filtering works on the rows in memory: it never goes back to the database and never
// resets the grid, so the row the clerk chose stays chosen while it is still shown.

#include "relations/ListaEscolha.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPersistentModelIndex>
#include <QSortFilterProxyModel>
#include <QWidget>

class QAbstractItemView;
class QLineEdit;

namespace virer::ui {

// A list of the relationship logic as the grid sees it; read-only.
class ModeloLista : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;
    void define(relacoes::ListaEscolha lista);
    const relacoes::ListaEscolha& lista() const { return lista_; }
    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    relacoes::ListaEscolha lista_;
};

// How the code box matches: from the code's start (court code lists) or anywhere in it.
enum class BuscaCodigo { Inicio, Contem };

// Keeps the rows whose code matches the code box and whose description (any of its columns)
// contains the description box, both without regard to case. What the clerk types is plain
// text: "%", "_" and quotes are characters like any other. In a tree a row is kept when one
// of its children is, and the children of a row kept for itself stay with it.
class FiltroSeletor : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit FiltroSeletor(QObject* pai = nullptr);
    void defineColunas(int codigo, QList<int> descricoes, BuscaCodigo busca);
    void defineTextos(const QString& codigo, const QString& descricao);
    // Rows shaded by their place in what is shown, as the grids of this program.
    QVariant data(const QModelIndex& indice, int papel) const override;

protected:
    bool filterAcceptsRow(int linha, const QModelIndex& pai) const override;

private:
    int colunaCodigo_ = 0;
    QList<int> colunasDescricao_;
    BuscaCodigo busca_ = BuscaCodigo::Inicio;
    QString codigo_;
    QString descricao_;
};

class Seletor : public QWidget {
    Q_OBJECT
public:
    enum class Forma { Lista, Arvore };
    explicit Seletor(Forma forma = Forma::Lista, QWidget* pai = nullptr);

    // The model stays the caller's; `descricoes` take the room left in the view.
    void defineModelo(QAbstractItemModel* modelo, int colunaCodigo, QList<int> descricoes, BuscaCodigo busca);
    // A list of the relationship logic, in the picker's own model; its description columns
    // are the description box's.
    void defineLista(relacoes::ListaEscolha lista, BuscaCodigo busca);
    ModeloLista* modeloLista() const { return modeloLista_; }

    QLineEdit* edCodigo() const { return edCodigo_; }
    QLineEdit* edPesquisa() const { return edPesquisa_; }
    QAbstractItemView* vista() const { return vista_; }
    FiltroSeletor* filtro() const { return filtro_; }

    // The row chosen, in the caller's model (column 0); invalid when none is shown.
    QModelIndex escolha() const;
    // The row of the caller's model the view is on, when it is shown.
    void escolhe(const QModelIndex& linha);

signals:
    void escolhido();  // Enter or a double click on a row
    void desistiu();   // Esc

protected:
    bool eventFilter(QObject* alvo, QEvent* evento) override;

private:
    void filtra();
    void ajustaColunas();
    void vaiPara(const QModelIndex& linhaVista);

    Forma forma_;
    QLineEdit* edCodigo_;
    QLineEdit* edPesquisa_;
    QAbstractItemView* vista_;
    FiltroSeletor* filtro_;
    ModeloLista* modeloLista_ = nullptr;
    QList<int> descricoes_;
    QPersistentModelIndex escolhaDoUsuario_;  // what the clerk moved to, even while filtered out
    bool movendo_ = false;
};

}  // namespace virer::ui
