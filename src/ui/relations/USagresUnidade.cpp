/*
 * Edits the court number CODAUDESP of the budget units in use in the client's exercise year.
 * FormShow first asks unidadesEmUso for the unit codes of that year. It stops with a message on a
 * database error, silently when the base is not found, and with a notice when no unit is in use.
 * Otherwise it puts a row filter on the model and loads the units table, so only those units
 * appear. "&OK" writes the edits through salvaGrade, and "&Voltar" just closes.
 */
#include "ui/relations/USagresUnidade.h"

#include "relations/SagresUnidade.h"
#include "ui/principal/GradeEdicao.h"

#include <QLabel>
#include <QSet>
#include <QTableView>
#include <QToolButton>
#include <QPushButton>
#include <QVBoxLayout>

namespace virer::ui {

namespace {

// The alternating row colours and the selection colour used only by this grid.
CoresGrade coresUnidade()
{
    CoresGrade c;
    c.linhaImpar = 0xDADAC5;
    c.linhaPar = 0xF9F9F7;
    c.selecao = 0xFFB66C;
    return c;
}

}  // namespace

TFSagresUnidade::TFSagresUnidade(Tdm& dm, QWidget* parent)
    : JanelaModal(parent), dm_(dm),
      cdsUnidade_(new ModeloTabela(relacoes::tabelaUnidades(),
                                   {{QStringLiteral("CODLO"), QStringLiteral("Unidade")},
                                    {QStringLiteral("NOME"), QStringLiteral("Descrição da Unidade Orçamentária")},
                                    {QStringLiteral("CODAUDESP"), QStringLiteral("Env. SAGRES")}},
                                   coresUnidade(), this)),
      DBGrid1_(criaGrade(this, cdsUnidade_, QStringLiteral("DBGrid1"), QStringLiteral("Unidades Orçamentárias"),
                         {10, 50, 12}))
{
    dm_.fechaConexao();
    setObjectName(QStringLiteral("TFSagresUnidade"));
    setWindowTitle(QStringLiteral("Relacionamento das Unidades Orçamentárias (ZORV - SAGRES)"));
    resize(720, 460);
    auto* btnOK = criaBotao(this, QStringLiteral("&OK"), QStringLiteral("btnOK"));
    auto* btncancelar = criaBotao(this, QStringLiteral("&Voltar"), QStringLiteral("btncancelar"));
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(criaFaixaTitulo(this, QStringLiteral("  Relacionamento das Unidades Orçamentárias [Númeração Livre]")));
    coluna->addWidget(DBGrid1_, 1);
    coluna->addLayout(criaBarraBotoes(this, QString(), {btnOK, btncancelar}));
    connect(btnOK, &QPushButton::clicked, this, &TFSagresUnidade::btnOKClick);
    connect(btncancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TFSagresUnidade::FormShow()
{
    QStringList unidades;
    int ano = 0;
    try {
        // The year comes from the client record's MEXER; toInt gives 0 when that text is not a
        // number.
        ano = dm_.qrCliente().MEXER.toInt();
        unidades = relacoes::unidadesEmUso(dm_.Conexao(), ano);
    } catch (const db::ErroBanco& e) {
        mostraMensagem(e.texto(), QStringLiteral("Erro"), Icone::Erro);
        return;
    } catch (const ErroBaseNaoEncontrada&) {
        return;
    }
    if (unidades.isEmpty()) {
        mostraMensagem(QStringLiteral("Nenhuma Unidade Orçamentária foi Encontrada Nessa Base de Dados!"),
                       QStringLiteral("VIR-ER"), Icone::Informacao);
        return;
    }
    // The units in use were read once above; their rows are picked from the table here. The
    // same list as a sub-select of the statement is evaluated again for every unit, minutes on
    // a large database.
    QSet<QString> emUso;
    // Codes are trimmed on both sides so that padded values match, for example "01 " and "01".
    for (const QString& u : unidades)
        emUso.insert(u.trimmed());
    // indiceCampo gives a negative index when the column is missing, and the filter then rejects
    // every row.
    const int codlo = cdsUnidade_->tabela().indiceCampo(QStringLiteral("CODLO"));
    // The set and the index are captured by value because the filter stays in the model after
    // FormShow returns.
    cdsUnidade_->defineFiltro([emUso, codlo](const TabelaEditavel&, const std::vector<QVariant>& linha) {
        return codlo >= 0 && emUso.contains(linha[size_t(codlo)].toString().trimmed());
    });
    carregaGrade(dm_, cdsUnidade_, QString::fromLatin1(relacoes::kSqlUnidades));
    // The cursor starts on CODAUDESP, column 2.
    DBGrid1_->setCurrentIndex(cdsUnidade_->index(0, 2));
}

void TFSagresUnidade::btnOKClick()
{
    salvaGrade(dm_, cdsUnidade_, QStringLiteral("Alteração Salva Com Sucesso!"), QStringLiteral("VIR-ER"));
}

}  // namespace virer::ui
