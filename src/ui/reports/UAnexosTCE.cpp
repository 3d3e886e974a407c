/*
 * Builds the annex launcher: reference month, entity, period and source fields above the annex
 * list, with entities loaded on the first show. The chosen company code and period are kept in
 * members that the reports read. A click on an enabled annex checks the reference through
 * escolheReferencia and reads the client record and connection options. It then starts an
 * ExecucaoAnexo under a wait window whose cancel asks the run to stop. The run's terminou signal
 * comes back to terminou, which drops the wait window and either marks the row and hands the page
 * model to destino_, or shows the warning or error.
 */
#include "ui/reports/UAnexosTCE.h"

#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "core/db/ErroBanco.h"
#include "core/db/Sessao.h"
#include "core/DiagnosticoConexao.h"
#include "ui/principal/Aguarde.h"
#include "ui/principal/ComboAcessivel.h"
#include "ui/reports/ExecucaoAnexo.h"
#include "ui/reports/PreviaRelatorio.h"

#include <QCalendarWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWidgetAction>

namespace virer::ui {

using namespace virer::relatorios;

TfrmAnexosTCE::TfrmAnexosTCE(Tdm& dm, QWidget* parent)
    : QWidget(parent), dm_(dm), destino_([this](ModeloPaginas modelo) { mostraPrevia(std::move(modelo), this); })
{
    setObjectName(QStringLiteral("TfrmAnexosTCE"));
    setWindowTitle(QStringLiteral("Anexos PB"));
    setAccessibleName(QStringLiteral("Anexos PB"));
    montaTela();
}

TfrmAnexosTCE::~TfrmAnexosTCE() = default;

// Builds a masked date edit with a calendar drop-down and returns their container. The edit comes
// back through the reference argument, so the caller's member pointer is set.
QWidget* TfrmAnexosTCE::campoData(QLineEdit*& edit, const QString& nome, const QString& papel)
{
    auto* caixa = new QWidget(this);
    auto* linha = new QHBoxLayout(caixa);
    linha->setContentsMargins(0, 0, 0, 0);
    linha->setSpacing(1);
    edit = new QLineEdit(caixa);
    edit->setObjectName(nome);
    // Empty at start: the mask shows "/  /" until a date is typed.
    edit->setInputMask(QStringLiteral("99/99/9999;_"));
    // With an input mask, text() of an empty field still holds the two slashes, so an empty field
    // is not an empty string.
    edit->setText(QString());
    edit->setFixedWidth(90);
    edit->setAccessibleName(papel);
    auto* botao = new QToolButton(caixa);
    botao->setObjectName(nome + QStringLiteral("Calendario"));
    botao->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    botao->setPopupMode(QToolButton::InstantPopup);
    botao->setAccessibleName(QStringLiteral("Calendário: ") + papel);
    auto* menu = new QMenu(botao);
    auto* calendario = new QCalendarWidget(menu);
    calendario->setObjectName(nome + QStringLiteral("Calendario"));
    auto* acao = new QWidgetAction(menu);
    acao->setDefaultWidget(calendario);
    menu->addAction(acao);
    botao->setMenu(menu);
    QLineEdit* alvo = edit;
    // Opening the calendar selects the typed date, or today when the field holds no valid date.
    connect(menu, &QMenu::aboutToShow, calendario, [alvo, calendario] {
        const QDate d = QDate::fromString(alvo->text(), QStringLiteral("dd/MM/yyyy"));
        calendario->setSelectedDate(d.isValid() ? d : QDate::currentDate());
    });
    // Writing the picked day as dd/MM/yyyy matches the mask's order; the menu closes at once.
    connect(calendario, &QCalendarWidget::clicked, menu, [alvo, menu](QDate d) {
        alvo->setText(d.toString(QStringLiteral("dd/MM/yyyy")));
        menu->close();
    });
    linha->addWidget(edit);
    linha->addWidget(botao);
    return caixa;
}

void TfrmAnexosTCE::montaTela()
{
    auto* topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("pnlTopo"));
    auto* faixa = new QHBoxLayout(topo);

    auto* grpMes = new QGroupBox(QStringLiteral(" Selecione a Referência "), topo);
    cboMes_ = new QComboBox(grpMes);
    cboMes_->setObjectName(QStringLiteral("cboMes"));
    cboMes_->addItems(entradasMes());
    // -1 leaves no month chosen, and cboMesChange treats that as nothing to do. The change signal
    // is connected only at the end of montaTela, so this fires nothing.
    cboMes_->setCurrentIndex(-1);
    nomeiaCombo(cboMes_, QStringLiteral("Selecione a Referência"));
    (new QVBoxLayout(grpMes))->addWidget(cboMes_);

    auto* grpEntidade = new QGroupBox(QStringLiteral(" Selecione a Entidade(Opcional) "), topo);
    cboEntidade_ = new QComboBox(grpEntidade);
    cboEntidade_->setObjectName(QStringLiteral("cboEntidade"));
    cboEntidade_->setMinimumWidth(320);
    nomeiaCombo(cboEntidade_, QStringLiteral("Selecione a Entidade(Opcional)"));
    (new QVBoxLayout(grpEntidade))->addWidget(cboEntidade_);

    auto* grpPeriodo = new QGroupBox(QStringLiteral(" Por Período "), topo);
    auto* periodo = new QHBoxLayout(grpPeriodo);
    periodo->addWidget(campoData(edDtIni_, QStringLiteral("edDtIni"), QStringLiteral("Período: data inicial")));
    auto* ate = new QLabel(QStringLiteral("até"), grpPeriodo);
    periodo->addWidget(ate);
    periodo->addWidget(campoData(edDtFim_, QStringLiteral("edDtFim"), QStringLiteral("Período: data final")));

    grpVinculo_ = new QGroupBox(QStringLiteral(" Vinculo "), topo);
    grpVinculo_->setObjectName(QStringLiteral("grpVinculo"));
    auto* vinculo = new QHBoxLayout(grpVinculo_);
    auto* lblVinculo = new QLabel(QStringLiteral("Vínculo"), grpVinculo_);
    edVinGrupo_ = new QLineEdit(grpVinculo_);
    edVinGrupo_->setObjectName(QStringLiteral("edVinGrupo"));
    edVinGrupo_->setAccessibleName(QStringLiteral("Vínculo: grupo"));
    edVinGrupo_->setMaxLength(3);
    edVinGrupo_->setFixedWidth(40);
    lblVinculo->setBuddy(edVinGrupo_);
    edVinCodigo_ = new QLineEdit(grpVinculo_);
    edVinCodigo_->setObjectName(QStringLiteral("edVinCodigo"));
    edVinCodigo_->setAccessibleName(QStringLiteral("Vínculo: código"));
    edVinCodigo_->setMaxLength(3);
    edVinCodigo_->setFixedWidth(40);
    btnVinculo_ = new QToolButton(grpVinculo_);
    btnVinculo_->setObjectName(QStringLiteral("btnVinculo"));
    btnVinculo_->setAccessibleName(QStringLiteral("Pesquisar vínculo"));
    btnVinculo_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    connect(btnVinculo_, &QToolButton::clicked, this, &TfrmAnexosTCE::btnVinculoClick);
    vinculo->addWidget(lblVinculo);
    vinculo->addWidget(edVinGrupo_);
    vinculo->addWidget(edVinCodigo_);
    vinculo->addWidget(btnVinculo_);
    // Starts hidden, and lvAnexosClick hides it again on every click.
    grpVinculo_->setVisible(false);

    faixa->addWidget(grpMes);
    faixa->addWidget(grpEntidade);
    faixa->addWidget(grpPeriodo);
    faixa->addWidget(grpVinculo_);
    faixa->addStretch(1);

    lvAnexos_ = new QTreeWidget(this);
    lvAnexos_->setObjectName(QStringLiteral("lvAnexos"));
    lvAnexos_->setAccessibleName(QStringLiteral("Anexos"));
    lvAnexos_->setRootIsDecorated(false);
    lvAnexos_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvAnexos_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvAnexos_->setHeaderLabels({QStringLiteral("ANEXOS"), QStringLiteral("DEMONSTRATIVOS")});
    lvAnexos_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    lvAnexos_->header()->setStretchLastSection(true);
    QFont grande = lvAnexos_->font();
    grande.setPointSize(grande.pointSize() + 2);
    lvAnexos_->setFont(grande);
    for (const DefinicaoAnexo& a : tabelaAnexos()) {
        auto* item = new QTreeWidgetItem(lvAnexos_, {a.rotulo, a.demonstrativo});
        // An annex without a query is shown greyed out, and lvAnexosClick refuses it as well.
        if (!a.consulta)
            item->setDisabled(true);
    }
    // Mouse clicks and item activation (such as Enter) both reach lvAnexosClick with the row
    // index.
    connect(lvAnexos_, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item) { lvAnexosClick(lvAnexos_->indexOfTopLevelItem(item)); });
    connect(lvAnexos_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { lvAnexosClick(lvAnexos_->indexOfTopLevelItem(item)); });

    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(topo);
    coluna->addWidget(lvAnexos_, 1);

    // Connected after the widgets are filled, so building the screen runs no change handler.
    connect(cboMes_, &QComboBox::currentIndexChanged, this, &TfrmAnexosTCE::cboMesChange);
    connect(cboEntidade_, &QComboBox::currentIndexChanged, this, &TfrmAnexosTCE::cboEntidadeChange);
}

void TfrmAnexosTCE::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // FormShow runs only on the first show, so hiding and showing the window again does not reload
    // the entities.
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

void TfrmAnexosTCE::closeEvent(QCloseEvent* e)
{
    // An annex being laid out is abandoned at its next row; the window waits for it.
    if (execucao_ && execucao_->emExecucao()) {
        execucao_->pedeParada();
        execucao_->aguarda();
    }
    QWidget::closeEvent(e);
}

void TfrmAnexosTCE::FormShow()
{
    // Blocks cboEntidadeChange while the list is refilled; CodEmp_ is set directly at the end
    // instead.
    QSignalBlocker bloqueio(cboEntidade_);
    cboEntidade_->clear();
    // Row 0 is the consolidated choice, whose first two characters give code "00".
    cboEntidade_->addItem(QStringLiteral("00 - CONSOLIDADO"));
    try {
        for (const Entidade& e : dm_.CdsEntidade())
            cboEntidade_->addItem(entradaEntidade(e.EMPRESA, e.NOME));
    } catch (const ErroBaseNaoEncontrada&) {
    } catch (const db::ErroBanco& e) {
        mostraMensagem(explicaErroBanco(e, {}), QStringLiteral("Erro"), Icone::Erro);
    }
    cboEntidade_->setCurrentIndex(0);
    CodEmp_ = QStringLiteral("00");
}

void TfrmAnexosTCE::cboEntidadeChange()
{
    // The first two characters of the entry are the company code, for example "00 - CONSOLIDADO"
    // gives "00".
    CodEmp_ = cboEntidade_->currentText().left(2);
}

void TfrmAnexosTCE::cboMesChange()
{
    // With no month chosen the index is -1, so mes is 0, and the earlier dates stay in place.
    const int mes = cboMes_->currentIndex() + 1;
    if (mes < 1)
        return;
    const ReferenciaMes r = referenciaDoMes(mes, dm_.MEXER.toInt());
    DtIni_ = r.DtIni;
    DtFim_ = r.DtFim;
    sDtIni_ = r.sDtIni;
    sDtFim_ = r.sDtFim;
}

void TfrmAnexosTCE::btnVinculoClick()
{
    // Without a search set through definePesquisaVinculo the button does nothing; a search that
    // returns nothing leaves the fields as they were.
    if (!pesquisaVinculo_)
        return;
    if (const auto escolha = pesquisaVinculo_(this)) {
        edVinGrupo_->setText(escolha->first);
        edVinCodigo_->setText(escolha->second);
    }
}

ExecucaoAnexo& TfrmAnexosTCE::execucao()
{
    // Created on first use and reused for every later run. This is why lvAnexosClick clears the
    // previous run's connections to this window.
    if (!execucao_)
        execucao_ = std::make_unique<ExecucaoAnexo>();
    return *execucao_;
}

bool TfrmAnexosTCE::emExecucao() const
{
    return execucao_ && execucao_->emExecucao();
}

bool TfrmAnexosTCE::produzido(int linha) const
{
    QTreeWidgetItem* item = lvAnexos_->topLevelItem(linha);
    // terminou sets Qt::UserRole to true once a page model arrives. Rows that are out of range, or
    // never produced, read false.
    return item && item->data(0, Qt::UserRole).toBool();
}

void TfrmAnexosTCE::lvAnexosClick(int linha)
{
    grpVinculo_->setVisible(false);
    // A click during a run is ignored, so one annex runs at a time.
    if (emExecucao())
        return;
    const auto& tabela = tabelaAnexos();
    // Rejects -1 from indexOfTopLevelItem, rows past the table and annexes without a query.
    if (linha < 0 || linha >= static_cast<int>(tabela.size()) || !tabela[static_cast<std::size_t>(linha)].consulta)
        return;
    const DefinicaoAnexo& anexo = tabela[static_cast<std::size_t>(linha)];

    // Month index + 1 is 0 when no month is chosen; the period texts go in as typed.
    const EscolhaReferencia escolha =
        escolheReferencia(cboMes_->currentIndex() + 1, edDtIni_->text(), edDtFim_->text(), dm_.MEXER.toInt());
    if (!escolha.referencia) {
        mostraMensagem(escolha.recusa, QStringLiteral("Atenção"), Icone::Informacao);
        if (escolha.recusa == kMensagemSemReferencia)
            cboMes_->setFocus();
        return;
    }
    ReferenciaAnexo r = *escolha.referencia;
    DtIni_ = r.DtIni;
    DtFim_ = r.DtFim;
    // The period dates become quoted dd.MM.yyyy texts with the single quotes included; for
    // example, 31 March 2011 becomes '31.03.2011'.
    sDtIni_ = QLatin1Char('\'') + r.DtIni.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
    sDtFim_ = QLatin1Char('\'') + r.DtFim.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
    // cboMesChange also resets DtIni_ and DtFim_ to the month's own values. With no month chosen
    // it returns early and the values just set remain.
    if (!dataInformada(edDtIni_->text()) || !dataInformada(edDtFim_->text()))
        cboMesChange();  // the month's own texts ('01.MM.yyyy')
    r.CodEmp = CodEmp_;
    r.entidade = cboEntidade_->currentText();
    r.vinGrupo = edVinGrupo_->text();

    db::OpcoesConexao opcoes;
    try {
        const RegistroCliente cliente = dm_.qrCliente();
        r.CLNT1 = cliente.CLNT1;
        r.MEXER = cliente.MEXER.trimmed();
        opcoes = dm_.Conexao().opcoes();
    } catch (const ErroBaseNaoEncontrada&) {
        return;
    } catch (const db::ErroBanco& e) {
        mostraMensagem(explicaErroBanco(e, {}), QStringLiteral("Erro"), Icone::Erro);
        return;
    }
    // An annex that accumulates by month refuses a reference whose paraAnexo month comes out
    // empty, just as it refuses a missing month.
    if (anexo.acumulaMes && paraAnexo(r, anexo).mes.isEmpty()) {
        mostraMensagem(kMensagemSemReferencia, QStringLiteral("Atenção"), Icone::Informacao);
        cboMes_->setFocus();
        return;
    }

    // Makes sure execucao_ exists before its raw pointer is taken below.
    execucao();
    // A new wait window for each run; assigning it destroys any earlier one.
    aguarde_ = std::make_unique<Tfrmaguarde>(this);
    ExecucaoAnexo* execucao = execucao_.get();
    // Cancel only asks the run to stop; the wait window is removed in terminou.
    aguarde_->defineCancelar([execucao] { execucao->pedeParada(); });
    aguarde_->defineDetalhe(QStringLiteral("%1: lendo os dados...").arg(anexo.rotulo));
    Tfrmaguarde* aguarde = aguarde_.get();
    const QString rotulo = anexo.rotulo;
    // Drops the earlier run's connections to this window, so terminou runs once per run and with
    // the current row.
    disconnect(execucao_.get(), nullptr, this, nullptr);
    // The context is the wait window, so this connection goes away when terminou destroys it.
    // QLocale formats the row count with the locale's digit grouping.
    connect(execucao_.get(), &ExecucaoAnexo::progresso, aguarde, [aguarde, rotulo](qint64 linhas) {
        aguarde->defineDetalhe(QStringLiteral("%1: %2 linhas lidas").arg(rotulo, QLocale().toString(linhas)));
    });
    connect(execucao_.get(), &ExecucaoAnexo::terminou, this, [this, linha] { terminou(linha); });
    aguarde_->show();
    // Paints the wait window at once, so it appears before the run is started.
    aguarde_->repaint();
    execucao_->inicia(opcoes, anexo, r);
}

void TfrmAnexosTCE::terminou(int linha)
{
    // The wait window goes before any message or preview is shown.
    aguarde_.reset();
    FimAnexo fim = std::move(execucao_->fim());
    if (fim.modelo) {
        if (QTreeWidgetItem* item = lvAnexos_->topLevelItem(linha)) {
            item->setIcon(0, style()->standardIcon(QStyle::SP_DialogApplyButton));
            item->setData(0, Qt::UserRole, true);
        }
        destino_(std::move(*fim.modelo));
    } else if (!fim.aviso.isEmpty()) {
        mostraMensagem(fim.aviso, QStringLiteral("Atenção"), Icone::Aviso);
    } else if (!fim.cancelado) {
        mostraMensagem(fim.erro, QStringLiteral("Erro"), Icone::Erro);
    }
    // Emitted on every outcome, after the destination or the message has been handled.
    emit anexoTerminado(linha);
}

}  // namespace virer::ui
