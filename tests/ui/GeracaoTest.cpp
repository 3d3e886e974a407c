// The generation window on a real installation: the month and its defaults, every
// precondition's box and focus, a whole run against the engine's own rows and the golden
// files, the error grid's share, the stop and the close at a file boundary while a file is
// still being written, the text editor on a status row, the entity search, the error
// report's preview, the correction windows the error rows open and the output folder handed
// to the host's file manager.

#include "core/Configuracao.h"
#include "core/Mensagens.h"
#include "core/ModuloLiberado.h"
#include "core/Tdm.h"
#include "export/Geracao.h"
#include "support/BaseTeste.h"
#include "support/DiscoRecusa.h"
#include "support/ExecucaoTeste.h"
#include "ui/geracao/UGeraArquivoTXT.h"
#include "ui/principal/AbreModal.h"
#include "ui/principal/PrincipalPB.h"
#include "ui/principal/SaidaPorSinal.h"
#include "ui/relations/LocalizaEmpresa.h"
#include "ui/reports/PreviaRelatorio.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAbstractItemView>
#include <QTextBrowser>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTemporaryDir>
#include <QThread>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <unistd.h>

using namespace virer;
using namespace virer::ui;
using namespace virer::exporta;

namespace {

// A file of the test table whose code waits for the test: the run is caught in the middle of
// the file, with the window's event loop free.
struct Porteira {
    std::atomic<bool> dentro{false};
    std::atomic<bool> solta{false};
};

std::vector<DefinicaoArquivo> tabelaTeste(Porteira* porteira, bool comErro = false)
{
    const Layout layout(10, {{"CODIGO", 4, Formato::Codigo}, {"NOME", 6, Formato::Limpo}});
    DefinicaoArquivo a;
    a.numero = 1;
    a.nome = QStringLiteral("Primeiro.txt");
    a.rotulo = QStringLiteral("1. PRIMEIRO");
    a.layout = layout;
    a.gerar = [porteira, comErro](Arquivo& arq) {
        if (porteira) {
            porteira->dentro = true;
            while (!porteira->solta)
                QThread::msleep(5);
        }
        for (int i = 1; i <= 3; ++i)
            arq.escreve({QString::number(i), QStringLiteral("LINHA")});
        if (comErro)
            arq.erro(QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("02.001"), QStringLiteral("SEM CODIGO"),
                     QStringLiteral("INFORME O CODIGO"));
    };
    DefinicaoArquivo b;
    b.numero = 2;
    b.nome = QStringLiteral("Segundo.txt");
    b.rotulo = QStringLiteral("2. SEGUNDO");
    b.layout = layout;
    b.gerar = [](Arquivo& arq) { arq.escreve({QStringLiteral("9"), QStringLiteral("FIM")}); };
    return {a, b};
}

// Stands in for the host's file manager: records what the program asks the desktop to open.
class GerenciadorArquivos : public QObject {
    Q_OBJECT
public:
    GerenciadorArquivos() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "abre"); }
    ~GerenciadorArquivos() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    QList<QUrl> pedidos;

public slots:
    void abre(const QUrl& url) { pedidos << url; }
};

QString nomeAcessivel(QObject* o)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(QAccessible::Name) : QString();
}

// Every name a screen reader finds under `o`, its cells included.
QStringList nomesAcessiveis(QAccessibleInterface* i, int profundidade = 3)
{
    QStringList nomes;
    if (!i || profundidade < 0)
        return nomes;
    for (int c = 0; c < i->childCount(); ++c) {
        QAccessibleInterface* filho = i->child(c);
        if (!filho)
            continue;
        nomes << filho->text(QAccessible::Name);
        nomes << nomesAcessiveis(filho, profundidade - 1);
    }
    return nomes;
}

class JanelaGeracao : public ::testing::Test {
public:  // the case tables reach into the fixture
    void SetUp() override
    {
        inst = std::make_unique<teste::InstalacaoTeste>(2011, teste::leDadosCompletos());
        teste::gravaParametros(*inst, teste::parametrosJanelaGeracao());
        definePastaInstalacao(inst->pasta());
        gravaParametro(QStringLiteral("CAMINHO"), saida.path() + QLatin1Char('/'));
        dm = std::make_unique<Tdm>([this] { return ConfigZorv::le(inst->zorvIni()); });
        janela = new TfrmGeraArquivoTXT(*dm);
        janela->resize(1200, 800);
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
    }
    void TearDown() override
    {
        delete janela.data();
        dm.reset();
        definePastaInstalacao({});
    }

    template <typename T>
    T* filho(const char* nome) const
    {
        T* w = janela->findChild<T*>(QString::fromLatin1(nome));
        EXPECT_NE(w, nullptr) << nome;
        return w;
    }

    void escolheMes(int mes) { filho<QComboBox>("cboMesSAGRES")->setCurrentIndex(mes - 1); }
    void defineEntidade(const QString& empresa) { filho<QLineEdit>("edEmpresa")->setText(empresa); }

    // The main window on the fixture's session, shown, with the generation window opened by its
    // "Gerar Arquivos" in place of the fixture's own.
    void abrePelaPrincipal(std::unique_ptr<TFrmPrincipalPB2011>& principal, const QString& pastaSocket)
    {
        delete janela.data();
        ConfigLiberacao liberacao = ConfigLiberacao::le(inst->zorvIni());
        liberacao.pastaSocket = pastaSocket;
        principal = std::make_unique<TFrmPrincipalPB2011>(QStringList{"virer", "vitral"}, liberacao);
        principal->defineDm(dm.get());
        principal->resize(1280, 800);
        principal->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(principal.get()));
        auto* gerar = principal->findChild<QAbstractButton*>("btnGerar");
        ASSERT_TRUE(gerar && gerar->isEnabled());
        gerar->click();
        janela = qobject_cast<TfrmGeraArquivoTXT*>(principal->janelaFilhaAtiva());
        ASSERT_TRUE(janela);
        ASSERT_TRUE(QTest::qWaitFor([&] { return janela->isVisible(); }, 5000));
    }

    // Presses "Gerar Arquivos" and waits for the end when a run started.
    void gera()
    {
        QSignalSpy fim(janela.data(), &TfrmGeraArquivoTXT::execucaoTerminada);
        QTest::mouseClick(filho<QPushButton>("btnGeraArq"), Qt::LeftButton);
        if (janela->emExecucao()) {
            ASSERT_TRUE(fim.wait(120000));
        }
    }

    QTreeWidget* lista() const { return filho<QTreeWidget>("lstStatus"); }

    std::unique_ptr<teste::InstalacaoTeste> inst;
    QTemporaryDir saida;
    std::unique_ptr<Tdm> dm;
    QPointer<TfrmGeraArquivoTXT> janela;
    std::vector<Mensagem> vistas;
    CanalTemporario canal{[this](const Mensagem& m) {
        vistas.push_back(m);
        return Resposta::Ok;
    }};
};

}  // namespace

// Shown: the year from the installation record in the band, the parameter file's values;
// each month sets the period literals and January's options (the clerk may change them).
TEST_F(JanelaGeracao, AoMostrarEAEscolhaDoMes)
{
    EXPECT_EQ(janela->mexer(), "2011");
    EXPECT_EQ(filho<QLabel>("lblTitulo")->text(), "S A G R E S  -  2011");
    EXPECT_EQ(filho<QLineEdit>("edCPF")->text(), "123.456.789-09");
    EXPECT_EQ(filho<QComboBox>("cbAto")->currentText(), "2 - Decreto");
    EXPECT_EQ(filho<QLineEdit>("edUnidade")->text(), "201001");
    EXPECT_EQ(filho<QComboBox>("cboMesSAGRES")->placeholderText(), " <Escolha o Mês>");
    EXPECT_EQ(filho<QComboBox>("cboMesSAGRES")->currentIndex(), -1);
    EXPECT_TRUE(filho<QCheckBox>("chConsolidado")->isChecked());
    EXPECT_FALSE(filho<QCheckBox>("chValidar")->isVisible());
    EXPECT_FALSE(filho<QPushButton>("btnVisualizar")->isVisible());
    EXPECT_EQ(janela->percentualSuperior(), 100);

    struct Caso {
        int mes;
        const char* ini;
        const char* fim;
        bool iniciais;
        bool elenco;
    };
    for (const Caso& c : {Caso{2, "'01.02.2011'", "'28.02.2011'", true, false},
                          Caso{1, "'01.01.2011'", "'31.01.2011'", false, true},
                          Caso{12, "'01.12.2011'", "'31.12.2011'", true, false}}) {
        escolheMes(c.mes);
        EXPECT_EQ(janela->sDtIni(), c.ini) << c.mes;
        EXPECT_EQ(janela->sDtFim(), c.fim) << c.mes;
        EXPECT_EQ(filho<QCheckBox>("chINICIAL")->isChecked(), c.iniciais) << c.mes;
        EXPECT_EQ(filho<QCheckBox>("chElenco")->isChecked(), c.elenco) << c.mes;
    }
}

// Each refusal: its box, no file written and the focus on the control to fix.
TEST_F(JanelaGeracao, PreCondicoesComMensagemEFoco)
{
    struct Caso {
        const char* nome;
        std::function<void(JanelaGeracao&)> prepara;
        QString mensagem;
        const char* foco;
    };
    const std::vector<Caso> casos = {
        {"mes", [](JanelaGeracao&) {}, "Escolha o Mês de Referência !", "cboMesSAGRES"},
        {"nome", [](JanelaGeracao& t) { t.filho<QLineEdit>("edNome")->clear(); },
         "O Nome do Secretário Responsável não Pode Ficar Vázio!", "edNome"},
        {"cpf", [](JanelaGeracao& t) { t.filho<QLineEdit>("edCPF")->clear(); },
         "O CPF do Secretário Responsável não Pode Ficar Vázio!", "edCPF"},
        {"cpf invalido", [](JanelaGeracao& t) { t.filho<QLineEdit>("edCPF")->setText("123.456-7x"); },
         "O CPF do Secretário Responsável (\"123.456-7x\") não é Válido!\rInforme os 11 dígitos do CPF, com ou sem "
         "pontos e traço.",
         "edCPF"},
        {"ato", [](JanelaGeracao& t) { t.filho<QComboBox>("cbAto")->setEditText(QString()); },
         "Tipo de Ato  Juridico que nomeia o Secretario,\rNão Pode Ficar Vázio!", "cbAto"},
        {"nome com TAB", [](JanelaGeracao& t) { t.filho<QLineEdit>("edNome")->setText("JOSE\tDA SILVA"); },
         "O Nome do Secretário Responsável contém um caractere de controle (TAB) na posição 5!\rApague-o e digite o "
         "texto de novo.",
         "edNome"},
        {"ato com ESC", [](JanelaGeracao& t) { t.filho<QComboBox>("cbAto")->setEditText("2 - Decreto\x1b"); },
         "O Tipo de Ato Jurídico que nomeia o Secretário contém um caractere de controle (ESC) na posição 12!\r"
         "Apague-o e digite o texto de novo.",
         "cbAto"},
        {"entidade", [](JanelaGeracao& t) { t.defineEntidade(QString()); },
         "Entidade Contábil,\rNão Pode Ficar Vázio!", "edEmpresa"},
        {"entidade nao numerica", [](JanelaGeracao& t) { t.defineEntidade("1 OR 1=1"); },
         "O Código da Entidade Contábil (1 OR 1=1) não é Válido!\rInforme um número inteiro.", "edEmpresa"},
        {"unidade", [](JanelaGeracao& t) { t.filho<QLineEdit>("edUnidade")->setText("2010"); },
         "O Código da Unidade Gestora (\"2010\") não é Válido!\rInforme o código do SAGRES, 6 dígitos (por exemplo "
         "201001).",
         "edUnidade"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        filho<QComboBox>("cboMesSAGRES")->setCurrentIndex(-1);
        filho<QLineEdit>("edNome")->setText("JOSE DA SILVA");
        filho<QLineEdit>("edCPF")->setText("123.456.789-01");
        filho<QComboBox>("cbAto")->setEditText("2 - Decreto");
        filho<QLineEdit>("edUnidade")->setText("201001");
        defineEntidade("1");
        if (std::string(c.nome) != "mes")
            escolheMes(3);
        c.prepara(*this);
        filho<QWidget>("btnAbrir")->setFocus();
        vistas.clear();
        gera();
        ASSERT_EQ(vistas.size(), 1u);
        EXPECT_EQ(vistas[0].texto, c.mensagem);
        EXPECT_EQ(vistas[0].titulo, "Atenção");
        EXPECT_EQ(vistas[0].icone, Icone::Informacao);
        EXPECT_EQ(janela->focusWidget(), filho<QWidget>(c.foco));
        EXPECT_EQ(lista()->topLevelItemCount(), 0);
        EXPECT_TRUE(QDir(saida.path()).isEmpty());
        EXPECT_TRUE(filho<QPushButton>("btnGeraArq")->isEnabled());
    }
}

// March from the window: the same 44 files, byte for byte, as the engine run from the
// command line's side; the same status rows; the end box; the error grid and the printout.
TEST_F(JanelaGeracao, ExecucaoCompletaIgualAoMotor)
{
    QTemporaryDir pastaMotor;
    const teste::ExecucaoTeste motor = teste::executaGeracao(
        *inst, {.mes = QStringLiteral("03"),
                .pasta = pastaMotor.path() + QLatin1Char('/'),
                .consolidado = true,
                .nome = QStringLiteral("José da Silva"),
                .cpf = QStringLiteral("123.456.789-01"),
                .ajuste = [](FormularioGeracao& f) {
                    f.chINICIAL = false;
                    f.chElenco = true;
                }});
    ASSERT_EQ(motor.resultado.status.size(), 44u);
    definePastaInstalacao(inst->pasta());

    escolheMes(3);
    filho<QCheckBox>("chINICIAL")->setChecked(false);
    filho<QCheckBox>("chElenco")->setChecked(true);
    filho<QLineEdit>("edNome")->setText("José da Silva");
    filho<QLineEdit>("edCPF")->setText("123.456.789-01");
    defineEntidade("1");
    vistas.clear();
    gera();

    ASSERT_EQ(lista()->topLevelItemCount(), 44);
    for (int i = 0; i < 44; ++i) {
        const LinhaStatus& m = motor.resultado.status[size_t(i)];
        QTreeWidgetItem* item = lista()->topLevelItem(i);
        SCOPED_TRACE(m.arquivo.toStdString());
        EXPECT_EQ(item->text(0), m.arquivo);
        EXPECT_EQ(item->data(0, Qt::UserRole).toInt(), m.icone);
        EXPECT_EQ(item->text(1), m.linhas >= 0 ? QString::number(m.linhas) : QString());
        EXPECT_EQ(item->text(2), m.data);
        EXPECT_EQ(item->text(3), m.tamanho);
        EXPECT_EQ(item->text(4), m.linhas >= 0 ? saida.path() + QLatin1Char('/') + m.arquivo : QString());
        EXPECT_EQ(teste::conteudoArquivo(saida.path() + QLatin1Char('/') + m.arquivo), teste::conteudoArquivo(motor.pasta + m.arquivo));
    }
    // The end box, then the warnings the run went on despite (this CPF's check digits).
    ASSERT_FALSE(motor.resultado.avisos.empty());
    ASSERT_EQ(vistas.size(), 1u + motor.resultado.avisos.size());
    EXPECT_EQ(vistas[0].texto, motor.mensagens.at(0).texto);
    EXPECT_EQ(vistas[0].icone, motor.mensagens.at(0).icone);
    for (size_t i = 0; i < motor.resultado.avisos.size(); ++i) {
        EXPECT_EQ(vistas[i + 1].texto, motor.resultado.avisos[i].texto);
        EXPECT_EQ(vistas[i + 1].icone, Icone::Aviso);
    }
    EXPECT_EQ(filho<QProgressBar>("GTodos")->value(), 0);
    EXPECT_TRUE(filho<QLabel>("lblStatus")->text().isEmpty());
    EXPECT_TRUE(filho<QPushButton>("btnGeraArq")->isEnabled());
    ASSERT_TRUE(janela->conferencia().has_value());
    EXPECT_TRUE(filho<QLabel>("lblConferencia")->isVisible());

    // The fixture logs errors: the grid holds the engine's log and the printout opens.
    ASSERT_EQ(motor.resultado.fim, FimGeracao::ComErros);
    auto* grade = filho<QTableView>("gradeErros");
    ASSERT_EQ(grade->model()->rowCount(), int(motor.erros.size()));
    EXPECT_EQ(grade->model()->index(0, 2).data().toString(), motor.erros.front().tipo);
    EXPECT_EQ(grade->model()->headerData(3, Qt::Horizontal).toString(), "CHAVE");
    EXPECT_EQ(janela->percentualSuperior(), 70);
    auto* visualizar = filho<QPushButton>("btnVisualizar");
    ASSERT_TRUE(visualizar->isVisible());
    QTest::mouseClick(visualizar, Qt::LeftButton);
    QPointer<relatorios::PreviaRelatorio> previa;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "previaErros")
            previa = qobject_cast<relatorios::PreviaRelatorio*>(w);
    ASSERT_TRUE(previa);
    EXPECT_GT(previa->modelo().quantasPaginas(), 0);
    previa->close();
}

// The upper share once an error is logged: PNLERRO when it is a number other than 99.
TEST_F(JanelaGeracao, PainelDeErrosAbreNaFatiaDoParametro)
{
    struct Caso {
        const char* pnlerro;  // nullptr: key missing
        int esperado;
    };
    for (const Caso& c : {Caso{"40", 40}, Caso{"99", 70}, Caso{nullptr, 70}}) {
        SCOPED_TRACE(c.pnlerro ? c.pnlerro : "ausente");
        gravaParametro(QStringLiteral("PNLERRO"), c.pnlerro ? QString::fromLatin1(c.pnlerro) : QString(),
                       QStringLiteral("VIRER"));
        janela->defineTabela(tabelaTeste(nullptr, true));
        escolheMes(3);
        defineEntidade("1");
        gera();
        EXPECT_EQ(janela->percentualSuperior(), c.esperado);
        EXPECT_TRUE(filho<QPushButton>("btnVisualizar")->isVisible());
    }
}

// "Cancelar" while file 1 is still being written: the window answers at once, file 1 is
// completed with its row, nothing of file 2 is left (also when file 2 was written ahead on
// the second attachment).
TEST_F(JanelaGeracao, CancelarNoMeioDeUmArquivo)
{
    for (int anexos : {1, 2}) {
        SCOPED_TRACE(anexos);
        Porteira porteira;
        janela->defineTabela(tabelaTeste(&porteira));
        janela->defineAnexos(anexos);
        escolheMes(3);
        defineEntidade("1");
        vistas.clear();
        QSignalSpy fim(janela.data(), &TfrmGeraArquivoTXT::execucaoTerminada);
        QTest::mouseClick(filho<QPushButton>("btnGeraArq"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return porteira.dentro.load() && lista()->topLevelItemCount() == 1; }, 30000));
        EXPECT_FALSE(filho<QPushButton>("btnGeraArq")->isEnabled());
        EXPECT_EQ(filho<QLabel>("lblStatus")->text(), "1. PRIMEIRO");
        QTest::mouseClick(filho<QPushButton>("BitParar"), Qt::LeftButton);
        porteira.solta = true;
        ASSERT_TRUE(fim.wait(30000));

        ASSERT_EQ(lista()->topLevelItemCount(), 1);
        EXPECT_EQ(lista()->topLevelItem(0)->data(0, Qt::UserRole).toInt(), 1);
        EXPECT_EQ(lista()->topLevelItem(0)->text(1), "3");
        const QString prefixo = saida.path() + QStringLiteral("/201001032011");
        EXPECT_EQ(teste::conteudoArquivo(prefixo + "Primeiro.txt"), "0001LINHA \r\n0002LINHA \r\n0003LINHA \r\n");
        EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files), QStringList{"201001032011Primeiro.txt"});
        ASSERT_EQ(vistas.size(), 1u);
        EXPECT_EQ(vistas[0].texto, "Operação Cancelada!!");
        QFile::remove(prefixo + "Primeiro.txt");
    }
}

// Closing during a run: the window stays until file 1 is done, then closes; no box about
// the stop it asked for, nothing half-written.
TEST_F(JanelaGeracao, FecharDuranteAExecucao)
{
    Porteira porteira;
    janela->defineTabela(tabelaTeste(&porteira));
    janela->setAttribute(Qt::WA_DeleteOnClose);
    escolheMes(3);
    defineEntidade("1");
    vistas.clear();
    QTest::mouseClick(filho<QPushButton>("btnGeraArq"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return porteira.dentro.load(); }, 30000));
    EXPECT_FALSE(janela->close());
    EXPECT_TRUE(janela->isVisible());
    porteira.solta = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return janela.isNull(); }, 30000));
    EXPECT_TRUE(vistas.empty());
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files), QStringList{"201001032011Primeiro.txt"});
    EXPECT_EQ(teste::conteudoArquivo(saida.path() + "/201001032011Primeiro.txt").size(), 3 * 12);
    EXPECT_TRUE(QFile::exists(inst->pasta() + "/LOG_ERROS.XML"));
}

// Double click on a generated file's row starts the configured editor with the file as its
// own argument (no shell); a row without cells does nothing.
TEST_F(JanelaGeracao, DuploCliqueAbreOEditor)
{
    QTemporaryDir pastaEditor;
    const QString registro = pastaEditor.filePath("argumentos.txt");
    const QString editor = pastaEditor.filePath("editor de texto.sh");
    {
        QFile f(editor);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1'\n").arg(registro).toUtf8());
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    gravaParametro(QStringLiteral("BLOCO_NOTAS"), editor);
    auto tabela = tabelaTeste(nullptr);
    tabela[1].gerar = [](Arquivo& arq) { arq.semInformacao(); };
    janela->defineTabela(tabela);
    escolheMes(3);
    defineEntidade("1");
    gera();
    ASSERT_EQ(lista()->topLevelItemCount(), 2);

    emit lista()->itemDoubleClicked(lista()->topLevelItem(1), 0);  // no cells
    QTest::qWait(300);
    EXPECT_FALSE(QFile::exists(registro));
    emit lista()->itemDoubleClicked(lista()->topLevelItem(0), 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFile::exists(registro) && teste::conteudoArquivo(registro).size() > 0; }, 10000));
    EXPECT_EQ(QString::fromUtf8(teste::conteudoArquivo(registro)), saida.path() + "/201001032011Primeiro.txt\n");
}

// The entity search lists by name; OK fills the entity, its name and its court code; an
// entity without a court code leaves the unit alone and warns.
TEST_F(JanelaGeracao, PesquisaDeEmpresas)
{
    dm->Conexao().executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = NULL"));
    dm->Conexao().executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (7, 'AAA FUNDO', 301002)"));
    dm->Conexao().commit();
    {
        TFrmPesquisaEmpresa p(*dm);
        p.show();
        ASSERT_GE(p.modelo().rowCount(), 2);
        EXPECT_EQ(p.windowTitle(), "Pesquisa de Empresas");
        EXPECT_EQ(p.modelo().headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "SAGRES");
        const auto nome = [&p](int i) { return p.modelo().index(i, 1).data().toString(); };
        for (int i = 1; i < p.modelo().rowCount(); ++i)
            EXPECT_LE(nome(i - 1), nome(i));
        EXPECT_EQ(nome(0), "AAA FUNDO");
        const QAbstractItemModel* grade = p.grade()->model();
        EXPECT_NE(grade->index(0, 0).data(Qt::BackgroundRole), grade->index(1, 0).data(Qt::BackgroundRole));
    }

    // Picks the row of `empresa` in the search the window opens, then presses Enter.
    auto escolhe = [this](int empresa) {
        auto* relogio = new QTimer(janela);
        relogio->setInterval(20);
        QObject::connect(relogio, &QTimer::timeout, [relogio, empresa] {
            auto* p = qobject_cast<TFrmPesquisaEmpresa*>(QApplication::activeModalWidget());
            if (!p || p->modelo().rowCount() == 0)
                return;
            relogio->stop();
            relogio->deleteLater();
            for (int i = 0; i < p->modelo().rowCount(); ++i)
                if (p->modelo().index(i, 0).data().toInt() == empresa)
                    p->seletor()->escolhe(p->modelo().index(i, 0));
            QTest::keyClick(p->grade(), Qt::Key_Return);
        });
        relogio->start();
        QTest::mouseClick(filho<QWidget>("btnEntidade"), Qt::LeftButton);
    };
    vistas.clear();
    filho<QLineEdit>("edUnidade")->setText("201001");
    escolhe(7);
    EXPECT_EQ(filho<QLineEdit>("edEmpresa")->text(), "7");
    EXPECT_EQ(filho<QLabel>("lblNome")->text(), "AAA FUNDO");
    EXPECT_EQ(filho<QLineEdit>("edUnidade")->text(), "301002");
    EXPECT_TRUE(vistas.empty());
    EXPECT_EQ(janela->focusWidget(), filho<QWidget>("edEmpresa"));

    escolhe(1);
    EXPECT_EQ(filho<QLineEdit>("edEmpresa")->text(), "1");
    EXPECT_EQ(filho<QLineEdit>("edUnidade")->text(), "301002");
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_TRUE(vistas[0].texto.startsWith("Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da "
                                           "\"Unidade Gestora\"\rEstão Corretos"));
    EXPECT_EQ(vistas[0].icone, Icone::Aviso);
}

// An error row whose solution sends the clerk to a window of this program offers to open it,
// by double click and by the context menu; a row of another kind, or whose window is not
// built, offers nothing.
TEST_F(JanelaGeracao, ErroOfereceAJanelaDaCorrecao)
{
    struct Caso {
        const char* tipo;
        const char* solucao;
        const char* janela;  // nullptr: nothing offered
    };
    const std::vector<Caso> casos = {
        {"UNIDADE ORCAMENTARIA",
         "INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> \"RELACIONAMENTO DAS UNIDADES ORÇAMENTÁRIAS "
         "(ZORV - SAGRES)\"",
         "TFSagresUnidade"},
        {"PAGAMENTOS",
         "INFORME NESSE MÓDULO NO MENU \"RELACIONAMENTO DAS TABELAS\"> \"RELACIONAMENTO DOS VINCULOS DE APLICAÇÃO\"",
         "TFrmRelacionarFonte"},
        {"ENTIDADE", "Utilize o Menu >Relacionamento das Entidades Contábeis (ZORV - SAGRES)", "TFSagreEntidade"},
        {"VALOR DA LICITACAO", "CORRIJA O VALOR NO CADASTRO", nullptr},  // its window is not built
        {"EMPENHOS", "CPF/CNPJ DO CREDOR INVALIDO", nullptr},
    };
    QStringList abertas;
    janela->defineAbridorJanelas(
        [](const QString& classe) {
            return QStringList{"TFSagresUnidade", "TFrmRelacionarFonte", "TFSagreEntidade"}.contains(classe);
        },
        [&abertas](const QString& classe) { abertas << classe; });
    auto tabela = tabelaTeste(nullptr);
    tabela[0].gerar = [&casos](Arquivo& arq) {
        arq.escreve({QStringLiteral("1"), QStringLiteral("LINHA")});
        for (const Caso& c : casos)
            arq.erro(QString::fromUtf8(c.tipo), QStringLiteral("ID"), QStringLiteral("ERRO"), QString::fromUtf8(c.solucao));
    };
    janela->defineTabela(tabela);
    escolheMes(3);
    defineEntidade("1");
    gera();
    auto* grade = filho<QTableView>("gradeErros");
    ASSERT_EQ(grade->model()->rowCount(), int(casos.size()));

    // The context menu's items at a row, the first one triggered (the menu runs its own loop).
    auto menuNaLinha = [grade](int linha) {
        QStringList itens;
        QTimer::singleShot(100, grade, [&itens] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                itens << a->text();
            if (!menu->actions().isEmpty())
                menu->actions().first()->trigger();
            menu->close();
        });
        emit grade->customContextMenuRequested(grade->visualRect(grade->model()->index(linha, 2)).center());
        QTest::qWait(200);
        return itens;
    };
    for (int i = 0; i < int(casos.size()); ++i) {
        const Caso& c = casos[size_t(i)];
        SCOPED_TRACE(c.tipo);
        ASSERT_EQ(grade->model()->index(i, 2).data().toString(), QString::fromUtf8(c.tipo));
        const QStringList esperado = c.janela ? QStringList{QString::fromLatin1(c.janela)} : QStringList{};

        abertas.clear();
        emit grade->doubleClicked(grade->model()->index(i, 2));
        EXPECT_EQ(abertas, esperado);

        abertas.clear();
        const QStringList itens = menuNaLinha(i);
        EXPECT_EQ(itens, c.janela ? QStringList{"Abrir a janela de correção"} : QStringList{});
        EXPECT_EQ(abertas, esperado);
    }
}

// "Abrir Pasta" shows after a run and hands the run's output folder to the host's file
// manager, even when the folder field was changed since; a folder gone since is said.
TEST_F(JanelaGeracao, AbrirPastaEntregaAPastaDaExecucao)
{
    GerenciadorArquivos gerenciador;
    auto* pasta = filho<QPushButton>("btnPasta");
    EXPECT_FALSE(pasta->isVisible());
    janela->defineTabela(tabelaTeste(nullptr));
    escolheMes(3);
    defineEntidade("1");
    gera();
    ASSERT_TRUE(pasta->isVisible());
    QTemporaryDir outra;
    filho<QLineEdit>("edCaminho")->setText(outra.path() + QLatin1Char('/'));
    QTest::mouseClick(pasta, Qt::LeftButton);
    ASSERT_EQ(gerenciador.pedidos.size(), 1);
    EXPECT_EQ(gerenciador.pedidos[0], QUrl::fromLocalFile(saida.path()));
    EXPECT_TRUE(QFileInfo(gerenciador.pedidos[0].toLocalFile()).isDir());

    // The folder removed since the run: the clerk is told, nothing is handed over.
    gerenciador.pedidos.clear();
    vistas.clear();
    ASSERT_TRUE(QDir(saida.path()).removeRecursively());
    QTest::mouseClick(pasta, Qt::LeftButton);
    EXPECT_TRUE(gerenciador.pedidos.isEmpty());
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].texto,
              QStringLiteral("A pasta \"%1\" não existe mais.").arg(QDir::toNativeSeparators(saida.path())));
}

// From the main window: "Gerar Arquivos" opens the window at full size; ending the program
// during a run waits for the file being written, then the program ends.
TEST_F(JanelaGeracao, PelaJanelaPrincipalEFimDoProgramaDuranteAExecucao)
{
    QTemporaryDir pastaSocket;
    std::unique_ptr<TFrmPrincipalPB2011> principal;
    ASSERT_NO_FATAL_FAILURE(abrePelaPrincipal(principal, pastaSocket.path()));
    auto* gerar = principal->findChild<QAbstractButton*>("btnGerar");
    EXPECT_EQ(janela->mexer(), "2011");

    Porteira porteira;
    janela->defineTabela(tabelaTeste(&porteira));
    escolheMes(3);
    defineEntidade("1");
    vistas.clear();
    QTest::mouseClick(filho<QPushButton>("btnGeraArq"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return porteira.dentro.load(); }, 30000));
    // A second "Gerar Arquivos" keeps the running window.
    gerar->click();
    EXPECT_EQ(principal->janelaFilhaAtiva(), janela.data());
    EXPECT_FALSE(principal->close());
    EXPECT_TRUE(principal->isVisible());
    porteira.solta = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !principal->isVisible(); }, 30000));
    EXPECT_TRUE(janela.isNull());
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files), QStringList{"201001032011Primeiro.txt"});
}

// SIGTERM during a run, with a dialog open over the program: the dialog goes, the run stops at
// the end of its file (that file whole, no other), and the program's window closes.
TEST_F(JanelaGeracao, SigtermDuranteAExecucaoParaNoFimDoArquivo)
{
    QTemporaryDir pastaSocket;
    std::unique_ptr<TFrmPrincipalPB2011> principal;
    ASSERT_NO_FATAL_FAILURE(abrePelaPrincipal(principal, pastaSocket.path()));
    instalaSaidaPorSinal(principal.get());

    Porteira porteira;
    janela->defineTabela(tabelaTeste(&porteira));
    escolheMes(3);
    defineEntidade("1");
    vistas.clear();
    QTest::mouseClick(filho<QPushButton>("btnGeraArq"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return porteira.dentro.load(); }, 30000));
    QPointer<QDialog> dialogo = new QDialog(principal.get());
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    dialogo->setModal(true);
    dialogo->show();
    ASSERT_EQ(QApplication::activeModalWidget(), dialogo.data());

    ::kill(::getpid(), SIGTERM);  // to the process, as a logout sends it
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogo.isNull(); }, 10000));
    EXPECT_TRUE(principal->isVisible());  // the file being written comes first
    porteira.solta = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !principal->isVisible(); }, 30000));
    EXPECT_TRUE(janela.isNull());
    EXPECT_TRUE(vistas.empty());
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files), QStringList{"201001032011Primeiro.txt"});
    EXPECT_EQ(teste::conteudoArquivo(saida.path() + "/201001032011Primeiro.txt").size(), 3 * 12);
}

// From the main window, an error row of the budget units opens that relationship window on
// the session's database, modal over the generation window.
TEST_F(JanelaGeracao, PelaJanelaPrincipalOErroAbreAJanelaDeCorrecao)
{
    QTemporaryDir pastaSocket;
    std::unique_ptr<TFrmPrincipalPB2011> principal;
    ASSERT_NO_FATAL_FAILURE(abrePelaPrincipal(principal, pastaSocket.path()));
    auto tabela = tabelaTeste(nullptr, true);  // logs an error of the budget units
    janela->defineTabela(tabela);
    escolheMes(3);
    defineEntidade("1");
    gera();
    auto* grade = filho<QTableView>("gradeErros");
    ASSERT_EQ(grade->model()->rowCount(), 1);

    QString aberta;
    int linhas = -1;
    QTimer espera;
    espera.setInterval(20);
    QObject::connect(&espera, &QTimer::timeout, [&] {
        // The modal window sits over its backdrop.
        auto* fundo = qobject_cast<TfrmFundo*>(QApplication::activeModalWidget());
        QDialog* modal = fundo ? fundo->janela() : qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible())
            return;
        espera.stop();
        aberta = modal->objectName();
        if (auto* grid = modal->findChild<QTableView*>())
            linhas = grid->model()->rowCount();
        modal->close();
    });
    espera.start();
    emit grade->doubleClicked(grade->model()->index(0, 2));  // returns when the modal window closed
    EXPECT_EQ(aberta, "TFSagresUnidade");
    EXPECT_GT(linhas, 0);
    EXPECT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 5000));
}


// "Gerar Arquivos" keeps the form in the parameter file; a disk that refuses the new file used to
// leave it at 0 bytes without a word. The run stops there, the clerk reads which file and why,
// and the old parameters stay.
TEST_F(JanelaGeracao, ParametrosQueODiscoRecusaAvisamEMantemOArquivo)
{
    // Larger than the limit, which leaves room for the database engine's lock table.
    constexpr long kLimite = 2 * 1024 * 1024;
    const QString parametros = caminhoParametros();
    {
        QFile f(parametros);
        ASSERT_TRUE(f.open(QIODevice::Append));
        QByteArray outros = "[OUTRO_MODULO]\r\n";
        for (int i = 0; outros.size() < kLimite + 64 * 1024; ++i)
            outros += "CHAVE" + QByteArray::number(i) + "=valor de outro módulo\r\n";
        ASSERT_EQ(f.write(outros), outros.size());
    }
    QFile f(parametros);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antigos = f.readAll();
    f.close();

    escolheMes(3);
    filho<QLineEdit>("edNome")->setText("Maria Nova");
    defineEntidade("1");
    vistas.clear();
    auto recusas = teste::DiscoRecusa::disponiveis(kLimite);
    teste::DiscoRecusa& limite = *recusas.front();
    ASSERT_EQ(limite.tipo(), teste::DiscoRecusa::Tipo::LimiteDeTamanho);
    limite.ativa();
    gera();
    limite.desativa();

    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].texto, QStringLiteral("Não foi possível gravar o arquivo %1: arquivo grande demais para o disco; "
                                              "o arquivo anterior continua como estava.")
                                   .arg(parametros));
    EXPECT_EQ(vistas[0].icone, Icone::Erro);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antigos);
    EXPECT_EQ(lista()->topLevelItemCount(), 0) << "no court file after a refused start";
}

// The number typed shows the entity's name at once; a number that is not registered says so.
TEST_F(JanelaGeracao, NomeDaEntidadeAoDigitar)
{
    const std::vector<Entidade> entidades = dm->CdsEntidade();
    ASSERT_FALSE(entidades.empty());
    auto* empresa = filho<QLineEdit>("edEmpresa");
    auto* nome = filho<QLabel>("lblNome");
    empresa->clear();
    EXPECT_EQ(nome->text(), "");
    QTest::keyClicks(empresa, QString::number(entidades.front().EMPRESA));
    EXPECT_EQ(nome->text(), entidades.front().NOME.trimmed());
    QTest::keyClicks(empresa, "999");
    EXPECT_EQ(nome->text(), "Entidade não cadastrada");

    // Registered in the suite while the window is open.
    dm->Conexao().executa(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (77, 'FUNDO NOVO')"));
    dm->Conexao().commit();
    empresa->clear();
    QTest::keyClicks(empresa, "77");
    EXPECT_EQ(nome->text(), "FUNDO NOVO");
}

// The selected error row whole under the grid (the grid cuts the solution at 250 characters);
// the status list and the grid share the height through a handle the clerk moves.
TEST_F(JanelaGeracao, DetalheDoErroInteiroSobAGrade)
{
    const QString solucao = QStringLiteral("ACESSE O MENU RELACIONAMENTO DAS TABELAS E INFORME O CÓDIGO ").repeated(6) + "FIM";
    ASSERT_GT(solucao.size(), 250);
    auto tabela = tabelaTeste(nullptr);
    tabela[0].gerar = [solucao](Arquivo& arq) {
        arq.escreve({QStringLiteral("1"), QStringLiteral("LINHA")});
        arq.erro(QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("02.001"), QStringLiteral("SEM CODIGO"), solucao);
        arq.erro(QStringLiteral("EMPENHOS"), QStringLiteral("19"), QStringLiteral("CPF/CNPJ DO CREDOR INVALIDO"),
                 QStringLiteral("INFORME O CPF"));
    };
    janela->defineTabela(tabela);
    escolheMes(3);
    defineEntidade("1");
    gera();
    auto* grade = filho<QTableView>("gradeErros");
    auto* detalhe = filho<QTextBrowser>("detalheErro");
    ASSERT_EQ(grade->model()->rowCount(), 2);
    EXPECT_TRUE(detalhe->isVisible());
    EXPECT_EQ(detalhe->toPlainText(),
              "Tipo: UNIDADE ORCAMENTARIA\nChave: 02.001\nErro: SEM CODIGO\nSolução: " + solucao.trimmed());
    grade->setCurrentIndex(grade->model()->index(1, 2));
    EXPECT_EQ(detalhe->toPlainText(),
              "Tipo: EMPENHOS\nChave: 19\nErro: CPF/CNPJ DO CREDOR INVALIDO\nSolução: INFORME O CPF");

    // The clerk drags the handle: the share follows.
    auto* divisao = filho<QSplitter>("pnlInferior");
    const int total = divisao->sizes().value(0) + divisao->sizes().value(1);
    divisao->setSizes({total / 2, total - total / 2});
    EXPECT_NEAR(janela->percentualSuperior(), 50, 1);

    gera();  // a new run starts with no row and no detail
    EXPECT_EQ(grade->model()->rowCount(), 2);
    EXPECT_TRUE(detalhe->toPlainText().startsWith("Tipo: UNIDADE ORCAMENTARIA"));
}

// A double click on a generated file with no editor (or one that is gone) says where to set it.
TEST_F(JanelaGeracao, DuploCliqueSemEditorDizOndeInformar)
{
    janela->defineTabela(tabelaTeste(nullptr));
    escolheMes(3);
    defineEntidade("1");
    gera();
    ASSERT_EQ(lista()->topLevelItemCount(), 2);
    for (const QString& editor : {QString(), saida.filePath("nao-existe")}) {
        SCOPED_TRACE(editor.toStdString());
        gravaParametro(QStringLiteral("BLOCO_NOTAS"), editor);
        vistas.clear();
        emit lista()->itemDoubleClicked(lista()->topLevelItem(0), 0);
        ASSERT_EQ(vistas.size(), 1u);
        EXPECT_TRUE(vistas[0].texto.contains("\"Utilitários\" > \"Caminho do Editor de Texto (Bloco de Notas)\""));
        EXPECT_EQ(vistas[0].titulo, "Atenção");
    }
}

// A folder typed without its final separator: the files lie in the folder above, with the
// name as their prefix, and "Abrir Pasta" opens that folder.
TEST_F(JanelaGeracao, AbrirPastaSemSeparadorFinalAbreAPastaDosArquivos)
{
    GerenciadorArquivos gerenciador;
    janela->defineTabela(tabelaTeste(nullptr));
    escolheMes(3);
    defineEntidade("1");
    filho<QLineEdit>("edCaminho")->setText(saida.path() + "/SAGRES");
    vistas.clear();
    gera();
    ASSERT_TRUE(QFile::exists(saida.path() + "/SAGRES201001032011Primeiro.txt"));
    vistas.clear();
    QTest::mouseClick(filho<QPushButton>("btnPasta"), Qt::LeftButton);
    EXPECT_TRUE(vistas.empty());
    ASSERT_EQ(gerenciador.pedidos.size(), 1);
    EXPECT_EQ(gerenciador.pedidos[0], QUrl::fromLocalFile(QDir::cleanPath(saida.path())));
}

// Esc while typing in the generation window closes that window, the form's program stays;
// with no child open, Esc ends the program.
TEST_F(JanelaGeracao, EscFechaAJanelaFilhaNaoOPrograma)
{
    QTemporaryDir pastaSocket;
    std::unique_ptr<TFrmPrincipalPB2011> principal;
    ASSERT_NO_FATAL_FAILURE(abrePelaPrincipal(principal, pastaSocket.path()));
    principal->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(principal.get()));
    auto* nome = filho<QLineEdit>("edNome");
    nome->setFocus();
    QTest::keyClicks(nome, "JOSE");
    QTest::keyClick(nome, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return janela.isNull(); }, 5000));
    EXPECT_TRUE(principal->isVisible());
    EXPECT_EQ(principal->janelaFilhaAtiva(), nullptr);
    QTest::keyClick(principal.get(), Qt::Key_Escape);
    EXPECT_FALSE(principal->isVisible());
}

// A screen reader tells the rows apart by their state, reads the legend's icons, names the
// combos by their labels (the act's text field too) and finds a name on every control.
TEST_F(JanelaGeracao, LeitorDeTelaLeEstadoLegendaECombos)
{
    auto tabela = tabelaTeste(nullptr, true);
    tabela[1].gerar = [](Arquivo& arq) { arq.semInformacao(); };
    janela->defineTabela(tabela);
    escolheMes(3);
    defineEntidade("1");
    gera();
    ASSERT_EQ(lista()->topLevelItemCount(), 2);
    const QStringList nomes = nomesAcessiveis(QAccessible::queryAccessibleInterface(lista()));
    EXPECT_TRUE(nomes.contains("201001032011Primeiro.txt: Dados incorretos")) << nomes.join(" | ").toStdString();
    EXPECT_TRUE(nomes.contains("201001032011Segundo.txt: Nenhuma Informação")) << nomes.join(" | ").toStdString();

    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(nomeAcessivel(janela->findChild<QLabel*>(QStringLiteral("iconeLegenda%1").arg(i))),
                  "Ícone: " + legendaStatus(i));

    auto* ato = filho<QComboBox>("cbAto");
    QAccessibleInterface* ia = QAccessible::queryAccessibleInterface(ato);
    ASSERT_TRUE(ia);
    EXPECT_EQ(ia->text(QAccessible::Name), "Tipo de Ato Juridico:");
    EXPECT_EQ(ia->text(QAccessible::Value), "2 - Decreto");
    EXPECT_EQ(ia->role(), QAccessible::ComboBox);
    EXPECT_EQ(nomeAcessivel(ato->lineEdit()), "Tipo de Ato Juridico:");
    EXPECT_EQ(nomeAcessivel(filho<QComboBox>("cboMesSAGRES")), "Mês de Referência");

    for (QWidget* c : janela->findChildren<QWidget*>()) {
        const bool controle = qobject_cast<QAbstractButton*>(c) || qobject_cast<QLineEdit*>(c)
            || qobject_cast<QComboBox*>(c) || qobject_cast<QAbstractItemView*>(c) || qobject_cast<QProgressBar*>(c);
        if (!controle || !c->isVisible())
            continue;
        EXPECT_FALSE(nomeAcessivel(c).isEmpty()) << c->objectName().toStdString() << " " << c->metaObject()->className();
    }
}

#include "GeracaoTest.moc"
