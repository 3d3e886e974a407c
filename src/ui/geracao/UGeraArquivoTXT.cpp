/*
 * Drives the generation window. It reads the form into a FormularioGeracao, checks it, and hands a
 * PedidoGeracao to ExecucaoEmFundo, which runs the work on a worker thread. The observer's queued
 * signals arrive here as status rows, a caption, bar positions merged through a zero-interval
 * single-shot timer, and batches of errors pulled into ModeloErros. When the run ends, terminou
 * takes the log and the self-check from fim(), marks rows left half-done as not generated, shows
 * the result and, if a close was put off, closes the window. closeEvent puts closing off while a
 * run is active and saves the error log once a run has happened.
 */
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
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTableView>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>

namespace virer::ui {

using namespace virer::exporta;

namespace {

const QString kAtencao = QStringLiteral("Atenção");

// "%.0f%%" of the bar's position.
void mostraPercentual(QProgressBar* b)
{
    // A zero span, as in the busy range 0 to 0, leaves the text as it is. Otherwise a range of 0
    // to 200 at 50 shows 25%.
    const int faixa = b->maximum() - b->minimum();
    if (faixa <= 0)
        return;
    const double p = 100.0 * (b->value() - b->minimum()) / faixa;
    b->setFormat(QString::number(p, 'f', 0) + QLatin1Char('%'));
}

void posiciona(QProgressBar* b, qint64 posicao, qint64 maximo)
{
    // With a maximum of zero or less and a position of zero, the bar goes back to an empty 0 to
    // 100. With a positive maximum the position is clamped to the maximum.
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

// The five icons of the status list, by index: 0 wrong data, 1 generated, 2 being filled,
// 3 nothing to send, 4 not generated.
QIcon TfrmGeraArquivoTXT::iconeStatus(int indice)
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    // The index picks the fill colour straight from this array, so it must be 0 to 4. Index 4 is
    // white, with a grey outline and no mark.
    static const QColor cores[] = {QColor(0xC6, 0x28, 0x28), QColor(0x2E, 0x7D, 0x32), QColor(0xF9, 0xA8, 0x25),
                                   QColor(0x78, 0x90, 0x9C), QColor(0xFF, 0xFF, 0xFF)};
    // The outline is a darker shade of the fill, except for white, which gets grey so the circle
    // still shows.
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

// Creates execucao_ and modeloErros_ before montaJanela, because the grid is wired to the model
// there. seletorPasta_ holds the folder dialog as a callable that btnAbrirClick calls; by default
// it opens Qt's own directory dialog.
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
    // All observer signals are queued: they are emitted on the worker thread and handled here, on
    // the window's thread, in the order they were sent.
    connect(&o, &ObservadorJanela::statusMudou, this, &TfrmGeraArquivoTXT::ESCREVE_ESTATUS, Qt::QueuedConnection);
    connect(&o, &ObservadorJanela::rotuloMudou, this, [this](const QString& t) { lblStatus_->setText(t); },
            Qt::QueuedConnection);
    connect(&o, &ObservadorJanela::arquivoAvancou, this, &TfrmGeraArquivoTXT::progressoArquivo, Qt::QueuedConnection);
    connect(&o, &ObservadorJanela::geralAvancou, this,
            [this](int posicao, int maximo) {
                // Only the latest overall values are kept; the timer applies them to the bar.
                todosNovo_ = std::pair<qint64, qint64>{posicao, maximo};
                barras_->start();
            },
            Qt::QueuedConnection);
    // A progress bar repaints at once when its value changes; a burst of signals (the files
    // written ahead on the second attachment) would repaint the window once per signal. The
    // bars take the latest values once the burst has been handled.
    barras_ = new QTimer(this);
    barras_->setSingleShot(true);
    // An interval of 0 fires once the event loop has handled what is already queued. start() on a
    // running timer restarts it, so a burst of signals ends in a single update of the bars.
    barras_->setInterval(0);
    connect(barras_, &QTimer::timeout, this, [this] {
        if (parteNova_)
            posiciona(GParte_, parteNova_->first, parteNova_->second);
        if (todosNovo_)
            posiciona(GTodos_, todosNovo_->first, todosNovo_->second);
        // Both are cleared, so the next timeout only moves a bar that has received new values.
        parteNova_.reset();
        todosNovo_.reset();
    });
    connect(&o, &ObservadorJanela::errosNovos, this, &TfrmGeraArquivoTXT::errosNovos, Qt::QueuedConnection);
    connect(execucao_, &ExecucaoEmFundo::terminou, this, &TfrmGeraArquivoTXT::terminou);
}

TfrmGeraArquivoTXT::~TfrmGeraArquivoTXT() = default;

void TfrmGeraArquivoTXT::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // FormShow runs on the first show only; later shows keep what the user has typed.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TfrmGeraArquivoTXT::FormShow()
{
    tituloErros_->setVisible(false);
    QString secn;
    // A failed client read is reported but does not stop the window: secn stays empty, and mexer_
    // keeps the value it had.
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
        // If the saved settings cannot be read, the form starts empty except for the secretary's
        // name, taken from the client record.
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
    // The status list takes the whole lower area until errors arrive.
    defineSuperior(100);
    try {
        entidades_ = dm_.CdsEntidade();
    } catch (const std::exception&) {
        // The entity search reads the table again when opened.
    }
    // Fills lblNome_ from the code that edEmpresa_ holds at this point.
    edEmpresaChange();
}

void TfrmGeraArquivoTXT::cboMesSAGRESChange()
{
    const int indice = cboMesSAGRES_->currentIndex();
    // Index -1 is the placeholder state; nothing is derived until a month is chosen.
    if (indice < 0)
        return;
    const QString mm = cboMesSAGRES_->currentText().left(2);
    // If no period exists for the month, sDtIni_ and sDtFim_ become empty strings.
    const std::optional<PeriodoGeracao> periodo = periodoDoMes(mexer_, mm);
    sDtIni_ = periodo ? periodo->sDtIni : QString();
    sDtFim_ = periodo ? periodo->sDtFim : QString();
    // A fresh form is passed only so escolheMes can set the two checkboxes the month decides; its
    // other fields are not read here.
    FormularioGeracao f;
    escolheMes(f, mm);
    chINICIAL_->setChecked(f.chINICIAL);
    chElenco_->setChecked(f.chElenco);
}

FormularioGeracao TfrmGeraArquivoTXT::formulario() const
{
    FormularioGeracao f;
    // The two-digit prefix of the item, for example 03 for 03 - Março; with no month chosen, mes
    // is empty.
    f.mes = cboMesSAGRES_->currentIndex() >= 0 ? cboMesSAGRES_->currentText().left(2) : QString();
    f.edNome = edNome_->text();
    f.edCPF = edCPF_->text();
    // In an editable combo, currentText is whatever was typed, not only one of the listed items.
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
    // The reload is skipped while a run is active. If it fails, the not-registered name stays on
    // the label.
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
    // Only an accepted dialog (result 1) that has a chosen row fills the fields.
    if (AbreModal(&pesquisa) == 1 && pesquisa.temEscolha()) {
        const LinhaEmpresa e = pesquisa.escolha();
        edEmpresa_->setText(QString::number(e.EMPRESA));
        lblNome_->setText(e.NOME);
        // Without a CODAUDESP the unit field keeps its text, and the user is told to set up the
        // relation first.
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
    // Cancelling gives an empty string, and that, like a path that is not a directory, leaves the
    // field unchanged.
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        return;
    // A trailing separator is added, so /dados becomes /dados/.
    if (!pasta.endsWith(QLatin1Char('/')) && !pasta.endsWith(QDir::separator()))
        pasta += QLatin1Char('/');
    edCaminho_->setText(pasta);
}

void TfrmGeraArquivoTXT::limpa()
{
    // Stopping the timer and dropping the pending values keeps a late timeout from moving the bars
    // after they have been reset.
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

// Maps a field name reported by validation or by the run to its control, so focus can be moved
// there. Unknown names return nullptr, and callers then leave focus where it is.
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
    if (campo == QLatin1String("edCaminho"))
        return edCaminho_;
    return nullptr;
}

void TfrmGeraArquivoTXT::btnGeraArqClick()
{
    // A click during a run does nothing; the button is also disabled further down.
    if (execucao_->emExecucao())
        return;
    lstStatus_->clear();
    linhaAtual_ = nullptr;
    limpa();
    btnVisualizar_->setVisible(false);
    btnPasta_->setVisible(false);
    lblConferencia_->setVisible(false);
    lstConferencia_->setVisible(false);
    // The stop flag is cleared first, so a stop asked for during the previous run cannot end the
    // new run at its first file boundary.
    execucao_->observador().limpaParada();

    const FormularioGeracao f = formulario();
    // What the window can tell at once, before the run is started.
    QString campo;
    // On a refusal the run is not started, and the control of the refused field gets focus if it
    // is known.
    if (const std::optional<Mensagem> recusa = recusaFormulario(f, &campo)) {
        mostraMensagem(*recusa);
        if (QWidget* w = controleDoCampo(campo))
            w->setFocus();
        return;
    }

    PedidoGeracao pedido;
    // ErroBaseNaoEncontrada returns without a second box; any other database error is explained
    // here and also stops the start.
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
    // The folder is taken as typed when the run starts, so btnPastaClick opens this run's folder
    // even if the field is changed later.
    pastaDaExecucao_ = f.edCaminho;
    // Tells closeEvent it must save the log, even if this run ends with no errors.
    houveExecucao_ = true;
    modeloErros_->limpa();
    log_.limpa();
    conferencia_.reset();
    defineSuperior(100);
    // Only the generate and print buttons are disabled; Cancelar stays usable, so a stop can be
    // requested.
    btnGeraArq_->setEnabled(false);
    btnVisualizar_->setEnabled(false);
    // emExecucao is true from here until the worker ends.
    execucao_->inicia(std::move(pedido));
}

void TfrmGeraArquivoTXT::BitPararClick()
{
    // This only sets the flag, which the engine polls at file boundaries; the run ends later,
    // through terminou.
    execucao_->observador().pedeParada();
}

void TfrmGeraArquivoTXT::ESCREVE_ESTATUS(const LinhaStatus& linha, bool nova)
{
    // A new row starts as being filled (icon 2) and becomes linhaAtual_, the only row that later
    // updates touch.
    if (nova) {
        linhaAtual_ = new QTreeWidgetItem(lstStatus_, QStringList{linha.arquivo});
        linhaAtual_->setIcon(0, iconeStatus(2));
        linhaAtual_->setData(0, Qt::AccessibleTextRole, textoAcessivelStatus(linha.arquivo, 2));
        lstStatus_->scrollToItem(linhaAtual_);
        lstStatus_->setCurrentItem(linhaAtual_);
        // Focus moves to the list only while this window is active, so a run does not take focus
        // away from another window.
        if (!lstStatus_->hasFocus() && isActiveWindow())
            lstStatus_->setFocus();
        return;
    }
    QTreeWidgetItem* item = linhaAtual_;
    // The update is ignored when there is no current row, for example after a new run cleared the
    // list, or when it names a different file.
    if (!item || item->text(0) != linha.arquivo)
        return;
    item->setIcon(0, iconeStatus(linha.icone));
    // The icon number is kept in UserRole, so terminou can tell finished rows from rows left being
    // filled.
    item->setData(0, Qt::UserRole, linha.icone);
    // A negative line count carries no file details; only the icon and the legend change.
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
    // The latest position is read from the observer rather than from a signal argument, so a
    // merged burst still ends at the newest value.
    parteNova_ = execucao_->observador().progressoAtual();
    barras_->start();
}

void TfrmGeraArquivoTXT::errosNovos()
{
    std::vector<RegistroErro> novos = execucao_->observador().retiraErros();
    if (novos.empty())
        return;
    // The first batch of a run, landing on an empty grid, resizes the splitter to open the error
    // pane; later batches leave the sizes the user has set.
    const bool primeiro = modeloErros_->rowCount() == 0;
    modeloErros_->acrescenta(std::move(novos));
    if (primeiro)
        defineSuperior(percentualPainelErro());
}

void TfrmGeraArquivoTXT::defineSuperior(int percentual)
{
    // total is at least 1, so a splitter not yet laid out still gets sizes. For example, a height
    // of 406 with a 6-pixel handle at 70% gives 280 above and 120 below. The percentage is also
    // stored as a property for percentualSuperior.
    const int total = qMax(1, divisao_->height() - divisao_->handleWidth());
    const int alto = total * percentual / 100;
    divisao_->setSizes({alto, total - alto});
    divisao_->setProperty("percentual", percentual);
}

int TfrmGeraArquivoTXT::percentualSuperior() const
{
    const QList<int> s = divisao_->sizes();
    const int total = s.value(0) + s.value(1);
    // Before layout both sizes are 0, so the last percentage asked for is returned; otherwise
    // sizes of 280 and 120 give 70.
    if (total <= 0)
        return divisao_->property("percentual").toInt();
    return qRound(100.0 * s.value(0) / total);
}

void TfrmGeraArquivoTXT::terminou()
{
    FimExecucao& fim = execucao_->fim();
    // Errors still queued come first.
    errosNovos();
    // The log and the self-check are moved out of fim(), which should not be read for them again.
    log_ = std::move(fim.log);
    conferencia_ = std::move(fim.conferencia);
    const ResultadoGeracao& r = fim.resultado;

    // Resets the bars and the caption, and drops any timer update still pending from the run.
    limpa();
    btnGeraArq_->setEnabled(true);
    BitParar_->setEnabled(true);
    btnVisualizar_->setEnabled(true);
    // An abandoned run leaves no status rows.
    if (r.fim == FimGeracao::Abandonada)
        lstStatus_->clear();
    // A run that failed or stopped in the middle of a file never published it: its row must not
    // stay "being filled", as if that file were in the folder.
    bool algumGerado = false;
    for (int i = 0; i < lstStatus_->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lstStatus_->topLevelItem(i);
        const QVariant icone = item->data(0, Qt::UserRole);
        // Rows with a final icon other than 2 are kept as they are, and any of them that is not 4
        // counts as a file of this run for the Falha note below. A row with no stored icon never
        // got past being filled.
        if (icone.isValid() && icone.toInt() != 2) {
            algumGerado = algumGerado || icone.toInt() != 4;
            continue;
        }
        // Such a row becomes not generated (4) and its details are cleared, so only the file name
        // remains.
        item->setIcon(0, iconeStatus(4));
        item->setData(0, Qt::UserRole, 4);
        for (int coluna = 1; coluna < item->columnCount(); ++coluna)
            item->setText(coluna, QString());
        item->setToolTip(0, legendaStatus(4));
        item->setData(0, Qt::AccessibleTextRole, textoAcessivelStatus(item->text(0), 4));
    }
    btnVisualizar_->setVisible(r.fim == FimGeracao::ComErros);
    // A cancelled run also gets the folder button; Falha and Abandonada do not.
    const bool escreveu =
        r.fim == FimGeracao::ComErros || r.fim == FimGeracao::Sucesso || r.fim == FimGeracao::NadaExportado;
    btnPasta_->setVisible(escreveu || r.fim == FimGeracao::Cancelada);
    mostraConferencia();
    if (QTreeWidgetItem* ultima = lstStatus_->topLevelItem(lstStatus_->topLevelItemCount() - 1))
        lstStatus_->scrollToItem(ultima);

    const bool fechando = fecharAoTerminar_;
    // When a close was requested during the run and the run ended cancelled, no box is shown and
    // the window just closes; every other ending still shows its message.
    if (!r.mensagem.isEmpty() && !(fechando && r.fim == FimGeracao::Cancelada)) {
        Mensagem caixa = r.caixa();
        // Files of an earlier run may still be in the folder beside this run's.
        if (r.fim == FimGeracao::Falha && algumGerado)
            caixa.texto += QStringLiteral("\r\rSó os arquivos marcados na lista como gerados são desta execução; os "
                                          "demais que estiverem na pasta são de uma geração anterior.");
        mostraMensagem(caixa);
        // What the run went on despite (a CPF's check digits, a missing index), after its end.
        for (const Mensagem& aviso : r.avisos)
            mostraMensagem(aviso);
        // Focus goes to the control of the field the result names, if there is one.
        if (QWidget* w = controleDoCampo(r.campo))
            w->setFocus();
    }
    // Emitted before any deferred close, so listeners learn of the end while the window still
    // exists.
    emit execucaoTerminada();
    if (fechando) {
        fecharAoTerminar_ = false;
        // Inside an MDI area the subwindow is closed, which takes the form with it; a top-level
        // form closes itself. closeEvent then finds no run going and saves the log.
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
    // Only files that exist count as checked: 40 entries with 2 missing report 38.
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
        for (const ProblemaConferencia& p : c.problemas) {
            auto* item = new QTreeWidgetItem(lstConferencia_, {p.arquivo, p.linha > 0 ? QString::number(p.linha) : QString(),
                                                               p.campo, p.mensagem()});
            // The message names the record and its place in the suite: longer than the column.
            item->setToolTip(3, p.mensagem());
        }
    }
    lblConferencia_->setVisible(true);
    // The label always shows; the problem list only shows when the check found problems.
    lstConferencia_->setVisible(!c.ok());
}

void TfrmGeraArquivoTXT::btnVisualizarClick()
{
    relatorios::CabecalhoErros cabecalho;
    try {
        const RegistroCliente c = dm_.qrCliente();
        // If the client record cannot be read, no report is built.
        cabecalho = {c.CLNT1, c.ENDERE, c.CGC, mexer_};
    } catch (const std::exception& e) {
        mostraMensagem(QString::fromUtf8(e.what()), QStringLiteral("Erro"), Icone::Erro);
        return;
    }
    // The preview returned is given a fixed object name so it can be found by that name.
    relatorios::PreviaRelatorio* previa = relatorios::mostraPrevia(relatorios::compoeErros(log_, cabecalho));
    previa->setObjectName(QStringLiteral("previaErros"));
}

void TfrmGeraArquivoTXT::lstStatusDblClick(QTreeWidgetItem* item)
{
    if (!item)
        return;
    // The file the row was written to, not the folder as typed now.
    const QString arquivo = item->text(4).trimmed();
    // Column 4 holds the full path set by ESCREVE_ESTATUS. Rows never finished, or cleared by
    // terminou, have it empty, and a file deleted since then is skipped without a message.
    if (arquivo.isEmpty() || !QFileInfo::exists(arquivo))
        return;
    QString programa;
    try {
        // The editor comes from the BLOCO_NOTAS parameter, and recusaEditor turns it down before
        // ExecutaPrograma is tried.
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
    // The last run's folder wins over the field; before any run the field's text is used. Either
    // way it goes through pastaDosArquivos.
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
    // Rows out of range, including the -1 sent on a model reset, clear the pane.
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
    // There is no correction window without an abreJanela_ callback, or when the record maps to no
    // class; janelaDisponivel_, when set, can veto a class.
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
    // e->ignore keeps the window open; once fecharAoTerminar_ is set, terminou closes the window
    // again when the run ends.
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
