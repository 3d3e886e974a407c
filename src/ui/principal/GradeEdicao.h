#pragma once

// Pieces the editing windows share: the grid over an editable table (its delegate paints the
// colours the model gives), the title band and the button bar.

#include "core/ModeloTabela.h"

#include <QIdentityProxyModel>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>

class QLabel;
class QPushButton;
class QToolButton;
class QHBoxLayout;

namespace virer::ui {

// Paints each cell with the background and text colours of the model's roles; a selected or
// focused cell with the selection colours.
class DelegadoCores : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const override;
};

// The grid's titles of `colunas` in bold and underlined (the editable columns).
class TitulosDestacados : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    QSet<int> colunas;
};

// A grid on `modelo`: one row per record, the given column widths (characters), refusals of
// the table shown as boxes.
QTableView* criaGrade(QWidget* pai, ModeloTabela* modelo, const QString& nome, const QString& nomeAcessivel,
                      const std::vector<int>& larguras);

// The title band across the top of a window.
QLabel* criaFaixaTitulo(QWidget* pai, const QString& texto);

QPushButton* criaBotao(QWidget* pai, const QString& texto, const QString& nome);
// The help button ("Abrir Arquivo de Ajuda") opening `topico`.
QToolButton* criaBotaoAjuda(QWidget* pai, const QString& topico);
// The bar at the foot of a window: the help button on the left when `topicoAjuda` is given,
// `botoes` on the right.
QHBoxLayout* criaBarraBotoes(QWidget* pai, const QString& topicoAjuda, std::initializer_list<QPushButton*> botoes);

// Reads `sql` (with `parametros`) into `modelo` on the data module's connection. A database
// error is shown in its own words and leaves the grid empty; returns false then.
bool carregaGrade(Tdm& dm, ModeloTabela* modelo, const QString& sql, const std::vector<QVariant>& parametros = {});

// Saves `modelo` and tells the clerk: `sucesso` (caption `titulo`) when every change was
// written, otherwise which rows failed and why (nothing written, changes kept pending).
// Returns true when everything was written.
bool salvaGrade(Tdm& dm, ModeloTabela* modelo, const QString& sucesso, const QString& titulo);
// The same for a master and its details saved as one unit (salvaJuntas), the master first.
bool salvaGrades(Tdm& dm, std::initializer_list<ModeloTabela*> modelos, const QString& sucesso, const QString& titulo);

}  // namespace virer::ui
