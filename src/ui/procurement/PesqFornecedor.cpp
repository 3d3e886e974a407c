/*
 * Builds the supplier search dialog: option and filter radio buttons, a search box, a read-only
 * grid over a ModeloLista seen through a FiltroSeletor, navigation buttons and a record counter. A
 * search reads the suppliers into the model using the chosen option, filter and text, then puts
 * the grid on the first row. Enter in the search box searches. Enter or a double click in the grid
 * accepts. The caller then reads nome() and documento() from the current row.
 */
#include "ui/procurement/PesqFornecedor.h"

#include "core/Tdm.h"
#include "ui/principal/CoresGrade.h"
#include "ui/principal/GradeEdicao.h"
#include "ui/principal/Seletor.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace virer::ui {

using licitacao::FiltroPesquisa;
using licitacao::OpcaoPesquisa;

namespace {

// The ampersand marks the mnemonic and is stripped for the accessible name, so "&1- Código" is
// read as "1- Código".
QRadioButton* criaOpcao(QWidget* pai, const QString& texto, const QString& nome)
{
    auto* r = new QRadioButton(texto, pai);
    r->setObjectName(nome);
    QString acessivel = texto;
    r->setAccessibleName(acessivel.remove(QLatin1Char('&')));
    return r;
}

}  // namespace

TFrmPesqFornecedor::TFrmPesqFornecedor(Tdm& dm, QWidget* parent)
    : QDialog(parent), dm_(dm), grpFiltro_(new QGroupBox(QStringLiteral("Filtro"), this)),
      edPesquisa_(new QLineEdit(this)), grade_(new QTableView(this)), modelo_(new ModeloLista(this)),
      vista_(new FiltroSeletor(this)), lblRegistro_(new QLabel(this))
{
    setObjectName(QStringLiteral("TFrmPesqFornecedor"));
    setWindowTitle(QStringLiteral("Pesquisa Fornecedor"));
    setAccessibleName(windowTitle());
    resize(760, 480);

    auto* grpOpcoes = new QGroupBox(QStringLiteral("Opções de Pesquisa"), this);
    grpOpcoes->setObjectName(QStringLiteral("rgOpcoes"));
    grpOpcoes->setAccessibleName(grpOpcoes->title());
    rbOpcao_[0] = criaOpcao(grpOpcoes, QStringLiteral("&1- Código"), QStringLiteral("rbCodigo"));
    rbOpcao_[1] = criaOpcao(grpOpcoes, QStringLiteral("&2- Razão Social"), QStringLiteral("rbRazaoSocial"));
    rbOpcao_[2] = criaOpcao(grpOpcoes, QStringLiteral("&3- Nome Fantasia"), QStringLiteral("rbNomeFantasia"));
    auto* lOpcoes = new QHBoxLayout(grpOpcoes);
    for (QRadioButton* r : rbOpcao_) {
        lOpcoes->addWidget(r);
        // Only the button being turned on reacts, so a change of option runs opcaoMudou once and
        // not again for the button turned off.
        connect(r, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                opcaoMudou();
        });
    }
    // The connection already exists, so checking Código here runs opcaoMudou.
    rbOpcao_[0]->setChecked(true);

    grpFiltro_->setObjectName(QStringLiteral("rgFiltro"));
    grpFiltro_->setAccessibleName(grpFiltro_->title());
    rbFiltro_[0] = criaOpcao(grpFiltro_, QStringLiteral("&4- Começa com"), QStringLiteral("rbComecaCom"));
    rbFiltro_[1] = criaOpcao(grpFiltro_, QStringLiteral("&5- Contém"), QStringLiteral("rbContem"));
    auto* lFiltro = new QHBoxLayout(grpFiltro_);
    for (QRadioButton* r : rbFiltro_) {
        lFiltro->addWidget(r);
        // Clicking a filter sends the focus back to the search box, so the clerk can type at once.
        connect(r, &QRadioButton::clicked, this, [this] { edPesquisa_->setFocus(); });
    }
    rbFiltro_[0]->setChecked(true);
    grpFiltro_->setEnabled(false);

    edPesquisa_->setObjectName(QStringLiteral("edPesquisa"));
    edPesquisa_->setAccessibleName(QStringLiteral("Pesquisa"));
    // The dialog watches keys in the search box and in the grid, so Enter searches or accepts
    // instead of pressing a button.
    edPesquisa_->installEventFilter(this);
    auto* btnPesquisar = criaBotao(this, QStringLiteral("&Pesquisar"), QStringLiteral("btnPesquisar"));
    connect(btnPesquisar, &QPushButton::clicked, this, &TFrmPesqFornecedor::btnPesquisarClick);

    vista_->setSourceModel(modelo_);
    grade_->setObjectName(QStringLiteral("grdFornecedor"));
    grade_->setAccessibleName(QStringLiteral("Fornecedores"));
    grade_->setModel(vista_);
    // The grid only shows results: editing is off and one whole row is selected at a time.
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->verticalHeader()->setVisible(false);
    grade_->horizontalHeader()->setStretchLastSection(true);
    pintaSelecaoGrade(grade_);
    grade_->installEventFilter(this);
    // A double click accepts the dialog with the clicked row as current.
    connect(grade_, &QTableView::doubleClicked, this, &QDialog::accept);

    auto* btnOK = criaBotao(this, QStringLiteral("&OK"), QStringLiteral("btnOK"));
    auto* btnCancela = criaBotao(this, QStringLiteral("&Cancela"), QStringLiteral("btnCancela"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject);
    struct Mover {
        const char* texto;
        const char* nome;
        const char* acessivel;
        void (TFrmPesqFornecedor::*acao)();
    };
    auto* barra = new QHBoxLayout;
    // Each navigation button is built from one entry of this table: label, object name, accessible
    // name and the member it calls.
    for (const Mover& m : {Mover{"|<", "btnPrimeiro", "Primeiro", &TFrmPesqFornecedor::primeiro},
                           Mover{"<", "btnAnterior", "Anterior", &TFrmPesqFornecedor::anterior},
                           Mover{">", "btnProximo", "Próximo", &TFrmPesqFornecedor::proximo},
                           Mover{">|", "btnUltimo", "Último", &TFrmPesqFornecedor::ultimo}}) {
        auto* b = criaBotao(this, QString::fromUtf8(m.texto), QString::fromLatin1(m.nome));
        b->setAccessibleName(QString::fromUtf8(m.acessivel));
        b->setToolTip(b->accessibleName());
        connect(b, &QPushButton::clicked, this, m.acao);
        barra->addWidget(b);
    }
    barra->addStretch(1);
    barra->addWidget(btnOK);
    barra->addWidget(btnCancela);
    // No button is default or auto-default, so Enter is handled only by eventFilter and never
    // presses OK on its own.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar1"));
    status->setSizeGripEnabled(false);
    lblRegistro_->setObjectName(QStringLiteral("lblRegistro"));
    status->addWidget(lblRegistro_);

    auto* topo = new QGridLayout;
    topo->addWidget(grpOpcoes, 0, 0);
    topo->addWidget(grpFiltro_, 0, 1);
    auto* rotulo = new QLabel(QStringLiteral("Pesquisa:"), this);
    rotulo->setBuddy(edPesquisa_);
    auto* linhaPesquisa = new QHBoxLayout;
    linhaPesquisa->addWidget(rotulo);
    linhaPesquisa->addWidget(edPesquisa_, 1);
    linhaPesquisa->addWidget(btnPesquisar);
    topo->addLayout(linhaPesquisa, 1, 0, 1, 2);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 0);
    coluna->addWidget(criaFaixaTitulo(this, QStringLiteral("  Pesquisa Fornecedor")));
    auto* corpo = new QVBoxLayout;
    corpo->setContentsMargins(8, 4, 8, 4);
    corpo->addLayout(topo);
    corpo->addWidget(grade_, 1);
    corpo->addLayout(barra);
    coluna->addLayout(corpo, 1);
    coluna->addWidget(status);

    // The counter follows the current row whether it moves by key, by click or by the navigation
    // buttons.
    connect(grade_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFrmPesqFornecedor::atualizaRegistro);
    // Before any search this shows " Registro 0 de 0": atual() is -1 and quantos() is 0.
    atualizaRegistro();
    edPesquisa_->setFocus();
}

QRadioButton* TFrmPesqFornecedor::opcao(OpcaoPesquisa o) const
{
    return rbOpcao_[static_cast<int>(o)];
}

QRadioButton* TFrmPesqFornecedor::filtro(FiltroPesquisa f) const
{
    return rbFiltro_[static_cast<int>(f)];
}

void TFrmPesqFornecedor::opcaoMudou()
{
    // The filter says how a name is searched; a code is always compared whole.
    grpFiltro_->setEnabled(!rbOpcao_[0]->isChecked());
}

void TFrmPesqFornecedor::btnPesquisarClick()
{
    // Código is the fallback when neither name option is checked, and Começa com is the fallback
    // for the filter.
    OpcaoPesquisa o = OpcaoPesquisa::Codigo;
    if (rbOpcao_[1]->isChecked())
        o = OpcaoPesquisa::RazaoSocial;
    else if (rbOpcao_[2]->isChecked())
        o = OpcaoPesquisa::NomeFantasia;
    const FiltroPesquisa f = rbFiltro_[1]->isChecked() ? FiltroPesquisa::Contem : FiltroPesquisa::ComecaCom;
    try {
        // A database error clears the grid and shows its explanation. ErroBaseNaoEncontrada clears
        // the grid with no message here.
        modelo_->define(licitacao::pesquisaFornecedores(dm_, o, f, edPesquisa_->text()));
    } catch (const db::ErroBanco& e) {
        modelo_->define({});
        mostraMensagem(explicaErroBanco(e, {}), QStringLiteral("Erro"), Icone::Erro);
    } catch (const ErroBaseNaoEncontrada&) {
        modelo_->define({});
    }
    // Whatever the outcome, the columns are fitted to the new contents and the first row, if any,
    // becomes current.
    grade_->resizeColumnsToContents();
    vaiPara(0);
    grade_->setFocus();
}

void TFrmPesqFornecedor::vaiPara(int linha)
{
    // Requested rows are clamped. With 5 rows, anterior() on row 0 asks for -1 and stays on 0, and
    // proximo() on row 4 asks for 5 and stays on 4. With no rows nothing moves and only the
    // counter is refreshed.
    if (quantos() > 0) {
        linha = std::clamp(linha, 0, quantos() - 1);
        grade_->setCurrentIndex(vista_->index(linha, 0));
        grade_->selectRow(linha);
    }
    atualizaRegistro();
}

void TFrmPesqFornecedor::primeiro() { vaiPara(0); }
void TFrmPesqFornecedor::anterior() { vaiPara(atual() - 1); }
void TFrmPesqFornecedor::proximo() { vaiPara(atual() + 1); }
// On an empty list this asks for row -1, which the empty check in vaiPara ignores.
void TFrmPesqFornecedor::ultimo() { vaiPara(quantos() - 1); }

int TFrmPesqFornecedor::quantos() const
{
    return vista_->rowCount();
}

int TFrmPesqFornecedor::atual() const
{
    const QModelIndex i = grade_->currentIndex();
    // The grid has no current row before a search or after one that found nothing.
    return i.isValid() ? i.row() : -1;
}

void TFrmPesqFornecedor::atualizaRegistro()
{
    // Shown counting from 1: current row 0 of 12 reads " Registro 1 de 12".
    lblRegistro_->setText(QStringLiteral(" Registro %1 de %2").arg(atual() + 1).arg(quantos()));
}

QString TFrmPesqFornecedor::valor(int coluna) const
{
    const int l = atual();
    // Reads the displayed text of the given column in the current row; with no current row the
    // result is empty.
    return l < 0 ? QString() : vista_->index(l, coluna).data().toString();
}

QString TFrmPesqFornecedor::nome() const
{
    return valor(1);
}

QString TFrmPesqFornecedor::documento() const
{
    return valor(2);
}

bool TFrmPesqFornecedor::eventFilter(QObject* alvo, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        // Enter is swallowed for both watched widgets even after it is acted on, so it never
        // reaches the dialog's own key handling. Other keys pass on as usual.
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (alvo == edPesquisa_)
                btnPesquisarClick();
            else if (alvo == grade_)
                accept();
            return true;
        }
    }
    return QDialog::eventFilter(alvo, evento);
}

}  // namespace virer::ui
