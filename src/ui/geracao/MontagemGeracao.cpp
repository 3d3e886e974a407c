// How the generation window is laid out: its controls, their names, the lists and the bars.
// What they do is in UGeraArquivoTXT.cpp.

#include "ui/geracao/UGeraArquivoTXT.h"

#include "core/Configuracao.h"
#include "core/DiagnosticoConexao.h"
#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "export/PreCondicoes.h"
#include "export/RegrasJanela.h"
#include "export/ValidacaoFormulario.h"
#include "reports/RelatorioErros.h"
#include "ui/geracao/ExecucaoEmFundo.h"
#include "ui/geracao/ModeloErros.h"
#include "ui/principal/AbreModal.h"
#include "ui/principal/CoresGrade.h"
#include "ui/principal/ComboAcessivel.h"
#include "ui/principal/Programas.h"
#include "ui/relations/LocalizaEmpresa.h"
#include "ui/reports/PreviaRelatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTextBrowser>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace virer::ui {

using namespace virer::exporta;

namespace {

constexpr const char* kTopicoAjuda = "::/IDH_Topic1820.htm";

// Builds a caption label bound as buddy to its control, so the label's mnemonic focuses that
// control. The control also gets the trimmed caption as its accessible name; a combo box gets it
// through nomeiaCombo, any other widget through setAccessibleName.
QLabel* rotulo(const QString& texto, QWidget* parceiro, QWidget* pai)
{
    auto* l = new QLabel(texto, pai);
    l->setBuddy(parceiro);
    if (auto* combo = qobject_cast<QComboBox*>(parceiro))
        nomeiaCombo(combo, texto.trimmed());
    else
        parceiro->setAccessibleName(texto.trimmed());
    return l;
}

// Creates a progress bar in its idle state: range 0 to 100, value 0, text 0%. limpa in
// UGeraArquivoTXT.cpp puts both bars back into this same state, and the object name lets each bar
// be found by name.
QProgressBar* barra(const QString& nome, const QString& papel, QWidget* pai)
{
    auto* b = new QProgressBar(pai);
    b->setObjectName(nome);
    b->setAccessibleName(papel);
    b->setRange(0, 100);
    b->setValue(0);
    b->setTextVisible(true);
    b->setFormat(QStringLiteral("0%"));
    b->setAlignment(Qt::AlignCenter);
    return b;
}

}  // namespace

// Builds every widget from top to bottom: the caption band, the form grid, the splitter with the
// status list over the error grid, and the footer with label, bars and buttons. It must run after
// execucao_ and modeloErros_ exist, because the grid is given modeloErros_ and the model's signals
// are connected here; the constructor creates both before calling it.
void TfrmGeraArquivoTXT::montaJanela()
{
    setAutoFillBackground(true);
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 8, 8, 8);
    coluna->setSpacing(6);

    // Caption band.
    auto* faixa = new QWidget(this);
    faixa->setObjectName(QStringLiteral("pnlTitulo"));
    faixa->setAutoFillBackground(true);
    // Window is the band's own background, painted because autoFillBackground is on; WindowText
    // turns the labels on the band white.
    QPalette pf = faixa->palette();
    pf.setColor(QPalette::Window, QColor(0x1F, 0x3A, 0x5F));
    pf.setColor(QPalette::WindowText, Qt::white);
    faixa->setPalette(pf);
    auto* linhaFaixa = new QHBoxLayout(faixa);
    linhaFaixa->setContentsMargins(12, 6, 12, 6);
    // Only the prefix is set here; FormShow appends the client's MEXER value once it has been
    // read.
    lblTitulo_ = new QLabel(QStringLiteral("S A G R E S  -  "), faixa);
    lblTitulo_->setObjectName(QStringLiteral("lblTitulo"));
    QFont ft = lblTitulo_->font();
    ft.setPointSizeF(ft.pointSizeF() * 1.6);
    ft.setBold(true);
    lblTitulo_->setFont(ft);
    auto* versao = new QLabel(QStringLiteral("Sagres Layout Versão 10.00.0"), faixa);
    versao->setObjectName(QStringLiteral("lblVersaoLayout"));
    btnAjuda_ = new QToolButton(faixa);
    btnAjuda_->setObjectName(QStringLiteral("btnAjuda"));
    btnAjuda_->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    btnAjuda_->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    btnAjuda_->setAccessibleName(QStringLiteral("Abrir Arquivo de Ajuda"));
    btnAjuda_->setAutoRaise(true);
    connect(btnAjuda_, &QToolButton::clicked, this, [] { AbreAjuda(QString::fromLatin1(kTopicoAjuda)); });
    linhaFaixa->addWidget(lblTitulo_);
    linhaFaixa->addStretch(1);
    linhaFaixa->addWidget(versao);
    linhaFaixa->addWidget(btnAjuda_);
    coluna->addWidget(faixa);

    // The form.
    auto* form = new QWidget(this);
    auto* grade = new QGridLayout(form);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setHorizontalSpacing(10);

    // Each item begins with the two-digit month, because cboMesSAGRESChange and formulario take
    // the month from the first two characters of the text.
    cboMesSAGRES_ = new QComboBox(form);
    cboMesSAGRES_->setObjectName(QStringLiteral("cboMesSAGRES"));
    cboMesSAGRES_->addItems({QStringLiteral("01 - Janeiro"), QStringLiteral("02 - Fevereiro"), QStringLiteral("03 - Março"),
                             QStringLiteral("04 - Abril"), QStringLiteral("05 - Maio"), QStringLiteral("06 - Junho"),
                             QStringLiteral("07 - Julho"), QStringLiteral("08 - Agosto"), QStringLiteral("09 - Setembro"),
                             QStringLiteral("10 - Outubro"), QStringLiteral("11 - Novembro"),
                             QStringLiteral("12 - Dezembro")});
    cboMesSAGRES_->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    // With index -1 no month is chosen, so the placeholder shows and formulario reports an empty
    // mes until the user picks one.
    cboMesSAGRES_->setCurrentIndex(-1);
    nomeiaCombo(cboMesSAGRES_, QStringLiteral("Mês de Referência"));
    cboMesSAGRES_->setMinimumWidth(170);
    // The connection is made after the index is set to -1, so building the window sets off no
    // month change.
    connect(cboMesSAGRES_, &QComboBox::currentIndexChanged, this, [this](int) { cboMesSAGRESChange(); });

    edNome_ = new QLineEdit(form);
    edNome_->setObjectName(QStringLiteral("edNome"));
    edCPF_ = new QLineEdit(form);
    edCPF_->setObjectName(QStringLiteral("edCPF"));
    edCPF_->setMaximumWidth(160);
    cbAto_ = new QComboBox(form);
    cbAto_->setObjectName(QStringLiteral("cbAto"));
    // The box is editable so a type other than the four listed can be typed; formulario reads
    // currentText, and FormShow fills the box with setEditText.
    cbAto_->setEditable(true);
    cbAto_->addItems({QStringLiteral("1 - Lei"), QStringLiteral("2 - Decreto"), QStringLiteral("3 - Portaria"),
                      QStringLiteral("4 - Outros")});
    cbAto_->setCurrentIndex(-1);
    // The box stays empty until FormShow writes the saved value into it.
    cbAto_->setEditText(QString());

    // This caption is built by hand rather than through rotulo, so the combo keeps the accessible
    // name nomeiaCombo gave it above, without the colon.
    auto* mes = new QLabel(QStringLiteral("Mês de Referência:"), form);
    mes->setBuddy(cboMesSAGRES_);
    // In the grid, row 0 holds the captions and row 1 their controls, in four columns. Row 2 holds
    // the path, entity and unit boxes, and row 3 the option checkboxes.
    grade->addWidget(mes, 0, 0);
    grade->addWidget(cboMesSAGRES_, 1, 0);
    grade->addWidget(rotulo(QStringLiteral("Nome do Secretário Municipal Resnponsável:"), edNome_, form), 0, 1);
    grade->addWidget(edNome_, 1, 1);
    grade->addWidget(rotulo(QStringLiteral("CPF: (99999999999)"), edCPF_, form), 0, 2);
    grade->addWidget(edCPF_, 1, 2);
    grade->addWidget(rotulo(QStringLiteral("Tipo de Ato Juridico:"), cbAto_, form), 0, 3);
    grade->addWidget(cbAto_, 1, 3);

    auto* grupoCaminho = new QGroupBox(QStringLiteral(" Salvo Arquivos em: "), form);
    auto* lc = new QHBoxLayout(grupoCaminho);
    edCaminho_ = new QLineEdit(grupoCaminho);
    edCaminho_->setObjectName(QStringLiteral("edCaminho"));
    edCaminho_->setAccessibleName(QStringLiteral("Salvo Arquivos em:"));
    btnAbrir_ = new QToolButton(grupoCaminho);
    btnAbrir_->setObjectName(QStringLiteral("btnAbrir"));
    btnAbrir_->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    btnAbrir_->setToolTip(QStringLiteral("Selecione o Diretório"));
    btnAbrir_->setAccessibleName(QStringLiteral("Selecione o Diretório"));
    connect(btnAbrir_, &QToolButton::clicked, this, &TfrmGeraArquivoTXT::btnAbrirClick);
    lc->addWidget(edCaminho_, 1);
    lc->addWidget(btnAbrir_);
    // The path box spans columns 0 and 1.
    grade->addWidget(grupoCaminho, 2, 0, 1, 2);

    auto* grupoEntidade = new QGroupBox(QStringLiteral(" Entidade Contábil: "), form);
    auto* le = new QHBoxLayout(grupoEntidade);
    edEmpresa_ = new QLineEdit(grupoEntidade);
    edEmpresa_->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa_->setAccessibleName(QStringLiteral("Entidade Contábil:"));
    edEmpresa_->setMaximumWidth(70);
    btnEntidade_ = new QToolButton(grupoEntidade);
    btnEntidade_->setObjectName(QStringLiteral("btnEntidade"));
    btnEntidade_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    btnEntidade_->setToolTip(QStringLiteral("Pesquisa de Empresas"));
    btnEntidade_->setAccessibleName(QStringLiteral("Pesquisa de Empresas"));
    connect(btnEntidade_, &QToolButton::clicked, this, &TfrmGeraArquivoTXT::btnEntidadeClick);
    lblNome_ = new QLabel(grupoEntidade);
    lblNome_->setObjectName(QStringLiteral("lblNome"));
    lblNome_->setAccessibleName(QStringLiteral("Nome da Entidade"));
    // Every change to the entity code looks the name up again through edEmpresaChange.
    connect(edEmpresa_, &QLineEdit::textChanged, this, &TfrmGeraArquivoTXT::edEmpresaChange);
    le->addWidget(edEmpresa_);
    le->addWidget(btnEntidade_);
    le->addWidget(lblNome_, 1);
    grade->addWidget(grupoEntidade, 2, 2, 1, 1);

    auto* grupoUnidade = new QGroupBox(QStringLiteral(" Unidade Gestora: "), form);
    auto* lu = new QHBoxLayout(grupoUnidade);
    edUnidade_ = new QLineEdit(grupoUnidade);
    edUnidade_->setObjectName(QStringLiteral("edUnidade"));
    edUnidade_->setAccessibleName(QStringLiteral("Unidade Gestora:"));
    lu->addWidget(edUnidade_);
    grade->addWidget(grupoUnidade, 2, 3);

    auto* opcoes = new QHBoxLayout;
    chINICIAL_ = new QCheckBox(QStringLiteral("Não Exportar Arquivos Iniciais"), form);
    chINICIAL_->setObjectName(QStringLiteral("chINICIAL"));
    chINICIAL_->setToolTip(QStringLiteral("01. ORÇAMENTO\n24. RESTOS INSCRITOS\n29. SALDO INICIAL"));
    chConsolidado_ = new QCheckBox(QStringLiteral("Exportar Dados Consolidados"), form);
    chConsolidado_->setObjectName(QStringLiteral("chConsolidado"));
    // The consolidated export starts checked. The initial-files and chart-of-accounts boxes are
    // set by cboMesSAGRESChange once a month is picked.
    chConsolidado_->setChecked(true);
    chElenco_ = new QCheckBox(QStringLiteral("Exportar Elenco Contábil"), form);
    chElenco_->setObjectName(QStringLiteral("chElenco"));
    chFORNECEDOR_ = new QCheckBox(QStringLiteral("Não Exportar Fornecedor"), form);
    chFORNECEDOR_->setObjectName(QStringLiteral("chFORNECEDOR"));
    chValidar_ = new QCheckBox(QStringLiteral("Exportar Apenas Registros Válidos"), form);
    chValidar_->setObjectName(QStringLiteral("chValidar"));
    // This box is hidden, yet formulario still reads its state.
    chValidar_->setVisible(false);
    // Each checkbox's accessible name is its own caption.
    for (QCheckBox* c : {chINICIAL_, chConsolidado_, chElenco_, chFORNECEDOR_, chValidar_}) {
        c->setAccessibleName(c->text());
        opcoes->addWidget(c);
    }
    opcoes->addStretch(1);
    grade->addLayout(opcoes, 3, 0, 1, 4);
    // Columns 1 to 3 stretch 3:2:1, so the name field gets the most room; column 0 keeps its
    // natural width.
    grade->setColumnStretch(1, 3);
    grade->setColumnStretch(2, 2);
    grade->setColumnStretch(3, 1);
    coluna->addWidget(form);

    // The lower area: status list over the error grid.
    divisao_ = new QSplitter(Qt::Vertical, this);
    divisao_->setObjectName(QStringLiteral("pnlInferior"));
    // Children may collapse, so defineSuperior(100) can give the whole height to the status list
    // and hide the error grid until the first errors arrive.
    divisao_->setChildrenCollapsible(true);
    auto* superior = new QWidget(divisao_);
    auto* ls = new QVBoxLayout(superior);
    ls->setContentsMargins(0, 0, 0, 0);
    lstStatus_ = new QTreeWidget(superior);
    lstStatus_->setObjectName(QStringLiteral("lstStatus"));
    lstStatus_->setAccessibleName(QStringLiteral("Arquivos Gerados"));
    lstStatus_->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Linhas"), QStringLiteral("Data"),
                                 QStringLiteral("Tamanho"), QStringLiteral("Arquivo Gerado em...")});
    lstStatus_->header()->setAccessibleName(QStringLiteral("Colunas dos Arquivos Gerados"));
    // No root decoration: the list is flat, one row per file.
    lstStatus_->setRootIsDecorated(false);
    lstStatus_->setUniformRowHeights(true);
    lstStatus_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStatus_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStatus_->setAlternatingRowColors(true);
    lstStatus_->header()->resizeSection(0, 330);
    lstStatus_->header()->resizeSection(1, 80);
    lstStatus_->header()->resizeSection(2, 90);
    lstStatus_->header()->resizeSection(3, 90);
    // The headers of the line and size columns align right to match their cells, which
    // ESCREVE_ESTATUS right-aligns.
    lstStatus_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lstStatus_->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    connect(lstStatus_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { lstStatusDblClick(item); });
    ls->addWidget(lstStatus_, 1);

    auto* legenda = new QHBoxLayout;
    legenda->setSpacing(14);
    // The legend shows the status icons in the order being filled, generated, wrong data, nothing
    // to send, not generated. It uses the same iconeStatus and legendaStatus as the rows, so
    // legend and rows cannot drift apart.
    for (int i : {2, 1, 0, 3, 4}) {
        auto* icone = new QLabel(superior);
        icone->setPixmap(iconeStatus(i).pixmap(16, 16));
        icone->setObjectName(QStringLiteral("iconeLegenda%1").arg(i));
        icone->setAccessibleName(QStringLiteral("Ícone: ") + legendaStatus(i));
        auto* texto = new QLabel(legendaStatus(i), superior);
        texto->setObjectName(QStringLiteral("legenda%1").arg(i));
        auto* par = new QHBoxLayout;
        par->setSpacing(4);
        par->addWidget(icone);
        par->addWidget(texto);
        legenda->addLayout(par);
    }
    legenda->addStretch(1);
    btnPasta_ = new QPushButton(style()->standardIcon(QStyle::SP_DirOpenIcon), QStringLiteral("Abrir Pasta"), superior);
    btnPasta_->setObjectName(QStringLiteral("btnPasta"));
    btnPasta_->setAccessibleName(QStringLiteral("Abrir Pasta"));
    btnPasta_->setToolTip(QStringLiteral("Abre a pasta dos arquivos gerados"));
    // Stays hidden until terminou shows it after a run that wrote files or was cancelled.
    btnPasta_->setVisible(false);
    connect(btnPasta_, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::btnPastaClick);
    legenda->addWidget(btnPasta_);
    ls->addLayout(legenda);

    lblConferencia_ = new QLabel(superior);
    lblConferencia_->setObjectName(QStringLiteral("lblConferencia"));
    // The self-check label and list stay hidden until mostraConferencia runs after a run; the list
    // only appears when problems were found.
    lblConferencia_->setVisible(false);
    ls->addWidget(lblConferencia_);
    lstConferencia_ = new QTreeWidget(superior);
    lstConferencia_->setObjectName(QStringLiteral("lstConferencia"));
    lstConferencia_->setAccessibleName(QStringLiteral("Conferência dos Arquivos"));
    lstConferencia_->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Linha"), QStringLiteral("Campo"),
                                      QStringLiteral("Problema")});
    lstConferencia_->setRootIsDecorated(false);
    lstConferencia_->setMaximumHeight(110);
    lstConferencia_->header()->resizeSection(0, 300);
    lstConferencia_->setVisible(false);
    ls->addWidget(lstConferencia_);

    auto* inferior = new QWidget(divisao_);
    auto* li = new QVBoxLayout(inferior);
    li->setContentsMargins(0, 0, 0, 0);
    // FormShow hides this caption when the window is first shown.
    tituloErros_ = new QLabel(QStringLiteral("Loq de Erros - Arquivos Exportados"), inferior);
    tituloErros_->setObjectName(QStringLiteral("lblTituloErros"));
    li->addWidget(tituloErros_);
    gradeErros_ = new QTableView(inferior);
    gradeErros_->setObjectName(QStringLiteral("gradeErros"));
    gradeErros_->setAccessibleName(QStringLiteral("Log de Erros"));
    // modeloErros_ must already exist at this point; the constructor creates it before calling
    // montaJanela.
    gradeErros_->setModel(modeloErros_);
    gradeErros_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradeErros_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradeErros_->verticalHeader()->hide();
    gradeErros_->horizontalHeader()->setAccessibleName(QStringLiteral("Colunas do Log de Erros"));
    // The row height follows the font: one text line plus 6 pixels.
    gradeErros_->verticalHeader()->setDefaultSectionSize(gradeErros_->fontMetrics().height() + 6);
    // One line per row; the whole text of the selected error is shown in detalheErro_ below the
    // grid.
    gradeErros_->setWordWrap(false);
    gradeErros_->setColumnWidth(0, 30);
    gradeErros_->setColumnWidth(1, 45);
    gradeErros_->setColumnWidth(2, 190);
    gradeErros_->setColumnWidth(3, 150);
    gradeErros_->setColumnWidth(4, 330);
    gradeErros_->horizontalHeader()->setStretchLastSection(true);
    gradeErros_->setContextMenuPolicy(Qt::CustomContextMenu);
    pintaSelecaoGrade(gradeErros_);
    connect(gradeErros_, &QTableView::doubleClicked, this, &TfrmGeraArquivoTXT::abreJanelaDoErro);
    // The menu is offered only when janelaDeCorrecao finds a correction window for the clicked
    // row. A click outside any row gives an invalid index, and so no menu.
    connect(gradeErros_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QModelIndex i = gradeErros_->indexAt(p);
        if (janelaDeCorrecao(i).isEmpty())
            return;
        QMenu menu(this);
        // The index is captured by value, so the action opens the row that was right-clicked,
        // whatever is selected when the action fires.
        menu.addAction(QStringLiteral("Abrir a janela de correção"), this, [this, i] { abreJanelaDoErro(i); });
        menu.exec(gradeErros_->viewport()->mapToGlobal(p));
    });
    // The whole error of the selected row, wrapped, under the grid: nothing left to a tooltip.
    detalheErro_ = new QTextBrowser(inferior);
    detalheErro_->setObjectName(QStringLiteral("detalheErro"));
    detalheErro_->setAccessibleName(QStringLiteral("Detalhe do Erro"));
    detalheErro_->setOpenLinks(false);
    detalheErro_->setLineWrapMode(QTextEdit::WidgetWidth);
    divisaoErros_ = new QSplitter(Qt::Vertical, inferior);
    divisaoErros_->setObjectName(QStringLiteral("pnlErros"));
    // Neither the grid nor the detail pane can be dragged down to nothing.
    divisaoErros_->setChildrenCollapsible(false);
    divisaoErros_->addWidget(gradeErros_);
    divisaoErros_->addWidget(detalheErro_);
    divisaoErros_->setStretchFactor(0, 3);
    divisaoErros_->setStretchFactor(1, 1);
    // This must come after setModel, because the selection model belongs to the model set above;
    // each move of the current row refreshes the detail pane.
    connect(gradeErros_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { mostraDetalheErro(atual.row()); });
    // A model reset, which limpa does at the start of a run, empties the detail pane.
    connect(modeloErros_, &QAbstractItemModel::modelReset, this, [this] { mostraDetalheErro(-1); });
    // When the first rows arrive and no row is current, row 0 becomes current at column 2 (TIPO).
    // currentRowChanged then fills the detail pane.
    connect(modeloErros_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!gradeErros_->currentIndex().isValid() && modeloErros_->rowCount() > 0)
            gradeErros_->setCurrentIndex(modeloErros_->index(0, 2));
    });
    li->addWidget(divisaoErros_, 1);
    divisao_->addWidget(superior);
    divisao_->addWidget(inferior);
    // Equal stretch: once the error pane is opened, both halves share any extra height alike.
    divisao_->setStretchFactor(0, 1);
    divisao_->setStretchFactor(1, 1);
    coluna->addWidget(divisao_, 1);

    // Status, bars and buttons.
    lblStatus_ = new QLabel(this);
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setAccessibleName(QStringLiteral("Arquivo em geração"));
    QFont fs = lblStatus_->font();
    fs.setBold(true);
    lblStatus_->setFont(fs);
    lblStatus_->setMinimumHeight(lblStatus_->fontMetrics().height());
    // The label and the bars beside the buttons, in one band: the lines saved go to the lists.
    auto* rodape = new QHBoxLayout;
    auto* andamento = new QVBoxLayout;
    andamento->setSpacing(2);
    andamento->addWidget(lblStatus_);
    GParte_ = barra(QStringLiteral("GParte"), QStringLiteral("Progresso do arquivo"), this);
    GTodos_ = barra(QStringLiteral("GTodos"), QStringLiteral("Progresso geral"), this);
    // Each bar is capped at one text line plus 4 pixels, so the progress column stays as short as
    // the buttons beside it.
    GParte_->setMaximumHeight(GParte_->fontMetrics().height() + 4);
    GTodos_->setMaximumHeight(GTodos_->fontMetrics().height() + 4);
    andamento->addWidget(GParte_);
    andamento->addWidget(GTodos_);
    rodape->addLayout(andamento, 1);

    auto* botoes = new QHBoxLayout;
    btnGeraArq_ = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), QStringLiteral("Gerar Arquivos"), this);
    btnGeraArq_->setObjectName(QStringLiteral("btnGeraArq"));
    BitParar_ = new QPushButton(style()->standardIcon(QStyle::SP_MediaStop), QStringLiteral("Cancelar"), this);
    BitParar_->setObjectName(QStringLiteral("BitParar"));
    btnVisualizar_ = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogDetailedView),
                                     QStringLiteral("Imprimir Erros"), this);
    btnVisualizar_->setObjectName(QStringLiteral("btnVisualizar"));
    btnVisualizar_->setVisible(false);
    // The three buttons share a minimum size, take their caption as accessible name, and take no
    // part in default-button handling.
    for (QPushButton* b : {btnGeraArq_, BitParar_, btnVisualizar_}) {
        b->setAccessibleName(b->text());
        b->setMinimumSize(140, 34);
        b->setAutoDefault(false);
    }
    connect(btnGeraArq_, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::btnGeraArqClick);
    connect(BitParar_, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::BitPararClick);
    connect(btnVisualizar_, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::btnVisualizarClick);
    botoes->addWidget(btnGeraArq_);
    botoes->addWidget(BitParar_);
    botoes->addWidget(btnVisualizar_);
    rodape->addLayout(botoes);
    coluna->addLayout(rodape);
}

// Chains setTabOrder through the list in pairs, so Tab walks the form left to right, then the two
// lists, then the buttons, and ends at help. Widgets not listed, such as chValidar_, btnPasta_ and
// the detail pane, are left out of this chain. It must run after montaJanela, which creates every
// widget named here.
void TfrmGeraArquivoTXT::montaTabulacao()
{
    const QList<QWidget*> ordem = {cboMesSAGRES_, edNome_,     edCPF_,      cbAto_,         edCaminho_,
                                   btnAbrir_,     edEmpresa_,  btnEntidade_, edUnidade_,    chINICIAL_,
                                   chConsolidado_, chElenco_,  chFORNECEDOR_, lstStatus_,   gradeErros_,
                                   btnGeraArq_,   BitParar_,   btnVisualizar_, btnAjuda_};
    // The condition i + 1 < size stops at the last pair: the 19 widgets give 18 calls.
    for (int i = 0; i + 1 < ordem.size(); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
}

}  // namespace virer::ui
