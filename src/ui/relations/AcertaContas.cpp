/*
 * Two modal windows set the reference date (column DT_INSERIR) of account rows before they go to
 * SAGRES. They share one base that owns the editable model, its grid and the date field. Each
 * window's constructor builds its own top strip and adds the grid, then calls montaRodape for the
 * date panel and button bar and ordemTabulacao for the focus order. On show, and again on Aplicar
 * or Filtrar, the window reloads the model through carregaGrade. Edits stay in memory, whether
 * typed in the grid or spread by "Alterar Todas", until "&Salvar" hands the model to salvaGrade;
 * "&Voltar" rolls back any open transaction, empties the model and rejects.
 */
#include "ui/relations/AcertaContas.h"

#include "relations/AcertaContas.h"
#include "ui/principal/GradeEdicao.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QGridLayout>
#include <QVBoxLayout>

namespace virer::ui {

namespace {

// Sentinel for "no date": it is the date field's minimum, it is shown blank, and dataEscolhida
// turns it into an invalid QDate, so 01/01/1900 itself can never be chosen as a real reference.
const QDate kSemData(1900, 1, 1);

// Grid colours for both windows; marcada highlights the cells that still have no reference date.
CoresGrade coresContas()
{
    CoresGrade c;
    c.linhaImpar = corWindows(12966618);
    c.linhaPar = corWindows(16251385);
    c.selecao = corWindows(7124735);
    c.marca = corWindows(8421631);
    // Called for each cell, it returns true only in the DT_INSERIR column when that row's value is
    // null, so a row with a date set, or any other column, is left unmarked.
    c.marcada = [](const TabelaEditavel& t, int linha, int campo) {
        return t.campo(campo).nome == QLatin1String("DT_INSERIR") && t.valor(linha, campo).isNull();
    };
    return c;
}

QDateEdit* criaCampoData(QWidget* pai)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QStringLiteral("edData"));
    d->setAccessibleName(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // Empty at start: the minimum shows as a blank.
    d->setMinimumDate(kSemData);
    // A single space is used because an empty special text would switch the blank display off and
    // the field would show 01/01/1900.
    d->setSpecialValueText(QStringLiteral(" "));
    // Starting on the sentinel makes dataEscolhida return an invalid date until the clerk picks
    // one.
    d->setDate(kSemData);
    return d;
}

// The bottom panel: label, date field, note and "Alterar Todas".
QWidget* painelReferencia(QWidget* pai, QDateEdit* data, QPushButton* alterar)
{
    auto* painel = new QWidget(pai);
    // Two rows by three columns: the label sits above the date in column 0, the note spans both
    // rows in column 1, and the button sits on the lower row in column 2.
    auto* grade = new QGridLayout(painel);
    auto* rotulo = new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"), painel);
    rotulo->setBuddy(data);
    grade->addWidget(rotulo, 0, 0);
    grade->addWidget(data, 1, 0);
    grade->addWidget(new QLabel(QStringLiteral("Altere a Coluna Data de Acordo com a Refêrencia que\n"
                                               "Deseja que Conta seja Exportada para o SAGRES."),
                                painel),
                     0, 1, 2, 1);
    grade->addWidget(alterar, 1, 2);
    // Only the note column stretches, so extra width goes to it and the date field and button keep
    // their size.
    grade->setColumnStretch(1, 1);
    return painel;
}

}  // namespace

QDate dataEscolhida(const QDateEdit* campo)
{
    // Compares with the sentinel: a field still showing blank (01/01/1900) gives QDate(), whose
    // isValid() is false, and any other date is returned as is.
    return campo->date() == kSemData ? QDate() : campo->date();
}

// ---- what both windows share ----------------------------------------------------------------

AcertaMesEnvio::AcertaMesEnvio(Tdm& dm, TabelaEditavel tabela, std::vector<std::pair<QString, QString>> colunas,
                               const QString& nomeAcessivel, const std::vector<int>& larguras, QWidget* parent)
    : JanelaModal(parent), dm_(dm),
      cdsConta_(new ModeloTabela(std::move(tabela), std::move(colunas), coresContas(), this)),
      grade_(criaGrade(this, cdsConta_, QStringLiteral("grdConta"), nomeAcessivel, larguras)),
      edData_(criaCampoData(this))
{
    dm_.fechaConexao();
}

void AcertaMesEnvio::montaRodape(QVBoxLayout* coluna, const QString& topicoAjuda)
{
    // Only the date field and the grid are kept as members; these three buttons live in the layout
    // and reach their handlers through the connections below.
    auto* BitAlterar = criaBotao(this, QStringLiteral("Alterar Todas"), QStringLiteral("BitAlterar"));
    auto* btnOK = criaBotao(this, QStringLiteral("&Salvar"), QStringLiteral("btnOK"));
    auto* btncancelar = criaBotao(this, QStringLiteral("&Voltar"), QStringLiteral("btncancelar"));
    // Added after the grid the caller has already placed, so the date panel sits under the grid
    // and the button bar comes last.
    coluna->addWidget(painelReferencia(this, edData_, BitAlterar));
    coluna->addLayout(criaBarraBotoes(this, topicoAjuda, {btnOK, btncancelar}));
    connect(BitAlterar, &QPushButton::clicked, this, &AcertaMesEnvio::BitAlterarClick);
    connect(btnOK, &QPushButton::clicked, this, &AcertaMesEnvio::btnOKClick);
    connect(btncancelar, &QPushButton::clicked, this, &AcertaMesEnvio::btncancelarClick);
}

void AcertaMesEnvio::ordemTabulacao(std::initializer_list<QWidget*> topo)
{
    // The list's choice first, then the grid and the date; the bottom buttons follow the date.
    QWidget* anterior = nullptr;
    // Links each neighbouring pair in turn. For example, {cboEnt_, BitAplicar, grade_, edData_}
    // gives three setTabOrder calls: combo to button, button to grid, grid to date.
    for (QWidget* w : topo) {
        if (anterior)
            setTabOrder(anterior, w);
        anterior = w;
    }
    grade_->setFocus();
}

// "Alterar Todas": every listed row gets the chosen date, in memory only.
void AcertaMesEnvio::BitAlterarClick()
{
    // An untouched field gives an invalid date here, which stops the change before any row is
    // touched.
    const QDate d = dataEscolhida(edData_);
    if (!d.isValid()) {
        mostraMensagem(QStringLiteral("Data Inválida!"), QStringLiteral("Aviso"), Icone::Aviso);
        edData_->setFocus();
        return;
    }
    // The text returned, when not empty, is shown as a warning; an empty text means there is
    // nothing to report.
    const QString recusa = cdsConta_->defineEmTodas(QStringLiteral("DT_INSERIR"), d);
    if (!recusa.isEmpty())
        mostraMensagem(recusa, QStringLiteral("Atenção"), Icone::Aviso);
}

void AcertaMesEnvio::btnOKClick()
{
    salvaGrade(dm_, cdsConta_, QStringLiteral("Informações Salvas Com Sucesso!"), QStringLiteral("Atenção"));
}

void AcertaMesEnvio::btncancelarClick()
{
    // Rolls back only while a transaction is open; the model is then emptied so no pending edits
    // remain, and the dialog closes as rejected.
    if (dm_.emTransacao())
        dm_.rollback();
    cdsConta_->limpa();
    reject();
}

// ---- TfrmContaCorrentePI ---------------------------------------------------------------------

TfrmContaCorrentePI::TfrmContaCorrentePI(Tdm& dm, QWidget* parent)
    : AcertaMesEnvio(dm, relacoes::tabelaContasCorrentes(),
                     {{QStringLiteral("DT_INSERIR"), QStringLiteral("DATA")},
                      {QStringLiteral("CONTA"), QStringLiteral("CONTA")},
                      {QStringLiteral("BANCO"), QStringLiteral("BC")},
                      {QStringLiteral("AGENCIA"), QStringLiteral("AG")},
                      {QStringLiteral("RECUR"), QStringLiteral("TITULO")},
                      {QStringLiteral("BALCO"), QStringLiteral("PLANO")},
                      {QStringLiteral("EMPRESA"), QStringLiteral("EP")},
                      {QStringLiteral("NOME"), QStringLiteral("ENTIDADE")}},
                     QStringLiteral("Contas Corrente"), {11, 13, 4, 7, 17, 7, 3, 30}, parent),
      cboEnt_(new QComboBox(this))
{
    setObjectName(QStringLiteral("TfrmContaCorrentePI"));
    setWindowTitle(QStringLiteral("Acerta Conta Corrente para Exportar para o  SAGRES"));
    resize(900, 560);

    cboEnt_->setObjectName(QStringLiteral("cboEnt"));
    cboEnt_->setAccessibleName(QStringLiteral("Selecione a Entidade"));
    cboEnt_->setMinimumWidth(360);
    auto* BitAplicar = criaBotao(this, QStringLiteral("Aplicar"), QStringLiteral("BitAplicar"));

    auto* grupo = new QGroupBox(QStringLiteral(" Selecione a Entidade "), this);
    auto* linhaGrupo = new QHBoxLayout(grupo);
    linhaGrupo->addWidget(cboEnt_, 1);
    linhaGrupo->addWidget(BitAplicar);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(criaFaixaTitulo(this, QStringLiteral("   Relação de Contas Corrente")));
    coluna->addWidget(grupo);
    coluna->addWidget(grade_, 1);
    montaRodape(coluna, QStringLiteral("::/IDH_Topic1790.htm"));
    ordemTabulacao({cboEnt_, BitAplicar, grade_, edData_});

    connect(BitAplicar, &QPushButton::clicked, this, &TfrmContaCorrentePI::BitAplicarClick);
}

// The combo is refilled on every show from the entity dataset and starts on its first item.
void TfrmContaCorrentePI::FormShow()
{
    try {
        cboEnt_->clear();
        cboEnt_->addItems(relacoes::itensEntidades(dm_.CdsEntidade()));
        cboEnt_->setCurrentIndex(0);
    } catch (const db::ErroBanco& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
        return;
    } catch (const ErroBaseNaoEncontrada&) {
        return;
    }
    // The first load uses entity 0 with no parameter, the same query Aplicar runs for a
    // non-positive choice.
    carregaGrade(dm_, cdsConta_, relacoes::sqlContasCorrentes(0));
}

void TfrmContaCorrentePI::BitAplicarClick()
{
    // When no number comes from the item text, the method stops here with a prompt. A text giving
    // 3 loads sqlContasCorrentes(3) with 3 as its parameter, while 0 or less reloads FormShow's
    // query with no parameter.
    const std::optional<int> empresa = relacoes::entidadeDoItem(cboEnt_->currentText());
    if (!empresa) {
        mostraMensagem(QStringLiteral("Selecione uma Entidade ..."), QStringLiteral("ATENÇÃO"), Icone::Informacao);
        return;
    }
    if (*empresa > 0)
        carregaGrade(dm_, cdsConta_, relacoes::sqlContasCorrentes(*empresa), {*empresa});
    else
        carregaGrade(dm_, cdsConta_, relacoes::sqlContasCorrentes(0));
}

// ---- TfrmContaContabilPI ---------------------------------------------------------------------

TfrmContaContabilPI::TfrmContaContabilPI(Tdm& dm, QWidget* parent)
    : AcertaMesEnvio(dm, relacoes::tabelaElenco(),
                     {{QStringLiteral("DT_INSERIR"), QStringLiteral("DATA")},
                      {QStringLiteral("CONTA"), QStringLiteral("CONTA")},
                      {QStringLiteral("TITCO"), QStringLiteral("TITCO")},
                      {QStringLiteral("D_C"), QStringLiteral("D_C")}},
                     QStringLiteral("Elenco Contábil"), {11, 10, 50, 4}, parent),
      edConta_(new QLineEdit(this))
{
    setObjectName(QStringLiteral("TfrmContaContabilPI"));
    setWindowTitle(QStringLiteral("Acerta Elenco Contábil para Exportar para o  SAGRES"));
    resize(820, 560);

    edConta_->setObjectName(QStringLiteral("edConta"));
    edConta_->setAccessibleName(QStringLiteral("Elenco de Conta Contábil"));
    auto* BitAplicar = criaBotao(this, QStringLiteral("Filtrar"), QStringLiteral("BitAplicar"));

    auto* topo = new QHBoxLayout;
    topo->setContentsMargins(8, 4, 8, 4);
    auto* rotulo = new QLabel(QStringLiteral("Elenco de Conta Contábil "), this);
    rotulo->setBuddy(edConta_);
    topo->addWidget(rotulo);
    topo->addWidget(edConta_, 1);
    topo->addWidget(BitAplicar);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addLayout(topo);
    coluna->addWidget(grade_, 1);
    montaRodape(coluna, QStringLiteral("::/IDH_Topic1780.htm"));
    ordemTabulacao({edConta_, BitAplicar, grade_, edData_});

    connect(BitAplicar, &QPushButton::clicked, this, &TfrmContaContabilPI::BitAplicarClick);
    connect(edConta_, &QLineEdit::returnPressed, this, &TfrmContaContabilPI::BitAplicarClick);
}

void TfrmContaContabilPI::FormShow()
{
    // The prefix filter is reset before loading, so each show starts unfiltered whatever was
    // filtered before.
    cdsConta_->defineFiltroPrefixo(QStringLiteral("CONTA"), QString());
    carregaGrade(dm_, cdsConta_, QString::fromUtf8(relacoes::kSqlElenco));
}

void TfrmContaContabilPI::BitAplicarClick()
{
    // Reopening drops unsaved edits, as filtering always did.
    const QString prefixo = edConta_->text().trimmed().isEmpty() ? QString() : edConta_->text();
    cdsConta_->defineFiltroPrefixo(QStringLiteral("CONTA"), prefixo);
    carregaGrade(dm_, cdsConta_, QString::fromUtf8(relacoes::kSqlElenco));
}

}  // namespace virer::ui
