// The picker of every look-up, on lists and trees held in memory: what typing keeps, the row
// the clerk chose, the keys that end it and the columns it shows.

#include "ui/principal/Seletor.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace virer;
using namespace virer::ui;
using relacoes::ColunaEscolha;
using relacoes::FormaColuna;
using relacoes::ListaEscolha;

namespace {

ListaEscolha listaDeTeste()
{
    ListaEscolha l;
    l.colunas = {{QStringLiteral("CODIGO"), QStringLiteral("Código"), FormaColuna::Codigo},
                 {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição"), FormaColuna::Descricao},
                 {QStringLiteral("OBS"), QStringLiteral("Observação"), FormaColuna::Descricao}};
    l.linhas = {
        {QStringLiteral("0100"), QStringLiteral("Recursos Ordinários"), QString()},
        {QStringLiteral("0110"), QStringLiteral("Saúde 15%"), QString()},
        {QStringLiteral("0120"), QStringLiteral("Educação_Básica"), QString()},
        {QStringLiteral("1200"), QStringLiteral("Fundo D'Água"), QString()},
        {QStringLiteral("2100"), QStringLiteral("Transferências"), QStringLiteral("convênio da SAÚDE")},
    };
    return l;
}

QStringList codigosVistos(const Seletor& s)
{
    QStringList codigos;
    const QAbstractItemModel* m = s.vista()->model();
    for (int i = 0; i < m->rowCount(); ++i)
        codigos << m->index(i, 0).data().toString();
    return codigos;
}

QString codigoAtual(const Seletor& s)
{
    return s.escolha().data().toString();
}

// Shown, so that clicks and keys reach it.
struct SeletorNaTela {
    Seletor s;
    explicit SeletorNaTela(BuscaCodigo busca = BuscaCodigo::Inicio)
    {
        s.defineLista(listaDeTeste(), busca);
        s.resize(600, 400);
        s.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&s));
    }
    void digita(QLineEdit* caixa, const QString& texto)
    {
        caixa->clear();
        // One key per character, accented ones too (keyClicks knows only ASCII).
        for (const QChar c : texto) {
            if (c.unicode() < 0x80)
                QTest::keyClick(caixa, char(c.unicode()));
            else
                QTest::sendKeyEvent(QTest::Click, caixa, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
        EXPECT_EQ(caixa->text(), texto);
    }
    QPoint centroDa(const QString& codigo)
    {
        const QAbstractItemModel* m = s.vista()->model();
        for (int i = 0; i < m->rowCount(); ++i)
            if (m->index(i, 0).data().toString() == codigo)
                return s.vista()->visualRect(m->index(i, 1)).center();
        ADD_FAILURE() << "no row " << codigo.toStdString();
        return {};
    }
};

}  // namespace

// Each keystroke filters at once, by the start of the code or anywhere in it, and by any
// description column without regard to case; "%", "_" and a quote are plain characters; the
// grid is never reset.
TEST(Seletor, FiltraComoOClerkDigita)
{
    struct Caso {
        BuscaCodigo busca;
        const char* codigo;
        const char* descricao;
        QStringList esperados;
    };
    const QStringList todos = {"0100", "0110", "0120", "1200", "2100"};
    const Caso casos[] = {
        {BuscaCodigo::Inicio, "", "", todos},
        {BuscaCodigo::Inicio, "01", "", {"0100", "0110", "0120"}},
        {BuscaCodigo::Inicio, "10", "", {}},
        {BuscaCodigo::Contem, "10", "", {"0100", "0110", "2100"}},
        {BuscaCodigo::Inicio, "", "saúde", {"0110", "2100"}},  // the second in its other description column
        {BuscaCodigo::Inicio, "", "SAÚDE", {"0110", "2100"}},
        {BuscaCodigo::Inicio, "", "%", {"0110"}},
        {BuscaCodigo::Inicio, "", "_", {"0120"}},
        {BuscaCodigo::Inicio, "", "d'á", {"1200"}},
        {BuscaCodigo::Inicio, "'", "", {}},
        {BuscaCodigo::Contem, "1", "saú", {"0110", "2100"}},
        {BuscaCodigo::Inicio, "01", "saú", {"0110"}},
    };
    for (const Caso& caso : casos) {
        SeletorNaTela t(caso.busca);
        QSignalSpy resets(t.s.filtro(), &QAbstractItemModel::modelAboutToBeReset);
        t.digita(t.s.edCodigo(), QString::fromUtf8(caso.codigo));
        t.digita(t.s.edPesquisa(), QString::fromUtf8(caso.descricao));
        EXPECT_EQ(codigosVistos(t.s), caso.esperados) << caso.codigo << " / " << caso.descricao;
        EXPECT_EQ(resets.count(), 0);
        // Enter always has a row the clerk sees: the first one shown.
        EXPECT_EQ(codigoAtual(t.s), caso.esperados.value(0)) << caso.codigo << " / " << caso.descricao;
    }
}

// The row the clerk clicked stays chosen while it is shown and comes back when the filter
// shows it again; while hidden, the first row shown is the current one.
TEST(Seletor, GuardaALinhaEscolhida)
{
    SeletorNaTela t;
    QTest::mouseClick(t.s.vista()->viewport(), Qt::LeftButton, {}, t.centroDa(QStringLiteral("0120")));
    ASSERT_EQ(codigoAtual(t.s), "0120");

    struct Passo {
        const char* codigo;
        const char* atual;
    };
    const Passo passos[] = {{"0", "0120"}, {"01", "0120"}, {"011", "0110"}, {"01", "0120"}, {"", "0120"}};
    for (const Passo& p : passos) {
        t.digita(t.s.edCodigo(), QString::fromLatin1(p.codigo));
        EXPECT_EQ(codigoAtual(t.s), p.atual) << p.codigo;
        const QModelIndex vista = t.s.vista()->currentIndex();
        EXPECT_TRUE(t.s.vista()->selectionModel()->isRowSelected(vista.row(), vista.parent())) << p.codigo;
    }
}

// Enter in either box or in the list, or a double click on a row, chooses; Esc goes back;
// Enter with nothing shown does nothing.
TEST(Seletor, EnterEDuploCliqueEscolhemEscVolta)
{
    struct Caso {
        const char* nome;
        std::function<void(SeletorNaTela&)> faz;
        int escolhidos;
        int desistencias;
    };
    const std::vector<Caso> casos = {
        {"Enter no código", [](SeletorNaTela& t) { QTest::keyClick(t.s.edCodigo(), Qt::Key_Return); }, 1, 0},
        {"Enter na descrição", [](SeletorNaTela& t) { QTest::keyClick(t.s.edPesquisa(), Qt::Key_Enter); }, 1, 0},
        {"Enter na lista", [](SeletorNaTela& t) { QTest::keyClick(t.s.vista(), Qt::Key_Return); }, 1, 0},
        {"duplo clique",
         [](SeletorNaTela& t) {
             const QPoint p = t.centroDa(QStringLiteral("1200"));
             QTest::mouseClick(t.s.vista()->viewport(), Qt::LeftButton, {}, p);
             QTest::mouseDClick(t.s.vista()->viewport(), Qt::LeftButton, {}, p);
             EXPECT_EQ(codigoAtual(t.s), "1200");
         },
         1, 0},
        {"Esc no código", [](SeletorNaTela& t) { QTest::keyClick(t.s.edCodigo(), Qt::Key_Escape); }, 0, 1},
        {"Esc na lista", [](SeletorNaTela& t) { QTest::keyClick(t.s.vista(), Qt::Key_Escape); }, 0, 1},
        {"Enter sem linha",
         [](SeletorNaTela& t) {
             t.digita(t.s.edCodigo(), QStringLiteral("9"));
             QTest::keyClick(t.s.edCodigo(), Qt::Key_Return);
         },
         0, 0},
    };
    for (const Caso& caso : casos) {
        SeletorNaTela t;
        QSignalSpy escolhido(&t.s, &Seletor::escolhido);
        QSignalSpy desistiu(&t.s, &Seletor::desistiu);
        caso.faz(t);
        EXPECT_EQ(escolhido.count(), caso.escolhidos) << caso.nome;
        EXPECT_EQ(desistiu.count(), caso.desistencias) << caso.nome;
    }
}

// A tree keeps the groups of the codes it shows; a group kept for its own description keeps
// all its codes.
TEST(Seletor, ArvoreFiltraMantendoOsGrupos)
{
    QStandardItemModel modelo;
    const std::vector<std::pair<QStringList, std::vector<QStringList>>> grupos = {
        {{"100", "Recursos próprios"}, {{"101", "Impostos"}, {"102", "Taxas"}}},
        {{"200", "Transferências"}, {{"201", "FPM"}, {"210", "ICMS"}}},
    };
    for (const auto& [grupo, codigos] : grupos) {
        QList<QStandardItem*> linha{new QStandardItem(grupo[0]), new QStandardItem(grupo[1])};
        for (const QStringList& c : codigos)
            linha[0]->appendRow({new QStandardItem(c[0]), new QStandardItem(c[1])});
        modelo.appendRow(linha);
    }
    Seletor s(Seletor::Forma::Arvore);
    s.defineModelo(&modelo, 0, {1}, BuscaCodigo::Inicio);
    s.show();
    // The tree as shown: "group>code" for each code, the group alone when it shows none.
    auto visto = [&s] {
        QStringList v;
        const QAbstractItemModel* m = s.vista()->model();
        for (int g = 0; g < m->rowCount(); ++g) {
            const QModelIndex grupo = m->index(g, 0);
            if (m->rowCount(grupo) == 0)
                v << grupo.data().toString();
            for (int c = 0; c < m->rowCount(grupo); ++c)
                v << grupo.data().toString() + ">" + m->index(c, 0, grupo).data().toString();
        }
        return v;
    };
    struct Caso {
        const char* codigo;
        const char* descricao;
        QStringList esperados;
    };
    const Caso casos[] = {
        {"21", "", {"200>210"}},
        {"10", "", {"100>101", "100>102"}},
        {"", "taxas", {"100>102"}},
        {"", "transferências", {"200>201", "200>210"}},
        {"", "nada", {}},
    };
    for (const Caso& caso : casos) {
        s.edCodigo()->setText(QString::fromUtf8(caso.codigo));
        s.edPesquisa()->setText(QString::fromUtf8(caso.descricao));
        EXPECT_EQ(visto(), caso.esperados) << caso.codigo << " / " << caso.descricao;
    }
    // The codes found are in sight, under their open group.
    s.edCodigo()->setText(QStringLiteral("21"));
    s.edPesquisa()->clear();
    EXPECT_TRUE(static_cast<QTreeView*>(s.vista())->isExpanded(s.vista()->model()->index(0, 0)));
}

// Every column is in view whatever the description's length: codes and months as wide as
// their texts, descriptions sharing the rest, cut, whole in their tooltip; titles are the
// list's own words.
TEST(Seletor, ColunasCabemNaVista)
{
    const QString longa = QStringLiteral("Garantir o funcionamento do poder legislativo municipal ").repeated(20);
    ListaEscolha l;
    l.colunas = {{QStringLiteral("PROGRAMA"), QStringLiteral("Programa"), FormaColuna::Codigo},
                 {QStringLiteral("NOME"), QStringLiteral("Nome"), FormaColuna::Descricao},
                 {QStringLiteral("OBJETIVOS"), QStringLiteral("Objetivos"), FormaColuna::Descricao},
                 {QStringLiteral("DT_INSERIR"), QStringLiteral("Referência"), FormaColuna::Mes}};
    l.linhas = {{QStringLiteral("0001"), QStringLiteral("Processo Legislativo"), longa, QStringLiteral("03.2011")},
                {QStringLiteral("0002"), longa, QString(), QStringLiteral("01.2011")}};
    Seletor s;
    s.defineLista(l, BuscaCodigo::Contem);
    s.resize(600, 400);
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    auto* tabela = static_cast<QTableView*>(s.vista());
    const QHeaderView* h = tabela->horizontalHeader();
    const int largura = tabela->viewport()->width();
    const QStringList titulos = {"Programa", "Nome", "Objetivos", "Referência"};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(tabela->model()->headerData(c, Qt::Horizontal).toString(), titulos[c]);
        EXPECT_LE(h->sectionViewportPosition(c) + h->sectionSize(c), largura) << c;
        EXPECT_GE(h->sectionSize(c), h->sectionSizeHint(c) / 2) << c;
    }
    // The month and the code are read whole.
    const QFontMetrics fm(tabela->font());
    EXPECT_GE(h->sectionSize(3), fm.horizontalAdvance(QStringLiteral("03.2011")));
    EXPECT_GE(h->sectionSize(0), fm.horizontalAdvance(QStringLiteral("0001")));
    EXPECT_EQ(tabela->model()->index(0, 2).data(Qt::ToolTipRole).toString(), longa);
    EXPECT_EQ(tabela->model()->index(1, 1).data(Qt::ToolTipRole).toString(), longa);
}
