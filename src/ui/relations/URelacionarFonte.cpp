/*
 * Lets the clerk give each application source the court's code from list "01". The constructor
 * builds a grid over the sources table, coloured by whether each VINCODIGO_TCE is found in the
 * shared list. FormShow reads that list and then loads the rows. F2 on the grid is caught by
 * eventFilter and opens the list picker for the current row; after a pick the list is read again.
 * The band under the grid always follows the current row's code. Edits stay in memory until
 * "&Salvar" writes them through salvaGrade, and "&Voltar" reverts them and rolls back an open
 * transaction.
 */
#include "ui/relations/URelacionarFonte.h"

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "relations/RelacionamentoFichas.h"
#include "relations/VinculosAplicacao.h"
#include "ui/principal/AbreModal.h"
#include "ui/principal/GradeEdicao.h"
#include "ui/relations/ULista.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace virer::ui {

using relacoes::listaDe;

// Members are initialised in the header's order, and lista_ comes before cdsFonte_ there, so the
// empty shared holder already exists when coresCodigoTce receives it for the colour rule.
TFrmRelacionarFonte::TFrmRelacionarFonte(Tdm& dm, QWidget* parent)
    : JanelaModal(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dm_(dm),
      lista_(std::make_shared<std::optional<exporta::ListaCodigos>>()),
      cdsFonte_(new ModeloTabela(relacoes::tabelaFontes(),
                                 {{QStringLiteral("VINCODIGO_TCE"), QStringLiteral(" SAGRES ")},
                                  {QStringLiteral("CODIGO"), QStringLiteral(" Código")},
                                  {QStringLiteral("DESCRICAO"), QStringLiteral(" Descrição")}},
                                 relacoes::coresCodigoTce(lista_, QStringLiteral("VINCODIGO_TCE")), this)),
      DBGrid1_(criaGrade(this, cdsFonte_, QStringLiteral("DBGrid1"), QStringLiteral("Vinculos de Aplicação"), {8, 9, 60})),
      lblTitulo2_(new QLabel(this))
{
    // The open connection is dropped before this window's first query.
    dm_.fechaConexao();
    setObjectName(QStringLiteral("TFrmRelacionarFonte"));
    setWindowTitle(QStringLiteral("Relacionamento dos Vinculos de Aplicação com a Tabelas do SAGRES"));
    resize(820, 560);
    abre = [](QDialog* janela) { return AbreModal(janela); };
    // F2 reaches eventFilter only because the grid has this window installed as its filter.
    DBGrid1_->installEventFilter(this);

    auto* faixa = new QHBoxLayout;
    faixa->setContentsMargins(8, 0, 8, 0);
    auto* rotuloFaixa = new QLabel(QStringLiteral("VIR-ER: "), this);
    rotuloFaixa->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    lblTitulo2_->setObjectName(QStringLiteral("lblTitulo2"));
    lblTitulo2_->setAccessibleName(QStringLiteral("VIR-ER"));
    // The bold "VIR-ER: " caption is the buddy of the band, so the band is announced together with
    // its caption.
    rotuloFaixa->setBuddy(lblTitulo2_);
    faixa->addWidget(rotuloFaixa);
    faixa->addWidget(lblTitulo2_, 1);

    auto* btnOK = criaBotao(this, QStringLiteral("&Salvar"), QStringLiteral("btnOK"));
    auto* btncancelar = criaBotao(this, QStringLiteral("&Voltar"), QStringLiteral("btncancelar"));
    auto* barra = criaBarraBotoes(this, QStringLiteral("::/IDH_Topic210.htm"), {btnOK, btncancelar});
    // The two key hints go in at positions 1 and 2 of the bar that criaBarraBotoes built.
    barra->insertWidget(1, new QLabel(QStringLiteral("F2 - para Localizar Vinculo"), this));
    barra->insertWidget(2, new QLabel(QStringLiteral("Setas de Direção = Navegação"), this));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(criaFaixaTitulo(this, QStringLiteral("   Relação de Vinculos de Aplicação")));
    coluna->addWidget(DBGrid1_, 1);
    coluna->addLayout(faixa);
    coluna->addLayout(barra);

    connect(btnOK, &QPushButton::clicked, this, &TFrmRelacionarFonte::btnOKClick);
    connect(btncancelar, &QPushButton::clicked, this, &TFrmRelacionarFonte::reject);
    // The band is refreshed when the current row moves, when a cell changes (such as after a
    // pick), and after a full reload.
    connect(DBGrid1_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFrmRelacionarFonte::atualizaFaixa);
    connect(cdsFonte_, &QAbstractItemModel::dataChanged, this, &TFrmRelacionarFonte::atualizaFaixa);
    connect(cdsFonte_, &QAbstractItemModel::modelReset, this, &TFrmRelacionarFonte::atualizaFaixa);
}

void TFrmRelacionarFonte::FormShow()
{
    // The list is read before the rows are loaded, so the first paint already has its colours and
    // its band.
    leLista();
    carregaGrade(dm_, cdsFonte_, QString::fromLatin1(relacoes::kSqlFontes));
    // On an empty result no row is made current, and atualizaFaixa then leaves the band blank.
    if (cdsFonte_->rowCount() > 0)
        DBGrid1_->setCurrentIndex(cdsFonte_->index(0, 0));
    DBGrid1_->setFocus();
}

void TFrmRelacionarFonte::leLista()
{
    // Reads list "01" from the TD folder into the holder that the colour rule shares, then
    // repaints and refreshes the band, because any row's status may have changed.
    releListaTce(lista_, PegaDiretorio(QStringLiteral("TD"), dm_.configuracao()), QStringLiteral("01"));
    cdsFonte_->atualizaCores();
    atualizaFaixa();
}

void TFrmRelacionarFonte::atualizaFaixa()
{
    const QModelIndex atual = DBGrid1_->currentIndex();
    // item is null when there is no current row, when no list was read, or when the row's code is
    // not in it; in each of these cases the band is cleared.
    const exporta::ItemCodigo* item =
        atual.isValid() && listaDe(lista_)
            ? listaDe(lista_)->procura(cdsFonte_->tabela().valor(atual.row(), QStringLiteral("VINCODIGO_TCE")).toString())
            : nullptr;
    // For a code whose description is "X", the band shows 17 spaces followed by "X".
    lblTitulo2_->setText(item ? QString(17, QLatin1Char(' ')) + item->descricao : QString());
}

void TFrmRelacionarFonte::abreLista()
{
    const QModelIndex atual = DBGrid1_->currentIndex();
    // F2 with no current row does nothing.
    if (!atual.isValid())
        return;
    const int linha = atual.row();
    const TabelaEditavel& t = cdsFonte_->tabela();
    TFLista lista(PegaDiretorio(QStringLiteral("TD"), dm_.configuracao()), QStringLiteral("01"), this);
    lista.pNome()->setText(QStringLiteral("01 - Relação de Vinculos de Aplicação"));
    lista.lblStatus()->setText(t.valor(linha, QStringLiteral("CODIGO")).toString() + QStringLiteral(" - ")
                               + t.valor(linha, QStringLiteral("DESCRICAO")).toString());
    // The picker, the function that shows it and a re-read of the list are handed to
    // relacionaPelaLista, which works on row linha's VINCODIGO_TCE column.
    relacionaPelaLista(lista, abre, [this] { leLista(); }, *cdsFonte_, linha, QStringLiteral("VINCODIGO_TCE"));
}

bool TFrmRelacionarFonte::btnOKClick()
{
    // Returns whatever salvaGrade reports.
    return salvaGrade(dm_, cdsFonte_, QStringLiteral("Informações Salvas Com Sucesso!"), QStringLiteral("Atenção"));
}

void TFrmRelacionarFonte::reject()
{
    // Edits in the model are reverted first. A rollback runs only when a connection is open and a
    // transaction is pending; otherwise the window simply closes.
    cdsFonte_->reverteTodas();
    if (dm_.conectado() && dm_.emTransacao())
        dm_.rollback();
    JanelaModal::reject();
}

bool TFrmRelacionarFonte::eventFilter(QObject* alvo, QEvent* evento)
{
    // F2 on the grid is consumed here; every other event goes on to the base filter.
    if (alvo == DBGrid1_ && ehF2(evento)) {
        abreLista();
        return true;
    }
    return JanelaModal::eventFilter(alvo, evento);
}

}  // namespace virer::ui
