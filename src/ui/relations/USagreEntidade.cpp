/*
 * Lists the entities read by kSqlEntidades, each with its court code CODAUDESP open for editing,
 * and writes the edits back on "&OK". The constructor places a proxy that highlights the editable
 * title between the model and the grid. FormShow loads the rows and moves the cursor onto the code
 * column. btnOKClick saves through salvaGrade, while "&Voltar" closes through plain
 * QDialog::reject with no revert of its own.
 */
#include "ui/relations/USagreEntidade.h"

#include "relations/SagreEntidade.h"
#include "ui/principal/GradeEdicao.h"

#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace virer::ui {

TFSagreEntidade::TFSagreEntidade(Tdm& dm, QWidget* parent)
    : JanelaModal(parent), dm_(dm),
      cdsEntidade_(new ModeloTabela(relacoes::tabelaEntidades(),
                                    {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")},
                                     {QStringLiteral("NOME"), QStringLiteral("Descrição da Unidade")},
                                     {QStringLiteral("CODAUDESP"), QStringLiteral("Código SAGRES")}},
                                    CoresGrade{}, this)),
      DBGrid1_(criaGrade(this, cdsEntidade_, QStringLiteral("DBGrid1"), QStringLiteral("Entidades"), {8, 50, 14}))
{
    // The next query reconnects with fresh parameters.
    dm_.fechaConexao();
    setObjectName(QStringLiteral("TFSagreEntidade"));
    setWindowTitle(QStringLiteral("Relacionamento das Entidades Contábeis (ZORV - SAGRES)"));
    resize(720, 460);

    // The editable column's title is bold and underlined.
    auto* titulos = new TitulosDestacados(this);
    titulos->setSourceModel(cdsEntidade_);
    // Column 2 is CODAUDESP, the third of the three columns and the one the clerk edits.
    titulos->colunas = {2};
    // The grid shows the proxy, which replaces the model that criaGrade gave it.
    DBGrid1_->setModel(titulos);

    auto* btnOK = criaBotao(this, QStringLiteral("&OK"), QStringLiteral("btnOK"));
    auto* btncancelar = criaBotao(this, QStringLiteral("&Voltar"), QStringLiteral("btncancelar"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(criaFaixaTitulo(this, QStringLiteral("  Relacionamento do Códigos da Entidade com os Códigos SAGRES")));
    coluna->addWidget(DBGrid1_, 1);
    coluna->addLayout(criaBarraBotoes(this, QStringLiteral("::/IDH_Topic200.htm"), {btnOK, btncancelar}));
    connect(btnOK, &QPushButton::clicked, this, &TFSagreEntidade::btnOKClick);
    connect(btncancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFSagreEntidade::FormShow()
{
    carregaGrade(dm_, cdsEntidade_, QString::fromLatin1(relacoes::kSqlEntidades));
    // The cursor starts on the code column of the first row, so typing goes straight into
    // CODAUDESP.
    DBGrid1_->setCurrentIndex(cdsEntidade_->index(0, 2));
}

void TFSagreEntidade::btnOKClick()
{
    salvaGrade(dm_, cdsEntidade_, QStringLiteral("Alteração Salva Com Sucesso!"), QStringLiteral("Atenção"));
}

}  // namespace virer::ui
