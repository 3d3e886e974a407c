#pragma once

// The error grid's model: the run's error table, columns STATUS ("..."), SEQ, TIPO, CHAVE,
// ERRO and SOLUÇÃO (the first 250 characters of the solution), rows shaded alternately.

#include "export/LogErros.h"

#include <QAbstractTableModel>

#include <vector>

namespace virer::ui {

class ModeloErros : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void limpa();
    void acrescenta(std::vector<exporta::RegistroErro> novos);
    const std::vector<exporta::RegistroErro>& registros() const { return registros_; }

    int rowCount(const QModelIndex& pai = {}) const override;
    int columnCount(const QModelIndex& pai = {}) const override;
    QVariant data(const QModelIndex& indice, int papel) const override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel) const override;

private:
    std::vector<exporta::RegistroErro> registros_;
};

}  // namespace virer::ui
