/*
 * Builds the proposals window of one procurement: an editable grid of each participant's proposal,
 * with the amount shown as currency and the outcome picked from a list. Insertion is off except
 * while FormShow adds a row for each participant that has no proposal yet, so the clerk can edit
 * rows but never add them. releLista reads the rows again and puts the grid on the first row's
 * amount.
 */
#include "ui/procurement/UTCEIPropostas.h"

#include "ui/principal/GradeEdicao.h"
#include "ui/procurement/ComumLicitacao.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>

namespace virer::ui {

using licitacao::ChaveLicitacao;

namespace {

// The outcome is picked from its list; the column keeps the entry's first character.
class DelegadoSituacao : public DelegadoCores {
public:
    using DelegadoCores::DelegadoCores;
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* combo = new QComboBox(pai);
        combo->addItems(licitacao::situacoes());
        combo->setAccessibleName(QStringLiteral("Situação"));
        return combo;
    }
    void setEditorData(QWidget* editor, const QModelIndex& indice) const override
    {
        // The stored code is matched against the start of each entry, so "1" selects the first
        // entry that begins with "1". An empty code leaves nothing selected.
        auto* combo = static_cast<QComboBox*>(editor);
        const QString codigo = indice.data(Qt::EditRole).toString();
        combo->setCurrentIndex(codigo.isEmpty() ? -1 : combo->findText(codigo, Qt::MatchStartsWith));
    }
    void setModelData(QWidget* editor, QAbstractItemModel* modelo, const QModelIndex& indice) const override
    {
        const QString entrada = static_cast<QComboBox*>(editor)->currentText();
        // Only the first character of the chosen entry is written back. With nothing selected,
        // currentText is empty and an empty value is written.
        modelo->setData(indice, entrada.left(1));
    }
};

}  // namespace

TFrmPropostas::TFrmPropostas(Tdm& dm, ChaveLicitacao chave, QWidget* parent)
    : ListaDaLicitacao(dm, std::move(chave), parent),
      cdsPropostas_(new ModeloTabela(licitacao::tabelaPropostas(),
                                     {{QStringLiteral("NOME"), QStringLiteral(" PROPONENTE")},
                                      {QStringLiteral("DOCUMENTO"), QStringLiteral(" CPF/CNPJ")},
                                      {QStringLiteral("VALOR"), QStringLiteral(" VALOR")},
                                      {QStringLiteral("SITUACAO"), QStringLiteral("Situação")}},
                                     CoresGrade{}, this))
{
    setObjectName(QStringLiteral("TFrmPropostas"));
    setWindowTitle(QStringLiteral("Cadastro das Propostas"));
    resize(880, 440);
    cdsPropostas_->definePermiteInsercao(false);

    QTableView* grade =
        criaGrade(this, cdsPropostas_, QStringLiteral("DBGrid1"), QStringLiteral("Propostas"), {40, 20, 16, 16});
    auto* vista = new VistaCadastro(this);
    vista->setSourceModel(cdsPropostas_);
    // Column 2 (VALOR) reads as currency and column 3 (SITUACAO) as its outcome entry, following
    // the column order given above.
    vista->moeda = {2};
    vista->situacao = {3};
    grade->setModel(vista);
    grade->setItemDelegateForColumn(3, new DelegadoSituacao(grade));
    monta(grade, QStringLiteral("  Cadastro das Propostas"));
}

void TFrmPropostas::FormShow()
{
    // Inserts only here: one row for each participant that has no proposal yet.
    cdsPropostas_->definePermiteInsercao(true);
    try {
        // Missing proposals are added only when the read succeeded. A row the model refuses is
        // reported, and the other rows still go in.
        if (le(cdsPropostas_, licitacao::kSqlPropostas)) {
            const TabelaEditavel participantes = licitacao::participantesDaLicitacao(dm_.Conexao(), chave_);
            for (const auto& linha : licitacao::propostasFaltantes(cdsPropostas_->tabela(), participantes, chave_)) {
                const QString recusa = cdsPropostas_->insere(linha);
                if (!recusa.isEmpty())
                    dm_.TrataErro(recusa);
            }
        }
    } catch (const db::ErroBanco& e) {
        mostraMensagem(explicaErroBanco(e, {}), QStringLiteral("Erro"), Icone::Erro);
    } catch (const ErroBaseNaoEncontrada&) {
    }
    // Insertion is closed again whatever happened above, including a database error.
    cdsPropostas_->definePermiteInsercao(false);
    if (cdsPropostas_->rowCount() > 0)
        grade_->setCurrentIndex(grade_->model()->index(0, 2));
    grade_->setFocus();
}

void TFrmPropostas::releLista()
{
    le(cdsPropostas_, licitacao::kSqlPropostas);
    if (cdsPropostas_->rowCount() > 0)
        grade_->setCurrentIndex(grade_->model()->index(0, 2));
}

}  // namespace virer::ui
