#include "ui/relations/UAcerto.h"

#include "core/Mensagens.h"
#include "ui/principal/AbreModal.h"
#include "ui/principal/GradeEdicao.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <stdexcept>

namespace virer::ui {

using relacoes::GrupoAcerto;

// ---- TfrmCosulta ------------------------------------------------------------------------------

TfrmCosulta::TfrmCosulta(Tdm& dm, QString inicial, QString filtro, QString campo, QWidget* parent)
    : JanelaModal(parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint),
      dm_(dm), inicial_(std::move(inicial)), filtro_(std::move(filtro)), campo_(std::move(campo)),
      ED_(new QLineEdit(this)), grade_(new QTableView(this)), cds_(new QStandardItemModel(this))
{
    setObjectName(QStringLiteral("TfrmCosulta"));
    setWindowTitle(QStringLiteral("Cosulta ..."));
    resize(640, 420);
    ED_->setObjectName(QStringLiteral("ED"));
    ED_->setAccessibleName(QStringLiteral("Texto da pesquisa"));
    ED_->setMaxLength(100);
    grade_->setObjectName(QStringLiteral("grade"));
    grade_->setAccessibleName(QStringLiteral("Resultado da pesquisa"));
    grade_->setModel(cds_);
    grade_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade_->setSelectionMode(QAbstractItemView::SingleSelection);
    grade_->horizontalHeader()->setStretchLastSection(true);
    grade_->setWordWrap(false);
    auto* pesquisar = criaBotao(this, QStringLiteral("Pesquisar"), QStringLiteral("btnPesquisar"));
    auto* ok = criaBotao(this, QStringLiteral("&OK"), QStringLiteral("btnOK"));
    auto* cancela = criaBotao(this, QStringLiteral("&Cancela"), QStringLiteral("btnCancela"));
    auto* topo = new QHBoxLayout;
    topo->addWidget(ED_, 1);
    topo->addWidget(pesquisar);
    auto* barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(ok);
    barra->addWidget(cancela);
    auto* coluna = new QVBoxLayout(this);
    coluna->addLayout(topo);
    coluna->addWidget(grade_, 1);
    coluna->addLayout(barra);
    connect(pesquisar, &QPushButton::clicked, this, &TfrmCosulta::btnPesquisarClick);
    connect(ED_, &QLineEdit::returnPressed, this, &TfrmCosulta::btnPesquisarClick);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(grade_, &QTableView::doubleClicked, this, &QDialog::accept);
}

void TfrmCosulta::FormShow()
{
    lista(inicial_, {}, false);
}

void TfrmCosulta::btnPesquisarClick()
{
    if (ED_->text().isEmpty())
        lista(filtro_, {}, false);
    else  // The typed text is a bound value: a quote in it is just a character searched for.
        lista(filtro_ + campo_ + QStringLiteral("CAST(? AS VARCHAR(102))"), relacoes::padraoDaPesquisa(ED_->text()), true);
}

void TfrmCosulta::lista(const QString& sql, const QString& parametro, bool comParametro)
{
    cds_->clear();
    try {
        db::Consulta c = dm_.Conexao().prepara(sql);
        if (comParametro)
            c.define(0, parametro);
        c.abre();
        QStringList titulos;
        for (int i = 0; i < c.quantasColunas(); ++i)
            titulos << c.nomeColuna(i);
        cds_->setHorizontalHeaderLabels(titulos);
        while (c.proxima()) {
            QList<QStandardItem*> linha;
            for (int i = 0; i < c.quantasColunas(); ++i)
                linha << new QStandardItem(c.campo(i).texto());
            cds_->appendRow(linha);
        }
    } catch (const db::ErroBanco& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
    } catch (const ErroBaseNaoEncontrada&) {
    }
    grade_->resizeColumnsToContents();
    if (cds_->rowCount() > 0)
        grade_->selectRow(0);
}

QString TfrmCosulta::valorEscolhido(const QString& coluna) const
{
    const int linha = grade_->currentIndex().isValid() ? grade_->currentIndex().row() : -1;
    if (linha < 0)
        return {};
    for (int i = 0; i < cds_->columnCount(); ++i) {
        if (cds_->headerData(i, Qt::Horizontal).toString().compare(coluna, Qt::CaseInsensitive) == 0)
            return cds_->item(linha, i)->text();
    }
    return {};
}

// ---- TfrmAcerto -------------------------------------------------------------------------------

namespace {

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

const Grupo kGrupos[3] = {
    {" Acerto de Cadastro de Programas (Orçamento) ", "Informe o Programa:", "Edit1", "cboAno", "BitBtn1", "btnconsulta",
     "Digite um Programa Antes de Executar ...", "Programa Não Encontrada, Verifique a Existencia dessa Conta"},
    {" Acerto de Cadastro de Ação (Orçamento)", "Informe a Ação:", "Edit2", "cboAno2", "BitBtn2", "SpeedButton1",
     "Digite uma Ação Antes de Executar ...", "Ação Não Encontrada, Verifique a Existencia dessa Conta"},
    {" Acerto de Cadastro de Unidades Orçamentárias (Orçamento)", "Informe a Unidade:", "Edit3", "cboAno3", "BitBtn4",
     "SpeedButton2", "Digite uma Unidade Antes de Executar ...", "Ação Não Encontrada, Verifique a Existencia dessa Conta"},
};

int indice(GrupoAcerto g)
{
    return static_cast<int>(g);
}

}  // namespace

TfrmAcerto::TfrmAcerto(Tdm& dm, QWidget* parent) : JanelaModal(parent), dm_(dm)
{
    setObjectName(QStringLiteral("TfrmAcerto"));
    setWindowTitle(QStringLiteral("Acerta Informações Gerais para Importação"));
    abre = [](QDialog* janela) { return AbreModal(janela); };
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(criaFaixaTitulo(this, QStringLiteral("  Acerta Informações Gerais para Importação")));
    for (int i = 0; i < 3; ++i) {
        const Grupo& g = kGrupos[i];
        const auto grupo = static_cast<GrupoAcerto>(i);
        auto* caixa = new QGroupBox(QString::fromUtf8(g.titulo), this);
        caixa->setAccessibleName(caixa->title().trimmed());
        auto* grade = new QGridLayout(caixa);
        codigos_[i] = new QLineEdit(caixa);
        codigos_[i]->setObjectName(QString::fromLatin1(g.edit));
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
        ano = dm_.qrCliente().MEXER.trimmed().toInt();
    } catch (const db::ErroBanco& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
    } catch (const ErroBaseNaoEncontrada&) {
    }
    // The twelve months of the exercise year, whatever the year.
    const QStringList meses = relacoes::mesesDoExercicio(ano);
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
        if (relacoes::acerta(dm_, grupo, cod->text(), ref->currentText()) == relacoes::ResultadoAcerto::NaoEncontrado) {
            mostraMensagem(QString::fromUtf8(g.naoEncontrado), QStringLiteral("ATENÇÃO"), Icone::Informacao);
            return;
        }
    } catch (const ErroBaseNaoEncontrada&) {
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
    const relacoes::ConsultaAcerto c = relacoes::consultaDoGrupo(grupo);
    TfrmCosulta janela(dm_, c.inicial, c.base, c.condicao, this);
    if (abre(&janela) == QDialog::Accepted) {
        const QString v = janela.valorEscolhido(c.coluna);
        if (!v.isEmpty())
            codigos_[indice(grupo)]->setText(v);
    }
    codigos_[indice(grupo)]->setFocus();
}

}  // namespace virer::ui
