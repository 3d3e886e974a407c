#pragma once

// What the register's windows share: the save of their tables with what follows the key, and
// the grid's view of the values (amounts as currency, the outcome by its entry, bold titles).

#include "core/GravacaoConjunta.h"
#include "core/ModeloTabela.h"

#include <QIdentityProxyModel>
#include <QSet>

#include <initializer_list>

class QAbstractItemView;

namespace virer::ui {

// Saves `modelos` with `junto` in one transaction. Every row the database refused, and any
// error of the save itself, is shown through TrataErro; the changes then stay pending.
// Returns true when everything was written.
bool gravaCadastro(Tdm& dm, std::initializer_list<ModeloTabela*> modelos, const TrabalhoJunto& junto = {});

// Ends the edit of a grid cell still open, keeping what was typed (the row is "posted").
void encerraEdicao(QAbstractItemView* grade);

class VistaCadastro : public QIdentityProxyModel {
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;
    QSet<int> moeda;      // "R$ 1.234,56"
    QSet<int> situacao;   // "1 - Vencedora" for the stored "1"
    QSet<int> negrito;    // titles in bold
};

}  // namespace virer::ui
