/*
 * Holds TFLista, a picker over one court code list, and the helpers shared by grids that relate
 * rows to such lists. leListaTce loads a list file and, for any code other than "11", falls back
 * to the court's default rows, which it also tries to write as the file. TFLista calls it when
 * shown and on Pesquisa, and turns the list into two-column rows for its Seletor.
 * relacionaPelaLista runs the picker, then the caller's refresh step, then writes the chosen code
 * into a model cell.
 */
#include "ui/relations/ULista.h"

#include "core/Mensagens.h"
#include "core/PacoteXml.h"
#include "ui/principal/GradeEdicao.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace virer::ui {

namespace {

// CODIGO is column 0 and DESCRICAO column 1; codigoEscolhido reads position 0 of a row, so this
// order must be kept.
relacoes::ListaEscolha paraEscolha(const exporta::ListaCodigos& lista)
{
    relacoes::ListaEscolha e;
    e.colunas = {{QStringLiteral("CODIGO"), QStringLiteral(" Código"), relacoes::FormaColuna::Codigo},
                 {QStringLiteral("DESCRICAO"), QStringLiteral(" Descrição"), relacoes::FormaColuna::Descricao}};
    e.linhas.reserve(lista.itens().size());
    for (const exporta::ItemCodigo& item : lista.itens())
        e.linhas.push_back({item.codigo, item.descricao});
    return e;
}

}  // namespace

std::optional<exporta::ListaCodigos> leListaTce(const QString& pastaTabelas, const QString& lista)
{
    try {
        // A list read from its file is returned at once; an empty optional from carrega goes on to
        // the fallback below.
        if (std::optional<exporta::ListaCodigos> l = exporta::ListaCodigos::carrega(pastaTabelas, lista))
            return l;
    } catch (const ErroPacoteXml& e) {
        // A read that throws is reported and yields nullopt, and no default rows take its place.
        mostraMensagem(e.texto(), QStringLiteral("ATENÇÃO"), Icone::Aviso);
        return std::nullopt;
    }
    // "11" has no default rows, so when its file is missing the clerk only gets the download
    // notice.
    if (lista == u"11") {
        mostraMensagem(QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\r\r"
                                      "Arquivos Auxiliares (Tabdef)\r\rInstale a Atualização "),
                       QStringLiteral("ATENÇÃO"), Icone::Informacao);
        return std::nullopt;
    }
    exporta::ListaCodigos padrao = exporta::ListaCodigos::padrao(lista);
    try {
        padrao.salva(pastaTabelas, lista);
    } catch (const ErroPacoteXml& e) {
        // The rows are the court's all the same: the clerk can pick now and is told why the
        // file is not there for the next time.
        mostraMensagem(e.texto(), QStringLiteral("ATENÇÃO"), Icone::Aviso);
    }
    return padrao;
}

void releListaTce(relacoes::ListaTce& destino, const QString& pastaTabelas, const QString& lista)
{
    // The assignment goes into the object `destino` points to and does not replace `destino`
    // itself, so anything already holding the same pointer, such as the grid's colours, sees the
    // new list.
    try {
        *destino = exporta::ListaCodigos::carrega(pastaTabelas, lista);
    } catch (const Erro& e) {
        // Any Erro clears the held list, so an old list does not outlive a failed read.
        destino->reset();
        mostraMensagem(e.texto(), QStringLiteral("ATENÇÃO"), Icone::Aviso);
    }
}

void relacionaPelaLista(TFLista& lista, const std::function<int(QDialog*)>& abre, const std::function<void()>& depois,
                        ModeloTabela& modelo, int linha, const QString& campo)
{
    // Nothing happens unless the picker closed with OK. `depois` runs before the code is read,
    // even when no row is chosen.
    if (abre(&lista) != QDialog::Accepted)
        return;
    depois();
    const std::optional<QString> codigo = lista.codigoEscolhido();
    if (!codigo)
        return;
    // define answers with a refusal text that is empty when the value was taken; only a refusal is
    // shown.
    const QString recusa = modelo.define(linha, campo, *codigo);
    if (!recusa.isEmpty())
        mostraMensagem(recusa, QStringLiteral("Atenção"), Icone::Aviso);
}

bool ehF2(const QEvent* evento)
{
    // Only key presses count, and the cast is made after the type test, so no other kind of event
    // is read as a key event.
    return evento->type() == QEvent::KeyPress && static_cast<const QKeyEvent*>(evento)->key() == Qt::Key_F2;
}

TFLista::TFLista(const QString& pastaTabelas, const QString& lista, QWidget* parent)
    : JanelaModal(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), pasta_(pastaTabelas),
      lista_(lista), pNome_(criaFaixaTitulo(this, QString())), lblStatus_(new QLabel(this)),
      seletor_(new Seletor(Seletor::Forma::Lista, this))
{
    setObjectName(QStringLiteral("TFLista"));
    setWindowTitle(QStringLiteral("LISTA"));
    resize(700, 480);
    pNome_->setObjectName(QStringLiteral("pNome"));
    lblStatus_->setObjectName(QStringLiteral("lblStatus"));
    lblStatus_->setAccessibleName(QStringLiteral("Situação"));
    // The grid starts with the two columns and no rows; the file is read only when the window is
    // shown or Pesquisa is pressed.
    seletor_->defineLista(paraEscolha({}), BuscaCodigo::Inicio);
    seletor_->vista()->setObjectName(QStringLiteral("grdDados"));
    seletor_->vista()->setAccessibleName(QStringLiteral("Lista de códigos"));

    auto* BitPesquisar = criaBotao(this, QStringLiteral("Pesquisa"), QStringLiteral("BitPesquisar"));
    auto* btnOK = criaBotao(this, QStringLiteral("&OK"), QStringLiteral("btnOK"));
    auto* btncancelar = criaBotao(this, QStringLiteral("&Voltar"), QStringLiteral("btncancelar"));
    // This help is a note about the list file, not a topic.
    auto* ajuda = new QToolButton(this);
    ajuda->setObjectName(QStringLiteral("spHelp"));
    ajuda->setIcon(style()->standardIcon(QStyle::SP_DialogHelpButton));
    ajuda->setText(QStringLiteral("Ajuda"));
    ajuda->setToolTip(QStringLiteral("Ajuda"));
    ajuda->setAccessibleName(QStringLiteral("Ajuda"));
    connect(ajuda, &QToolButton::clicked, this, [] {
        mostraMensagem(QStringLiteral("Atulize o Arquivo XML, faça o Download do Módulo:\r\r"
                                      "Arquivos Auxiliares (Tabdef)\r\rInstale o Aplicativo "),
                       QStringLiteral("ATENÇÃO"), Icone::Informacao);
    });

    auto* topo = new QHBoxLayout;
    topo->setContentsMargins(8, 4, 8, 0);
    topo->addWidget(seletor_, 1);
    topo->addWidget(BitPesquisar, 0, Qt::AlignTop);
    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(8, 0, 8, 0);
    barra->addWidget(ajuda);
    barra->addWidget(lblStatus_, 1);
    barra->addWidget(btnOK);
    barra->addWidget(btncancelar);
    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(0, 0, 0, 8);
    coluna->addWidget(pNome_);
    coluna->addLayout(topo, 1);
    coluna->addLayout(barra);

    connect(BitPesquisar, &QPushButton::clicked, this, &TFLista::BitPesquisarClick);
    connect(seletor_, &Seletor::escolhido, this, &QDialog::accept);
    connect(seletor_, &Seletor::desistiu, this, &QDialog::reject);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btncancelar, &QPushButton::clicked, this, &QDialog::reject);
}

QTableView* TFLista::grade() const
{
    return static_cast<QTableView*>(seletor_->vista());
}

void TFLista::FormShow()
{
    // The caller sets pNome's text before showing the window; here, with the text in place, its
    // trimmed form becomes the accessible name.
    pNome_->setAccessibleName(pNome_->text().trimmed());
    // The list is read here, when the window is shown, rather than in the constructor.
    BitPesquisarClick();
    // A code given by the caller narrows the list at once; else the clerk types a description.
    if (edCodigo()->text().isEmpty())
        edPesquisa()->setFocus();
    else
        grade()->setFocus();
}

void TFLista::BitPesquisarClick()
{
    const std::optional<exporta::ListaCodigos> lista = leListaTce(pasta_, lista_);
    // A list that cannot be had leaves the one shown as it was.
    if (lista)
        seletor_->defineLista(paraEscolha(*lista), BuscaCodigo::Inicio);
}

std::optional<QString> TFLista::codigoEscolhido() const
{
    const QModelIndex i = seletor_->escolha();
    if (!i.isValid())
        return std::nullopt;
    // Column 0 holds CODIGO, as paraEscolha lays the rows out; the chosen index's row is used
    // directly as a position in the list's rows.
    return seletor_->modeloLista()->lista().linhas.at(size_t(i.row())).at(0);
}

}  // namespace virer::ui
