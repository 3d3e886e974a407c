#include "ui/relations/LocalizaEmpresa.h"

#include "core/Tdm.h"
#include "ui/principal/CoresGrade.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace virer::ui {

const char* const TFrmPesquisaEmpresa::kSql = "select EMPRESA, NOME, CODAUDESP \nfrom TABEMPRESA \norder by NOME";

void ModeloEmpresas::define(std::vector<LinhaEmpresa> linhas)
{
    beginResetModel();
    linhas_ = std::move(linhas);
    endResetModel();
}

int ModeloEmpresas::rowCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : int(linhas_.size());
}

int ModeloEmpresas::columnCount(const QModelIndex& pai) const
{
    return pai.isValid() ? 0 : 3;
}

QVariant ModeloEmpresas::data(const QModelIndex& indice, int papel) const
{
    if (!indice.isValid())
        return {};
    const LinhaEmpresa& l = linhas_.at(size_t(indice.row()));
    if (papel == Qt::DisplayRole || papel == Qt::AccessibleTextRole) {
        switch (indice.column()) {
        case 0: return l.EMPRESA;
        case 1: return l.NOME;
        default: return l.CODAUDESP;
        }
    }
    if (papel == Qt::BackgroundRole)
        return corLinhaGrade(indice.row());
    if (papel == Qt::ForegroundRole)
        return QColor(Qt::black);
    return {};
}

QVariant ModeloEmpresas::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao != Qt::Horizontal || papel != Qt::DisplayRole)
        return QAbstractTableModel::headerData(secao, orientacao, papel);
    static const char* const titulos[] = {"EMPRESA", "NOME", "SAGRES"};
    return QString::fromLatin1(titulos[secao]);
}

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(Tdm& dm, QWidget* pai) : QDialog(pai), dm_(dm), modelo_(this)
{
    setObjectName(QStringLiteral("TFrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Empresas"));
    setAccessibleName(windowTitle());
    resize(620, 420);

    gridpesquisa_ = new QTableView(this);
    gridpesquisa_->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa_->setAccessibleName(QStringLiteral("Empresas"));
    gridpesquisa_->setModel(&modelo_);
    gridpesquisa_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridpesquisa_->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridpesquisa_->setSelectionMode(QAbstractItemView::SingleSelection);
    gridpesquisa_->verticalHeader()->hide();
    gridpesquisa_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    gridpesquisa_->setColumnWidth(0, 80);
    gridpesquisa_->setColumnWidth(2, 90);
    pintaSelecaoGrade(gridpesquisa_);
    connect(gridpesquisa_, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        if (i.isValid())
            accept();
    });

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
    coluna->addWidget(gridpesquisa_, 1);
    coluna->addLayout(botoes);
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!carregado_) {
        carregado_ = true;
        carrega();
    }
}

void TFrmPesquisaEmpresa::carrega()
{
    std::vector<LinhaEmpresa> linhas;
    db::Consulta q = dm_.Conexao().prepara(QString::fromLatin1(kSql));
    q.abre();
    while (q.proxima()) {
        LinhaEmpresa l;
        l.EMPRESA = int(q.campo("EMPRESA").inteiro());
        l.NOME = q.campo("NOME").texto().trimmed();
        l.CODAUDESP = q.campo("CODAUDESP").texto().trimmed();
        linhas.push_back(std::move(l));
    }
    q.fecha();
    modelo_.define(std::move(linhas));
    if (modelo_.rowCount() > 0)
        gridpesquisa_->setCurrentIndex(modelo_.index(0, 0));
    gridpesquisa_->setFocus();
}

bool TFrmPesquisaEmpresa::temEscolha() const
{
    return gridpesquisa_->currentIndex().isValid();
}

LinhaEmpresa TFrmPesquisaEmpresa::escolha() const
{
    const QModelIndex i = gridpesquisa_->currentIndex();
    return i.isValid() ? modelo_.linha(i.row()) : LinhaEmpresa{};
}

}  // namespace virer::ui
