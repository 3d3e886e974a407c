/*
 * A pick list: a code box and a description box above a table or tree view. ModeloLista shows a
 * relacoes::ListaEscolha as a flat table. FiltroSeletor sits between any source model and the
 * view: it hides rows whose code or description columns do not hold the typed text and paints
 * alternating row backgrounds. Seletor wires the boxes to the filter and keeps the clerk's chosen
 * row across refilters. It turns Enter, Escape and double clicks into the escolhido and desistiu
 * signals. defineModelo or defineLista gives the filter its source; the view's model stays the
 * filter throughout.
 */
#include "ui/principal/Seletor.h"

#include "ui/principal/CoresGrade.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>

namespace virer::ui {

using relacoes::FormaColuna;

// ---- ModeloLista ------------------------------------------------------------------------------

void ModeloLista::define(relacoes::ListaEscolha lista)
{
    // The reset makes the proxy and views drop every index into the old list before it is
    // replaced.
    beginResetModel();
    lista_ = std::move(lista);
    endResetModel();
}

int ModeloLista::rowCount(const QModelIndex& pai) const
{
    // Only the invalid root has rows, so in a tree view this model shows no expandable children.
    return pai.isValid() ? 0 : int(lista_.linhas.size());
}

int ModeloLista::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(lista_.colunas.size());
}

QVariant ModeloLista::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid())
        return {};
    const QString& texto = lista_.linhas.at(size_t(indice.row())).at(indice.column());
    switch (papel) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return texto;
    case Qt::ToolTipRole:  // a description cut at the column's edge is read whole here
        return lista_.colunas.at(size_t(indice.column())).forma == FormaColuna::Descricao && !texto.isEmpty()
                   ? QVariant(texto)
                   : QVariant();
    // Text is black whatever the palette; the background comes from FiltroSeletor::data.
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant ModeloLista::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Only horizontal display titles come from the list; the bound on columnCount() keeps an
    // out-of-range section from indexing colunas.
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole && secao >= 0 && secao < columnCount())
        return lista_.colunas.at(size_t(secao)).titulo;
    return QAbstractTableModel::headerData(secao, orientacao, papel);
}

// ---- FiltroSeletor ----------------------------------------------------------------------------

FiltroSeletor::FiltroSeletor(QObject* pai) : QSortFilterProxyModel(pai)
{
    // A tree parent stays when any descendant matches, and the children of a matching parent stay
    // too, so a match keeps its context.
    setRecursiveFilteringEnabled(true);
    setAutoAcceptChildRows(true);
}

void FiltroSeletor::defineColunas(int codigo, QList<int> descricoes, BuscaCodigo busca)
{
    colunaCodigo_ = codigo;
    colunasDescricao_ = std::move(descricoes);
    busca_ = busca;
    // The searched columns changed, so every row is judged again at once.
    invalidateRowsFilter();
}

void FiltroSeletor::defineTextos(const QString& codigo, const QString& descricao)
{
    // Unchanged texts skip the invalidation, so a redundant textChanged costs nothing.
    if (codigo == codigo_ && descricao == descricao_)
        return;
    codigo_ = codigo;
    descricao_ = descricao;
    // One change of layout, not a removal per run of rows hidden: a key that hides nine rows
    // in ten of a long list would otherwise redo the view a thousand times. Never a reset.
    invalidate();
}

bool FiltroSeletor::filterAcceptsRow(int linha, const QModelIndex& pai) const
{
    const QAbstractItemModel* m = sourceModel();
    // Both tests must pass. With BuscaCodigo::Inicio and "ab" typed, code "AB12" matches and "XAB"
    // does not; with the other search "XAB" matches too. The description test passes when any
    // listed column contains the text, ignoring case; with no description columns, any description
    // text rejects every row.
    if (!codigo_.isEmpty()) {
        const QString codigo = m->index(linha, colunaCodigo_, pai).data().toString();
        const bool casa = busca_ == BuscaCodigo::Inicio ? codigo.startsWith(codigo_, Qt::CaseInsensitive)
                                                        : codigo.contains(codigo_, Qt::CaseInsensitive);
        if (!casa)
            return false;
    }
    if (descricao_.isEmpty())
        return true;
    for (int c : colunasDescricao_)
        if (m->index(linha, c, pai).data().toString().contains(descricao_, Qt::CaseInsensitive))
            return true;
    return false;
}

QVariant FiltroSeletor::data(const QModelIndex& indice, int papel) const
{
    // The colour follows the proxy's row number, so the alternation stays in step with the rows on
    // screen after filtering, not with the source rows.
    if (papel == Qt::BackgroundRole && indice.isValid())
        return corLinhaGrade(indice.row());
    return QSortFilterProxyModel::data(indice, papel);
}

// ---- Seletor ----------------------------------------------------------------------------------

Seletor::Seletor(Forma forma, QWidget* pai)
    : QWidget(pai), forma_(forma), edCodigo_(new QLineEdit(this)), edPesquisa_(new QLineEdit(this)),
      filtro_(new FiltroSeletor(this))
{
    edCodigo_->setObjectName(QStringLiteral("edCodigo"));
    edCodigo_->setAccessibleName(QStringLiteral("Código"));
    edPesquisa_->setObjectName(QStringLiteral("edPesquisa"));
    edPesquisa_->setAccessibleName(QStringLiteral("Descrição"));
    auto* rotuloCodigo = new QLabel(QStringLiteral("Código:"), this);
    rotuloCodigo->setBuddy(edCodigo_);
    auto* rotuloPesquisa = new QLabel(QStringLiteral("Descrição:"), this);
    rotuloPesquisa->setBuddy(edPesquisa_);

    // Forma::Arvore builds a tree view; any other forma builds a table without the row header.
    if (forma == Forma::Arvore) {
        auto* arvore = new QTreeView(this);
        arvore->setUniformRowHeights(true);
        arvore->header()->setStretchLastSection(false);
        vista_ = arvore;
    } else {
        auto* tabela = new QTableView(this);
        tabela->verticalHeader()->hide();
        tabela->setWordWrap(false);
        tabela->setCornerButtonEnabled(false);
        vista_ = tabela;
    }
    vista_->setObjectName(QStringLiteral("grade"));
    vista_->setAccessibleName(QStringLiteral("Lista"));
    vista_->setModel(filtro_);
    vista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista_->setSelectionMode(QAbstractItemView::SingleSelection);
    vista_->setTextElideMode(Qt::ElideRight);
    pintaSelecaoGrade(vista_);

    auto* grade = new QGridLayout(this);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->addWidget(rotuloCodigo, 0, 0);
    grade->addWidget(rotuloPesquisa, 0, 1);
    grade->addWidget(edCodigo_, 1, 0);
    grade->addWidget(edPesquisa_, 1, 1);
    grade->addWidget(vista_, 2, 0, 1, 2);
    // The description column takes three parts of the spare width for the code column's one.
    grade->setColumnStretch(1, 3);
    grade->setColumnStretch(0, 1);
    grade->setRowStretch(2, 1);

    // The view's model is the filter for good: one selection model for every list it shows.
    connect(vista_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex& atual) {
        // Column 0 of the source row is kept as a persistent index, so it survives refiltering.
        if (!movendo_ && atual.isValid())
            escolhaDoUsuario_ = filtro_->mapToSource(atual.siblingAtColumn(0));
    });
    connect(edCodigo_, &QLineEdit::textChanged, this, &Seletor::filtra);
    connect(edPesquisa_, &QLineEdit::textChanged, this, &Seletor::filtra);
    connect(vista_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            emit escolhido();
    });
    // The boxes and the view share the key handling in eventFilter.
    for (QObject* o : {static_cast<QObject*>(edCodigo_), static_cast<QObject*>(edPesquisa_),
                       static_cast<QObject*>(vista_)})
        o->installEventFilter(this);
}

void Seletor::defineModelo(QAbstractItemModel* modelo, int colunaCodigo, QList<int> descricoes, BuscaCodigo busca)
{
    // Kept here because ajustaColunas reads it after this list is moved into the filter.
    descricoes_ = descricoes;
    filtro_->setSourceModel(modelo);
    filtro_->defineColunas(colunaCodigo, std::move(descricoes), busca);
    ajustaColunas();
    // A new model drops the old choice, so filtra lands on the first row shown.
    escolhaDoUsuario_ = QPersistentModelIndex();
    filtra();
}

void Seletor::defineLista(relacoes::ListaEscolha lista, BuscaCodigo busca)
{
    if (!modeloLista_)
        modeloLista_ = new ModeloLista(this);
    int codigo = -1;
    QList<int> descricoes;
    // Every description column is searched, but only the first code column filters; e.g. [Codigo,
    // Descricao, Codigo, Descricao] gives codigo 0 and descricoes {1, 3}. With no code column,
    // column 0 is used through max(codigo, 0).
    for (size_t i = 0; i < lista.colunas.size(); ++i) {
        if (lista.colunas[i].forma == FormaColuna::Descricao)
            descricoes << int(i);
        else if (codigo < 0 && lista.colunas[i].forma == FormaColuna::Codigo)
            codigo = int(i);
    }
    modeloLista_->define(std::move(lista));
    defineModelo(modeloLista_, std::max(codigo, 0), descricoes, busca);
}

// Codes and months as wide as their texts; descriptions share what is left of the view and are
// cut with an ellipsis, so every column the clerk needs is in view whatever the text's length.
void Seletor::ajustaColunas()
{
    // The static_casts rely on vista_ having been built for forma_ in the constructor.
    QHeaderView* h = forma_ == Forma::Arvore ? static_cast<QTreeView*>(vista_)->header()
                                             : static_cast<QTableView*>(vista_)->horizontalHeader();
    const int colunas = filtro_->columnCount();
    for (int c = 0; c < colunas; ++c) {
        if (descricoes_.contains(c)) {
            h->setSectionResizeMode(c, QHeaderView::Stretch);
        } else {
            h->setSectionResizeMode(c, QHeaderView::Interactive);
            if (forma_ == Forma::Arvore)
                static_cast<QTreeView*>(vista_)->resizeColumnToContents(c);
            else
                static_cast<QTableView*>(vista_)->resizeColumnToContents(c);
        }
    }
    // With no description column to stretch, the last column takes the spare width.
    if (descricoes_.isEmpty() && colunas > 0)
        h->setStretchLastSection(true);
}

void Seletor::filtra()
{
    // A row filtered out moves the view to a neighbour: that is not the clerk's choice.
    movendo_ = true;
    // While the flag is set, the currentChanged handler ignores the current-row moves this
    // invalidation causes.
    filtro_->defineTextos(edCodigo_->text(), edPesquisa_->text());
    movendo_ = false;
    // Typing in either box opens every branch so matches deep in the tree show; clearing both
    // boxes leaves the branches as they are.
    if (forma_ == Forma::Arvore && (!edCodigo_->text().isEmpty() || !edPesquisa_->text().isEmpty()))
        static_cast<QTreeView*>(vista_)->expandAll();
    // Back to the clerk's row whenever it is shown; else the first row shown, so Enter always
    // takes a row the clerk can see.
    const QModelIndex dele = filtro_->mapFromSource(escolhaDoUsuario_);
    // If the clerk picked row 7 and the new text hides it, the first shown row becomes current,
    // but escolhaDoUsuario_ still holds row 7; erasing the text brings it back.
    if (dele.isValid())
        vaiPara(dele);
    else if (filtro_->rowCount() > 0)
        vaiPara(filtro_->index(0, 0));
}

void Seletor::vaiPara(const QModelIndex& linhaVista)
{
    // Moves made by code are masked the same way, so they never replace the clerk's choice.
    movendo_ = true;
    vista_->setCurrentIndex(linhaVista);
    vista_->scrollTo(linhaVista);
    movendo_ = false;
}

QModelIndex Seletor::escolha() const
{
    const QModelIndex i = vista_->currentIndex();
    // Column 0 of the current row, in source-model terms, whatever cell is current; invalid when
    // nothing is current.
    return i.isValid() ? filtro_->mapToSource(i.siblingAtColumn(0)) : QModelIndex();
}

void Seletor::escolhe(const QModelIndex& linha)
{
    // A row the current filter hides is ignored: neither selected nor remembered.
    const QModelIndex i = filtro_->mapFromSource(linha.siblingAtColumn(0));
    if (!i.isValid())
        return;
    escolhaDoUsuario_ = linha.siblingAtColumn(0);
    vaiPara(i);
}

bool Seletor::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QWidget::eventFilter(alvo, evento);
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    // Enter is consumed even with no current row, so it goes no further than this filter.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        if (vista_->currentIndex().isValid())
            emit escolhido();
        return true;
    }
    // Escape is consumed and only signalled; closing is left to whoever listens to desistiu.
    if (tecla == Qt::Key_Escape) {
        emit desistiu();
        return true;
    }
    // From either box the arrows go on in the list.
    if (alvo != vista_ && (tecla == Qt::Key_Down || tecla == Qt::Key_Up)) {
        vista_->setFocus();
        // This press still reaches the box; the view, now focused, takes the following ones.
        return false;
    }
    return QWidget::eventFilter(alvo, evento);
}

}  // namespace virer::ui
