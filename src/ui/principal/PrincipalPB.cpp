/*
 * The main window. A painted top band with a logo and an exit button, a side bar with two buttons,
 * a menu bar and a four-panel status bar surround an MDI work area that keeps one child window
 * open at a time. Menu items and side buttons carry a "classe" property naming the window they
 * open. Factories registered by class in three tables (modal dialogs, the relationship window and
 * MDI children) enable them through atualizaHabilitados, which reruns after every registration.
 * FormShow, on the first show, reads the client record through the data module and fills the
 * organisation panel.
 */
#include "ui/principal/PrincipalPB.h"

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "core/Utilidades.h"
#include "ui/geracao/UGeraArquivoTXT.h"
#include "ui/principal/AbreModal.h"
#include "ui/principal/CaminhoNotas.h"
#include "ui/principal/Programas.h"
#include "ui/procurement/JanelasLicitacao.h"
#include "ui/relations/JanelasRelacoes.h"
#include "ui/relations/LocalizaVinculo.h"
#include "ui/reports/UAnexosTCE.h"

#include <QAction>
#include <QCloseEvent>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace virer::ui {

namespace {

// The two blues of the top band: montaTopo passes the lighter as the top colour and the darker as
// the bottom one.
const QColor kAzulEscuro(18, 52, 96);
const QColor kAzulClaro(46, 98, 160);

// The logo of the top band: the court module's emblem and name.
QPixmap desenhaLogo()
{
    // A fixed 430x64 transparent canvas: the shield fills x 8–52, and the name and subtitle start
    // at x 64.
    QPixmap p(430, 64);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // Emblem: a shield with a check mark (files checked and sent).
    QPainterPath escudo;
    // The shield's outline is straight from (8,6) across to (52,6) and down to (52,34), then two
    // quadratic curves meeting at the point (30,60).
    escudo.moveTo(8, 6);
    escudo.lineTo(52, 6);
    escudo.lineTo(52, 34);
    escudo.quadTo(52, 52, 30, 60);
    escudo.quadTo(8, 52, 8, 34);
    escudo.closeSubpath();
    QLinearGradient ouro(0, 6, 0, 60);
    ouro.setColorAt(0, QColor(250, 214, 100));
    ouro.setColorAt(1, QColor(214, 160, 40));
    g.setPen(QPen(Qt::white, 2));
    g.setBrush(ouro);
    g.drawPath(escudo);
    g.setPen(QPen(kAzulEscuro, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The check mark is a short stroke down-right and a long one up-right, drawn in the dark blue
    // with round ends and joins.
    g.drawPolyline(QPolygonF({QPointF(19, 32), QPointF(27, 41), QPointF(42, 20)}));

    QFont nome(QStringLiteral("DejaVu Sans"));
    nome.setPixelSize(30);
    nome.setBold(true);
    g.setFont(nome);
    g.setPen(Qt::white);
    // The name sits in the upper 36 pixels and the subtitle in a 20-pixel strip below; both are
    // left-aligned and centred vertically.
    g.drawText(QRect(64, 2, 360, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VIR-ER"));
    QFont sub(QStringLiteral("DejaVu Sans"));
    sub.setPixelSize(13);
    g.setFont(sub);
    g.setPen(QColor(214, 228, 245));
    g.drawText(QRect(66, 38, 360, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Prestação de Contas ao TCE-PB · SAGRES"));
    return p;
}

// A panel that paints a vertical gradient behind its children.
class Faixa : public QWidget {
public:
    // de_ is the colour at the top edge and ate_ the colour at the bottom.
    Faixa(QColor de, QColor ate, QWidget* parent) : QWidget(parent), de_(de), ate_(ate) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter g(this);
        // The gradient spans y 0 to the current height and is rebuilt on each paint, so it follows
        // resizes.
        QLinearGradient grad(0, 0, 0, height());
        grad.setColorAt(0, de_);
        grad.setColorAt(1, ate_);
        g.fillRect(rect(), grad);
    }

private:
    QColor de_, ate_;
};

QToolButton* botaoLateral(const QString& texto, QStyle::StandardPixmap icone, QWidget* parent)
{
    // A side-bar button has a 32-pixel icon above its text and stays flat until hovered
    // (autoRaise). It stretches to the bar's width, with a fixed height of at least 64 pixels.
    auto* b = new QToolButton(parent);
    b->setText(texto);
    b->setAccessibleName(texto);
    b->setIcon(parent->style()->standardIcon(icone));
    b->setIconSize(QSize(32, 32));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(64);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

QLabel* cabecalhoGrupo(const QString& texto, QWidget* parent)
{
    auto* l = new QLabel(texto, parent);
    l->setAccessibleName(texto);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumHeight(26);
    // The header paints its own vertical gradient in the same two blues as the top band.
    l->setStyleSheet(QStringLiteral("QLabel { color: white; font-weight: bold; "
                                    "background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #2e62a0, stop:1 #123460); "
                                    "border-radius: 3px; }"));
    return l;
}

}  // namespace

TFrmPrincipalPB2011::TFrmPrincipalPB2011(const QStringList& argumentos, const ConfigLiberacao& liberacao, QWidget* parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("TFrmPrincipalPB2011"));
    setWindowTitle(QStringLiteral("Tribunal de Contas do Estado do Paraíba"));
    setAccessibleName(windowTitle());

    // The release check runs first and fills usuario_, whose name goes into panel 3 further down.
    liberado_ = MODULO_LIBERADO(argumentos, liberacao, &usuario_);

    area_ = new QMdiArea(this);
    area_->setObjectName(QStringLiteral("areaFilhas"));
    area_->setAccessibleName(QStringLiteral("Área de trabalho"));
    area_->setBackground(QColor(226, 231, 238));
    area_->setFrameShape(QFrame::NoFrame);

    auto* centro = new QWidget(this);
    auto* coluna = new QVBoxLayout(centro);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->setSpacing(0);
    setCentralWidget(centro);
    montaTopo();
    auto* corpo = new QHBoxLayout;
    corpo->setSpacing(0);
    montaBarraLateral();
    // montaTopo and montaBarraLateral parent their panels to the central widget, and the panels
    // are found here again by object name. Both builders must therefore run before these lines, or
    // findChild returns null.
    coluna->addWidget(findChild<QWidget*>(QStringLiteral("pnlTopo")));
    corpo->addWidget(findChild<QWidget*>(QStringLiteral("pnlLateral")));
    corpo->addWidget(area_, 1);
    coluna->addLayout(corpo, 1);
    // These two must come before the registrations and the definePainel calls. atualizaHabilitados
    // walks the menu actions and the side buttons, and definePainel indexes paineis_.
    montaMenu();
    montaStatus();

    registraJanela(QString::fromLatin1(janelas::TfrmCaminhoNotas),
                   [](QWidget* dono) { return new TfrmCaminhoNotas(dono); });
    // The registration lambdas capture this and read dm_ when a window is built, not now, so they
    // see the data module set by then.
    registraJanelasRelacoes(*this, [this] { return dm_; });
    registraJanelasLicitacao(*this, [this] { return dm_; });
    registraFilha(QString::fromLatin1(janelas::TfrmGeraArquivoTXT), [this]() -> QWidget* {
        // Without a data module the factory returns null, and abreFilha opens nothing.
        if (!dm_)
            return nullptr;
        auto* janela = new TfrmGeraArquivoTXT(*dm_);
        // The generation window can ask whether a class has a modal factory and open it by class,
        // so its error rows open the same dialogs as the menus.
        janela->defineAbridorJanelas([this](const QString& classe) { return modais_.contains(classe); },
                                     [this](const QString& classe) { abreModal(classe); });
        return janela;
    });
    registraFilha(QString::fromLatin1(janelas::TfrmAnexosTCE), [this]() -> QWidget* {
        if (!dm_)
            return nullptr;
        auto* janela = new TfrmAnexosTCE(*dm_);
        // The link search runs modally on the stack. A cancelled search gives nullopt; an accepted
        // one gives the group and code it chose.
        janela->definePesquisaVinculo([this](QWidget* dono) -> std::optional<std::pair<QString, QString>> {
            TFrmPesquisaVinculo pesquisa(*dm_, dono);
            if (AbreModal(&pesquisa) != QDialog::Accepted)
                return std::nullopt;
            return std::pair(pesquisa.VINGRUPO(), pesquisa.VINCODIGO());
        });
        return janela;
    });

    defineTitulo();
    // Panel indices are 0-based: 1 is the organisation (set in FormShow), 2 the version and 3 the
    // user, while panel 0 is left empty.
    definePainel(2, QStringLiteral("Versão : ") + GetBuildInfo());
    definePainel(3, QStringLiteral("Usuário: ") + usuario_.nome);
    setMinimumSize(760, 520);
    // Esc closes the open child window, as "Sair" does; with none open it ends the program.
    // (Esc while typing in the generation window used to end the program, form lost.)
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    esc->setObjectName(QStringLiteral("atalhoEsc"));
    connect(esc, &QShortcut::activated, this, &TFrmPrincipalPB2011::btnSairClick);
    // This runs last, when every factory above is registered, so the menus and buttons start
    // enabled or disabled to match.
    atualizaHabilitados();
}

TFrmPrincipalPB2011::~TFrmPrincipalPB2011() = default;

void TFrmPrincipalPB2011::defineTitulo()
{
    const QDir pasta(pastaPrograma());
    // Without that marker file in the program folder, the title set at the top of the constructor
    // stays.
    if (!QFileInfo::exists(pasta.filePath(QStringLiteral("quarx8.exe"))))
        return;
    const QFileInfo atualizado(pasta.filePath(QStringLiteral("quarx2011.exe")));
    QString quando;
    // When the second file is missing, the update date stays empty and the title still carries the
    // rest.
    if (atualizado.exists()) {
        const QDateTime t = atualizado.lastModified();
        // The date and time are joined by one space, as dd/MM/yyyy HH:mm:ss.
        quando = t.toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ') + t.toString(QStringLiteral("HH:mm:ss"));
    }
    setWindowTitle(QStringLiteral("ZORV 8.0 - MODULO VIR-ER - Atualizado dia ") + quando + QStringLiteral("   ") +
                   QStringLiteral("Versão : ") + GetBuildInfo());
}

void TFrmPrincipalPB2011::montaTopo()
{
    // Parented to the central widget so the constructor can find it again by object name.
    auto* topo = new Faixa(kAzulClaro, kAzulEscuro, centralWidget());
    topo->setObjectName(QStringLiteral("pnlTopo"));
    topo->setFixedHeight(76);
    auto* logo = new QLabel(topo);
    logo->setObjectName(QStringLiteral("imgLogo"));
    logo->setPixmap(desenhaLogo());
    logo->setAccessibleName(QStringLiteral("Logotipo VIR-ER"));

    lblResolucao_ = new QLabel(QStringLiteral("Resolução nº 1.605/2007"), topo);
    lblResolucao_->setObjectName(QStringLiteral("lblResolucao"));
    lblResolucao_->setAccessibleName(lblResolucao_->text());
    lblResolucao_->setStyleSheet(QStringLiteral("QLabel { color: white; font-size: 15px; font-weight: bold; }"));
    // The resolution label starts hidden. The ANEXOS button shows it on its first click, and
    // nothing here hides it again.
    lblResolucao_->setVisible(false);

    btnSair_ = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), QStringLiteral("Sair"), topo);
    btnSair_->setObjectName(QStringLiteral("btnSair"));
    btnSair_->setAccessibleName(QStringLiteral("Sair"));
    btnSair_->setMinimumSize(96, 40);
    // NoFocus keeps the exit button out of the tab order, and clicking it does not take focus away
    // from the child window.
    btnSair_->setFocusPolicy(Qt::NoFocus);
    btnSair_->setCursor(Qt::PointingHandCursor);
    connect(btnSair_, &QPushButton::clicked, this, &TFrmPrincipalPB2011::btnSairClick);

    auto* linha = new QHBoxLayout(topo);
    linha->setContentsMargins(12, 4, 16, 4);
    linha->addWidget(logo);
    linha->addStretch(1);
    linha->addWidget(lblResolucao_);
    linha->addSpacing(24);
    linha->addWidget(btnSair_);
}

void TFrmPrincipalPB2011::montaBarraLateral()
{
    auto* lateral = new QFrame(centralWidget());
    lateral->setObjectName(QStringLiteral("pnlLateral"));
    lateral->setAccessibleName(QStringLiteral("Barra lateral"));
    lateral->setFixedWidth(168);
    lateral->setAutoFillBackground(true);
    QPalette p = lateral->palette();
    p.setColor(QPalette::Window, QColor(238, 242, 247));
    lateral->setPalette(p);
    lateral->setFrameShape(QFrame::StyledPanel);

    btnGerar_ = botaoLateral(QStringLiteral("Gerar Arquivos"), QStyle::SP_FileDialogDetailedView, lateral);
    btnGerar_->setObjectName(QStringLiteral("btnGerar"));
    btnAnexos_ = botaoLateral(QStringLiteral("ANEXOS"), QStyle::SP_FileDialogContentsView, lateral);
    btnAnexos_->setObjectName(QStringLiteral("btnAnexos"));
    // Both side buttons get the same tooltip text.
    for (QToolButton* b : {btnGerar_, btnAnexos_})
        b->setToolTip(QStringLiteral("Impressão dos Anexos"));
    btnHelp_ = botaoLateral(QStringLiteral("Arquivo de Help"), QStyle::SP_DialogHelpButton, lateral);
    btnHelp_->setObjectName(QStringLiteral("btnHelp"));
    // The "classe" property ties each side button to its factory; atualizaHabilitados enables a
    // button only while filhas_ holds that class.
    btnGerar_->setProperty("classe", QString::fromLatin1(janelas::TfrmGeraArquivoTXT));
    btnAnexos_->setProperty("classe", QString::fromLatin1(janelas::TfrmAnexosTCE));

    connect(btnGerar_, &QToolButton::clicked, this, [this] { abreFilha(QString::fromLatin1(janelas::TfrmGeraArquivoTXT)); });
    connect(btnAnexos_, &QToolButton::clicked, this, [this] {
        abreFilha(QString::fromLatin1(janelas::TfrmAnexosTCE));
        lblResolucao_->setVisible(true);
    });
    // Help opens the main topic directly, needs no registration and is never disabled by
    // atualizaHabilitados.
    connect(btnHelp_, &QToolButton::clicked, this, [] { AbreAjuda(QString::fromLatin1(kTopicoPrincipal)); });

    auto* coluna = new QVBoxLayout(lateral);
    coluna->setContentsMargins(6, 8, 6, 8);
    coluna->setSpacing(4);
    coluna->addWidget(cabecalhoGrupo(QStringLiteral("SAGRES - PB"), lateral));
    coluna->addWidget(btnGerar_);
    coluna->addSpacing(10);
    coluna->addWidget(cabecalhoGrupo(QStringLiteral("MUNICIPAL"), lateral));
    coluna->addWidget(btnAnexos_);
    // The stretch pushes the help button to the bottom of the bar.
    coluna->addStretch(1);
    coluna->addWidget(btnHelp_);
}

QAction* TFrmPrincipalPB2011::item(QMenu* menu, const QString& nomeObjeto, const QString& texto, const QString& classe,
                                   std::function<void()> acao)
{
    // Each action is kept in acoes_ with the class it opens, for atualizaHabilitados and acao().
    // An empty class marks an item that is always enabled.
    QAction* a = menu->addAction(texto);
    a->setObjectName(nomeObjeto);
    a->setProperty("classe", classe);
    connect(a, &QAction::triggered, this, std::move(acao));
    acoes_ << a;
    return a;
}

void TFrmPrincipalPB2011::montaMenu()
{
    using namespace janelas;
    // modal(X) returns a closure that opens class X through abreModal; the captured pointer points
    // at a constexpr literal from janelas.
    auto modal = [this](const char* classe) { return [this, classe] { abreModal(QString::fromLatin1(classe)); }; };
    QMenuBar* barra = menuBar();
    barra->setAccessibleName(QStringLiteral("Menu principal"));

    QMenu* parametros = barra->addMenu(QStringLiteral("   Parâmetros de Configuração"));
    parametros->setObjectName(QStringLiteral("mnuParametros"));
    item(parametros, QStringLiteral("mnuTransferencia"), QStringLiteral("Parâmetros de Transferência (SAGRES)"),
         QString::fromLatin1(TFrmEnte), modal(TFrmEnte));

    QMenu* relacionamento = barra->addMenu(QStringLiteral("   Relacionamento das Tabelas"));
    relacionamento->setObjectName(QStringLiteral("mnuRelacionamento"));
    item(relacionamento, QStringLiteral("mnuEntidades"),
         QStringLiteral("Relacionamento das Entidades Contábeis (ZORV - SAGRES)"), QString::fromLatin1(TFSagreEntidade),
         modal(TFSagreEntidade));
    item(relacionamento, QStringLiteral("mnuUnidades"),
         QStringLiteral("Relacionamento das Unidades Orçamentárias (ZORV - SAGRES)"),
         QString::fromLatin1(TFSagresUnidade), modal(TFSagresUnidade));
    // The three relationship items share class TFM9. atualizaHabilitados enables them through
    // relacionamento_ rather than modais_, and each passes its own mode.
    item(relacionamento, QStringLiteral("mnu09"), QStringLiteral("09. Relacionamento Receita Extra"),
         QString::fromLatin1(TFM9), [this] { abreRelacionamento(relacoes::ModoRelacionamento::ReceitaExtra09); });
    item(relacionamento, QStringLiteral("mnu10"), QStringLiteral("10. Relacionamento Despesa Extra"),
         QString::fromLatin1(TFM9), [this] { abreRelacionamento(relacoes::ModoRelacionamento::DespesaExtra10); });
    item(relacionamento, QStringLiteral("mnu11"), QStringLiteral("11. Relacionamento Receita Orçamentária"),
         QString::fromLatin1(TFM9), [this] { abreRelacionamento(relacoes::ModoRelacionamento::ReceitaOrcamentaria11); });
    item(relacionamento, QStringLiteral("mnu01"), QStringLiteral("01. Relacionamento dos Vinculos de Aplicação"),
         QString::fromLatin1(TFrmRelacionarFonte), modal(TFrmRelacionarFonte));

    QMenu* licitacao = barra->addMenu(QStringLiteral("   Cadastro de Licitação (VIR-ER)"));
    licitacao->setObjectName(QStringLiteral("mnuLicitacao"));
    item(licitacao, QStringLiteral("mnuCadastroLicitacao"),
         QStringLiteral("Casdastro de Licitações para Prestação de Contas VIR-ER"), QString::fromLatin1(TFrmLicitacao),
         modal(TFrmLicitacao));

    QMenu* utilitarios = barra->addMenu(QStringLiteral("   Utilitários"));
    utilitarios->setObjectName(QStringLiteral("mnuUtilitarios"));
    item(utilitarios, QStringLiteral("mnuElenco"), QStringLiteral("Acertar Envio do Elenco Contábil"),
         QString::fromLatin1(TfrmContaContabilPI), modal(TfrmContaContabilPI));
    item(utilitarios, QStringLiteral("mnuAcerto"), QStringLiteral("Acerta Informações Gerais para Importação"),
         QString::fromLatin1(TfrmAcerto), modal(TfrmAcerto));
    item(utilitarios, QStringLiteral("mnuContasCorrentes"), QStringLiteral("Configuração das Contas Correntes"),
         QString::fromLatin1(TfrmContaCorrentePI), modal(TfrmContaCorrentePI));
    item(utilitarios, QStringLiteral("mnuUnidupla"), QStringLiteral("Acerta Cadastros Duplicador  (Fornecedores)"),
         QString(), [] { AbreUnidupla(); });
    item(utilitarios, QStringLiteral("mnuBlocoNotas"), QStringLiteral("Caminho do Editor de Texto (Bloco de Notas)"),
         QString::fromLatin1(janelas::TfrmCaminhoNotas), modal(janelas::TfrmCaminhoNotas));

    for (QMenu* m : {parametros, relacionamento, licitacao, utilitarios})
        m->setAccessibleName(m->title().trimmed());
}

void TFrmPrincipalPB2011::montaStatus()
{
    QStatusBar* status = statusBar();
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    const QString nomes[4] = {QStringLiteral("Painel"), QStringLiteral("Órgão"), QStringLiteral("Versão"),
                              QStringLiteral("Usuário")};
    // Width 0 marks the stretching panel: panel 1 gets stretch factor 1 and no minimum, while the
    // others get a minimum width and no stretch.
    const int larguras[4] = {40, 0, 190, 260};
    for (int i = 0; i < 4; ++i) {
        auto* painel = new QLabel(status);
        painel->setObjectName(QStringLiteral("painel%1").arg(i + 1));
        painel->setProperty("titulo", nomes[i]);
        painel->setAccessibleName(nomes[i]);
        painel->setFrameShape(QFrame::Panel);
        painel->setFrameShadow(QFrame::Sunken);
        painel->setContentsMargins(6, 0, 6, 0);
        if (larguras[i] > 0)
            painel->setMinimumWidth(larguras[i]);
        status->addPermanentWidget(painel, larguras[i] > 0 ? 0 : 1);
        // paineis_ holds exactly these four labels at indices 0–3. textoPainel checks that range,
        // and definePainel expects an index within it.
        paineis_[i] = painel;
    }
}

void TFrmPrincipalPB2011::definePainel(int indice, const QString& texto)
{
    QLabel* painel = paineis_[indice];
    painel->setText(texto);
    // A screen reader reads the panel's title and what it holds ("Órgão: PREFEITURA ...").
    const QString titulo = painel->property("titulo").toString();
    // There are three cases. Empty text gives the bare title. Text that already starts with the
    // title, such as "Versão : ...", is read as is. Any other text gets the title and ": " in
    // front.
    if (texto.trimmed().isEmpty())
        painel->setAccessibleName(titulo);
    else if (texto.startsWith(titulo))
        painel->setAccessibleName(texto);
    else
        painel->setAccessibleName(titulo + QStringLiteral(": ") + texto);
}

void TFrmPrincipalPB2011::registraJanela(const QString& classe, FabricaModal fabrica)
{
    // insert replaces any factory already registered under the same class.
    modais_.insert(classe, std::move(fabrica));
    atualizaHabilitados();
}

void TFrmPrincipalPB2011::registraRelacionamento(FabricaRelacionamento fabrica)
{
    relacionamento_ = std::move(fabrica);
    atualizaHabilitados();
}

void TFrmPrincipalPB2011::registraFilha(const QString& classe, FabricaFilha fabrica)
{
    filhas_.insert(classe, std::move(fabrica));
    atualizaHabilitados();
}

void TFrmPrincipalPB2011::atualizaHabilitados()
{
    for (QAction* a : acoes_) {
        const QString classe = a->property("classe").toString();
        // The relationship items (class TFM9) depend on the single relationship factory for all
        // modes; every other item depends on modais_ by its class.
        const bool registrada = classe == QLatin1String(janelas::TFM9) ? bool(relacionamento_) : modais_.contains(classe);
        // The result is the same in any order of registration, since every registra call reruns
        // this.
        a->setEnabled(classe.isEmpty() || registrada);
    }
    for (QToolButton* b : {btnGerar_, btnAnexos_})
        b->setEnabled(filhas_.contains(b->property("classe").toString()));
}

QAction* TFrmPrincipalPB2011::acao(const QString& nomeObjeto) const
{
    for (QAction* a : acoes_) {
        if (a->objectName() == nomeObjeto)
            return a;
    }
    return nullptr;
}

QString TFrmPrincipalPB2011::textoPainel(int indice) const
{
    return indice >= 0 && indice < 4 ? paineis_[indice]->text() : QString();
}

void TFrmPrincipalPB2011::abreModal(const QString& classe)
{
    const auto f = modais_.constFind(classe);
    if (f == modais_.constEnd())
        return;
    // The dialog is owned by the unique_ptr and deleted when abreModal returns, after AbreModal
    // has run it. A factory returning null opens nothing.
    std::unique_ptr<QDialog> janela((*f)(this));
    if (janela)
        AbreModal(janela.get());
}

void TFrmPrincipalPB2011::abreRelacionamento(relacoes::ModoRelacionamento modo)
{
    // With no relationship factory nothing happens, and atualizaHabilitados keeps the items
    // disabled then.
    if (!relacionamento_)
        return;
    // The extra items need the code used for the chamber's transfer; the window opens all the same.
    auto avisaSemCodigo = [](const QString& chave, const char* antes, const char* informe) {
        QString valor;
        try {
            valor = leParametro(chave).trimmed();
        } catch (const ErroConfiguracao& e) {
            // A file that cannot be read says why; asking to fill in the code would mislead.
            mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
            return;
        }
        if (!valor.isEmpty())
            return;
        // The lines of this text are separated by lone "\r", which the message channel turns into
        // "\n" on screen.
        mostraMensagem(QString::fromUtf8(antes) + QStringLiteral("\"\r") + QString::fromUtf8(informe) +
                           QStringLiteral("\r\rPara isso Utilize o Menu:\r"
                                          "   >Parâmetros de Configuração\r"
                                          "   >    >Parâmetros de Transferência (SAGRES)"),
                       QStringLiteral("Atenção"), Icone::Aviso);
    };
    switch (modo) {
    case relacoes::ModoRelacionamento::ReceitaExtra09:
        avisaSemCodigo(QStringLiteral("CAM_REC_EXTRA"), "Antes de Relacionar as Receitas-Extra Orçamentárias",
                       "Informe a Receita Usada para Transferência da Câmara");
        break;
    case relacoes::ModoRelacionamento::DespesaExtra10:
        avisaSemCodigo(QStringLiteral("CAM_DEP_EXTRA"), "Antes de Relacionar as Despesa-Extra Orçamentárias",
                       "Informe a Despesa Usada para Transferência da Câmara");
        break;
    case relacoes::ModoRelacionamento::ReceitaOrcamentaria11:
        // Mode 11 needs no transfer code and skips the check.
        break;
    }
    // Like abreModal, the dialog is deleted when this method returns.
    std::unique_ptr<QDialog> janela(relacionamento_(this, modo));
    if (janela)
        AbreModal(janela.get());
}

void TFrmPrincipalPB2011::abreFilha(const QString& classe)
{
    const auto f = filhas_.constFind(classe);
    if (f == filhas_.constEnd())
        return;
    // The one open child window closes before the new one is built.
    // A child that is still working refuses to close; it stays the one open.
    if (QMdiSubWindow* ativa = area_->activeSubWindow(); ativa && ativa->isVisible() && !ativa->close())
        return;
    // A null result from the factory, as when there is no data module, opens nothing.
    if (QWidget* janela = (*f)())
        abreJanelaFilha(janela);
}

void TFrmPrincipalPB2011::abreJanelaFilha(QWidget* janela)
{
    // Any other visible sub-window is closed as well, so the new one ends up alone.
    for (QMdiSubWindow* s : area_->subWindowList()) {
        if (s->isVisible())
            s->close();
    }
    // Built and maximised while the frame does not paint, so it appears at once at full size.
    setUpdatesEnabled(false);
    QMdiSubWindow* sub = area_->addSubWindow(janela);
    // The frame and the child are both deleted on close, so a closed child is never reused; the
    // next open builds a new one.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    janela->setAttribute(Qt::WA_DeleteOnClose);
    // Frameless, so the maximised child fills the work area with no title bar of its own.
    sub->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
    sub->showMaximized();
    setUpdatesEnabled(true);
    area_->setActiveSubWindow(sub);
}

QWidget* TFrmPrincipalPB2011::janelaFilhaAtiva() const
{
    // The first visible sub-window is taken as the active child; with one open at a time it is the
    // only one.
    for (QMdiSubWindow* s : area_->subWindowList()) {
        if (s->isVisible())
            return s->widget();
    }
    return nullptr;
}

void TFrmPrincipalPB2011::btnSairClick()
{
    // Esc and the exit button close only the first visible child; the program ends only when no
    // child is visible.
    for (QMdiSubWindow* s : area_->subWindowList()) {
        if (s->isVisible()) {
            s->close();
            return;
        }
    }
    close();
}

void TFrmPrincipalPB2011::closeEvent(QCloseEvent* e)
{
    // A child window in the middle of a run refuses until its file is done; the program
    // ends when that window has closed.
    for (QMdiSubWindow* s : area_->subWindowList()) {
        if (!s->close()) {
            // The connection is queued, so close runs again after the refusing child is gone.
            // UniqueConnection keeps repeated attempts from stacking connections.
            connect(s, &QObject::destroyed, this, &QWidget::close,
                    Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
            e->ignore();
            return;
        }
    }
    // With every child closed, the base handler accepts the event and the window closes.
    QMainWindow::closeEvent(e);
}

void TFrmPrincipalPB2011::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // The same once-only pattern as JanelaModal, via the mostrada_ flag.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TFrmPrincipalPB2011::FormShow()
{
    // With no data module there is nothing to read, and panel 1 stays empty.
    if (!dm_)
        return;
    try {
        const RegistroCliente cliente = dm_->qrCliente();
        // The client record's MEXER goes into the data module before ConversoesIniciais runs.
        dm_->MEXER = cliente.MEXER;
        definePainel(1, cliente.CLNT1);
        dm_->ConversoesIniciais();
    } catch (const ErroBaseNaoEncontrada&) {
        // The box has been shown; closing the main window ends the program with this code.
        codigoSaida_ = 1;
        // The close is queued by a zero-delay timer, so it runs after this show event has
        // finished, not inside it.
        QTimer::singleShot(0, this, &QWidget::close);
    } catch (const std::exception& e) {
        // Any other error is shown, and the window stays open with whatever was filled so far.
        mostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro"), Icone::Erro);
    }
}

}  // namespace virer::ui
