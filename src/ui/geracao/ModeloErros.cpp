/*
 * Serves the run's error records to the error grid as a flat six-column table. limpa empties it
 * with a model reset, and acrescenta appends a whole batch under one row-insert notification. data
 * maps each column to a field of the record and takes the row's shade from corLinhaGrade.
 */
#include "ui/geracao/ModeloErros.h"

#include "ui/principal/CoresGrade.h"

namespace virer::ui {

void ModeloErros::limpa()
{
    beginResetModel();
    registros_.clear();
    endResetModel();
}

void ModeloErros::acrescenta(std::vector<exporta::RegistroErro> novos)
{
    if (novos.empty())
        return;
    const int n = int(registros_.size());
    // A batch of 3 appended to 5 rows announces rows 5 to 7; an empty batch returned above, since
    // it would have given a last row before the first.
    beginInsertRows({}, n, n + int(novos.size()) - 1);
    for (auto& r : novos)
        registros_.push_back(std::move(r));
    endInsertRows();
}

int ModeloErros::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(registros_.size());
}

int ModeloErros::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : 6;
}

QVariant ModeloErros::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid())
        return {};
    const exporta::RegistroErro& r = registros_.at(size_t(indice.row()));
    if (papel == Qt::DisplayRole || papel == Qt::ToolTipRole) {
        switch (indice.column()) {
        case 0: return r.status;
        case 1: return r.seq;
        case 2: return r.tipo;
        case 3: return r.id;
        case 4: return r.erro;
        // Column 5 shows corrigir() in the cell but the whole solucao as its tooltip.
        default: return papel == Qt::ToolTipRole ? r.solucao : r.corrigir();
        }
    }
    if (papel == Qt::BackgroundRole)
        return corLinhaGrade(indice.row());
    if (papel == Qt::ForegroundRole)
        return QColor(Qt::black);
    return {};
}

QVariant ModeloErros::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    static const char* const titulos[] = {"...", "SEQ", "TIPO", "CHAVE", "ERRO", "SOLUÇÃO"};
    return QString::fromUtf8(titulos[secao]);
}

}  // namespace virer::ui
