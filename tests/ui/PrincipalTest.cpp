// The main window on a real installation: its menus, the handshake at creation, what it
// does when shown, the child windows and "Sair", and the text-editor path window.

#include "core/Configuracao.h"
#include "core/SubstitutoPrincipal.h"
#include "core/Tdm.h"
#include "core/Utilidades.h"
#include "support/BaseTeste.h"
#include "ui/principal/AbreModal.h"
#include "ui/principal/CaminhoNotas.h"
#include "ui/principal/PrincipalPB.h"
#include "ui/principal/Programas.h"
#include "ui/principal/TraducaoQt.h"

#include <QAccessible>
#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTranslator>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

using namespace virer;
using namespace virer::ui;
using virer::teste::InstalacaoTeste;

namespace {

const QStringList kVitral{"virer", "vitral"};

ConfigLiberacao semPrincipal(const QTemporaryDir& pasta)
{
    ConfigLiberacao c = ConfigLiberacao::le(pasta.filePath("zorv.ini"));
    c.pastaSocket = pasta.path();
    c.esperaMs = 3000;
    return c;
}

struct Captura {
    std::vector<Mensagem> vistas;
    CanalTemporario canal{[this](const Mensagem& m) {
        vistas.push_back(m);
        return Resposta::Ok;
    }};
};

QString nomeAcessivel(QObject* o)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(QAccessible::Name) : QString();
}

}  // namespace

// The whole menu with its texts (leading blanks and typos included); items whose windows
// are not built yet are disabled.
TEST(TFrmPrincipalPB2011, MenuESeusTextos)
{
    QTemporaryDir pasta;
    TFrmPrincipalPB2011 w(kVitral, semPrincipal(pasta));
    QStringList arvore;
    for (QAction* menu : w.menuBar()->actions()) {
        arvore << menu->text();
        for (QAction* a : menu->menu()->actions())
            arvore << QString("  %1 [%2]").arg(a->text(), a->isEnabled() ? "on" : "off");
    }
    const QStringList esperado = {
        "   Parâmetros de Configuração",
        "  Parâmetros de Transferência (SAGRES) [on]",
        "   Relacionamento das Tabelas",
        "  Relacionamento das Entidades Contábeis (ZORV - SAGRES) [on]",
        "  Relacionamento das Unidades Orçamentárias (ZORV - SAGRES) [on]",
        "  09. Relacionamento Receita Extra [on]",
        "  10. Relacionamento Despesa Extra [on]",
        "  11. Relacionamento Receita Orçamentária [on]",
        "  01. Relacionamento dos Vinculos de Aplicação [on]",
        "   Cadastro de Licitação (VIR-ER)",
        "  Casdastro de Licitações para Prestação de Contas VIR-ER [on]",
        "   Utilitários",
        "  Acertar Envio do Elenco Contábil [on]",
        "  Acerta Informações Gerais para Importação [on]",
        "  Configuração das Contas Correntes [on]",
        "  Acerta Cadastros Duplicador  (Fornecedores) [on]",
        "  Caminho do Editor de Texto (Bloco de Notas) [on]",
    };
    EXPECT_EQ(arvore, esperado);

    EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Tribunal de Contas do Estado do Paraíba"));
    auto* gerar = w.findChild<QAbstractButton*>("btnGerar");
    auto* anexos = w.findChild<QAbstractButton*>("btnAnexos");
    ASSERT_TRUE(gerar && anexos);
    EXPECT_TRUE(gerar->isEnabled());
    EXPECT_TRUE(anexos->isEnabled());
    EXPECT_EQ(gerar->toolTip(), QString::fromUtf8("Impressão dos Anexos"));
    EXPECT_EQ(anexos->toolTip(), QString::fromUtf8("Impressão dos Anexos"));
    EXPECT_FALSE(w.lblResolucao()->isVisible());
    EXPECT_EQ(w.lblResolucao()->text(), QString::fromUtf8("Resolução nº 1.605/2007"));

    // Another window registered for an item keeps it enabled.
    w.registraRelacionamento([](QWidget*, relacoes::ModoRelacionamento) { return new QDialog; });
    EXPECT_TRUE(w.acao("mnu09")->isEnabled());
    EXPECT_TRUE(w.acao("mnu10")->isEnabled());
    EXPECT_TRUE(w.acao("mnu01")->isEnabled());
}

// Screen readers and tests find every control by its visible label.
TEST(TFrmPrincipalPB2011, ControlesTemNomeAcessivel)
{
    QTemporaryDir pasta;
    TFrmPrincipalPB2011 w(kVitral, semPrincipal(pasta));
    TfrmCaminhoNotas notas;
    w.show();
    notas.show();
    for (QWidget* janela : {static_cast<QWidget*>(&w), static_cast<QWidget*>(&notas)}) {
        for (QWidget* c : janela->findChildren<QWidget*>()) {
            if (!(qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c)) || !c->isVisible())
                continue;
            EXPECT_FALSE(nomeAcessivel(c).isEmpty()) << janela->objectName().toStdString() << " "
                                                     << c->objectName().toStdString();
        }
    }
    for (const char* nome : {"Sair", "Gerar Arquivos", "ANEXOS", "Arquivo de Help"}) {
        auto botoes = w.findChildren<QAbstractButton*>();
        EXPECT_TRUE(std::any_of(botoes.begin(), botoes.end(), [&](QAbstractButton* b) {
            return nomeAcessivel(b) == QString::fromUtf8(nome) && b->text() == QString::fromUtf8(nome);
        })) << nome;
    }
    EXPECT_EQ(nomeAcessivel(notas.edCaminho()), "Caminho do Editor de Texto");
}

// Created without the main module: the one message, and the program must end.
TEST(TFrmPrincipalPB2011, SemModuloPrincipalRecusa)
{
    QTemporaryDir pasta;
    Captura captura;
    TFrmPrincipalPB2011 w({"virer"}, semPrincipal(pasta));
    EXPECT_FALSE(w.liberado());
    ASSERT_EQ(captura.vistas.size(), 1u);
    EXPECT_EQ(captura.vistas[0].texto,
              QString::fromUtf8("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!"));
}

// Accepted: the user in the 4th panel, the version in the 3rd, the body in the 2nd once
// shown; the start-up conversions run once, each table on its own.
TEST(TFrmPrincipalPB2011, LiberadoMostraUsuarioOrgaoEConverteUmaVez)
{
    InstalacaoTeste inst(2011, QString::fromUtf8(
        "INSERT INTO CADCLI (MEXER, CLNT1, CGC) VALUES ('2011', 'PREFEITURA DE ITABAIANA', '1');\n"
        "INSERT INTO DESDIS (FICHA, COD_TCE, BALCO_TCE) VALUES (1, '5', '111');\n"
        "INSERT INTO RECDIS (FICHA, COD_TCE, BALCO_TCE) VALUES (1, NULL, '222');\n"));
    QTemporaryDir pasta;
    const ConfigLiberacao config = semPrincipal(pasta);
    ComportamentoPrincipal comportamento;
    comportamento.usuario.nome = QString::fromUtf8("JOÃO");
    comportamento.usuario.login = "T";
    comportamento.usuario.permissao = "T";
    SubstitutoPrincipal principal(config, comportamento);
    Captura captura;

    TFrmPrincipalPB2011 w({"virer"}, config);
    ASSERT_TRUE(w.liberado());
    EXPECT_EQ(w.textoPainel(3), QString::fromUtf8("Usuário: JOÃO"));
    EXPECT_EQ(w.textoPainel(2), "Versão : " + GetBuildInfo());
    EXPECT_EQ(w.textoPainel(0), "");

    Tdm dm([&] { return ConfigZorv::le(inst.zorvIni()); });
    w.defineDm(&dm);
    w.show();
    EXPECT_EQ(w.textoPainel(1), "PREFEITURA DE ITABAIANA");
    // A screen reader reads each panel's title and content.
    EXPECT_EQ(nomeAcessivel(w.findChild<QLabel*>("painel2")), "Órgão: PREFEITURA DE ITABAIANA");
    EXPECT_EQ(nomeAcessivel(w.findChild<QLabel*>("painel3")), "Versão : " + GetBuildInfo());
    EXPECT_EQ(nomeAcessivel(w.findChild<QLabel*>("painel4")), QString::fromUtf8("Usuário: JOÃO"));
    EXPECT_EQ(nomeAcessivel(w.findChild<QLabel*>("painel1")), "Painel");
    EXPECT_EQ(dm.MEXER, "2011");
    EXPECT_TRUE(captura.vistas.empty());

    auto le = [&](const char* sql) {
        dm.qrVerifica2.defineSql(QString::fromLatin1(sql));
        dm.qrVerifica2.abre();
        return dm.qrVerifica2.campo("COD_TCE").texto() + "/" + dm.qrVerifica2.campo("BALCO_TCE").texto();
    };
    EXPECT_EQ(le("SELECT COD_TCE, BALCO_TCE FROM DESDIS"), "5/111");  // already had a code: untouched
    EXPECT_EQ(le("SELECT COD_TCE, BALCO_TCE FROM RECDIS"), "222/");   // moved

    // Shown again: the conversion does not run a second time.
    dm.qrAux.defineSql("UPDATE RECDIS SET COD_TCE = NULL, BALCO_TCE = '333'");
    dm.qrAux.executa();
    w.hide();
    w.show();
    EXPECT_EQ(le("SELECT COD_TCE, BALCO_TCE FROM RECDIS"), "/333");
}

// The year's database cannot be reached: the data module's message, and the program ends
// with a non-zero code.
TEST(TFrmPrincipalPB2011, BaseInacessivelEncerra)
{
    InstalacaoTeste inst(2011);
    inst.escreveZorvIni({{"Ano", "2099"}});
    QTemporaryDir pasta;
    Captura captura;
    TFrmPrincipalPB2011 w(kVitral, semPrincipal(pasta));
    Tdm dm([&] { return ConfigZorv::le(inst.zorvIni()); });
    w.defineDm(&dm);
    w.show();
    EXPECT_EQ(w.codigoSaida(), 1);
    ASSERT_EQ(captura.vistas.size(), 1u);
    EXPECT_EQ(captura.vistas[0].titulo, "Erro na Base de Dados");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.isVisible(); }, 2000));
}

// "Sair" with a child window open closes that window only; a second "Sair" ends the program.
// Esc closes the main window.
TEST(TFrmPrincipalPB2011, SairDuasVezesEEsc)
{
    QTemporaryDir pasta;
    TFrmPrincipalPB2011 w(kVitral, semPrincipal(pasta));
    w.show();
    QPointer<QWidget> filha = new QWidget;
    w.abreJanelaFilha(filha);
    EXPECT_EQ(w.janelaFilhaAtiva(), filha.data());
    EXPECT_TRUE(filha->isVisible());
    // A second child replaces the first: one at a time.
    QPointer<QWidget> outra = new QWidget;
    w.abreJanelaFilha(outra);
    ASSERT_TRUE(QTest::qWaitFor([&] { return filha.isNull(); }, 5000));
    EXPECT_EQ(w.janelaFilhaAtiva(), outra.data());
    // Full size: the child fills the frame's work area.
    auto* area = w.findChild<QMdiArea*>("areaFilhas");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(outra->parentWidget()->size(), area->viewport()->size());

    auto* sair = w.findChild<QAbstractButton*>("btnSair");
    sair->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outra.isNull(); }, 5000));
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.janelaFilhaAtiva(), nullptr);
    sair->click();
    EXPECT_FALSE(w.isVisible());

    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::keyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

// The caption names the suite's update when "quarx8.exe" is beside the executable.
TEST(TFrmPrincipalPB2011, TituloComQuarx)
{
    QTemporaryDir pasta;
    for (const char* nome : {"quarx8.exe", "quarx2011.exe"}) {
        QFile f(pasta.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
    }
    QFile quarx(pasta.filePath("quarx2011.exe"));
    ASSERT_TRUE(quarx.open(QIODevice::ReadWrite));
    ASSERT_TRUE(quarx.setFileTime(QDateTime(QDate(2011, 3, 7), QTime(14, 5, 9)), QFileDevice::FileModificationTime));
    quarx.close();
    definePastaPrograma(pasta.path());
    TFrmPrincipalPB2011 w(kVitral, semPrincipal(pasta));
    definePastaPrograma({});
    EXPECT_EQ(w.windowTitle(),
              QString::fromUtf8("ZORV 8.0 - MODULO VIR-ER - Atualizado dia 07/03/2011 14:05:09   Versão : ") + GetBuildInfo());
}

// A stand-in of the relationship window TFM9 as later windows name their parts.
// Stands for TFM9: it ends at once and tells the mode it was built for.
class JanelaTfm9 : public QDialog {
public:
    explicit JanelaTfm9(std::optional<relacoes::ModoRelacionamento>& visto, relacoes::ModoRelacionamento modo)
    {
        visto = modo;
    }

protected:
    void showEvent(QShowEvent* e) override
    {
        QDialog::showEvent(e);
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Items 09 to 11: the warning when the transfer code is empty, and the window opens anyway,
// built for the item's mode (its title band and its one tab page).
TEST(TFrmPrincipalPB2011, RelacionamentosAvisamEAbrem)
{
    InstalacaoTeste inst(2011);
    definePastaInstalacao(inst.pasta());
    gravaParametro("CAM_REC_EXTRA", "  4.1.2  ");
    gravaParametro("CAM_DEP_EXTRA", "   ");
    QTemporaryDir pasta;
    TFrmPrincipalPB2011 w(kVitral, semPrincipal(pasta));
    std::optional<relacoes::ModoRelacionamento> visto;
    w.registraRelacionamento(
        [&](QWidget*, relacoes::ModoRelacionamento modo) { return new JanelaTfm9(visto, modo); });

    using relacoes::ModoRelacionamento;
    struct Caso {
        const char* acao;
        ModoRelacionamento modo;
        const char* titulo;
        const char* aba;
        const char* aviso;  // first line of the warning, or nullptr
    } casos[] = {
        {"mnu09", ModoRelacionamento::ReceitaExtra09, "   09 - Relacionamento da Receita Extra", "tReceita", nullptr},
        {"mnu10", ModoRelacionamento::DespesaExtra10, "   10 - Relacionamento da Despesa Extra", "tDespesa",
         "Antes de Relacionar as Despesa-Extra Orçamentárias\"\rInforme a Despesa Usada para Transferência da Câmara"},
        {"mnu11", ModoRelacionamento::ReceitaOrcamentaria11, "   11 - Relacionamento da Receita Orçamentária",
         "tabOrcamentaria", nullptr},
    };
    for (const Caso& caso : casos) {
        Captura captura;
        visto.reset();
        w.acao(caso.acao)->trigger();
        EXPECT_EQ(visto, std::optional(caso.modo)) << caso.acao;
        EXPECT_EQ(QString::fromUtf8(relacoes::descricaoDoModo(caso.modo).titulo), QString::fromUtf8(caso.titulo));
        EXPECT_EQ(QString::fromUtf8(relacoes::descricaoDoModo(caso.modo).aba), QString::fromUtf8(caso.aba));
        if (!caso.aviso) {
            EXPECT_TRUE(captura.vistas.empty()) << caso.acao;
            continue;
        }
        ASSERT_EQ(captura.vistas.size(), 1u) << caso.acao;
        EXPECT_EQ(captura.vistas[0].titulo, QString::fromUtf8("Atenção"));
        EXPECT_EQ(captura.vistas[0].icone, Icone::Aviso);
        EXPECT_EQ(captura.vistas[0].texto,
                  QString::fromUtf8(caso.aviso) +
                      QString::fromUtf8("\r\rPara isso Utilize o Menu:\r   >Parâmetros de Configuração\r"
                                        "   >    >Parâmetros de Transferência (SAGRES)"));
    }
    // 09 with its code missing warns on the revenue side.
    gravaParametro("CAM_REC_EXTRA", "");
    Captura captura;
    w.acao("mnu09")->trigger();
    ASSERT_EQ(captura.vistas.size(), 1u);
    EXPECT_TRUE(captura.vistas[0].texto.startsWith(
        QString::fromUtf8("Antes de Relacionar as Receitas-Extra Orçamentárias\"\rInforme a Receita Usada")));
    EXPECT_EQ(visto, std::optional(ModoRelacionamento::ReceitaExtra09));
    definePastaInstalacao({});
}

// The text-editor path: filled from BLOCO_NOTAS when shown, saved exactly as typed.
TEST(TfrmCaminhoNotas, LeEGravaBlocoNotas)
{
    InstalacaoTeste inst(2011);
    definePastaInstalacao(inst.pasta());
    gravaParametro("BLOCO_NOTAS", "/usr/bin/mousepad");
    {
        TfrmCaminhoNotas notas;
        EXPECT_EQ(notas.windowTitle(),
                  QString::fromUtf8("Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos"));
        notas.show();
        EXPECT_EQ(notas.edCaminho()->text(), "/usr/bin/mousepad");
        notas.edCaminho()->setText(" /usr/bin/gedit ");
        Captura captura;
        QAbstractButton* salvar = notas.findChild<QAbstractButton*>("btnSalvar");
        ASSERT_NE(salvar, nullptr);
        EXPECT_EQ(salvar->text(), "&Salvar");
        salvar->click();
        ASSERT_EQ(captura.vistas.size(), 1u);
        EXPECT_EQ(captura.vistas[0].texto, QString::fromUtf8("Parâmetro Salvo Com Sucesso!"));
    }
    QFile ini(PegaDiretorio("D") + "TCEPBPARAM.INI");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_TRUE(ini.readAll().contains("BLOCO_NOTAS= /usr/bin/gedit \r\n"));
    definePastaInstalacao({});
}

// Opened from the menu: over a backdrop, and destroyed on close.
TEST(TfrmCaminhoNotas, AbreDoMenuSobreOFundo)
{
    InstalacaoTeste inst(2011);
    definePastaInstalacao(inst.pasta());
    QTemporaryDir pasta;
    TFrmPrincipalPB2011 w(kVitral, semPrincipal(pasta));
    int fundos = -1;
    bool achou = false;
    QPointer<QDialog> aberta;
    // Looks until the window is up (over its backdrop, after the backdrop's delay), then closes it.
    QTimer procura;
    procura.setInterval(20);
    QObject::connect(&procura, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (auto* n = t->findChild<TfrmCaminhoNotas*>(); n && n->isVisible())
                aberta = n;
        }
        if (!aberta)
            return;
        procura.stop();
        fundos = fundosEmUso();
        achou = true;
        aberta->reject();
    });
    procura.start();
    w.acao("mnuBlocoNotas")->trigger();
    EXPECT_EQ(fundos, 1);
    EXPECT_TRUE(achou);
    EXPECT_TRUE(aberta.isNull());  // destroyed on close
    EXPECT_EQ(fundosEmUso(), 0);
    definePastaInstalacao({});
}

// Qt's own texts in Portuguese: an edit box's context menu reads "Desfazer" and "Colar" once
// the program's translations are installed.
TEST(TraducaoQt, MenuDeContextoEmPortugues)
{
    if (!QFile::exists(arquivoTraducaoQt()))
        GTEST_SKIP() << "sem " << arquivoTraducaoQt().toStdString() << " (pacote qt6-translations-l10n)";
    std::unique_ptr<QTranslator> tradutor = carregaTraducaoQt();
    ASSERT_TRUE(tradutor);
    ASSERT_TRUE(QCoreApplication::installTranslator(tradutor.get()));
    QLineEdit campo;
    std::unique_ptr<QMenu> menu(campo.createStandardContextMenu());
    QCoreApplication::removeTranslator(tradutor.get());
    QStringList textos;
    for (QAction* a : menu->actions())
        textos << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    EXPECT_TRUE(textos.contains("Desfazer")) << textos.join(" | ").toStdString();
    EXPECT_TRUE(textos.contains("Colar")) << textos.join(" | ").toStdString();
}
