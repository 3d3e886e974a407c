/*
 * Shared builders for the editing windows. criaGrade puts a ModeloTabela in a single-cell
 * QTableView with DelegadoCores, which paints each cell from the model's colour roles and gives
 * date fields a calendar editor. TitulosDestacados is a pass-through proxy that makes chosen
 * header titles bold. The small creators build the title band, buttons, help button and foot bar.
 * carregaGrade and salvaGrade(s) run a load or save through the data module, turning failures into
 * boxes and a false return.
 */
#include "ui/principal/GradeEdicao.h"

#include "core/DiagnosticoConexao.h"
#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "ui/principal/Programas.h"

#include <QAbstractProxyModel>
#include <QDateEdit>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>

namespace virer::ui {

void DelegadoCores::paint(QPainter* pintor, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    QStyleOptionViewItem o(opcao);
    initStyleOption(&o, indice);
    // Focus alone also counts as selected, so the cell under the keyboard cursor takes the
    // selection colours.
    const bool selecionada = (o.state & QStyle::State_Selected) || (o.state & QStyle::State_HasFocus);
    // Colours come from the roles as an unsigned RGB number. An invalid QVariant means the model
    // gives none, and the style's own colour stays.
    const QVariant fundo = indice.data(selecionada ? ModeloTabela::PapelCorSelecao : ModeloTabela::PapelCorFundo);
    const QVariant texto = indice.data(selecionada ? ModeloTabela::PapelCorTextoSelecao : ModeloTabela::PapelCorTexto);
    if (fundo.isValid())
        pintor->fillRect(o.rect, QColor::fromRgb(fundo.toUInt()));
    if (texto.isValid()) {
        o.palette.setColor(QPalette::Text, QColor::fromRgb(texto.toUInt()));
        o.palette.setColor(QPalette::HighlightedText, QColor::fromRgb(texto.toUInt()));
    }
    // Clearing the background brush and the selected and focus states stops the base paint from
    // drawing the style's highlight over the fill just made. The text colour set above still
    // applies.
    o.backgroundBrush = Qt::NoBrush;
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    QStyledItemDelegate::paint(pintor, o, indice);
}

QWidget* DelegadoCores::createEditor(QWidget* pai, const QStyleOptionViewItem& opcao, const QModelIndex& indice) const
{
    // Only a date value or an empty cell can belong to a date field; anything else goes straight
    // to the default editor.
    if (indice.data(Qt::EditRole).typeId() == QMetaType::QDate || indice.data(Qt::EditRole).isNull()) {
        const QAbstractItemModel* m = indice.model();
        // Behind a proxy the field type is looked up in the source model, using the proxy index's
        // column number as is, which matches for an identity proxy.
        if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(m))
            m = proxy->sourceModel();
        const auto* modelo = qobject_cast<const ModeloTabela*>(m);
        if (modelo && modelo->tabela().campo(modelo->campoDaColuna(indice.column())).tipo == TipoCampo::Data) {
            auto* editor = new QDateEdit(pai);
            editor->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
            editor->setCalendarPopup(true);
            // An empty or invalid date starts the editor on today's date.
            editor->setDate(indice.data(Qt::EditRole).toDate().isValid() ? indice.data(Qt::EditRole).toDate()
                                                                           : QDate::currentDate());
            return editor;
        }
    }
    return QStyledItemDelegate::createEditor(pai, opcao, indice);
}

QVariant TitulosDestacados::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    // Only horizontal titles of the listed sections change font; every other role and section
    // comes from the source unchanged.
    if (papel == Qt::FontRole && orientacao == Qt::Horizontal && colunas.contains(secao)) {
        QFont f;
        f.setBold(true);
        f.setUnderline(true);
        return f;
    }
    return QIdentityProxyModel::headerData(secao, orientacao, papel);
}

QTableView* criaGrade(QWidget* pai, ModeloTabela* modelo, const QString& nome, const QString& nomeAcessivel,
                      const std::vector<int>& larguras)
{
    auto* grade = new QTableView(pai);
    grade->setObjectName(nome);
    grade->setAccessibleName(nomeAcessivel);
    grade->setModel(modelo);
    grade->setItemDelegate(new DelegadoCores(grade));
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    grade->setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing starts on a double-click, on the platform's edit key, or as soon as any key is typed
    // in a cell.
    grade->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                           | QAbstractItemView::AnyKeyPressed);
    // Row height is the font's line height plus 6 pixels.
    grade->verticalHeader()->setDefaultSectionSize(grade->fontMetrics().height() + 6);
    grade->verticalHeader()->setVisible(false);
    const int letra = grade->fontMetrics().horizontalAdvance(QLatin1Char('0'));
    for (size_t i = 0; i < larguras.size(); ++i)
        grade->setColumnWidth(static_cast<int>(i), larguras[i] * letra + 12);
    grade->horizontalHeader()->setStretchLastSection(true);
    // The model's refusal signal becomes a warning box. The connection's context is the grid, so
    // it ends when the grid is destroyed.
    QObject::connect(modelo, &ModeloTabela::recusado, grade,
                     [](const QString& motivo) { mostraMensagem(motivo, QStringLiteral("Atenção"), Icone::Aviso); });
    return grade;
}

QLabel* criaFaixaTitulo(QWidget* pai, const QString& texto)
{
    auto* faixa = new QLabel(texto, pai);
    faixa->setObjectName(QStringLiteral("lblTitulo"));
    faixa->setAccessibleName(texto.trimmed());
    faixa->setMinimumHeight(34);
    faixa->setStyleSheet(QStringLiteral("QLabel { background: #1f3f6e; color: white; font-weight: bold; padding: 4px; }"));
    return faixa;
}

QPushButton* criaBotao(QWidget* pai, const QString& texto, const QString& nome)
{
    auto* b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    QString acessivel = texto;
    // The '&' mnemonic markers are removed from the accessible name: "&Salvar" is read as
    // "Salvar".
    acessivel.remove(QLatin1Char('&'));
    b->setAccessibleName(acessivel);
    // With autoDefault off, a focused button does not become the dialog's default for Enter.
    b->setAutoDefault(false);
    return b;
}

QToolButton* criaBotaoAjuda(QWidget* pai, const QString& topico)
{
    auto* b = new QToolButton(pai);
    b->setObjectName(QStringLiteral("spHelp"));
    b->setIcon(pai->style()->standardIcon(QStyle::SP_DialogHelpButton));
    b->setText(QStringLiteral("Ajuda"));
    b->setToolTip(QStringLiteral("Abrir Arquivo de Ajuda"));
    b->setAccessibleName(QStringLiteral("Abrir Arquivo de Ajuda"));
    // The lambda holds its own copy of the topic, and its connection lives as long as the button.
    QObject::connect(b, &QToolButton::clicked, b, [topico] { AbreAjuda(topico); });
    return b;
}

QHBoxLayout* criaBarraBotoes(QWidget* pai, const QString& topicoAjuda, std::initializer_list<QPushButton*> botoes)
{
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(8, 0, 8, 0);
    if (!topicoAjuda.isEmpty())
        barra->addWidget(criaBotaoAjuda(pai, topicoAjuda));
    barra->addStretch();
    for (QPushButton* b : botoes)
        barra->addWidget(b);
    return barra;
}

bool carregaGrade(Tdm& dm, ModeloTabela* modelo, const QString& sql, const std::vector<QVariant>& parametros)
{
    try {
        db::Consulta c = dm.Conexao().prepara(sql);
        // Parameters are bound by position, from 0, in the vector's order.
        for (size_t i = 0; i < parametros.size(); ++i)
            c.define(static_cast<int>(i), parametros[i]);
        modelo->carrega(c);
        return true;
    } catch (const db::ErroBanco& e) {
        // On a database error the grid is emptied rather than left holding part of a load.
        modelo->limpa();
        mostraMensagem(explicaErroBanco(e, {}), QStringLiteral("Erro"), Icone::Erro);
        if (e.conexaoPerdida())
            dm.fechaConexao();  // the next load opens a new one
    } catch (const ErroBaseNaoEncontrada&) {
        modelo->limpa();  // the box was shown when the connection failed
    }
    return false;
}

bool salvaGrade(Tdm& dm, ModeloTabela* modelo, const QString& sucesso, const QString& titulo)
{
    // A single grid is saved as a one-element unit through the same path as a master and its
    // details.
    return salvaGrades(dm, {modelo}, sucesso, titulo);
}

bool salvaGrades(Tdm& dm, std::initializer_list<ModeloTabela*> modelos, const QString& sucesso, const QString& titulo)
{
    try {
        const ResultadoGravacao r = salvaJuntas(dm, modelos);
        // informaGravacao reports either outcome; the return value follows r.ok(), so a partial
        // failure returns false after its report.
        informaGravacao(dm, r, sucesso, titulo);
        return r.ok();
    } catch (const db::ErroBanco& e) {
        // A database exception is reported by informaErroGravacao and gives false. A missing
        // database gives false with no box shown here.
        informaErroGravacao(dm, e);
    } catch (const ErroBaseNaoEncontrada&) {
    }
    return false;
}

}  // namespace virer::ui
