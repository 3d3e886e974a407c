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
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace virer::ui {

using namespace virer::exporta;

namespace {

const QString kAtencao = QStringLiteral("Atenção");
constexpr const char* kTopicoAjuda = "::/IDH_Topic1820.htm";

// The five icons of the status list, by index: 0 wrong data, 1 generated, 2 being filled,
// 3 nothing to send, 4 not generated.
QIcon iconeStatus(int indice)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    static const QColor cores[] = {QColor(0xC6, 0x28, 0x28), QColor(0x2E, 0x7D, 0x32), QColor(0xF9, 0xA8, 0x25),
                                   QColor(0x78, 0x90, 0x9C), QColor(0xFF, 0xFF, 0xFF)};
    g.setPen(QPen(indice == 4 ? QColor(0x90, 0x90, 0x90) : cores[indice].darker(130), 1));
    g.setBrush(cores[indice]);
    g.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    g.setPen(QPen(indice == 4 ? QColor(0x90, 0x90, 0x90) : Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    switch (indice) {
    case 0:  // a cross
        g.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        g.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        break;
    case 1:  // a tick
        g.drawLine(QPointF(4.5, 8.5), QPointF(7, 11));
        g.drawLine(QPointF(7, 11), QPointF(11.5, 5.5));
        break;
    case 2:  // three dots: being written
        for (double x : {5.0, 8.0, 11.0})
            g.drawPoint(QPointF(x, 8));
        break;
    case 3:  // a dash: nothing
        g.drawLine(QPointF(5, 8), QPointF(11, 8));
        break;
    default:
        break;
    }
    return QIcon(p);
}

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

// "%.0f%%" of the bar's position.
void mostraPercentual(QProgressBar* b)
{
    const int faixa = b->maximum() - b->minimum();
    if (faixa <= 0)
        return;
    const double p = 100.0 * (b->value() - b->minimum()) / faixa;
    b->setFormat(QString::number(p, 'f', 0) + QLatin1Char('%'));
}

void posiciona(QProgressBar* b, qint64 posicao, qint64 maximo)
{
    if (maximo <= 0 && posicao > 0) {
        // Rows still coming, their number unknown: the bar runs without a percentage.
        b->setRange(0, 0);
        b->setFormat(QString());
        return;
    }
    if (maximo <= 0) {
        b->setRange(0, 100);
        b->setValue(0);
    } else {
        // Large counts scaled to the bar's int range.
        const qint64 escala = maximo > 1000000 ? maximo / 1000000 + 1 : 1;
        b->setRange(0, int(maximo / escala));
        b->setValue(int(qMin(posicao, maximo) / escala));
    }
    mostraPercentual(b);
}

}  // namespace

TfrmGeraArquivoTXT::TfrmGeraArquivoTXT(Tdm& dm, QWidget* pai) : QWidget(pai), dm_(dm)
{
    setObjectName(QStringLiteral("TfrmGeraArquivoTXT"));
    setWindowTitle(QStringLiteral("Gerar Arquivos"));
    setAccessibleName(windowTitle());
    execucao_ = new ExecucaoEmFundo(this);
    modeloErros_ = new ModeloErros(this);
    seletorPasta_ = [](QWidget* dono, const QString& inicial) {
        return QFileDialog::getExistingDirectory(dono, QStringLiteral("Selecione o Diretório"), inicial,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog);
    };
    montaJanela();
    montaTabulacao();

    ObservadorJanela& o = execucao_->observador();
    connect(&o, &ObservadorJanela::statusMudou, this, &TfrmGeraArquivoTXT::ESCREVE_ESTATUS, Qt::QueuedConnection);
    connect(&o, &ObservadorJanela::rotuloMudou, this, [this](const QString& t) { lblStatus_->setText(t); },
            Qt::QueuedConnection);
    connect(&o, &ObservadorJanela::arquivoAvancou, this, &TfrmGeraArquivoTXT::progressoArquivo, Qt::QueuedConnection);
    connect(&o, &ObservadorJanela::geralAvancou, this,
            [this](int posicao, int maximo) {
                todosNovo_ = std::pair<qint64, qint64>{posicao, maximo};
                barras_->start();
            },
            Qt::QueuedConnection);
    // A progress bar repaints at once when its value changes; a burst of signals (the files
    // written ahead on the second attachment) would repaint the window once per signal. The
    // bars take the latest values once the burst has been handled.
    barras_ = new QTimer(this);
    barras_->setSingleShot(true);
    barras_->setInterval(0);
    connect(barras_, &QTimer::timeout, this, [this] {
        if (parteNova_)
            posiciona(GParte_, parteNova_->first, parteNova_->second);
        if (todosNovo_)
            posiciona(GTodos_, todosNovo_->first, todosNovo_->second);
        parteNova_.reset();
        todosNovo_.reset();
    });
    connect(&o, &ObservadorJanela::errosNovos, this, &TfrmGeraArquivoTXT::errosNovos, Qt::QueuedConnection);
    connect(execucao_, &ExecucaoEmFundo::terminou, this, &TfrmGeraArquivoTXT::terminou);
}

TfrmGeraArquivoTXT::~TfrmGeraArquivoTXT() = default;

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
    QPalette pf = faixa->palette();
    pf.setColor(QPalette::Window, QColor(0x1F, 0x3A, 0x5F));
    pf.setColor(QPalette::WindowText, Qt::white);
    faixa->setPalette(pf);
    auto* linhaFaixa = new QHBoxLayout(faixa);
    linhaFaixa->setContentsMargins(12, 6, 12, 6);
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

    cboMesSAGRES_ = new QComboBox(form);
    cboMesSAGRES_->setObjectName(QStringLiteral("cboMesSAGRES"));
    cboMesSAGRES_->addItems({QStringLiteral("01 - Janeiro"), QStringLiteral("02 - Fevereiro"), QStringLiteral("03 - Março"),
                             QStringLiteral("04 - Abril"), QStringLiteral("05 - Maio"), QStringLiteral("06 - Junho"),
                             QStringLiteral("07 - Julho"), QStringLiteral("08 - Agosto"), QStringLiteral("09 - Setembro"),
                             QStringLiteral("10 - Outubro"), QStringLiteral("11 - Novembro"),
                             QStringLiteral("12 - Dezembro")});
    cboMesSAGRES_->setPlaceholderText(QStringLiteral(" <Escolha o Mês>"));
    cboMesSAGRES_->setCurrentIndex(-1);
    nomeiaCombo(cboMesSAGRES_, QStringLiteral("Mês de Referência"));
    cboMesSAGRES_->setMinimumWidth(170);
    connect(cboMesSAGRES_, &QComboBox::currentIndexChanged, this, [this](int) { cboMesSAGRESChange(); });

    edNome_ = new QLineEdit(form);
    edNome_->setObjectName(QStringLiteral("edNome"));
    edCPF_ = new QLineEdit(form);
    edCPF_->setObjectName(QStringLiteral("edCPF"));
    edCPF_->setMaximumWidth(160);
    cbAto_ = new QComboBox(form);
    cbAto_->setObjectName(QStringLiteral("cbAto"));
    cbAto_->setEditable(true);
    cbAto_->addItems({QStringLiteral("1 - Lei"), QStringLiteral("2 - Decreto"), QStringLiteral("3 - Portaria"),
                      QStringLiteral("4 - Outros")});
    cbAto_->setCurrentIndex(-1);
    cbAto_->setEditText(QString());

    auto* mes = new QLabel(QStringLiteral("Mês de Referência:"), form);
    mes->setBuddy(cboMesSAGRES_);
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
    chConsolidado_->setChecked(true);
    chElenco_ = new QCheckBox(QStringLiteral("Exportar Elenco Contábil"), form);
    chElenco_->setObjectName(QStringLiteral("chElenco"));
    chFORNECEDOR_ = new QCheckBox(QStringLiteral("Não Exportar Fornecedor"), form);
    chFORNECEDOR_->setObjectName(QStringLiteral("chFORNECEDOR"));
    chValidar_ = new QCheckBox(QStringLiteral("Exportar Apenas Registros Válidos"), form);
    chValidar_->setObjectName(QStringLiteral("chValidar"));
    chValidar_->setVisible(false);
    for (QCheckBox* c : {chINICIAL_, chConsolidado_, chElenco_, chFORNECEDOR_, chValidar_}) {
        c->setAccessibleName(c->text());
        opcoes->addWidget(c);
    }
    opcoes->addStretch(1);
    grade->addLayout(opcoes, 3, 0, 1, 4);
    grade->setColumnStretch(1, 3);
    grade->setColumnStretch(2, 2);
    grade->setColumnStretch(3, 1);
    coluna->addWidget(form);

    // The lower area: status list over the error grid.
    divisao_ = new QSplitter(Qt::Vertical, this);
    divisao_->setObjectName(QStringLiteral("pnlInferior"));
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
    lstStatus_->setRootIsDecorated(false);
    lstStatus_->setUniformRowHeights(true);
    lstStatus_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStatus_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStatus_->setAlternatingRowColors(true);
    lstStatus_->header()->resizeSection(0, 330);
    lstStatus_->header()->resizeSection(1, 80);
    lstStatus_->header()->resizeSection(2, 90);
    lstStatus_->header()->resizeSection(3, 90);
    lstStatus_->headerItem()->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
    lstStatus_->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    connect(lstStatus_, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int) { lstStatusDblClick(item); });
    ls->addWidget(lstStatus_, 1);

    auto* legenda = new QHBoxLayout;
    legenda->setSpacing(14);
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
    btnPasta_->setVisible(false);
    connect(btnPasta_, &QPushButton::clicked, this, &TfrmGeraArquivoTXT::btnPastaClick);
    legenda->addWidget(btnPasta_);
    ls->addLayout(legenda);

    lblConferencia_ = new QLabel(superior);
    lblConferencia_->setObjectName(QStringLiteral("lblConferencia"));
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
    tituloErros_ = new QLabel(QStringLiteral("Loq de Erros - Arquivos Exportados"), inferior);
    tituloErros_->setObjectName(QStringLiteral("lblTituloErros"));
    li->addWidget(tituloErros_);
    gradeErros_ = new QTableView(inferior);
    gradeErros_->setObjectName(QStringLiteral("gradeErros"));
    gradeErros_->setAccessibleName(QStringLiteral("Log de Erros"));
    gradeErros_->setModel(modeloErros_);
    gradeErros_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gradeErros_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gradeErros_->verticalHeader()->hide();
    gradeErros_->horizontalHeader()->setAccessibleName(QStringLiteral("Colunas do Log de Erros"));
    gradeErros_->verticalHeader()->setDefaultSectionSize(gradeErros_->fontMetrics().height() + 6);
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
    connect(gradeErros_, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QModelIndex i = gradeErros_->indexAt(p);
        if (janelaDeCorrecao(i).isEmpty())
            return;
        QMenu menu(this);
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
    divisaoErros_->setChildrenCollapsible(false);
    divisaoErros_->addWidget(gradeErros_);
    divisaoErros_->addWidget(detalheErro_);
    divisaoErros_->setStretchFactor(0, 3);
    divisaoErros_->setStretchFactor(1, 1);
    connect(gradeErros_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& atual) { mostraDetalheErro(atual.row()); });
    connect(modeloErros_, &QAbstractItemModel::modelReset, this, [this] { mostraDetalheErro(-1); });
    connect(modeloErros_, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!gradeErros_->currentIndex().isValid() && modeloErros_->rowCount() > 0)
            gradeErros_->setCurrentIndex(modeloErros_->index(0, 2));
    });
    li->addWidget(divisaoErros_, 1);
    divisao_->addWidget(superior);
    divisao_->addWidget(inferior);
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

void TfrmGeraArquivoTXT::montaTabulacao()
{
    const QList<QWidget*> ordem = {cboMesSAGRES_, edNome_,     edCPF_,      cbAto_,         edCaminho_,
                                   btnAbrir_,     edEmpresa_,  btnEntidade_, edUnidade_,    chINICIAL_,
                                   chConsolidado_, chElenco_,  chFORNECEDOR_, lstStatus_,   gradeErros_,
                                   btnGeraArq_,   BitParar_,   btnVisualizar_, btnAjuda_};
    for (int i = 0; i + 1 < ordem.size(); ++i)
        setTabOrder(ordem[i], ordem[i + 1]);
}

void TfrmGeraArquivoTXT::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TfrmGeraArquivoTXT::FormShow()
{
    tituloErros_->setVisible(false);
    QString secn;
    try {
        const RegistroCliente cliente = dm_.qrCliente();
        mexer_ = cliente.MEXER.trimmed();
        secn = cliente.SECN.trimmed();
    } catch (const std::exception& e) {
        mostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro"), Icone::Erro);
    }
    lblTitulo_->setText(QStringLiteral("S A G R E S  -  ") + mexer_);
    FormularioGeracao f;
    try {
        f = formularioAoMostrar(secn);
    } catch (const ErroConfiguracao& e) {
        f.edNome = secn;
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
    }
    edNome_->setText(f.edNome);
    edCPF_->setText(f.edCPF);
    cbAto_->setEditText(f.cbAto);
    edCaminho_->setText(f.edCaminho);
    edUnidade_->setText(f.edUnidade);
    defineSuperior(100);
    try {
        entidades_ = dm_.CdsEntidade();
    } catch (const std::exception&) {
        // The entity search reads the table again when opened.
    }
    edEmpresaChange();
}

void TfrmGeraArquivoTXT::cboMesSAGRESChange()
{
    const int indice = cboMesSAGRES_->currentIndex();
    if (indice < 0)
        return;
    const QString mm = cboMesSAGRES_->currentText().left(2);
    const std::optional<PeriodoGeracao> periodo = periodoDoMes(mexer_, mm);
    sDtIni_ = periodo ? periodo->sDtIni : QString();
    sDtFim_ = periodo ? periodo->sDtFim : QString();
    FormularioGeracao f;
    escolheMes(f, mm);
    chINICIAL_->setChecked(f.chINICIAL);
    chElenco_->setChecked(f.chElenco);
}

FormularioGeracao TfrmGeraArquivoTXT::formulario() const
{
    FormularioGeracao f;
    f.mes = cboMesSAGRES_->currentIndex() >= 0 ? cboMesSAGRES_->currentText().left(2) : QString();
    f.edNome = edNome_->text();
    f.edCPF = edCPF_->text();
    f.cbAto = cbAto_->currentText();
    f.edCaminho = edCaminho_->text();
    f.edEmpresa = edEmpresa_->text();
    f.edUnidade = edUnidade_->text();
    f.chINICIAL = chINICIAL_->isChecked();
    f.chConsolidado = chConsolidado_->isChecked();
    f.chElenco = chElenco_->isChecked();
    f.chFORNECEDOR = chFORNECEDOR_->isChecked();
    f.chValidar = chValidar_->isChecked();
    return f;
}

void TfrmGeraArquivoTXT::edEmpresaChange()
{
    QString nome = nomeDaEntidade(entidades_, edEmpresa_->text());
    if (nome == kEntidadeNaoCadastrada && !execucao_->emExecucao()) {
        // Registered in the suite since the window opened: read the table again once.
        try {
            entidades_ = dm_.CdsEntidade();
            nome = nomeDaEntidade(entidades_, edEmpresa_->text());
        } catch (const std::exception&) {
        }
    }
    lblNome_->setText(nome);
}

bool TfrmGeraArquivoTXT::emExecucao() const
{
    return execucao_->emExecucao();
}

void TfrmGeraArquivoTXT::btnEntidadeClick()
{
    TFrmPesquisaEmpresa pesquisa(dm_, this);
    if (AbreModal(&pesquisa) == 1 && pesquisa.temEscolha()) {
        const LinhaEmpresa e = pesquisa.escolha();
        edEmpresa_->setText(QString::number(e.EMPRESA));
        lblNome_->setText(e.NOME);
        if (!e.CODAUDESP.isEmpty()) {
            edUnidade_->setText(e.CODAUDESP);
        } else {
            mostraMensagem(QStringLiteral("Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da "
                                          "\"Unidade Gestora\"\rEstão Corretos e de Acordo Com os Códigos do S A G R E "
                                          "S!\r\rPara isso Utilize o Menu:\r   >Relacionamento das Tabelas\r   >    "
                                          ">Relacionamento das Entidades Contábeis (ZORV - SAGRES)"),
                           kAtencao, Icone::Aviso);
        }
    }
    edEmpresa_->setFocus();
}

void TfrmGeraArquivoTXT::btnAbrirClick()
{
    QString pasta = seletorPasta_ ? seletorPasta_(this, edCaminho_->text()) : QString();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        return;
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QDir::separator()))
        pasta += QLatin1Char('/');
    edCaminho_->setText(pasta);
}

void TfrmGeraArquivoTXT::limpa()
{
    barras_->stop();
    parteNova_.reset();
    todosNovo_.reset();
    GParte_->setRange(0, 100);
    GParte_->setValue(0);
    GParte_->setFormat(QStringLiteral("0%"));
    GTodos_->setRange(0, 100);
    GTodos_->setValue(0);
    GTodos_->setFormat(QStringLiteral("0%"));
    lblStatus_->clear();
}

QWidget* TfrmGeraArquivoTXT::controleDoCampo(const QString& campo) const
{
    if (campo == QLatin1String("mes"))
        return cboMesSAGRES_;
    if (campo == QLatin1String("edNome"))
        return edNome_;
    if (campo == QLatin1String("edCPF"))
        return edCPF_;
    if (campo == QLatin1String("cbAto"))
        return cbAto_;
    if (campo == QLatin1String("edEmpresa"))
        return edEmpresa_;
    if (campo == QLatin1String("edUnidade"))
        return edUnidade_;
    return nullptr;
}

void TfrmGeraArquivoTXT::btnGeraArqClick()
{
    if (execucao_->emExecucao())
        return;
    lstStatus_->clear();
    linhaAtual_ = nullptr;
    limpa();
    btnVisualizar_->setVisible(false);
    btnPasta_->setVisible(false);
    lblConferencia_->setVisible(false);
    lstConferencia_->setVisible(false);
    execucao_->observador().limpaParada();

    const FormularioGeracao f = formulario();
    // What the window can tell at once, before the run is started.
    QString campo;
    if (const std::optional<Mensagem> recusa = recusaFormulario(f, &campo)) {
        mostraMensagem(*recusa);
        if (QWidget* w = controleDoCampo(campo))
            w->setFocus();
        return;
    }

    PedidoGeracao pedido;
    try {
        pedido.opcoes = dm_.Conexao().opcoes();
    } catch (const ErroBaseNaoEncontrada&) {
        return;  // the data module showed its box
    } catch (const db::ErroBanco& e) {
        mostraMensagem(explicaErroBanco(e, {}), QStringLiteral("Erro"), Icone::Erro);
        return;
    }
    pedido.mexer = mexer_;
    pedido.pastaLog = pastaInstalacao();
    pedido.formulario = f;
    pedido.tabela = tabela_;
    pedido.anexos = anexos_;
    pastaDaExecucao_ = f.edCaminho;
    houveExecucao_ = true;
    modeloErros_->limpa();
    log_.limpa();
    conferencia_.reset();
    defineSuperior(100);
    btnGeraArq_->setEnabled(false);
    btnVisualizar_->setEnabled(false);
    execucao_->inicia(std::move(pedido));
}

void TfrmGeraArquivoTXT::BitPararClick()
{
    execucao_->observador().pedeParada();
}

void TfrmGeraArquivoTXT::ESCREVE_ESTATUS(const LinhaStatus& linha, bool nova)
{
    if (nova) {
        linhaAtual_ = new QTreeWidgetItem(lstStatus_, QStringList{linha.arquivo});
        linhaAtual_->setIcon(0, iconeStatus(2));
        linhaAtual_->setData(0, Qt::AccessibleTextRole, textoAcessivelStatus(linha.arquivo, 2));
        lstStatus_->scrollToItem(linhaAtual_);
        lstStatus_->setCurrentItem(linhaAtual_);
        if (!lstStatus_->hasFocus() && isActiveWindow())
            lstStatus_->setFocus();
        return;
    }
    QTreeWidgetItem* item = linhaAtual_;
    if (!item || item->text(0) != linha.arquivo)
        return;
    item->setIcon(0, iconeStatus(linha.icone));
    item->setData(0, Qt::UserRole, linha.icone);
    if (linha.linhas >= 0) {
        item->setText(1, QString::number(linha.linhas));
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(2, linha.data);
        item->setText(3, linha.tamanho);
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(4, linha.caminho);
    }
    item->setToolTip(0, legendaStatus(linha.icone));
    item->setData(0, Qt::AccessibleTextRole, textoAcessivelStatus(linha.arquivo, linha.icone));
    // The bar of the file just finished shows it whole.
}

void TfrmGeraArquivoTXT::progressoArquivo()
{
    parteNova_ = execucao_->observador().progressoAtual();
    barras_->start();
}

void TfrmGeraArquivoTXT::errosNovos()
{
    std::vector<RegistroErro> novos = execucao_->observador().retiraErros();
    if (novos.empty())
        return;
    const bool primeiro = modeloErros_->rowCount() == 0;
    modeloErros_->acrescenta(std::move(novos));
    if (primeiro)
        defineSuperior(percentualPainelErro());
}

void TfrmGeraArquivoTXT::defineSuperior(int percentual)
{
    const int total = qMax(1, divisao_->height() - divisao_->handleWidth());
    const int alto = total * percentual / 100;
    divisao_->setSizes({alto, total - alto});
    divisao_->setProperty("percentual", percentual);
}

int TfrmGeraArquivoTXT::percentualSuperior() const
{
    const QList<int> s = divisao_->sizes();
    const int total = s.value(0) + s.value(1);
    if (total <= 0)
        return divisao_->property("percentual").toInt();
    return qRound(100.0 * s.value(0) / total);
}

void TfrmGeraArquivoTXT::terminou()
{
    FimExecucao& fim = execucao_->fim();
    // Errors still queued come first.
    errosNovos();
    log_ = std::move(fim.log);
    conferencia_ = std::move(fim.conferencia);
    const ResultadoGeracao& r = fim.resultado;

    limpa();
    btnGeraArq_->setEnabled(true);
    BitParar_->setEnabled(true);
    btnVisualizar_->setEnabled(true);
    if (r.fim == FimGeracao::Abandonada)
        lstStatus_->clear();
    btnVisualizar_->setVisible(r.fim == FimGeracao::ComErros);
    const bool escreveu =
        r.fim == FimGeracao::ComErros || r.fim == FimGeracao::Sucesso || r.fim == FimGeracao::NadaExportado;
    btnPasta_->setVisible(escreveu || r.fim == FimGeracao::Cancelada);
    mostraConferencia();
    if (QTreeWidgetItem* ultima = lstStatus_->topLevelItem(lstStatus_->topLevelItemCount() - 1))
        lstStatus_->scrollToItem(ultima);

    const bool fechando = fecharAoTerminar_;
    if (!r.mensagem.isEmpty() && !(fechando && r.fim == FimGeracao::Cancelada)) {
        mostraMensagem(r.caixa());
        if (QWidget* w = controleDoCampo(r.campo))
            w->setFocus();
    }
    emit execucaoTerminada();
    if (fechando) {
        fecharAoTerminar_ = false;
        if (parentWidget() && parentWidget()->inherits("QMdiSubWindow"))
            parentWidget()->close();
        else
            close();
    }
}

void TfrmGeraArquivoTXT::mostraConferencia()
{
    lstConferencia_->clear();
    if (!conferencia_) {
        lblConferencia_->setVisible(false);
        lstConferencia_->setVisible(false);
        return;
    }
    const ResultadoConferencia& c = *conferencia_;
    int existentes = 0;
    for (const ConferenciaArquivo& a : c.arquivos)
        existentes += a.existe ? 1 : 0;
    if (c.ok()) {
        lblConferencia_->setText(
            QStringLiteral("Conferência dos arquivos: %1 arquivos conferidos, nenhum problema encontrado.").arg(existentes));
        lblConferencia_->setStyleSheet(QStringLiteral("color: #2E7D32;"));
    } else {
        lblConferencia_->setText(QStringLiteral("Conferência dos arquivos: %1 arquivos conferidos, %2 problema(s) "
                                                "encontrado(s).")
                                     .arg(existentes)
                                     .arg(c.problemas.size()));
        lblConferencia_->setStyleSheet(QStringLiteral("color: #C62828; font-weight: bold;"));
        for (const ProblemaConferencia& p : c.problemas)
            new QTreeWidgetItem(lstConferencia_, {p.arquivo, p.linha > 0 ? QString::number(p.linha) : QString(),
                                                  p.campo, p.descricao});
    }
    lblConferencia_->setVisible(true);
    lstConferencia_->setVisible(!c.ok());
}

void TfrmGeraArquivoTXT::btnVisualizarClick()
{
    relatorios::CabecalhoErros cabecalho;
    try {
        const RegistroCliente c = dm_.qrCliente();
        cabecalho = {c.CLNT1, c.ENDERE, c.CGC, mexer_};
    } catch (const std::exception& e) {
        mostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro"), Icone::Erro);
        return;
    }
    relatorios::PreviaRelatorio* previa = relatorios::mostraPrevia(relatorios::compoeErros(log_, cabecalho));
    previa->setObjectName(QStringLiteral("previaErros"));
}

void TfrmGeraArquivoTXT::lstStatusDblClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The file the row was written to, not the folder as typed now.
    const QString arquivo = item->text(4).trimmed();
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    QString programa;
    try {
        programa = leParametro(QStringLiteral("BLOCO_NOTAS")).trimmed();
    } catch (const ErroConfiguracao& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
        return;
    }
    if (const std::optional<Mensagem> recusa = recusaEditor(programa)) {
        mostraMensagem(*recusa);
        return;
    }
    ExecutaPrograma(programa, {arquivo});
}

void TfrmGeraArquivoTXT::btnPastaClick()
{
    const QString pasta = pastaDosArquivos(pastaDaExecucao_.isEmpty() ? edCaminho_->text() : pastaDaExecucao_);
    const QString nome = QDir::toNativeSeparators(pasta);
    if (!QFileInfo(pasta).isDir()) {
        mostraMensagem(QStringLiteral("A pasta \"%1\" não existe mais.").arg(nome), QStringLiteral("Atenção"),
                       Icone::Aviso);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(pasta)))
        mostraMensagem(QStringLiteral("Não foi possível abrir a pasta \"%1\" no gerenciador de arquivos.").arg(nome),
                       QStringLiteral("Atenção"), Icone::Aviso);
}

void TfrmGeraArquivoTXT::mostraDetalheErro(int linha)
{
    const auto& registros = modeloErros_->registros();
    if (linha < 0 || size_t(linha) >= registros.size()) {
        detalheErro_->clear();
        return;
    }
    const RegistroErro& r = registros[size_t(linha)];
    QString html;
    for (const auto& [titulo, valor] : {std::pair{QStringLiteral("Tipo"), r.tipo}, std::pair{QStringLiteral("Chave"), r.id},
                                        std::pair{QStringLiteral("Erro"), r.erro},
                                        std::pair{QStringLiteral("Solução"), r.solucao}})
        html += QStringLiteral("<p style=\"margin:0\"><b>%1:</b> %2</p>")
                    .arg(titulo, valor.trimmed().toHtmlEscaped().replace(QLatin1Char('\r'), QStringLiteral("<br>")));
    detalheErro_->setHtml(html);
}

QString TfrmGeraArquivoTXT::janelaDeCorrecao(const QModelIndex& indice) const
{
    if (!indice.isValid() || !abreJanela_)
        return {};
    const QString classe = janelaDoErro(modeloErros_->registros().at(size_t(indice.row())));
    if (classe.isEmpty() || (janelaDisponivel_ && !janelaDisponivel_(classe)))
        return {};
    return classe;
}

void TfrmGeraArquivoTXT::abreJanelaDoErro(const QModelIndex& indice)
{
    const QString classe = janelaDeCorrecao(indice);
    if (!classe.isEmpty())
        abreJanela_(classe);
}

void TfrmGeraArquivoTXT::closeEvent(QCloseEvent* e)
{
    if (execucao_->emExecucao()) {
        // The run stops at the next file boundary; the window closes then.
        fecharAoTerminar_ = true;
        execucao_->observador().pedeParada();
        lblStatus_->setText(QStringLiteral("Aguardando o fim do arquivo atual para fechar..."));
        e->ignore();
        return;
    }
    try {
        // A window that ran nothing leaves the last run's log alone.
        if (houveExecucao_)
            log_.salva(QDir(pastaInstalacao()).filePath(QStringLiteral("LOG_ERROS.XML")));
    } catch (const std::exception& erro) {
        mostraMensagem(QString::fromUtf8(erro.what()), QStringLiteral("Erro"), Icone::Erro);
    }
    QWidget::closeEvent(e);
}

}  // namespace virer::ui
