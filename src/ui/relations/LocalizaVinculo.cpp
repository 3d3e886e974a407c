/*
 * A modal picker of links shown as a two-level tree: group rows in bold, with their codes beneath.
 * The tree is built on first show and rebuilt when the checkbox is clicked, and the box decides
 * which links carregaVinculos returns. Moving the current item stores that row's group and code in
 * grupo_ and codigo_, and a group passes the move on to its first code. Enter, a double click and
 * Ok all go through btnOkClick, which accepts only once something has been stored.
 */
#include "ui/relations/LocalizaVinculo.h"

#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "relations/VinculosAplicacao.h"
#include "ui/principal/CoresGrade.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

namespace virer::ui {

namespace {

// The tree view answers Enter itself (it would start editing or do nothing); here Enter is OK.
class ArvoreVinculos : public QTreeView {
public:
    using QTreeView::QTreeView;
    // When this is empty, Enter keeps the tree's own handling.
    std::function<void()> aoConfirmar;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && aoConfirmar) {
            aoConfirmar();
            return;
        }
        QTreeView::keyPressEvent(e);
    }
};

}  // namespace

TFrmPesquisaVinculo::TFrmPesquisaVinculo(Tdm& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), TreeView1_(new ArvoreVinculos(this)), modelo_(new QStandardItemModel(this)),
      CHECK_(new QCheckBox(QStringLiteral("Só Vinculos com ficha ou conta"), this))
{
    setObjectName(QStringLiteral("TFrmPesquisaVinculo"));
    setWindowTitle(QStringLiteral("Pesquisa de Vínculos"));
    setAccessibleName(windowTitle());
    resize(560, 520);

    TreeView1_->setObjectName(QStringLiteral("TreeView1"));
    TreeView1_->setAccessibleName(QStringLiteral("Vínculos"));
    TreeView1_->setModel(modelo_);
    TreeView1_->setHeaderHidden(true);
    TreeView1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1_->setSelectionBehavior(QAbstractItemView::SelectRows);
    TreeView1_->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1_->setAllColumnsShowFocus(true);
    TreeView1_->setItemsExpandable(false);  // always open
    TreeView1_->setRootIsDecorated(false);
    pintaSelecaoGrade(TreeView1_);
    QPalette p = TreeView1_->palette();
    p.setColor(QPalette::Base, QColor(0xEF, 0xEF, 0xE6));
    TreeView1_->setPalette(p);
    // The cast holds because TreeView1_ is created as ArvoreVinculos in the initializer list.
    static_cast<ArvoreVinculos*>(TreeView1_)->aoConfirmar = [this] { btnOkClick(); };

    CHECK_->setObjectName(QStringLiteral("CHECK"));
    CHECK_->setAccessibleName(CHECK_->text());
    // setChecked does not emit clicked, so this preset only shapes the first build in showEvent.
    CHECK_->setChecked(true);
    auto* btnOk = new QPushButton(QStringLiteral("Ok"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setAccessibleName(QStringLiteral("Ok"));
    btnOk->setDefault(true);
    auto* BitBtn1 = new QPushButton(QStringLiteral("Cancela"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setAccessibleName(QStringLiteral("Cancela"));
    BitBtn1->setAutoDefault(false);

    auto* barra = new QHBoxLayout;
    barra->addWidget(CHECK_);
    barra->addStretch(1);
    barra->addWidget(btnOk);
    barra->addWidget(BitBtn1);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(TreeView1_, 1);
    coluna->addLayout(barra);

    // clicked fires only on the clerk's action; it rebuilds the tree with the new setting and
    // drops the choice made so far.
    connect(CHECK_, &QCheckBox::clicked, this, &TFrmPesquisaVinculo::montaArvore);
    connect(btnOk, &QPushButton::clicked, this, &TFrmPesquisaVinculo::btnOkClick);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(TreeView1_, &QTreeView::doubleClicked, this, [this](const QModelIndex&) { btnOkClick(); });
    // Every change of the current item, whether by key, mouse or code, runs through segueSelecao.
    connect(TreeView1_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& atual) { segueSelecao(atual); });
}

void TFrmPesquisaVinculo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Built when the window first shows: a box closed over it does not throw away the clerk's
    // choice.
    if (!montada_) {
        montada_ = true;
        montaArvore();
    }
}

void TFrmPesquisaVinculo::montaArvore()
{
    std::vector<relacoes::LinhaVinculo> linhas;
    try {
        // On either error linhas stays empty, so the tree below is built empty.
        linhas = relacoes::carregaVinculos(dm_, CHECK_->isChecked());
    } catch (const db::ErroBanco& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
    } catch (const ErroBaseNaoEncontrada&) {
    }
    modelo_->clear();
    // Cleared together with the model, so a choice from the previous tree cannot be accepted after
    // a rebuild.
    grupo_.clear();
    codigo_.clear();
    QFont negrito(QStringLiteral("Arial"));
    negrito.setBold(true);
    for (const relacoes::NoGrupo& g : relacoes::montaArvore(linhas)) {
        auto* no = new QStandardItem(g.texto);
        // Groups carry only their group and a true flag; children add their code and a false flag,
        // which segueSelecao reads to tell the two apart.
        no->setData(g.grupo, PapelGrupo);
        no->setData(true, PapelEhGrupo);
        no->setBackground(QColor(0x33, 0x62, 0x73));
        no->setForeground(QColor(Qt::white));
        no->setFont(negrito);
        for (const relacoes::NoVinculo& v : g.vinculos) {
            auto* filho = new QStandardItem(v.texto);
            filho->setData(v.grupo, PapelGrupo);
            filho->setData(v.codigo, PapelCodigo);
            filho->setData(false, PapelEhGrupo);
            no->appendRow(filho);
        }
        modelo_->appendRow(no);
    }
    // Expanded here because setItemsExpandable(false) gives the clerk no way to open groups. The
    // first code, made current next, emits currentChanged, so segueSelecao fills grupo_ and
    // codigo_ without a click.
    TreeView1_->expandAll();
    // The clerk starts on the first code: Enter at once takes it.
    if (modelo_->rowCount() > 0)
        TreeView1_->setCurrentIndex(modelo_->index(0, 0, modelo_->index(0, 0)));
    TreeView1_->setFocus();
}

void TFrmPesquisaVinculo::segueSelecao(const QModelIndex& atual)
{
    if (!atual.isValid())
        return;
    // Moving to the first child re-enters segueSelecao with that child, which then stores its
    // values; an empty group has no child and leaves the earlier values in place.
    if (atual.data(PapelEhGrupo).toBool()) {
        // A group stands for its first code.
        const QModelIndex primeiro = modelo_->index(0, 0, atual);
        if (primeiro.isValid())
            TreeView1_->setCurrentIndex(primeiro);
        return;
    }
    grupo_ = atual.data(PapelGrupo).toString();
    codigo_ = atual.data(PapelCodigo).toString();
}

void TFrmPesquisaVinculo::btnOkClick()
{
    // Both are empty only when no code has been current since the tree was last built.
    if (codigo_.isEmpty() && grupo_.isEmpty()) {
        mostraMensagem(QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"), QStringLiteral("Atenção"),
                       Icone::Informacao);
        TreeView1_->setFocus();
        return;
    }
    accept();
}

}  // namespace virer::ui
