/*
 * Edits one homologated procurement in the first tab and lists procurements in the second. A
 * QDataWidgetMapper binds the eight editors to row 0 of cdsLicitacao_ with manual submit, and
 * DelegadoFormulario converts between widget values and column values. modoNavegacao locks the
 * editors and modoEdicao unlocks them: Incluir loads an empty copy and inserts a row, Alterar only
 * unlocks, and Salvar validates, writes every editor into the row, saves, rereads by key and
 * reloads the list. The second tab fills cdsLista_ from the chosen entity, and a double click
 * loads that row into the first tab, from which participants and proposals open with the key of
 * row 0.
 */
#include "ui/procurement/UTCELicitacao.h"

#include "ui/principal/AbreModal.h"
#include "ui/principal/ComboAcessivel.h"
#include "ui/principal/GradeEdicao.h"
#include "ui/procurement/ComumLicitacao.h"
#include "ui/procurement/UTCEIPropostas.h"
#include "ui/procurement/UTCEParticipantes.h"
#include "ui/relations/LocalizaEmpresa.h"

#include <QComboBox>
#include <QDataWidgetMapper>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace virer::ui {

using licitacao::CampoLicitacao;

namespace {

// The date that stands for "no date": it is the date edit's minimum, so its special value text
// shows a blank, and valorDoEditor turns it into a null QVariant.
const QDate kSemData(1900, 1, 1);
// Style sheet put on every editor in navigation mode and cleared again in edit mode.
const QString kCorNavegacao = QStringLiteral("background-color: #E8E8E8;");

// The form's editors and the row: a modality or type of the list is cut to its column, an
// empty date is the edit's blank, an amount not typed reads "0,00".
class DelegadoFormulario : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        const QVariant v = indice.data(Qt::EditRole);
        // The index is cleared before the text is set, so a stored value that matches no list item
        // exactly (a cut name or a typed one) still shows as it is stored.
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            combo->setCurrentIndex(-1);
            combo->setEditText(v.toString());
        } else if (auto* data = qobject_cast<QDateEdit*>(editor)) {
            // A null column gives an invalid QDate, which shows as kSemData, the blank.
            data->setDate(v.toDate().isValid() ? v.toDate() : kSemData);
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
            memo->setPlainText(v.toString());
        } else if (auto* linha = qobject_cast<QLineEdit*>(editor)) {
            // Only the amount edit turns an empty value into "0,00"; every other line edit shows
            // the stored text, empty included.
            const bool valor = linha->objectName() == QLatin1String("edValor");
            linha->setText(valor && v.toString().isEmpty() ? QStringLiteral("0,00") : v.toString());
        }
    }

    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        // Uses valorDoEditor, so a mapper submit and btnSalvarClick's own writing store the same
        // values.
        modelo->setData(indice, valorDoEditor(editor));
    }

    // Static so btnSalvarClick can read the editors without going through the mapper; a widget of
    // another type yields an empty QVariant.
    static QVariant valorDoEditor(QWidget* editor)
    {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The court's names of the list are cut to the column, as the suite stores them; a
            // text typed over the list goes as it is, and one too long is refused in words.
            const QString texto = combo->currentText();
            // findText with MatchExactly compares the whole text, so only an unchanged list item
            // is cut to kLarguraModalidade; any other text is returned whole and left to the table
            // to accept or refuse.
            return combo->findText(texto, Qt::MatchExactly) >= 0
                       ? licitacao::cortaTexto(texto, licitacao::kLarguraModalidade)
                       : texto;
        }
        // Keeps the column null for a blank date instead of storing 1900-01-01.
        if (auto* data = qobject_cast<QDateEdit*>(editor))
            return data->date() == kSemData ? QVariant() : QVariant(data->date());
        if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
            return memo->toPlainText();
        if (auto* linha = qobject_cast<QLineEdit*>(editor))
            return linha->text();
        return {};
    }
};

// Label tied to its editor as buddy, so its mnemonic and accessible name lead to that editor.
QLabel* rotulo(QWidget* pai, const QString& texto, QWidget* parceiro)
{
    auto* r = new QLabel(texto, pai);
    r->setBuddy(parceiro);
    return r;
}

}  // namespace

// Two models over the same table layout: cdsLicitacao_ holds the single row edited in the form,
// and cdsLista_ holds the read-only rows of the second tab, each header list pairing a column with
// its caption. dbgLicitacao_ stays null until criaGrade builds it in the body.
TFrmLicitacao::TFrmLicitacao(Tdm& dm, QWidget* parent)
    : JanelaModal(parent), dm_(dm),
      cdsLicitacao_(new ModeloTabela(licitacao::tabelaLicitacao(),
                                     {{QStringLiteral("NUMERO"), QStringLiteral("Número")},
                                      {QStringLiteral("MODALIDADE"), QStringLiteral("Modalidade de Licitação")},
                                      {QStringLiteral("TIPO"), QStringLiteral("Tipo de Objeto")},
                                      {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")},
                                      {QStringLiteral("DATAHOMO"), QStringLiteral("Data de Homologação")},
                                      {QStringLiteral("VALOR"), QStringLiteral("Valor Licitado")},
                                      {QStringLiteral("PROPOSTA"), QStringLiteral("Propostas")},
                                      {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição do Objeto")}},
                                     CoresGrade{}, this)),
      cdsLista_(new ModeloTabela(licitacao::tabelaLicitacao(),
                                 {{QStringLiteral("NUMERO"), QStringLiteral("Licitação")},
                                  {QStringLiteral("MODALIDADE"), QStringLiteral("Modalidade")},
                                  {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                                  {QStringLiteral("DATAHOMO"), QStringLiteral("Data")},
                                  {QStringLiteral("VALOR"), QStringLiteral("Valor")}},
                                 CoresGrade{}, this)),
      mapa_(new QDataWidgetMapper(this)), paginas_(new QTabWidget(this)), edNumero_(new QLineEdit(this)),
      cbModalidade_(new QComboBox(this)), cbTipo_(new QComboBox(this)), edEmpresa_(new QLineEdit(this)),
      btnEmpresa_(new QToolButton(this)), edData_(new QDateEdit(this)), edValor_(new QLineEdit(this)),
      edProposta_(new QLineEdit(this)), mmDescricao_(new QPlainTextEdit(this)), cbEntidade_(new QComboBox(this)),
      dbgLicitacao_(nullptr)
{
    // The first statement attaches again and reads what is in the database now.
    dm_.fechaConexao();
    setObjectName(QStringLiteral("TFrmLicitacao"));
    setWindowTitle(QStringLiteral("Cadastro de Licitações Homologadas"));
    resize(820, 560);
    // Public, so the way child windows are shown can be replaced before any button is used.
    abre = [](QDialog* janela) { return AbreModal(janela); };

    // ---- first tab: the procurement
    edNumero_->setObjectName(QStringLiteral("edNumero"));
    // Five digits, a slash and four digits, with blanks shown as underscores.
    edNumero_->setInputMask(QStringLiteral("99999/9999;_"));
    edNumero_->setAccessibleName(QStringLiteral("Número: (NNNNNAAAA)"));
    cbModalidade_->setObjectName(QStringLiteral("cbModalidade"));
    // Editable with NoInsert: text typed over the list stays in the edit but is never added as an
    // item.
    cbModalidade_->setEditable(true);
    cbModalidade_->setInsertPolicy(QComboBox::NoInsert);
    cbModalidade_->addItems(licitacao::modalidades());
    nomeiaCombo(cbModalidade_, QStringLiteral("Modalidade de Licitação:"));
    cbTipo_->setObjectName(QStringLiteral("cbTipo"));
    cbTipo_->setEditable(true);
    cbTipo_->setInsertPolicy(QComboBox::NoInsert);
    cbTipo_->addItems(licitacao::tiposObjeto());
    nomeiaCombo(cbTipo_, QStringLiteral("Tipo de Objeto:"));
    edEmpresa_->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa_->setAccessibleName(QStringLiteral("Entidade:"));
    // The entity code takes only whole numbers from 0 to 999999.
    edEmpresa_->setValidator(new QIntValidator(0, 999999, edEmpresa_));
    btnEmpresa_->setObjectName(QStringLiteral("btnEmpresa"));
    btnEmpresa_->setText(QStringLiteral("..."));
    btnEmpresa_->setAccessibleName(QStringLiteral("Pesquisar Entidade"));
    btnEmpresa_->setToolTip(btnEmpresa_->accessibleName());
    edData_->setObjectName(QStringLiteral("edData"));
    edData_->setAccessibleName(QStringLiteral("Data de Homologação"));
    edData_->setCalendarPopup(true);
    edData_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    // With the minimum equal to kSemData, the special value text " " is what shows for that date,
    // and the edit starts on it.
    edData_->setMinimumDate(kSemData);
    edData_->setSpecialValueText(QStringLiteral(" "));
    edData_->setDate(kSemData);
    edValor_->setObjectName(QStringLiteral("edValor"));
    edValor_->setAccessibleName(QStringLiteral("Valor Licitado:"));
    edValor_->setAlignment(Qt::AlignRight);
    edProposta_->setObjectName(QStringLiteral("edProposta"));
    edProposta_->setAccessibleName(QStringLiteral("Propostas:"));
    edProposta_->setValidator(new QIntValidator(0, 999999, edProposta_));
    mmDescricao_->setObjectName(QStringLiteral("mmDescricao"));
    mmDescricao_->setAccessibleName(QStringLiteral("Descrição do Objeto:"));
    mmDescricao_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus out of the memo instead of typing a tab character.
    mmDescricao_->setTabChangesFocus(true);

    auto* btnParticipantes = criaBotao(this, QStringLiteral("Participantes"), QStringLiteral("btnParticipantes"));
    auto* btnPropostas = criaBotao(this, QStringLiteral("Propostas"), QStringLiteral("btnPropostas"));

    auto* cadastro = new QWidget(paginas_);
    cadastro->setObjectName(QStringLiteral("tsCadastro"));
    auto* form = new QGridLayout(cadastro);
    form->addWidget(rotulo(cadastro, QStringLiteral("Número: (NNNNNAAAA)"), edNumero_), 0, 0);
    form->addWidget(edNumero_, 1, 0);
    form->addWidget(rotulo(cadastro, QStringLiteral("Modalidade de Licitação:"), cbModalidade_), 2, 0);
    form->addWidget(cbModalidade_, 3, 0, 1, 2);
    form->addWidget(rotulo(cadastro, QStringLiteral("Tipo de Objeto:"), cbTipo_), 4, 0);
    form->addWidget(cbTipo_, 5, 0, 1, 2);
    auto* linhaEmpresa = new QHBoxLayout;
    linhaEmpresa->addWidget(edEmpresa_);
    linhaEmpresa->addWidget(btnEmpresa_);
    form->addWidget(rotulo(cadastro, QStringLiteral("Entidade:"), edEmpresa_), 6, 0);
    form->addLayout(linhaEmpresa, 7, 0);
    form->addWidget(rotulo(cadastro, QStringLiteral("Data de Homologação"), edData_), 6, 1);
    form->addWidget(edData_, 7, 1);
    form->addWidget(rotulo(cadastro, QStringLiteral("Valor Licitado:"), edValor_), 8, 0);
    form->addWidget(edValor_, 9, 0);
    form->addWidget(rotulo(cadastro, QStringLiteral("Propostas:"), edProposta_), 8, 1);
    form->addWidget(edProposta_, 9, 1);
    form->addWidget(rotulo(cadastro, QStringLiteral("Descrição do Objeto:"), mmDescricao_), 10, 0);
    form->addWidget(mmDescricao_, 11, 0, 1, 2);
    auto* ladoBotoes = new QVBoxLayout;
    ladoBotoes->addWidget(btnParticipantes);
    ladoBotoes->addWidget(btnPropostas);
    ladoBotoes->addStretch(1);
    // The two list buttons take column 2 across all twelve form rows.
    form->addLayout(ladoBotoes, 0, 2, 12, 1);
    form->setRowStretch(11, 1);
    form->setColumnStretch(0, 1);
    form->setColumnStretch(1, 1);
    paginas_->addTab(cadastro, QStringLiteral("  Cadastro da Licitação   "));

    // ---- second tab: the list by entity
    auto* visualizar = new QWidget(paginas_);
    visualizar->setObjectName(QStringLiteral("tsVisualizar"));
    cbEntidade_->setObjectName(QStringLiteral("cbEntidade"));
    cbEntidade_->setProperty("tag", 99);  // left alone by the mode switch
    nomeiaCombo(cbEntidade_, QStringLiteral("Selecione a Entidade:"));
    // Widths for the five columns, in the order of cdsLista_'s headers.
    dbgLicitacao_ = criaGrade(visualizar, cdsLista_, QStringLiteral("dbgLicitacao"), QStringLiteral("Licitações"),
                              {12, 30, 26, 11, 16});
    auto* vista = new VistaCadastro(this);
    vista->setSourceModel(cdsLista_);
    // Column 4, the amount, is shown as currency by the proxy.
    vista->moeda = {4};
    // The grid shows the proxy, and dbgLicitacaoDblClick uses the proxy row as the row of
    // cdsLista_.
    dbgLicitacao_->setModel(vista);
    dbgLicitacao_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgLicitacao_->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto* colunaVisualizar = new QVBoxLayout(visualizar);
    auto* linhaEntidade = new QHBoxLayout;
    linhaEntidade->addWidget(rotulo(visualizar, QStringLiteral("Selecione a Entidade:"), cbEntidade_));
    linhaEntidade->addWidget(cbEntidade_, 1);
    colunaVisualizar->addLayout(linhaEntidade);
    colunaVisualizar->addWidget(dbgLicitacao_, 1);
    paginas_->addTab(visualizar, QStringLiteral("   Visualizar Licitação   "));
    paginas_->setObjectName(QStringLiteral("pgLicitacao"));
    paginas_->setAccessibleName(QStringLiteral("Licitação"));

    // ---- bars
    auto* btnIncluir = criaBotao(this, QStringLiteral("&Incluir"), QStringLiteral("btnIncluir"));
    auto* btnAlterar = criaBotao(this, QStringLiteral("&Alterar"), QStringLiteral("btnAlterar"));
    auto* btnExcluir = criaBotao(this, QStringLiteral("&Excluir"), QStringLiteral("btnExcluir"));
    auto* topo = new QHBoxLayout;
    topo->setContentsMargins(8, 4, 8, 4);
    topo->addWidget(btnIncluir);
    topo->addWidget(btnAlterar);
    topo->addWidget(btnExcluir);
    topo->addStretch(1);
    auto* btnSalvar = criaBotao(this, QStringLiteral("&Salvar"), QStringLiteral("btnSalvar"));
    auto* btnCancelar = criaBotao(this, QStringLiteral("&Cancelar"), QStringLiteral("btnCancelar"));
    auto* btnVoltar = criaBotao(this, QStringLiteral("&Voltar"), QStringLiteral("btnVoltar"));
    // Every push button built so far, the two list buttons included, loses default status, so
    // Enter never clicks a button; the event filter turns Enter into a focus move instead.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(criaFaixaTitulo(this, QStringLiteral("  Cadastro de Licitações Homologadas")));
    coluna->addLayout(topo);
    coluna->addWidget(paginas_, 1);
    coluna->addLayout(criaBarraBotoes(this, QString(), {btnSalvar, btnCancelar, btnVoltar}));

    connect(btnIncluir, &QPushButton::clicked, this, &TFrmLicitacao::btnIncluirClick);
    connect(btnAlterar, &QPushButton::clicked, this, &TFrmLicitacao::btnAlterarClick);
    connect(btnExcluir, &QPushButton::clicked, this, &TFrmLicitacao::btnExcluirClick);
    connect(btnSalvar, &QPushButton::clicked, this, &TFrmLicitacao::btnSalvarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TFrmLicitacao::btnCancelarClick);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);  // Esc too
    connect(btnEmpresa_, &QToolButton::clicked, this, &TFrmLicitacao::btnEmpresaClick);
    connect(btnParticipantes, &QPushButton::clicked, this, &TFrmLicitacao::btnParticipantesClick);
    connect(btnPropostas, &QPushButton::clicked, this, &TFrmLicitacao::btnPropostasClick);
    // activated fires only on a choice made by the user, so the setCurrentIndex(-1) in FormShow
    // loads no list.
    connect(cbEntidade_, &QComboBox::activated, this, &TFrmLicitacao::cbEntidadeChange);
    connect(dbgLicitacao_, &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { dbgLicitacaoDblClick(i.row()); });
    // Collects the table's refusals so btnSalvarClick can stop writing at the first one.
    connect(cdsLicitacao_, &ModeloTabela::recusado, this, [this](const QString& motivo) { recusas_ << motivo; });

    // The form is one row of the editable copy.
    mapa_->setModel(cdsLicitacao_);
    mapa_->setItemDelegate(new DelegadoFormulario(mapa_));
    // ManualSubmit keeps edits out of the model until btnSalvarClick writes them itself.
    mapa_->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    editores_ = {edNumero_, cbModalidade_, cbTipo_, edEmpresa_, edData_, edValor_, edProposta_, mmDescricao_};
    // Editor c maps to column c, so the order of editores_ must follow the table's column order.
    for (int c = 0; c < editores_.size(); ++c)
        mapa_->addMapping(editores_[c], c);
    // Appended after the mappings: the entity button is locked and unlocked with the editors but
    // has no column.
    editores_.append(btnEmpresa_);

    // Enter goes to the next control, as Tab does (the memo included).
    QList<QWidget*> comEnter = editores_;
    // The line edits inside the combos and the date edit get the filter too, since they hold the
    // focus and receive the key presses; findChild can return null, hence the check below.
    comEnter << cbEntidade_ << dbgLicitacao_ << cbModalidade_->lineEdit() << cbTipo_->lineEdit()
             << edData_->findChild<QLineEdit*>();
    for (QWidget* w : comEnter) {
        if (w)
            w->installEventFilter(this);
    }
    // Tab order runs down the form, through the entity button after its field, and ends on the two
    // list buttons.
    const QList<QWidget*> ordem = {edNumero_, cbModalidade_, cbTipo_,     edEmpresa_,       btnEmpresa_, edData_,
                                   edValor_,  edProposta_,   mmDescricao_, btnParticipantes, btnPropostas};
    for (int i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);
    // The copy starts empty, so every editor starts blank.
    mostraRegistro();
}

// Runs at each showing: the entity chooser is refilled with nothing selected, and the editors are
// locked.
void TFrmLicitacao::FormShow()
{
    try {
        cbEntidade_->clear();
        cbEntidade_->addItems(licitacao::itensEntidades(dm_));
    } catch (const std::exception&) {
        // The chooser stays empty; the window is still usable.
    }
    // No entity is selected, so the list keeps what it held until the user picks one.
    cbEntidade_->setCurrentIndex(-1);
    modoNavegacao();
}

bool TFrmLicitacao::temData() const
{
    // True when a date other than the blank has been chosen.
    return edData_->date() != kSemData;
}

void TFrmLicitacao::modoNavegacao()
{
    editando_ = false;
    for (QWidget* w : editores_) {
        w->setEnabled(false);
        w->setStyleSheet(kCorNavegacao);
    }
    // Read-only is set on top of the disabled state and lifted again by modoEdicao.
    edData_->setReadOnly(true);
}

void TFrmLicitacao::modoEdicao()
{
    editando_ = true;
    for (QWidget* w : editores_) {
        w->setEnabled(true);
        w->setStyleSheet(QString());
    }
    edData_->setReadOnly(false);
}

// The editors show the copy's row, or nothing when it holds none.
void TFrmLicitacao::mostraRegistro()
{
    // The form only ever shows row 0; toFirst makes the mapper fill every editor from it through
    // setEditorData.
    if (cdsLicitacao_->rowCount() > 0) {
        mapa_->toFirst();
        return;
    }
    // With no row the mapper would leave the previous values showing, so each editor is cleared by
    // hand.
    edNumero_->clear();
    for (QComboBox* c : {cbModalidade_, cbTipo_}) {
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
    edEmpresa_->clear();
    edData_->setDate(kSemData);
    edValor_->clear();
    edProposta_->clear();
    mmDescricao_->clear();
}

// Reloads the copy with the row that matches the key; if the query throws, the copy is emptied and
// the form goes blank.
void TFrmLicitacao::leRegistro(const licitacao::ChaveLicitacao& chave)
{
    try {
        db::Consulta q = dm_.Conexao().prepara(QString::fromLatin1(licitacao::kSqlChave));
        const std::vector<QVariant> p = chave.parametrosChave();
        // The key's values are bound by position, in the order parametrosChave returns them.
        for (size_t i = 0; i < p.size(); ++i)
            q.define(int(i), p[i]);
        cdsLicitacao_->carrega(q);
    } catch (const std::exception&) {
        cdsLicitacao_->limpa();
    }
    mostraRegistro();
}

// Fills the second tab from any query, binding its parameters by position.
void TFrmLicitacao::leLista(const QString& sql, const std::vector<QVariant>& parametros)
{
    try {
        db::Consulta q = dm_.Conexao().prepara(sql);
        for (size_t i = 0; i < parametros.size(); ++i)
            q.define(int(i), parametros[i]);
        cdsLista_->carrega(q);
    } catch (const std::exception&) {
        // The list stays empty; the window is still usable.
    }
}

void TFrmLicitacao::btnIncluirClick()
{
    // Edit mode comes first so that a failed load can return to navigation; kSqlNova yields an
    // empty copy, and insere({}) adds the new row that the mapper then shows.
    modoEdicao();
    paginas_->setCurrentIndex(0);
    if (!carregaGrade(dm_, cdsLicitacao_, QString::fromLatin1(licitacao::kSqlNova))) {
        modoNavegacao();
        return;
    }
    cdsLicitacao_->insere({});
    mostraRegistro();
    edNumero_->setFocus();
    // Puts the cursor at the start of the mask.
    edNumero_->setCursorPosition(0);
}

void TFrmLicitacao::btnAlterarClick()
{
    // Without a loaded row there is nothing to unlock.
    if (cdsLicitacao_->rowCount() == 0)
        return;
    modoEdicao();
    paginas_->setCurrentIndex(0);
    edNumero_->setFocus();
}

// Maps the field named by a validation refusal to the widget that takes the focus; Descricao and
// any value outside the other cases go to the memo.
QWidget* TFrmLicitacao::controle(CampoLicitacao campo) const
{
    switch (campo) {
    case CampoLicitacao::Numero: return edNumero_;
    case CampoLicitacao::Modalidade: return cbModalidade_;
    case CampoLicitacao::Tipo: return cbTipo_;
    case CampoLicitacao::Entidade: return edEmpresa_;
    case CampoLicitacao::Data: return edData_;
    case CampoLicitacao::Valor: return edValor_;
    case CampoLicitacao::Propostas: return edProposta_;
    case CampoLicitacao::Descricao: break;
    }
    return mmDescricao_;
}

void TFrmLicitacao::btnSalvarClick()
{
    // Validation works on the widgets' text, with only a yes or no for the date, before anything
    // reaches the model.
    const licitacao::FormularioLicitacao f{edNumero_->text(), cbModalidade_->currentText(), cbTipo_->currentText(),
                                           edEmpresa_->text(),  temData(),                   edValor_->text(),
                                           edProposta_->text(), mmDescricao_->toPlainText()};
    if (const auto recusa = licitacao::verificaLicitacao(f)) {
        mostraMensagem(recusa->mensagem, QStringLiteral("ATENÇÃO"), Icone::Informacao);
        controle(recusa->campo)->setFocus();
        return;
    }
    // The row is posted: what the table refuses keeps the form in its editing state.
    if (editando_ && cdsLicitacao_->rowCount() > 0) {
        // Every editor is read before the first value is written: the mapper shows the row
        // again at each change of it.
        std::vector<QVariant> valores;
        // Reads the mapped widget of every column, so each column must have one of the eight
        // editors.
        for (int c = 0; c < cdsLicitacao_->columnCount(); ++c)
            valores.push_back(DelegadoFormulario::valorDoEditor(mapa_->mappedWidgetAt(c)));
        recusas_.clear();
        // recusas_ is checked after each setData, so writing stops at the first column the table
        // refuses and the remaining columns keep their old values.
        for (int c = 0; c < cdsLicitacao_->columnCount() && recusas_.isEmpty(); ++c)
            cdsLicitacao_->setData(cdsLicitacao_->index(0, c), valores[size_t(c)]);
        if (!recusas_.isEmpty()) {
            dm_.TrataErro(recusas_.first());
            // Returning here leaves the form in edit mode with the user's text still in it.
            return;
        }
    }
    // The key is taken before saving so the saved row can be read back; a row with no key is saved
    // but not reread.
    const std::optional<licitacao::ChaveLicitacao> chave = licitacao::chaveDaLinha(cdsLicitacao_->tabela(), 0);
    if (gravaCadastro(dm_, {cdsLicitacao_},
                      licitacao::executaJuntos(licitacao::comandosDaLicitacao(cdsLicitacao_->tabela())))) {
        if (chave)
            leRegistro(*chave);
    }
    // The list is reloaded with all procurements whether or not the save succeeded, which drops
    // any entity filter.
    leLista(QString::fromLatin1(licitacao::kSqlTodas), {});
    modoNavegacao();
}

void TFrmLicitacao::btnCancelarClick()
{
    // Undoes every change in the copy that has not been saved and rolls back an open transaction,
    // then shows the row as it was.
    cdsLicitacao_->reverteTodas();
    if (dm_.emTransacao())
        dm_.rollback();
    mostraRegistro();
    modoNavegacao();
}

void TFrmLicitacao::btnExcluirClick()
{
    if (cdsLicitacao_->rowCount() == 0)
        return;
    modoEdicao();
    const Resposta r = mostraMensagem(Mensagem{QStringLiteral("Deseja excluir a Licitação ?"), QStringLiteral("Aviso"),
                                               Icone::Pergunta, true});
    if (r == Resposta::Sim) {
        // On "Sim" row 0 is marked deleted and saved at once; on any other answer nothing is
        // deleted, yet the copy is still emptied and the list reloaded below.
        cdsLicitacao_->exclui(0);
        gravaCadastro(dm_, {cdsLicitacao_},
                      licitacao::executaJuntos(licitacao::comandosDaLicitacao(cdsLicitacao_->tabela())));
    }
    modoNavegacao();
    cdsLicitacao_->limpa();
    mostraRegistro();
    leLista(QString::fromLatin1(licitacao::kSqlTodas), {});
}

void TFrmLicitacao::cbEntidadeChange()
{
    // When consultaDaEntidade gives no query for the chosen text, the list keeps what it showed.
    if (const auto c = licitacao::consultaDaEntidade(cbEntidade_->currentText()))
        leLista(c->sql, c->parametros);
}

void TFrmLicitacao::dbgLicitacaoDblClick(int linha)
{
    // A row without a key is ignored, and the tab stays as it is.
    if (const auto chave = licitacao::chaveDaLinha(cdsLista_->tabela(), linha)) {
        leRegistro(*chave);
        paginas_->setCurrentIndex(0);
    }
}

void TFrmLicitacao::btnEmpresaClick()
{
    TFrmPesquisaEmpresa pesquisa(dm_, this);
    // Only an accepted search that has a choice overwrites the entity code; the focus returns to
    // the field either way.
    if (abre(&pesquisa) == QDialog::Accepted && pesquisa.temEscolha())
        edEmpresa_->setText(QString::number(pesquisa.escolha().EMPRESA));
    edEmpresa_->setFocus();
}

// Serves both child windows, which must take (Tdm&, ChaveLicitacao, QWidget*). The key comes from
// the row in the form, not from the selection in the list; the window lives on the stack and is
// gone once abre returns.
template <class Janela>
void TFrmLicitacao::abreLista()
{
    const std::optional<licitacao::ChaveLicitacao> chave =
        cdsLicitacao_->rowCount() > 0 ? licitacao::chaveDaLinha(cdsLicitacao_->tabela(), 0) : std::nullopt;
    if (!chave) {
        mostraMensagem(QStringLiteral("Selecione uma licitação ..."), QStringLiteral("ATENÇÃO"), Icone::Informacao);
        return;
    }
    Janela janela(dm_, *chave, this);
    abre(&janela);
}

void TFrmLicitacao::btnParticipantesClick()
{
    abreLista<TFrmParticipantes>();
}

void TFrmLicitacao::btnPropostasClick()
{
    abreLista<TFrmPropostas>();
}

bool TFrmLicitacao::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter or Return without Ctrl or Alt is consumed and moves the focus, in the memo and the
        // list grid too; with either modifier it passes to the widget.
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            && !(static_cast<QKeyEvent*>(evento)->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            focusNextChild();
            return true;
        }
    }
    return JanelaModal::eventFilter(alvo, evento);
}

}  // namespace virer::ui
