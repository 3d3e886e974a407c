/*
 * TfrmAcerto shows three group boxes, one per GrupoAcerto (programme, action, budget unit), each
 * with a code box, a look-up button, a reference-month combo and an Executar button, built from
 * kGrupos in the enum's order. FormShow fills every combo with the months of the exercise year
 * read from the client record. Executar checks both fields and then hands the code and the month
 * to relacoes::acerta, reporting the outcome in a message. The look-up button opens TfrmCosulta
 * for the same group through the replaceable `abre` and copies a column of the chosen row back
 * into the code box.
 */
#include "ui/relations/UAcerto.h"

#include "core/Mensagens.h"
#include "ui/principal/AbreModal.h"
#include "ui/principal/GradeEdicao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace virer::ui {

using relacoes::GrupoAcerto;

// ---- TfrmCosulta ------------------------------------------------------------------------------

TfrmCosulta::TfrmCosulta(Tdm& dm, GrupoAcerto grupo, QWidget* parent)
    : JanelaModal(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      dm_(dm), grupo_(grupo), seletor_(new Seletor(Seletor::Forma::Lista, this))
{
    setObjectName(QStringLiteral("TfrmCosulta"));
    setWindowTitle(QStringLiteral("Cosulta ..."));
    resize(640, 420);
    // The list starts with no rows; the group's rows are read only in FormShow, with the same
    // search mode.
    seletor_->defineLista({}, BuscaCodigo::Contem);
    ED()->setObjectName(QStringLiteral("ED"));
    ED()->setMaxLength(100);
    seletor_->vista()->setAccessibleName(QStringLiteral("Resultado da pesquisa"));
    // The list filters as the clerk types; "Pesquisar" takes the clerk to the rows found.
    auto* pesquisar = criaBotao(this, QStringLiteral("Pesquisar"), QStringLiteral("btnPesquisar"));
    // Not auto-default, so Enter pressed while this button has focus does not make it the default
    // button; clicking it only moves focus to the results.
    pesquisar->setAutoDefault(false);
    connect(pesquisar, &QPushButton::clicked, this, [this] { seletor_->vista()->setFocus(); });
    auto* ok = criaBotao(this, QStringLiteral("&OK"), QStringLiteral("btnOK"));
    auto* cancela = criaBotao(this, QStringLiteral("&Cancela"), QStringLiteral("btnCancela"));
    auto* barra = new QHBoxLayout;
    barra->addWidget(pesquisar);
    barra->addStretch();
    barra->addWidget(ok);
    barra->addWidget(cancela);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(seletor_, 1);
    coluna->addLayout(barra);
    // A choice in the picker and OK both accept; the caller then reads the chosen row through
    // valorEscolhido, so accepting with no row chosen yields an empty value.
    connect(seletor_, &Seletor::escolhido, this, &QDialog::accept);
    connect(seletor_, &Seletor::desistiu, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
}

QTableView* TfrmCosulta::grade() const
{
    // The cast assumes that the view of a Lista-form picker is a QTableView.
    return static_cast<QTableView*>(seletor_->vista());
}

void TfrmCosulta::FormShow()
{
    // Database errors are shown, and a missing base is passed over here with no message; either
    // way the list keeps its empty rows and the code box still gets focus.
    try {
        seletor_->defineLista(relacoes::listaDoGrupo(dm_, grupo_), BuscaCodigo::Contem);
    } catch (const db::ErroBanco& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
    } catch (const ErroBaseNaoEncontrada&) {
    }
    ED()->setFocus();
}

QString TfrmCosulta::valorEscolhido(const QString& coluna) const
{
    const QModelIndex i = seletor_->escolha();
    const relacoes::ListaEscolha& lista = seletor_->modeloLista()->lista();
    // A negative column means the name is not among the list's columns. The chosen index's row is
    // used directly as a position in lista.linhas.
    const int c = lista.coluna(coluna);
    return i.isValid() && c >= 0 ? lista.linhas.at(size_t(i.row())).at(c) : QString();
}

// ---- TfrmAcerto -------------------------------------------------------------------------------

namespace {

// One group's texts and object names; the constructor reads titles and messages as UTF-8 and
// object names as Latin-1.
struct Grupo {
    const char* titulo;
    const char* rotulo;
    const char* edit;
    const char* combo;
    const char* executar;
    const char* consulta;
    const char* faltaCodigo;
    const char* naoEncontrado;
};

// The entries must follow GrupoAcerto's values, because indice() casts the enum straight to a
// position: entry 0 serves the enum value 0, entry 1 the value 1, and so on.
const Grupo kGrupos[3] = {
    {" Acerto de Cadastro de Programas (Orçamento) ", "Informe o Programa:", "Edit1", "cboAno", "BitBtn1", "btnconsulta",
     "Digite um Programa Antes de Executar ...", "Programa Não Encontrada, Verifique a Existencia dessa Conta"},
    {" Acerto de Cadastro de Ação (Orçamento)", "Informe a Ação:", "Edit2", "cboAno2", "BitBtn2", "SpeedButton1",
     "Digite uma Ação Antes de Executar ...", "Ação Não Encontrada, Verifique a Existencia dessa Conta"},
    {" Acerto de Cadastro de Unidades Orçamentárias (Orçamento)", "Informe a Unidade:", "Edit3", "cboAno3", "BitBtn4",
     "SpeedButton2", "Digite uma Unidade Antes de Executar ...", "Ação Não Encontrada, Verifique a Existencia dessa Conta"},
};

// Valid only for the values 0, 1 and 2, the positions that kGrupos, codigos_ and referencias_
// hold.
int indice(GrupoAcerto g)
{
    return static_cast<int>(g);
}

}  // namespace

TfrmAcerto::TfrmAcerto(Tdm& dm, QWidget* parent) : JanelaModal(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TfrmAcerto"));
    setWindowTitle(QStringLiteral("Acerta Informações Gerais para Importação"));
    // consulta opens its window through `abre`, so replacing this function changes how the look-up
    // is shown and which result consulta sees.
    abre = [](QDialog* janela) { return AbreModal(janela); };
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(criaFaixaTitulo(this, QStringLiteral("  Acerta Informações Gerais para Importação")));
    for (int i = 0; i < 3; ++i) {
        const Grupo& g = kGrupos[i];
        // The loop index doubles as the group, so row i serves GrupoAcerto i.
        const auto grupo = static_cast<GrupoAcerto>(i);
        auto* caixa = new QGroupBox(QString::fromUtf8(g.titulo), this);
        caixa->setAccessibleName(caixa->title().trimmed());
        auto* grade = new QGridLayout(caixa);
        codigos_[i] = new QLineEdit(caixa);
        codigos_[i]->setObjectName(QString::fromLatin1(g.edit));
        // chopped(1) drops the label's trailing colon: "Informe o Programa:" becomes the name
        // "Informe o Programa".
        codigos_[i]->setAccessibleName(QString::fromUtf8(g.rotulo).chopped(1));
        referencias_[i] = new QComboBox(caixa);
        referencias_[i]->setObjectName(QString::fromLatin1(g.combo));
        referencias_[i]->setEditable(true);
        referencias_[i]->setAccessibleName(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"));
        auto* lupa = new QToolButton(caixa);
        lupa->setObjectName(QString::fromLatin1(g.consulta));
        lupa->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        lupa->setToolTip(QStringLiteral("Consultar"));
        lupa->setAccessibleName(QStringLiteral("Consultar"));
        auto* executar = criaBotao(caixa, QStringLiteral("Executar"), QString::fromLatin1(g.executar));
        auto* rotulo = new QLabel(QString::fromUtf8(g.rotulo), caixa);
        rotulo->setBuddy(codigos_[i]);
        auto* rotuloRef = new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SAGRES"), caixa);
        rotuloRef->setBuddy(referencias_[i]);
        grade->addWidget(rotulo, 0, 0);
        grade->addWidget(rotuloRef, 0, 2);
        grade->addWidget(codigos_[i], 1, 0);
        grade->addWidget(lupa, 1, 1);
        grade->addWidget(referencias_[i], 1, 2);
        grade->addWidget(executar, 1, 3);
        grade->setColumnStretch(2, 1);
        coluna->addWidget(caixa);
        // Each lambda captures its own group by value, so the buttons of row 2 act on group 2 long
        // after the loop has ended.
        connect(executar, &QPushButton::clicked, this, [this, grupo] { executa(grupo); });
        connect(lupa, &QToolButton::clicked, this, [this, grupo] { consulta(grupo); });
    }
    auto* btncancelar = criaBotao(this, QStringLiteral("&Voltar"), QStringLiteral("btncancelar"));
    coluna->addLayout(criaBarraBotoes(this, QStringLiteral("::/IDH_Topic1800.htm"), {btncancelar}));
    connect(btncancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* TfrmAcerto::codigo(GrupoAcerto grupo) const
{
    return codigos_[indice(grupo)];
}

QComboBox* TfrmAcerto::referencia(GrupoAcerto grupo) const
{
    return referencias_[indice(grupo)];
}

void TfrmAcerto::FormShow()
{
    int ano = 0;
    try {
        // MEXER is taken as the year. Trimmed text that is not a number makes toInt() return 0,
        // and a failed read also leaves 0; the months are built in both cases.
        ano = dm_.qrCliente().MEXER.trimmed().toInt();
    } catch (const db::ErroBanco& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
    } catch (const ErroBaseNaoEncontrada&) {
    }
    // The twelve months of the exercise year, whatever the year.
    const QStringList meses = relacoes::mesesDoExercicio(ano);
    // Every combo gets the same months and is then left with nothing selected and empty text, so
    // Executar refuses to run until a month is chosen or typed.
    for (QComboBox* c : referencias_) {
        c->clear();
        c->addItems(meses);
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }
}

void TfrmAcerto::executa(GrupoAcerto grupo)
{
    const Grupo& g = kGrupos[indice(grupo)];
    QComboBox* ref = referencias_[indice(grupo)];
    QLineEdit* cod = codigos_[indice(grupo)];
    // The month is checked before the code, so when both are empty the clerk is sent to the month
    // first.
    if (ref->currentText().isEmpty()) {
        mostraMensagem(QStringLiteral("Selecione um Referência Antes de Executar ..."), QStringLiteral("VIR-ER"),
                       Icone::Informacao);
        ref->setFocus();
        return;
    }
    if (cod->text().isEmpty()) {
        mostraMensagem(QString::fromUtf8(g.faltaCodigo), QStringLiteral("VIR-ER"), Icone::Informacao);
        cod->setFocus();
        return;
    }
    try {
        // Only NaoEncontrado is told apart; any other result counts as success and reaches the
        // message at the end.
        if (relacoes::acerta(dm_, grupo, cod->text(), ref->currentText()) == relacoes::ResultadoAcerto::NaoEncontrado) {
            mostraMensagem(QString::fromUtf8(g.naoEncontrado), QStringLiteral("ATENÇÃO"), Icone::Informacao);
            return;
        }
    } catch (const ErroBaseNaoEncontrada&) {
        // A missing base ends the run with no message; any other std::exception becomes a general
        // cancellation notice that carries no detail.
        return;
    } catch (const std::exception&) {
        mostraMensagem(QStringLiteral("Ocorreram Alguns Erros, Operação Cancelada"), QStringLiteral("ATENÇÃO"),
                       Icone::Informacao);
        return;
    }
    mostraMensagem(QStringLiteral("Operação Efetuada Com Sucesso!"), QStringLiteral("ATENÇÃO"), Icone::Informacao);
}

void TfrmAcerto::consulta(GrupoAcerto grupo)
{
    TfrmCosulta janela(dm_, grupo, this);
    // Only an accepted window with a non-empty value replaces the code. Cancelling or an empty
    // pick keeps what was typed, and focus returns to the code box in every case.
    if (abre(&janela) == QDialog::Accepted) {
        // consultaDoGrupo names the column of the group's list whose value is copied into the code
        // box.
        const QString v = janela.valorEscolhido(relacoes::consultaDoGrupo(grupo).coluna);
        if (!v.isEmpty())
            codigos_[indice(grupo)]->setText(v);
    }
    codigos_[indice(grupo)]->setFocus();
}

}  // namespace virer::ui
