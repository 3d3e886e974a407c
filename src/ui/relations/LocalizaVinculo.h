#pragma once

// TFrmPesquisaVinculo: the suite's application sources as a tree of groups and codes; the
// caller reads the group and code chosen after OK.

#include <QDialog>

class QCheckBox;
class QPushButton;
class QStandardItemModel;
class QTreeView;

namespace virer {
class Tdm;
}

namespace virer::ui {

class TFrmPesquisaVinculo : public QDialog {
    Q_OBJECT
public:
    // What each node of the tree carries.
    enum Papel { PapelGrupo = Qt::UserRole + 1, PapelCodigo, PapelEhGrupo };

    explicit TFrmPesquisaVinculo(Tdm& dm, QWidget* parent = nullptr);

    QTreeView* TreeView1() const { return TreeView1_; }
    QStandardItemModel* arvore() const { return modelo_; }
    QCheckBox* CHECK() const { return CHECK_; }

    // The source chosen (after OK); empty while no code node is chosen.
    QString VINGRUPO() const { return grupo_; }
    QString VINCODIGO() const { return codigo_; }

    // "Ok": ends with OK once a code is chosen.
    void btnOkClick();
    // Builds the tree again from the database (sources in use only while CHECK is ticked).
    void montaArvore();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void segueSelecao(const QModelIndex& atual);

    Tdm& dm_;
    QTreeView* TreeView1_;
    QStandardItemModel* modelo_;
    QCheckBox* CHECK_;
    QString grupo_;
    QString codigo_;
    bool montada_ = false;
};

}  // namespace virer::ui
