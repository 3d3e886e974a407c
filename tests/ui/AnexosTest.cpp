// The annex launcher on a small year: the entity list, the month reference, the refusal
// without a month or period, an annex laid out off the GUI thread with its mark, the
// cancellation under the wait window, and the side bar's "ANEXOS".

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "reports/Anexos.h"
#include "support/BaseTeste.h"
#include "ui/principal/Aguarde.h"
#include "ui/principal/PrincipalPB.h"
#include "ui/reports/ExecucaoAnexo.h"
#include "ui/relations/LocalizaVinculo.h"
#include "ui/reports/UAnexosTCE.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <future>
#include <optional>

using namespace virer;
using namespace virer::ui;
using virer::teste::InstalacaoTeste;

namespace {

// Records each message the channel would show, answering Ok, for as long as the object lives.
// vistas is declared before canal, so the vector exists before the channel can deliver into it and
// outlives the channel on destruction.
struct Captura {
    std::vector<Mensagem> vistas;
    CanalTemporario canal{[this](const Mensagem& m) {
        vistas.push_back(m);
        return Resposta::Ok;
    }};
};

// On a missing fixture this records a non-fatal failure and goes on. readAll on the unopened file
// then yields empty text, so the installation is built from an empty script.
QString baseAnexos()
{
    QFile f(virer::teste::caminhoFonte(QStringLiteral("tests/reports/anexos/base.sql")));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "fixture not found";
    return QString::fromUtf8(f.readAll());
}

// inst is declared before dm, so the installation exists before dm is given the function that
// reads its zorv.ini.
class Lancador : public testing::Test {
protected:
    InstalacaoTeste inst{2012, baseAnexos()};
    Tdm dm{[this] { return ConfigZorv::le(inst.zorvIni()); }};
    // MEXER is set to 2012 before each test, the same year the installation was created with.
    void SetUp() override { dm.MEXER = QStringLiteral("2012"); }
};

TEST_F(Lancador, EntidadesMesEPeriodo)
{
    TfrmAnexosTCE w(dm);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Anexos PB"));
    auto* entidade = w.findChild<QComboBox*>(QStringLiteral("cboEntidade"));
    auto* mes = w.findChild<QComboBox*>(QStringLiteral("cboMes"));
    auto* lista = w.findChild<QTreeWidget*>(QStringLiteral("lvAnexos"));
    ASSERT_TRUE(entidade && mes && lista);
    EXPECT_EQ(entidade->count(), 3);
    EXPECT_EQ(entidade->itemText(0), QStringLiteral("00 - CONSOLIDADO"));
    EXPECT_EQ(entidade->itemText(2), QStringLiteral("03 - FUNDO MUNICIPAL DE SAÚDE"));
    // CodEmp follows the combo's current item: it equals the two digits leading the item's text,
    // "00" at index 0 and "03" after index 2 is chosen.
    EXPECT_EQ(w.CodEmp(), QStringLiteral("00"));
    entidade->setCurrentIndex(2);
    EXPECT_EQ(w.CodEmp(), QStringLiteral("03"));
    // No month is chosen on opening, so a run needs either a month or a typed period.
    EXPECT_EQ(mes->currentIndex(), -1);
    EXPECT_EQ(lista->headerItem()->text(0), QStringLiteral("ANEXOS"));
    EXPECT_EQ(lista->headerItem()->text(1), QStringLiteral("DEMONSTRATIVOS"));
    // Eight annex rows are listed; row 7, checked as enabled here, is the decree annex run in a
    // later test.
    ASSERT_EQ(lista->topLevelItemCount(), 8);
    EXPECT_EQ(lista->topLevelItem(4)->text(1), QStringLiteral("Quadro de Detalhamento da Despesa"));
    EXPECT_FALSE(lista->topLevelItem(7)->isDisabled());
    // Screen readers and tests find every control by its label or its role.
    for (QWidget* c : w.findChildren<QWidget*>()) {
        // Only visible buttons, line edits, combos and trees must carry an accessible name; the
        // hidden source box is skipped here.
        if (!(qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c) || qobject_cast<QComboBox*>(c)
              || qobject_cast<QTreeWidget*>(c)) || !c->isVisible())
            continue;
        EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
    }
    // The source box is there, hidden.
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("grpVinculo"))->isVisible());

    // Month index 0 is January: DtIni gives 2 January while sDtIni is the quoted literal
    // '01.01.2012'. Index 1 gives 29 February because 2012 is a leap year.
    mes->setCurrentIndex(0);
    EXPECT_EQ(w.DtIni(), QDate(2012, 1, 2));
    EXPECT_EQ(w.sDtIni(), QStringLiteral("'01.01.2012'"));
    mes->setCurrentIndex(1);
    EXPECT_EQ(w.DtFim(), QDate(2012, 2, 29));
    EXPECT_EQ(w.sDtFim(), QStringLiteral("'29.02.2012'"));
}

TEST_F(Lancador, SemMesNemPeriodoRecusa)
{
    Captura captura;
    TfrmAnexosTCE w(dm);
    std::optional<relatorios::ModeloPaginas> recebido;
    // The destination replaces the preview with a capture of the laid-out pages; recebido stays
    // empty whenever no pages are handed over.
    w.defineDestino([&](relatorios::ModeloPaginas m) { recebido = std::move(m); });
    w.show();
    // Only one date: the month is still needed.
    w.findChild<QLineEdit*>(QStringLiteral("edDtIni"))->setText(QStringLiteral("01/03/2012"));
    // Row 0 is the first annex; with a start date but no month and no end date, the click is
    // refused.
    w.lvAnexosClick(0);
    ASSERT_EQ(captura.vistas.size(), 1u);
    EXPECT_EQ(captura.vistas[0].texto, QStringLiteral("Escolha o Mês de Referência ou Informe um Período !"));
    EXPECT_EQ(captura.vistas[0].titulo, QStringLiteral("Atenção"));
    // The refusal happens within the click, so no run starts and nothing reaches the destination.
    EXPECT_FALSE(w.emExecucao());
    EXPECT_FALSE(recebido);
}

TEST_F(Lancador, AnexoForaDaTelaComMarcaEPeriodoSobreOMes)
{
    Captura captura;
    TfrmAnexosTCE w(dm);
    std::optional<relatorios::ModeloPaginas> recebido;
    w.defineDestino([&](relatorios::ModeloPaginas m) { recebido = std::move(m); });
    w.show();
    // March (index 2) and the third entity, whose name the report header must carry.
    w.findChild<QComboBox*>(QStringLiteral("cboMes"))->setCurrentIndex(2);
    w.findChild<QComboBox*>(QStringLiteral("cboEntidade"))->setCurrentIndex(2);
    int terminados = 0;
    // anexoTerminado fires once per finished run, even when no pages are produced. Counting it
    // lets the test wait for the first and then the second run.
    QObject::connect(&w, &TfrmAnexosTCE::anexoTerminado, [&] { ++terminados; });
    w.lvAnexosClick(0);
    // Right after the click, the wait window is a child of the launcher, so the work is still
    // pending while the GUI thread is free.
    EXPECT_TRUE(w.findChild<Tfrmaguarde*>() != nullptr);
    // qWaitFor spins the event loop so the worker's result can come back; 30 s bounds a slow
    // database.
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminados == 1; }, 30000));
    EXPECT_TRUE(captura.vistas.empty());
    ASSERT_TRUE(recebido);
    // produzido marks, per row, which annex produced pages; only row 0 ran so far, and the wait
    // window is gone once the run ends.
    EXPECT_TRUE(w.produzido(0));
    EXPECT_FALSE(w.produzido(1));
    EXPECT_EQ(w.findChild<Tfrmaguarde*>(), nullptr);
    const QString dump = recebido->despejo();
    EXPECT_TRUE(dump.contains(QStringLiteral("ENTIDADE: FUNDO MUNICIPAL DE SAÚDE")));
    EXPECT_TRUE(dump.contains(QStringLiteral("REFERÊNCIA : MARÇO DE 2012")));
    // One supplier present and one absent shows the rows were narrowed by the chosen entity and
    // month.
    EXPECT_TRUE(dump.contains(QStringLiteral("GAMA CONSTRUÇÕES")));
    EXPECT_FALSE(dump.contains(QStringLiteral("ALFA LTDA")));

    // A period overrides the month: no asset is bought between the 1st and the 4th of March.
    recebido.reset();
    // The month stays March, but the typed 1 to 4 March period wins: DtFim reports 4 March. The
    // entity goes back to index 0, and row 3 is run.
    w.findChild<QLineEdit*>(QStringLiteral("edDtIni"))->setText(QStringLiteral("01/03/2012"));
    w.findChild<QLineEdit*>(QStringLiteral("edDtFim"))->setText(QStringLiteral("04/03/2012"));
    w.findChild<QComboBox*>(QStringLiteral("cboEntidade"))->setCurrentIndex(0);
    w.lvAnexosClick(3);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminados == 2; }, 30000));
    ASSERT_TRUE(recebido);
    EXPECT_EQ(w.DtFim(), QDate(2012, 3, 4));
    EXPECT_EQ(w.sDtFim(), QStringLiteral("'04.03.2012'"));
    // An annex with no rows still hands over pages carrying the no-data line, and its row is
    // marked as produced.
    EXPECT_TRUE(recebido->despejo().contains(QStringLiteral("Não há dados para imprimir.")));
    EXPECT_TRUE(w.produzido(3));
}

// Annex VIII: a month with two acts gives one page each; a month without any warns and shows
// no preview.
TEST_F(Lancador, DecretosDoMesOuAvisoSemDecreto)
{
    Captura captura;
    TfrmAnexosTCE w(dm);
    std::optional<relatorios::ModeloPaginas> recebido;
    w.defineDestino([&](relatorios::ModeloPaginas m) { recebido = std::move(m); });
    w.show();
    int terminados = 0;
    QObject::connect(&w, &TfrmAnexosTCE::anexoTerminado, [&] { ++terminados; });
    w.findChild<QComboBox*>(QStringLiteral("cboMes"))->setCurrentIndex(2);
    // Row 7 is annex VIII, the decrees.
    w.lvAnexosClick(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminados == 1; }, 30000));
    EXPECT_TRUE(captura.vistas.empty());
    ASSERT_TRUE(recebido);
    // March holds two acts, so two pages come back, one per act.
    EXPECT_EQ(recebido->quantasPaginas(), 2);
    EXPECT_TRUE(w.produzido(7));

    recebido.reset();
    // January holds no act. The run still ends and raises the counter, but nothing reaches the
    // destination, and exactly one warning is shown instead of a preview.
    w.findChild<QComboBox*>(QStringLiteral("cboMes"))->setCurrentIndex(0);
    w.lvAnexosClick(7);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminados == 2; }, 30000));
    EXPECT_FALSE(recebido);
    ASSERT_EQ(captura.vistas.size(), 1u);
    EXPECT_EQ(captura.vistas[0].texto, QStringLiteral("Nenhum Decreto encontrado no período selecionado!"));
    EXPECT_EQ(captura.vistas[0].icone, Icone::Aviso);
}

TEST_F(Lancador, CancelarNaJanelaDeEsperaNaoMostraNada)
{
    Captura captura;
    TfrmAnexosTCE w(dm);
    std::optional<relatorios::ModeloPaginas> recebido;
    w.defineDestino([&](relatorios::ModeloPaginas m) { recebido = std::move(m); });
    w.show();
    w.findChild<QComboBox*>(QStringLiteral("cboMes"))->setCurrentIndex(2);
    bool terminou = false;
    QObject::connect(&w, &TfrmAnexosTCE::anexoTerminado, [&] { terminou = true; });
    // The worker waits until the clerk has clicked "Cancelar".
    std::promise<void> clicado;
    // A shared_future is copyable, so the lambda holding it can be copied into the hook; a plain
    // future is move-only.
    std::shared_future<void> espera = clicado.get_future().share();
    // The hook blocks the worker before it reads, so the cancel click is certain to land while the
    // run is still pending.
    w.execucao().defineAntesDeLer([espera] { espera.wait(); });
    w.lvAnexosClick(0);
    auto* aguarde = w.findChild<Tfrmaguarde*>();
    ASSERT_NE(aguarde, nullptr);
    EXPECT_TRUE(aguarde->btnCancelar()->isVisible());
    // The click comes first, then the worker is released. set_value must still run after the
    // cancel, or the worker would stay blocked. The run must then end with no pages, no message
    // and no mark on the row.
    aguarde->btnCancelar()->click();
    clicado.set_value();
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminou; }, 30000));
    EXPECT_FALSE(recebido);
    EXPECT_TRUE(captura.vistas.empty());
    EXPECT_FALSE(w.produzido(0));
}

TEST(LancadorPrincipal, AnexosAbreOLancadorEMostraAResolucao)
{
    InstalacaoTeste inst(2012, baseAnexos());
    QTemporaryDir pasta;
    // The ini is read from the empty temporary folder. The socket folder is then pointed there and
    // the wait cut to 3 s, so the main window's socket stays inside the test.
    ConfigLiberacao config = ConfigLiberacao::le(pasta.filePath(QStringLiteral("zorv.ini")));
    config.pastaSocket = pasta.path();
    config.esperaMs = 3000;
    TFrmPrincipalPB2011 w({QStringLiteral("virer"), QStringLiteral("vitral")}, config);
    Tdm dm([&] { return ConfigZorv::le(inst.zorvIni()); });
    w.defineDm(&dm);
    w.show();
    // The side bar's ANEXOS button opens the launcher as the active child window. Its object name
    // and its three entities show it got the same data as a launcher built directly.
    w.findChild<QAbstractButton*>(QStringLiteral("btnAnexos"))->click();
    QWidget* filha = w.janelaFilhaAtiva();
    ASSERT_NE(filha, nullptr);
    EXPECT_EQ(filha->objectName(), QStringLiteral("TfrmAnexosTCE"));
    EXPECT_TRUE(w.lblResolucao()->isVisible());
    EXPECT_EQ(filha->findChild<QComboBox*>(QStringLiteral("cboEntidade"))->count(), 3);
}

// The source box's button, in the launcher the side bar opens, brings the source search; the
// group and code chosen there fill the box.
TEST(LancadorPrincipal, VinculoEscolhidoNaPesquisaPreencheOGrupo)
{
    // Adds group 007, code 004 and one account tied to them, so the source search has an entry to
    // open on.
    InstalacaoTeste inst(2012, baseAnexos() + QStringLiteral(R"SQL(
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('007', 'CONVÊNIOS');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('007', '004', 'MERENDA');
INSERT INTO DESCON (CONTA, BANCO, BALCO, VINGRUPO, VINCODIGO) VALUES ('77', '001', '311201', '007', '004');
)SQL"));
    QTemporaryDir pasta;
    ConfigLiberacao config = ConfigLiberacao::le(pasta.filePath(QStringLiteral("zorv.ini")));
    config.pastaSocket = pasta.path();
    config.esperaMs = 3000;
    TFrmPrincipalPB2011 w({QStringLiteral("virer"), QStringLiteral("vitral")}, config);
    Tdm dm([&] { return ConfigZorv::le(inst.zorvIni()); });
    w.defineDm(&dm);
    w.show();
    w.findChild<QAbstractButton*>(QStringLiteral("btnAnexos"))->click();
    auto* lancador = qobject_cast<TfrmAnexosTCE*>(w.janelaFilhaAtiva());
    ASSERT_NE(lancador, nullptr);

    // Waits for the search over its backdrop, then takes the code it opens on.
    QString escolhido;
    // btnVinculoClick returns only after the search closes. So a 20 ms timer polls the top-level
    // windows for a visible search, whether it stands inside a backdrop or alone, then records its
    // current item and presses Return to choose it.
    QTimer procura;
    procura.setInterval(20);
    QObject::connect(&procura, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* p = t->findChild<TFrmPesquisaVinculo*>();
            if (!p)
                p = qobject_cast<TFrmPesquisaVinculo*>(t);
            if (!p || !p->isVisible())
                continue;
            // Stopped before the key press, so the closing search is never picked up a second
            // time.
            procura.stop();
            escolhido = p->TreeView1()->currentIndex().data().toString();
            QTest::keyClick(p->TreeView1(), Qt::Key_Return);
            return;
        }
    });
    procura.start();
    lancador->btnVinculoClick();
    // The search opened on the added entry, shown as group, code and name in one text; choosing it
    // split group and code into the two fields.
    EXPECT_EQ(escolhido, QStringLiteral("007 004   MERENDA"));
    EXPECT_EQ(lancador->findChild<QLineEdit*>(QStringLiteral("edVinGrupo"))->text(), QStringLiteral("007"));
    EXPECT_EQ(lancador->findChild<QLineEdit*>(QStringLiteral("edVinCodigo"))->text(), QStringLiteral("004"));
}

}  // namespace
