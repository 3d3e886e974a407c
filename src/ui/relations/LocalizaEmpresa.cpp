/*
 * A modal pick list of entities built on Seletor in list form. The list starts empty and is read
 * from the database on first show; choosing a row in the selector accepts, and giving up rejects.
 * Afterwards temEscolha and escolha read the selector's current index and map its row through the
 * model's unfiltered list to a LinhaEmpresa.
 */
#include "ui/relations/LocalizaEmpresa.h"

#include "core/Tdm.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace virer::ui {

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(Tdm& dm, QWidget* pai) : QDialog(pai), dm_(dm)
{
    setObjectName(QStringLiteral("TFrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    setAccessibleName(windowTitle());
    resize(620, 420);

    seletor_ = new Seletor(Seletor::Forma::Lista, this);
    // Starts empty so the window can be built without touching the database.
    seletor_->defineLista({}, BuscaCodigo::Inicio);
    seletor_->vista()->setObjectName(QStringLiteral("gridpesquisa"));
    seletor_->vista()->setAccessibleName(QStringLiteral("Empresas"));
    connect(seletor_, &Seletor::escolhido, this, &QDialog::accept);
    connect(seletor_, &Seletor::desistiu, this, &QDialog::reject);

    btnOk_ = new QPushButton(QStringLiteral("&Ok"), this);
    btnOk_->setObjectName(QStringLiteral("btnOk"));
    btnOk_->setAccessibleName(QStringLiteral("Ok"));
    btnOk_->setDefault(true);
    btnOk_->setAutoDefault(true);
    connect(btnOk_, &QPushButton::clicked, this, &QDialog::accept);
    BitBtn1_ = new QPushButton(QStringLiteral("&Voltar"), this);
    BitBtn1_->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1_->setAccessibleName(QStringLiteral("Voltar"));
    BitBtn1_->setAutoDefault(false);
    connect(BitBtn1_, &QPushButton::clicked, this, &QDialog::reject);  // Escape rejects too

    auto* botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(btnOk_);
    botoes->addWidget(BitBtn1_);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(seletor_, 1);
    coluna->addLayout(botoes);
}

QTableView* TFrmPesquisaEmpresa::grade() const
{
    return static_cast<QTableView*>(seletor_->vista());
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // carregado_ limits the read to the first show, so showing the window again keeps the list and
    // the clerk's position.
    if (!carregado_) {
        carregado_ = true;
        carrega();
    }
}

void TFrmPesquisaEmpresa::carrega()
{
    seletor_->defineLista(relacoes::listaDeEmpresas(dm_), BuscaCodigo::Inicio);
    // The clerk types a name at once; Enter takes the first entity shown, Down goes to the list.
    seletor_->edPesquisa()->setFocus();
}

bool TFrmPesquisaEmpresa::temEscolha() const
{
    return seletor_->escolha().isValid();
}

LinhaEmpresa TFrmPesquisaEmpresa::escolha() const
{
    const QModelIndex i = seletor_->escolha();
    // An invalid index gives a default-built LinhaEmpresa, so temEscolha is the way to tell that
    // nothing was chosen.
    return i.isValid() ? relacoes::empresaDaLinha(modelo().lista(), i.row()) : LinhaEmpresa{};
}

}  // namespace virer::ui
