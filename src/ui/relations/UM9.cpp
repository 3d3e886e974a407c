/*
 * TFM9 relates the fichas of one ModoRelacionamento (extra revenue 09, extra expense 10 or budget
 * revenue 11) to the codes of the court list of the same number. Its grid edits a ModeloTabela
 * whose COD_TCE colours come from lista_, a shared optional list that leLista reloads from the
 * tables folder. FormShow fills the entity combo, reads the list and loads the fichas, and Filtrar
 * reloads them for one entity; after each load aposCarregar may fill in and save codes at once. F2
 * opens TFLista for the current row and writes the chosen code to COD_TCE, Salvar saves the grid,
 * and Voltar rolls back an open transaction.
 */
#include "ui/relations/UM9.h"

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "export/Primitivas.h"
#include "relations/AcertaContas.h"
#include "relations/RelacionamentoFichas.h"
#include "ui/principal/AbreModal.h"
#include "ui/principal/ComboAcessivel.h"
#include "ui/principal/GradeEdicao.h"
#include "ui/relations/ULista.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace virer::ui {

using relacoes::ModoRelacionamento;

using relacoes::listaDe;

namespace {

// EXP_TCE and COD_TCE come first in every mode and the rest follow the mode's table. For example,
// mode 09 has six columns ending with CODRE, while mode 11 has five and puts CODRE third.
std::vector<std::pair<QString, QString>> colunasDoModo(ModoRelacionamento modo)
{
    std::vector<std::pair<QString, QString>> c{{QStringLiteral("EXP_TCE"), QStringLiteral("TCE")},
                                               {QStringLiteral("COD_TCE"), QStringLiteral("PLANO TCE [F2]")}};
    switch (modo) {
    case ModoRelacionamento::ReceitaExtra09:
        c.insert(c.end(), {{QStringLiteral("BALCO"), QStringLiteral("BALCO")},
                           {QStringLiteral("FICHA"), QStringLiteral("FICHA")},
                           {QStringLiteral("NOMRE"), QStringLiteral("NOME RECEITA")},
                           {QStringLiteral("CODRE"), QStringLiteral("COD RECEITA")}});
        break;
    case ModoRelacionamento::DespesaExtra10:
        c.insert(c.end(), {{QStringLiteral("BALCO"), QStringLiteral("BALCO")},
                           {QStringLiteral("FICHA"), QStringLiteral("FICHA")},
                           {QStringLiteral("NOME"), QStringLiteral("NOME")},
                           {QStringLiteral("CODLO"), QStringLiteral("COD DESPESA")}});
        break;
    case ModoRelacionamento::ReceitaOrcamentaria11:
        c.insert(c.end(), {{QStringLiteral("CODRE"), QStringLiteral("COD RECEITA")},
                           {QStringLiteral("FICHA"), QStringLiteral("FICHA")},
                           {QStringLiteral("NOMRE"), QStringLiteral("NOME RECEITA")}});
        break;
    }
    return c;
}

// One width for each column of colunasDoModo, in the same order: five widths for mode 11 and six
// for the others. A change to either list must be matched in the other.
std::vector<int> largurasDoModo(ModoRelacionamento modo)
{
    return modo == ModoRelacionamento::ReceitaOrcamentaria11 ? std::vector<int>{4, 16, 15, 7, 50}
                                                              : std::vector<int>{4, 16, 8, 7, 50, 14};
}

struct Aba {
    const char* nome;
    const char* titulo;
    const char* grade;
};

// Mode 11 leaves the switch and gets the budget-revenue tab from the return after it.
Aba abaDoModo(ModoRelacionamento modo)
{
    switch (modo) {
    case ModoRelacionamento::ReceitaExtra09: return {"tReceita", "FICHA DE RECEITA", "wwDBGrid1"};
    case ModoRelacionamento::DespesaExtra10: return {"tDespesa", "FICHA DE DESPESA", "wwDBGrid2"};
    case ModoRelacionamento::ReceitaOrcamentaria11: break;
    }
    return {"tabOrcamentaria", "RECEITA ORÇAMENTÁRIA", "wwDBGrid4"};
}

struct Picker {
    const char* titulo;
    bool codigoInicial;  // the code box gets the first four characters of the revenue code
};

// Only mode 11 pre-fills the picker's code box; the other modes open it with that box empty.
Picker pickerDoModo(ModoRelacionamento modo)
{
    switch (modo) {
    case ModoRelacionamento::ReceitaExtra09: return {"09 - Código da Receita Extra", false};
    case ModoRelacionamento::DespesaExtra10: return {"10 - Código da Despesa Extra", false};
    case ModoRelacionamento::ReceitaOrcamentaria11: break;
    }
    return {"11 - Código da Receita Orçamentária", true};
}

}  // namespace

// fichas_ is handed lista_ for its COD_TCE colours, so when leLista reloads the shared list the
// colours follow without a new model being built.
TFM9::TFM9(Tdm& dm, ModoRelacionamento modo, QWidget* parent)
    : JanelaModal(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), dm_(dm), modo_(modo),
      lista_(std::make_shared<std::optional<exporta::ListaCodigos>>()),
      fichas_(new ModeloTabela(relacoes::tabelaFichas(modo), colunasDoModo(modo), relacoes::coresCodigoTce(lista_, QStringLiteral("COD_TCE")), this)),
      grade_(criaGrade(this, fichas_, QString::fromLatin1(abaDoModo(modo).grade), QString::fromUtf8(abaDoModo(modo).titulo),
                       largurasDoModo(modo))),
      pNome_(criaFaixaTitulo(this, QString::fromUtf8(relacoes::descricaoDoModo(modo).titulo))),
      cboEnt_(new QComboBox(this)), abas_(new QTabWidget(this)), lblCodigo_(new QLabel(this))
{
    dm_.fechaConexao();
    setObjectName(QStringLiteral("TFM9"));
    resize(960, 620);
    abre = [](QDialog* janela) { return AbreModal(janela); };
    pNome_->setObjectName(QStringLiteral("pNome"));
    // EXP_TCE is shown as a checkbox and stored as "S" when ticked and "N" when not, the same
    // texts that marcaTodos writes.
    fichas_->defineCaixaMarcacao(QStringLiteral("EXP_TCE"), QStringLiteral("S"), QStringLiteral("N"));

    // The entity.
    cboEnt_->setObjectName(QStringLiteral("cboEnt"));
    cboEnt_->setMinimumWidth(360);
    nomeiaCombo(cboEnt_, QStringLiteral("Selecione a Entidade"));
    auto* BitAplicar = criaBotao(this, QStringLiteral("Filtrar"), QStringLiteral("BitAplicar"));
    auto* grupo = new QGroupBox(QStringLiteral(" Selecione a Entidade "), this);
    auto* linhaGrupo = new QHBoxLayout(grupo);
    linhaGrupo->addWidget(cboEnt_, 1);
    linhaGrupo->addWidget(BitAplicar);
    linhaGrupo->addStretch(1);

    // The one tab page of the mode: marking buttons, grid, code band.
    const Aba aba = abaDoModo(modo);
    auto* pagina = new QWidget(abas_);
    pagina->setObjectName(QString::fromLatin1(aba.nome));
    auto* colunaPagina = new QVBoxLayout(pagina);
    auto* marcar = criaBotao(pagina, QStringLiteral("Marcar Todos"), QStringLiteral("btnMarcar"));
    auto* desmarcar = criaBotao(pagina, QStringLiteral("Desmarcar Todos"), QStringLiteral("btnDesmarcar"));
    auto* linhaMarcas = new QHBoxLayout;
    linhaMarcas->addWidget(marcar);
    linhaMarcas->addWidget(desmarcar);
    // Automatic classification and the correction note exist only in mode 11; lblCorrigido_ is
    // created nowhere else.
    if (modo == ModoRelacionamento::ReceitaOrcamentaria11) {
        auto* BitClassificar =
            criaBotao(pagina, QStringLiteral("Classificação Automática"), QStringLiteral("BitClassificar"));
        linhaMarcas->addWidget(BitClassificar);
        connect(BitClassificar, &QPushButton::clicked, this, &TFM9::BitClassificarClick);
        lblCorrigido_ = new QLabel(
            QStringLiteral("Algumas Receitas foram Corrigidas Automáticamente, Clique em \"Salvar\""), pagina);
        lblCorrigido_->setObjectName(QStringLiteral("lblCorrigido"));
        lblCorrigido_->setStyleSheet(QStringLiteral("QLabel { color: #C00000; font-weight: bold; }"));
        lblCorrigido_->setVisible(false);
        linhaMarcas->addWidget(lblCorrigido_);
    }
    linhaMarcas->addStretch(1);
    colunaPagina->addLayout(linhaMarcas);
    // The grid was created with the dialog as its parent; giving it the page as parent places it
    // inside the tab.
    grade_->setParent(pagina);
    colunaPagina->addWidget(grade_, 1);
    auto* faixa = new QHBoxLayout;
    auto* rotuloFaixa = new QLabel(QStringLiteral("VIR-ER: "), pagina);
    rotuloFaixa->setStyleSheet(QStringLiteral("QLabel { font-weight: bold; }"));
    lblCodigo_->setObjectName(QStringLiteral("lblCodigoTce"));
    lblCodigo_->setAccessibleName(QStringLiteral("VIR-ER"));
    lblCodigo_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    rotuloFaixa->setBuddy(lblCodigo_);
    faixa->addWidget(rotuloFaixa);
    faixa->addWidget(lblCodigo_, 1);
    colunaPagina->addLayout(faixa);
    abas_->setObjectName(QStringLiteral("PageControl1"));
    abas_->setAccessibleName(QStringLiteral("Fichas"));
    abas_->addTab(pagina, QString::fromUtf8(aba.titulo));

    // The grid's context menu.
    auto* marcarItens = new QAction(QStringLiteral("Marcar Todos os Itens"), grade_);
    auto* desmarcarItens = new QAction(QStringLiteral("Desmarcar Todos os Itens"), grade_);
    marcarItens->setObjectName(QStringLiteral("MarcarTodososItens1"));
    desmarcarItens->setObjectName(QStringLiteral("DesmarcarTodososItens1"));
    grade_->addAction(marcarItens);
    grade_->addAction(desmarcarItens);
    grade_->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The dialog watches the grid's events so that eventFilter can catch F2.
    grade_->installEventFilter(this);

    // The footer.
    auto* btnOK = criaBotao(this, QStringLiteral("&Salvar"), QStringLiteral("btnOK"));
    auto* btncancelar = criaBotao(this, QStringLiteral("&Voltar"), QStringLiteral("btncancelar"));
    auto* barra = criaBarraBotoes(this, relacoes::topicoAjudaDoModo(modo), {btnOK, btncancelar});
    barra->insertWidget(1, new QLabel(QStringLiteral("F2 - para Relacionar com o TCE "), this));
    barra->insertWidget(2, new QLabel(QStringLiteral("Setas de Direção = Navegação"), this));

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(pNome_);
    coluna->addWidget(grupo);
    coluna->addWidget(abas_, 1);
    coluna->addLayout(barra);

    connect(BitAplicar, &QPushButton::clicked, this, &TFM9::BitAplicarClick);
    connect(marcar, &QPushButton::clicked, this, [this] { marcaTodos(true); });
    connect(desmarcar, &QPushButton::clicked, this, [this] { marcaTodos(false); });
    // The context-menu actions save straight after marking, while the page buttons only mark.
    connect(marcarItens, &QAction::triggered, this, [this] { marcaTodosESalva(true); });
    connect(desmarcarItens, &QAction::triggered, this, [this] { marcaTodosESalva(false); });
    connect(btnOK, &QPushButton::clicked, this, &TFM9::btnOKClick);
    connect(btncancelar, &QPushButton::clicked, this, &TFM9::reject);
    // The code band is redrawn when the current row moves and whenever the model's data changes or
    // the model is reset, so it keeps up with edits and reloads.
    connect(grade_->selectionModel(), &QItemSelectionModel::currentChanged, this, &TFM9::atualizaFaixa);
    connect(fichas_, &QAbstractItemModel::dataChanged, this, &TFM9::atualizaFaixa);
    connect(fichas_, &QAbstractItemModel::modelReset, this, &TFM9::atualizaFaixa);
}

QString TFM9::pastaTabelas() const
{
    // The tables folder comes from the TD entry of the configuration; the list is read from it and
    // the picker works in it.
    return PegaDiretorio(QStringLiteral("TD"), dm_.configuracao());
}

// The mode's list as it is in the tables folder now; a missing file leaves the codes checked
// for emptiness only.
void TFM9::leLista()
{
    // listaDoModo gives the list code for the mode. After the reload the colours and the band are
    // redrawn against the new list.
    releListaTce(lista_, pastaTabelas(), relacoes::listaDoModo(modo_));
    fichas_->atualizaCores();
    atualizaFaixa();
}

// Only modes 09 and 10 exclude a configured code, namely CAM_REC_EXTRA or CAM_DEP_EXTRA as saved
// by TFrmEnte. Mode 11 and a failed read both pass an empty string to consultaFichas.
QString TFM9::exclusao() const
{
    QString chave;
    if (modo_ == ModoRelacionamento::ReceitaExtra09)
        chave = QStringLiteral("CAM_REC_EXTRA");
    else if (modo_ == ModoRelacionamento::DespesaExtra10)
        chave = QStringLiteral("CAM_DEP_EXTRA");
    else
        return {};
    try {
        return leParametro(chave);
    } catch (const ErroConfiguracao& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
        return {};
    }
}

void TFM9::FormShow()
{
    setWindowTitle(relacoes::legendaDoModo(modo_));
    try {
        cboEnt_->clear();
        // A database error stops the show before the list and the fichas are loaded, and leaves
        // the grid as it was.
        cboEnt_->addItems(relacoes::itensEntidades(dm_.CdsEntidade()));
        cboEnt_->setCurrentIndex(0);
    } catch (const db::ErroBanco& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
        return;
    } catch (const ErroBaseNaoEncontrada&) {
        return;
    }
    // The list is read before the fichas, so the COD_TCE colours and the band are drawn against it
    // from the first load.
    leLista();
    // The first load has no entity and no filter, and aposCarregar runs only when that load
    // worked.
    if (carrega(std::nullopt, false))
        aposCarregar(std::nullopt, false);
    grade_->setFocus();
}

// The query for the mode is built from the exclusion code, the entity and the filter flag; the
// return value says whether carregaGrade loaded it.
bool TFM9::carrega(std::optional<int> empresa, bool filtrada)
{
    const relacoes::ConsultaFichas c = relacoes::consultaFichas(modo_, exclusao(), empresa, filtrada);
    const bool ok = carregaGrade(dm_, fichas_, c.sql, c.parametros);
    // Column 1 gets the focus, the first column after the EXP_TCE checkbox.
    if (ok && fichas_->rowCount() > 0)
        grade_->setCurrentIndex(fichas_->index(0, 1));
    return ok;
}

void TFM9::aposCarregar(std::optional<int> empresa, bool filtrada)
{
    if (modo_ == ModoRelacionamento::ReceitaOrcamentaria11) {
        // Budget revenue starts from the ficha's own revenue code; the court wants digits, so a
        // code filled in by "Filtrar" is made digits too (it is saved at once: no note then).
        relacoes::Preenchimento p;
        // The table is changed inside altera, and p collects the number of codes corrected, which
        // decides whether the note is shown.
        fichas_->altera([&](TabelaEditavel& t) { p = relacoes::preencheCodigosReceita(t); });
        // lblCorrigido_ is tested because it exists only in mode 11; a filtered load never shows
        // the note.
        if (p.corrigidos > 0 && lblCorrigido_ && !filtrada)
            lblCorrigido_->setVisible(true);
        if (fichas_->rowCount() > 0)
            grade_->setCurrentIndex(fichas_->index(0, 1));
        // Read again after writing; rows that could not be written stay pending, shown. With
        // nothing written the list is what the database holds already.
        const bool escreve = fichas_->tabela().temPendentes();
        if (btnOKClick() && escreve)
            carrega(empresa, filtrada);
        return;
    }
    // Extra fichas without a code: saved as they are (nothing is filled in).
    if (relacoes::quantosSemCodigo(fichas_->tabela()) > 0)
        btnOKClick();
}

void TFM9::BitAplicarClick()
{
    // entidadeDoItem takes the entity from the combo's text; when it gives nullopt the clerk is
    // asked to choose one and nothing is loaded.
    const std::optional<int> empresa = relacoes::entidadeDoItem(cboEnt_->currentText());
    if (!empresa) {
        mostraMensagem(QStringLiteral("Selecione uma Entidade ..."), QStringLiteral("ATENÇÃO"), Icone::Informacao);
        return;
    }
    if (carrega(empresa, true))
        aposCarregar(empresa, true);
}

void TFM9::marcaTodos(bool marca)
{
    // On an empty grid nothing is changed and no message appears.
    if (fichas_->rowCount() == 0)
        return;
    // defineEmTodas writes "S" or "N" into EXP_TCE of every row and returns a refusal text, which
    // is empty when the value was accepted.
    const QString recusa =
        fichas_->defineEmTodas(QStringLiteral("EXP_TCE"), marca ? QStringLiteral("S") : QStringLiteral("N"));
    if (!recusa.isEmpty())
        mostraMensagem(recusa, QStringLiteral("Atenção"), Icone::Aviso);
}

void TFM9::marcaTodosESalva(bool marca)
{
    marcaTodos(marca);
    if (fichas_->rowCount() > 0)
        grade_->setCurrentIndex(fichas_->index(0, grade_->currentIndex().isValid() ? grade_->currentIndex().column() : 1));
    btnOKClick();
}

void TFM9::BitClassificarClick()
{
    // The list is read again first, so classification uses the file as it is now; with no list, or
    // an empty one, the grid is left unchanged.
    leLista();
    const exporta::ListaCodigos* lista = listaDe(lista_);
    if (!lista || lista->vazia())
        return;
    // The lambda holds a pointer into lista_; it runs inside altera, before anything can reload
    // the list.
    fichas_->altera([lista](TabelaEditavel& t) { relacoes::classificaAutomaticamente(t, *lista); });
    if (fichas_->rowCount() > 0)
        grade_->setCurrentIndex(fichas_->index(0, 1));
}

void TFM9::abreLista()
{
    const QModelIndex atual = grade_->currentIndex();
    if (!atual.isValid())
        return;
    const int linha = atual.row();
    const TabelaEditavel& t = fichas_->tabela();
    const bool despesa = modo_ == ModoRelacionamento::DespesaExtra10;
    // The status line for the picker: a mode-10 row with CODLO 12 and NOME X gives "12 - X", and
    // the other modes use CODRE and NOMRE in the same way.
    const QString status = despesa ? t.valor(linha, QStringLiteral("CODLO")).toString() + QStringLiteral(" - ")
                                         + t.valor(linha, QStringLiteral("NOME")).toString()
                                   : t.valor(linha, QStringLiteral("CODRE")).toString() + QStringLiteral(" - ")
                                         + t.valor(linha, QStringLiteral("NOMRE")).toString();
    const Picker p = pickerDoModo(modo_);
    TFLista lista(pastaTabelas(), relacoes::listaDoModo(modo_), this);
    lista.pNome()->setText(QString::fromUtf8(p.titulo));
    lista.lblStatus()->setText(status);
    // The court's budget codes are digits: the revenue code's first four digits, whether it is
    // written 1112.02.00 or 1.1.1.2.02.00.
    if (p.codigoInicial)
        lista.edCodigo()->setText(SoNumeros(t.valor(linha, QStringLiteral("CODRE")).toString()).left(4));
    // leLista runs after OK because the picker may have written the default list file; the code
    // then goes into COD_TCE of the row that was current when F2 was pressed.
    relacionaPelaLista(lista, abre, [this] { leLista(); }, *fichas_, linha, QStringLiteral("COD_TCE"));
}

bool TFM9::btnOKClick()
{
    // The result tells aposCarregar whether the save worked, and so whether to reload.
    return salvaGrade(dm_, fichas_, QStringLiteral("Informações Salvas Com Sucesso!"), QStringLiteral("Atenção"));
}

void TFM9::reject()
{
    // Rolls back only when a connection is open and a transaction is running, so uncommitted work
    // in that transaction is dropped when the clerk leaves with Voltar.
    if (dm_.conectado() && dm_.emTransacao())
        dm_.rollback();
    JanelaModal::reject();
}

QString TFM9::textoFaixa() const
{
    // The band's text as it is currently shown.
    return lblCodigo_->text();
}

void TFM9::atualizaFaixa()
{
    const QModelIndex atual = grade_->currentIndex();
    // With no current cell the band is blank; otherwise faixaCodigo describes the row's COD_TCE
    // against the loaded list, which may be absent.
    lblCodigo_->setText(atual.isValid() ? relacoes::faixaCodigo(fichas_->tabela().valor(atual.row(), QStringLiteral("COD_TCE")),
                                                                listaDe(lista_))
                                        : QString());
}

bool TFM9::eventFilter(QObject* alvo, QEvent* evento)
{
    // F2 on the grid is consumed after opening the picker, so the grid does not also handle the
    // key, for example by starting to edit the cell; every other event goes to the base class.
    if (alvo == grade_ && ehF2(evento)) {
        abreLista();
        return true;
    }
    return JanelaModal::eventFilter(alvo, evento);
}

}  // namespace virer::ui
