/*
 * Lists that belong to one procurement, here its participants. ListaDaLicitacao keeps the
 * procurement's key, shows its number and modality read-only, builds the layout in monta, and its
 * Salvar runs the derived hooks in order: recusaAntesDeGravar, then gravaCadastro with modelo()
 * and junto(), then releLista. TFrmParticipantes supplies these hooks for the participants' table,
 * where rows are added with Insert, with Down on the last row or by an F2 search, and removed with
 * F8, all through the grid's event filter.
 */
#include "ui/procurement/UTCEParticipantes.h"

#include "ui/principal/AbreModal.h"
#include "ui/principal/GradeEdicao.h"
#include "ui/procurement/ComumLicitacao.h"
#include "ui/procurement/PesqFornecedor.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace virer::ui {

using licitacao::ChaveLicitacao;

// ---- what both lists share -------------------------------------------------------------------

ListaDaLicitacao::ListaDaLicitacao(Tdm& dm, ChaveLicitacao chave, QWidget* parent)
    : JanelaModal(parent), dm_(dm), chave_(std::move(chave)), edLicitacao_(new QLineEdit(this)),
      edModalidade_(new QLineEdit(this))
{
    // Like the main window, the list starts by reattaching so it reads what the database holds
    // now.
    dm_.fechaConexao();
    edLicitacao_->setObjectName(QStringLiteral("edLicitacao"));
    edLicitacao_->setAccessibleName(QStringLiteral("Licitação:"));
    edLicitacao_->setEnabled(false);
    edModalidade_->setObjectName(QStringLiteral("edModalidade"));
    edModalidade_->setAccessibleName(QStringLiteral("Modalidade:"));
    edModalidade_->setEnabled(false);
}

// The derived constructor must call this with its grid before the window is shown, since Salvar
// and the key handlers work on grade_.
void ListaDaLicitacao::monta(QTableView* grade, const QString& titulo)
{
    grade_ = grade;
    auto* topo = new QHBoxLayout;
    topo->setContentsMargins(8, 6, 8, 6);
    auto* rLicitacao = new QLabel(QStringLiteral("Licitação: "), this);
    rLicitacao->setBuddy(edLicitacao_);
    auto* rModalidade = new QLabel(QStringLiteral("Modalidade: "), this);
    rModalidade->setBuddy(edModalidade_);
    topo->addWidget(rLicitacao);
    topo->addWidget(edLicitacao_);
    topo->addSpacing(12);
    topo->addWidget(rModalidade);
    topo->addWidget(edModalidade_, 1);

    auto* btnSalvar = criaBotao(this, QStringLiteral("&Salvar"), QStringLiteral("btnSalvar"));
    auto* btnVoltar = criaBotao(this, QStringLiteral("&Voltar"), QStringLiteral("btnVoltar"));
    for (QPushButton* b : {btnSalvar, btnVoltar})
        b->setAutoDefault(false);
    connect(btnSalvar, &QPushButton::clicked, this, &ListaDaLicitacao::btnSalvarClick);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);  // Esc too

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(criaFaixaTitulo(this, titulo));
    coluna->addLayout(topo);
    coluna->addWidget(grade_, 1);
    coluna->addLayout(criaBarraBotoes(this, QString(), {btnSalvar, btnVoltar}));
    // The header shows the key this list was opened with.
    edLicitacao_->setText(chave_.numero);
    edModalidade_->setText(chave_.modalidade);
}

bool ListaDaLicitacao::le(ModeloTabela* modelo, const char* sql)
{
    // Binds the key's parameters to the query and returns whether carregaGrade succeeded.
    return carregaGrade(dm_, modelo, QString::fromLatin1(sql), chave_.parametros());
}

void ListaDaLicitacao::btnSalvarClick()
{
    // Closes any open cell editor first, so its value is in the model before the check.
    encerraEdicao(grade_);
    const QString recusa = recusaAntesDeGravar();
    if (!recusa.isEmpty()) {
        dm_.TrataErro(recusa);
        return;
    }
    // A failed save leaves the rows as they are; a successful one rereads them as stored.
    if (!gravaCadastro(dm_, {modelo()}, junto()))
        return;
    releLista();
    mostraMensagem(QStringLiteral("Operação Concluída Com Sucesso!"), QStringLiteral("ATENÇÃO"), Icone::Informacao);
}

// ---- TFrmParticipantes -----------------------------------------------------------------------

TFrmParticipantes::TFrmParticipantes(Tdm& dm, ChaveLicitacao chave, QWidget* parent)
    : ListaDaLicitacao(dm, std::move(chave), parent),
      cdsParticipantes_(new ModeloTabela(
          licitacao::tabelaParticipantes(),
          {{QStringLiteral("NOME"), QStringLiteral(" PROPONENTES                        F2 Pesquisa - F8 Excluir")},
           {QStringLiteral("DOCUMENTO"), QStringLiteral(" CPF/CNPJ")}},
          CoresGrade{}, this))
{
    setObjectName(QStringLiteral("TFrmParticipantes"));
    setWindowTitle(QStringLiteral("Lista de Participantes"));
    resize(760, 440);
    // Public opener for the supplier search, so it can be replaced.
    abre = [](TFrmPesqFornecedor* janela) { return AbreModal(janela); };

    QTableView* grade = criaGrade(this, cdsParticipantes_, QStringLiteral("DBGrid1"),
                                  QStringLiteral("Participantes"), {60, 20});
    auto* vista = new VistaCadastro(this);
    vista->setSourceModel(cdsParticipantes_);
    // Column 0, the name, is drawn bold.
    vista->negrito = {0};
    grade->setModel(vista);
    // The supplier comes from the suppliers' table (F2), never typed: file 44 finds it by
    // its CPF/CNPJ character for character.
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter below handles F2, F8, Insert and Down on the grid.
    grade->installEventFilter(this);
    monta(grade, QStringLiteral("  Lista de Participantes"));
}

void TFrmParticipantes::FormShow()
{
    // Reloads the rows, which also selects the first row when there is one.
    releLista();
    grade_->setFocus();
}

void TFrmParticipantes::releLista()
{
    le(cdsParticipantes_, licitacao::kSqlParticipantes);
    if (cdsParticipantes_->rowCount() > 0)
        grade_->setCurrentIndex(grade_->model()->index(0, 0));
}

void TFrmParticipantes::novaLinha()
{
    // The new row carries only the key columns; NOME and DOCUMENTO stay empty until F2, and
    // recusaAntesDeGravar refuses a row left without a document.
    const QString recusa = cdsParticipantes_->insere({{QStringLiteral("EMPRESA"), chave_.empresa},
                                                      {QStringLiteral("NUMERO"), chave_.numero},
                                                      {QStringLiteral("MODALIDADE"), chave_.modalidade}});
    if (!recusa.isEmpty()) {
        dm_.TrataErro(recusa);
        return;
    }
    // The new row is the last one, and it becomes current.
    grade_->setCurrentIndex(grade_->model()->index(cdsParticipantes_->rowCount() - 1, 0));
}

void TFrmParticipantes::pesquisaFornecedor()
{
    TFrmPesqFornecedor pesquisa(dm_, this);
    // A cancelled search, or one that returns an empty document, changes nothing.
    if (abre(&pesquisa) != QDialog::Accepted || pesquisa.documento().isEmpty())
        return;
    // An empty list first gets a row, so there is a row to fill.
    if (cdsParticipantes_->rowCount() == 0)
        novaLinha();
    // With no current index (row -1) the supplier goes into row 0. The key columns are written
    // again with the supplier, and writing stops at the first refused field.
    const int linha = std::max(0, grade_->currentIndex().row());
    for (auto [campo, valor] : {std::pair{"EMPRESA", QVariant(chave_.empresa)},
                                std::pair{"NUMERO", QVariant(chave_.numero)},
                                std::pair{"MODALIDADE", QVariant(chave_.modalidade)},
                                std::pair{"NOME", QVariant(pesquisa.nome())},
                                std::pair{"DOCUMENTO", QVariant(pesquisa.documento())}}) {
        const QString recusa = cdsParticipantes_->define(linha, QString::fromLatin1(campo), valor);
        if (!recusa.isEmpty()) {
            dm_.TrataErro(recusa);
            return;
        }
    }
}

void TFrmParticipantes::excluiLinha()
{
    // Nothing is removed when no row is current.
    const int linha = grade_->currentIndex().row();
    if (linha < 0 || linha >= cdsParticipantes_->rowCount())
        return;
    cdsParticipantes_->exclui(linha);
}

// Returns the message for the first row without a document, numbered from 1: the row at index 2 is
// reported as "linha 3". An empty string lets the save go ahead.
QString TFrmParticipantes::recusaAntesDeGravar() const
{
    const TabelaEditavel& t = cdsParticipantes_->tabela();
    for (int i = 0; i < t.quantasLinhas(); ++i) {
        if (t.valor(i, QStringLiteral("DOCUMENTO")).toString().isEmpty())
            return QStringLiteral("O participante da linha %1 não tem CPF/CNPJ: escolha o fornecedor com F2 "
                                  "ou exclua a linha com F8.")
                .arg(i + 1);
    }
    return {};
}

TrabalhoJunto TFrmParticipantes::junto() const
{
    // The commands for every pending change in the table run together as one job.
    return licitacao::executaJuntos(licitacao::comandosDosParticipantes(cdsParticipantes_->tabela()));
}

bool TFrmParticipantes::eventFilter(QObject* alvo, QEvent* evento)
{
    // Only keys on the grid itself are handled; F2, F8 and Insert are always consumed.
    if (alvo == grade_ && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        switch (tecla) {
        case Qt::Key_F2:
            pesquisaFornecedor();
            return true;
        case Qt::Key_F8:
            excluiLinha();
            return true;
        case Qt::Key_Insert:
            novaLinha();
            return true;
        case Qt::Key_Down:
            // Down on the last row appends a row instead of moving; on an empty grid with no
            // current index both sides are -1, so Down adds the first row.
            if (grade_->currentIndex().row() == cdsParticipantes_->rowCount() - 1) {
                novaLinha();
                return true;
            }
            break;
        default:
            break;
        }
    }
    return ListaDaLicitacao::eventFilter(alvo, evento);
}

}  // namespace virer::ui
