// Faults under the windows: the database lost while a relationship window saves, while the
// generation window runs and when an annex reads it; the output folder gone or refusing bytes
// during a run; a court code list or the error log damaged when a window reads or writes it.
// Each time nothing the clerk typed is lost, no half-written file is left, and the box says why
// in Portuguese.
//
// The database is lost for real: its attachment is ended by the engine's monitoring tables, as
// an administrator (or a server going down) ends it.

#include "core/Configuracao.h"
#include "core/Ini.h"
#include "core/Mensagens.h"
#include "core/Tdm.h"
#include "core/db/EscutaSessao.h"
#include "export/Arquivo.h"
#include "export/ListaCodigos.h"
#include "export/LogErros.h"
#include "export/TabelaArquivos.h"
#include "support/AmbienteJanelas.h"
#include "support/AposEscrita.h"
#include "support/BaseTeste.h"
#include "support/DiscoRecusa.h"
#include "support/ExecucaoTeste.h"
#include "ui/geracao/UGeraArquivoTXT.h"
#include "ui/relations/ULista.h"
#include "ui/relations/USagreEntidade.h"
#include "ui/reports/ExecucaoAnexo.h"
#include "ui/reports/UAnexosTCE.h"

#include <QComboBox>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

using namespace virer;
using namespace virer::ui;
using namespace virer::exporta;
using teste::InstalacaoTeste;
using teste::edita;

namespace {

const char* kDados = R"SQL(
INSERT INTO CADCLI (MEXER, CLNT1, CGC) VALUES ('2011', 'PREFEITURA', '08.778.326/0001-56');
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 201001);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA', 201002);
)SQL";

qint64 conexaoDe(db::Sessao& s)
{
    db::Consulta c = s.prepara(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    c.abre();
    EXPECT_TRUE(c.proxima());
    return c.campo(0).inteiro();
}

// Ends, from an attachment of its own, every user attachment to the database but `poupada`
// (0: none spared): what the server does to them when the administrator ends them.
void derruba(const db::OpcoesConexao& opcoes, qint64 apenas, qint64 poupada = 0)
{
    db::Sessao s(opcoes);
    if (apenas != 0)
        s.executa(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {apenas});
    else
        s.executa(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
                                 "AND MON$ATTACHMENT_ID <> ? AND MON$SYSTEM_FLAG = 0"),
                  {poupada});
    s.commit();
}

struct Ambiente : teste::AmbienteJanelas {
    Ambiente() : AmbienteJanelas(QString::fromUtf8(kDados)) {}
};

}  // namespace

// ---- a relationship window's save ---------------------------------------------------------

// The database goes away while the clerk edits, or between the first and the second row of
// the save: nothing is written (the first row is undone with the rest), both edits stay in the
// grid as pending, the box says the connection was ended and that the changes are still there;
// once the database is back the same window saves them without being reopened.
TEST(FalhasJanelas, BancoPerdidoAoSalvarMantemAsAlteracoesPendentes)
{
    struct Caso {
        const char* nome;
        bool duranteAGravacao;  // false: while the clerk types, before "Salvar"
    };
    for (const Caso& caso : {Caso{"enquanto edita", false}, Caso{"entre a primeira e a segunda linha", true}}) {
        SCOPED_TRACE(caso.nome);
        teste::AposEscrita escuta;  // outlives the data module's statements
        Ambiente a;
        TFSagreEntidade w(a.dm);
        w.show();
        ModeloTabela* m = w.cdsEntidade();
        ASSERT_EQ(m->rowCount(), 2);
        ASSERT_TRUE(edita(m, 0, "CODAUDESP", QStringLiteral("201091")));
        ASSERT_TRUE(edita(m, 1, "CODAUDESP", QStringLiteral("201092")));
        const qint64 conexao = conexaoDe(a.dm.Conexao());
        const db::OpcoesConexao opcoes = a.inst.opcoes();
        if (caso.duranteAGravacao) {
            escuta.acao = [&] { derruba(opcoes, conexao); };
            a.dm.Conexao().defineEscuta(&escuta);
        } else {
            derruba(opcoes, conexao);
        }
        a.caixas.clear();
        w.btnOKClick();

        if (caso.duranteAGravacao) {
            EXPECT_EQ(escuta.escritas, 1) << "the first row was written before the loss";
        }
        ASSERT_EQ(a.caixas.size(), 1u) << a.todasAsCaixas();
        EXPECT_EQ(a.caixas[0].icone, Icone::Erro);
        EXPECT_TRUE(a.caixas[0].texto.contains(QStringLiteral("no meio do trabalho"))) << a.todasAsCaixas();
        EXPECT_TRUE(a.caixas[0].texto.contains(
            QStringLiteral("Nenhuma alteração foi gravada: as alterações continuam pendentes nesta janela")))
            << a.todasAsCaixas();
        EXPECT_FALSE(a.caixas[0].texto.contains(QStringLiteral("Sucesso")));
        EXPECT_EQ(a.le(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1")), QStringLiteral("201001"));
        EXPECT_EQ(a.le(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 2")), QStringLiteral("201002"));
        EXPECT_EQ(m->tabela().quantasPendentes(), 2);
        EXPECT_EQ(m->data(m->index(0, m->colunaDoCampo(QStringLiteral("CODAUDESP")))).toString(), QStringLiteral("201091"));
        EXPECT_EQ(m->data(m->index(1, m->colunaDoCampo(QStringLiteral("CODAUDESP")))).toString(), QStringLiteral("201092"));

        // The database is back: the same window writes both on a new connection.
        a.caixas.clear();
        w.btnOKClick();
        ASSERT_EQ(a.caixas.size(), 1u) << a.todasAsCaixas();
        EXPECT_EQ(a.caixas[0].texto, QStringLiteral("Alteração Salva Com Sucesso!"));
        EXPECT_EQ(a.le(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1")), QStringLiteral("201091"));
        EXPECT_EQ(a.le(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 2")), QStringLiteral("201092"));
        EXPECT_EQ(m->tabela().quantasPendentes(), 0);
    }
}

// ---- the generation window --------------------------------------------------------------

namespace {

// A file of the test table whose code waits for the test half-way: the run is caught while the
// file is being written, with the window's event loop free.
struct Porteira {
    std::atomic<bool> dentro{false};
    std::atomic<bool> solta{false};
    void espera() const
    {
        while (!solta)
            QThread::msleep(5);
    }
};

const Layout& layoutTeste()
{
    static const Layout l(10, {{"CODIGO", 4, Formato::Codigo}, {"NOME", 6, Formato::Limpo}});
    return l;
}

DefinicaoArquivo arquivoTeste(int numero, const char* nome, GeradorArquivo gerar)
{
    DefinicaoArquivo d;
    d.numero = numero;
    d.nome = QString::fromLatin1(nome);
    d.rotulo = QStringLiteral("%1. %2").arg(numero).arg(d.nome.toUpper());
    d.layout = layoutTeste();
    d.gerar = std::move(gerar);
    return d;
}

// Three lines and nothing else.
void tresLinhas(Arquivo& arq)
{
    for (int i = 1; i <= 3; ++i)
        arq.escreve({QString::number(i), QStringLiteral("LINHA")});
}

class JanelaGeracaoFalhas : public ::testing::Test {
public:
    void SetUp() override
    {
        inst = std::make_unique<InstalacaoTeste>(2011, teste::leDadosCompletos());
        teste::gravaParametros(*inst, teste::parametrosJanelaGeracao());
        definePastaInstalacao(inst->pasta());
        dm = std::make_unique<Tdm>([this] { return ConfigZorv::le(inst->zorvIni()); });
    }
    void TearDown() override
    {
        delete janela.data();
        dm.reset();
        definePastaInstalacao({});
    }

    // The window on `pasta` (its output folder) with the test's file table.
    void abre(const QString& pasta, std::vector<DefinicaoArquivo> tabela)
    {
        gravaParametro(QStringLiteral("CAMINHO"), pasta + QLatin1Char('/'));
        janela = new TfrmGeraArquivoTXT(*dm);
        janela->resize(1000, 700);
        janela->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(janela));
        janela->defineTabela(std::move(tabela));
        janela->defineAnexos(1);
        janela->findChild<QComboBox*>(QStringLiteral("cboMesSAGRES"))->setCurrentIndex(2);
        janela->findChild<QLineEdit*>(QStringLiteral("edEmpresa"))->setText(QStringLiteral("1"));
    }
    void inicia() { QTest::mouseClick(janela->findChild<QPushButton*>(QStringLiteral("btnGeraArq")), Qt::LeftButton); }

    QTreeWidget* lista() const { return janela->findChild<QTreeWidget*>(QStringLiteral("lstStatus")); }
    // "arquivo: legenda" of every row of the status list.
    QStringList linhas() const
    {
        QStringList l;
        for (int i = 0; i < lista()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* item = lista()->topLevelItem(i);
            l << item->text(0) + QStringLiteral(": ") + item->toolTip(0);
        }
        return l;
    }
    QString textos() const
    {
        QStringList t;
        for (const Mensagem& m : vistas)
            t << m.texto;
        return t.join(QStringLiteral("\n---\n"));
    }

    std::unique_ptr<InstalacaoTeste> inst;
    std::unique_ptr<Tdm> dm;
    QPointer<TfrmGeraArquivoTXT> janela;
    std::vector<Mensagem> vistas;
    CanalTemporario canal{[this](const Mensagem& m) {
        vistas.push_back(m);
        return Resposta::Ok;
    }};
};

const QString kPrefixo = QStringLiteral("201001032011");

}  // namespace

// The run's attachment is ended while file 2 is being written: the run stops with the reason,
// file 1 (complete) stays, nothing of file 2 is left half-written, the earlier run's file 2 is
// left as it was, and the list says which file this run wrote and which it did not.
TEST_F(JanelaGeracaoFalhas, BancoPerdidoDuranteAExecucao)
{
    QTemporaryDir saida;
    Porteira porteira;
    abre(saida.path(), {arquivoTeste(1, "Primeiro.txt", tresLinhas),
                        arquivoTeste(2, "Segundo.txt", [&porteira](Arquivo& arq) {
                            arq.escreve({QStringLiteral("9"), QStringLiteral("ANTES")});
                            porteira.dentro = true;
                            porteira.espera();
                            db::Consulta c = arq.sessao().prepara(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA"));
                            c.abre();
                            c.proxima();
                            arq.escreve({QStringLiteral("10"), QStringLiteral("DEPOIS")});
                        })});
    const QString anterior = saida.path() + QLatin1Char('/') + kPrefixo + QStringLiteral("Segundo.txt");
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("0001ANTIGA\r\n");
    }
    const qint64 poupada = conexaoDe(dm->Conexao());
    QSignalSpy fim(janela.data(), &TfrmGeraArquivoTXT::execucaoTerminada);
    inicia();
    ASSERT_TRUE(QTest::qWaitFor([&] { return porteira.dentro.load(); }, 60000));
    derruba(inst->opcoes(), 0, poupada);
    porteira.solta = true;
    ASSERT_TRUE(fim.wait(60000));

    ASSERT_EQ(vistas.size(), 1u) << textos().toStdString();
    EXPECT_EQ(vistas[0].icone, Icone::Erro);
    EXPECT_TRUE(vistas[0].texto.contains(QStringLiteral("no meio do trabalho"))) << textos().toStdString();
    EXPECT_TRUE(vistas[0].texto.contains(QStringLiteral("geração anterior"))) << textos().toStdString();
    EXPECT_EQ(teste::conteudoArquivo(saida.path() + QLatin1Char('/') + kPrefixo + QStringLiteral("Primeiro.txt")),
              "0001LINHA \r\n0002LINHA \r\n0003LINHA \r\n");
    EXPECT_EQ(teste::conteudoArquivo(anterior), "0001ANTIGA\r\n");
    EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files),
              (QStringList{kPrefixo + QStringLiteral("Primeiro.txt"), kPrefixo + QStringLiteral("Segundo.txt")}));
    EXPECT_EQ(linhas(), (QStringList{kPrefixo + QStringLiteral("Primeiro.txt: Gerado com Sucesso"),
                                     kPrefixo + QStringLiteral("Segundo.txt: Não Gerado")}));
    EXPECT_TRUE(lista()->topLevelItem(1)->text(4).isEmpty()) << "no path for a file this run did not write";
    EXPECT_TRUE(janela->findChild<QPushButton*>(QStringLiteral("btnGeraArq"))->isEnabled());
}

// The output folder is taken away while file 1 is being written: the run says which file it
// could not write and why; nothing is left behind, and the window can run again.
TEST_F(JanelaGeracaoFalhas, PastaDeSaidaRemovidaDuranteAExecucao)
{
    QTemporaryDir raiz;
    const QString pasta = raiz.path() + QStringLiteral("/saida");
    ASSERT_TRUE(QDir().mkpath(pasta));
    Porteira porteira;
    abre(pasta, {arquivoTeste(1, "Primeiro.txt", [&porteira](Arquivo& arq) {
                     tresLinhas(arq);
                     porteira.dentro = true;
                     porteira.espera();
                 }),
                 arquivoTeste(2, "Segundo.txt", tresLinhas)});
    QSignalSpy fim(janela.data(), &TfrmGeraArquivoTXT::execucaoTerminada);
    inicia();
    ASSERT_TRUE(QTest::qWaitFor([&] { return porteira.dentro.load(); }, 60000));
    ASSERT_TRUE(QDir(pasta).removeRecursively());
    porteira.solta = true;
    ASSERT_TRUE(fim.wait(60000));

    ASSERT_EQ(vistas.size(), 1u) << textos().toStdString();
    EXPECT_EQ(vistas[0].icone, Icone::Erro);
    EXPECT_TRUE(vistas[0].texto.contains(pasta + QLatin1Char('/') + kPrefixo + QStringLiteral("Primeiro.txt")))
        << textos().toStdString();
    EXPECT_TRUE(vistas[0].texto.contains(QStringLiteral("inexistente"))) << textos().toStdString();
    EXPECT_FALSE(QFileInfo::exists(pasta));
    EXPECT_EQ(linhas(), QStringList{kPrefixo + QStringLiteral("Primeiro.txt: Não Gerado")});

    // The folder is back: the same window writes both files.
    ASSERT_TRUE(QDir().mkpath(pasta));
    porteira.dentro = false;
    vistas.clear();
    inicia();
    ASSERT_TRUE(fim.wait(60000));
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files),
              (QStringList{kPrefixo + QStringLiteral("Primeiro.txt"), kPrefixo + QStringLiteral("Segundo.txt")}));
}

// The output folder refuses bytes (a full disk when this machine can mount a small one, and a
// size limit everywhere) while a large file is written: the reason and the file are named, the
// half-written file is gone (and so is the run's lock, which a full disk may refuse too), and the
// list does not show the file as generated.
TEST_F(JanelaGeracaoFalhas, DiscoQueRecusaBytesDuranteAExecucao)
{
    // Larger than the engine's lock table and the error log; the court file goes past it.
    constexpr long kLimite = 2 * 1024 * 1024;
    constexpr int kLinhas = kLimite / 12 + 1000;
    auto recusas = teste::DiscoRecusa::disponiveis(kLimite, 4 * 1024 * 1024);
    ASSERT_FALSE(recusas.empty());
    for (auto& recusa : recusas) {
        SCOPED_TRACE(recusa->nome());
        delete janela.data();
        vistas.clear();
        abre(recusa->pasta(), {arquivoTeste(1, "Grande.txt", [](Arquivo& arq) {
                                   for (int i = 1; i <= kLinhas; ++i)
                                       arq.escreve({QString::number(i % 10000), QStringLiteral("LINHA")});
                               }),
                               arquivoTeste(2, "Segundo.txt", tresLinhas)});
        QSignalSpy fim(janela.data(), &TfrmGeraArquivoTXT::execucaoTerminada);
        recusa->ativa();
        inicia();
        const bool terminou = fim.wait(120000);
        recusa->desativa();
        ASSERT_TRUE(terminou);

        ASSERT_EQ(vistas.size(), 1u) << textos().toStdString();
        EXPECT_EQ(vistas[0].icone, Icone::Erro);
        EXPECT_TRUE(vistas[0].texto.contains(kPrefixo + QStringLiteral("Grande.txt"))) << textos().toStdString();
        EXPECT_TRUE(vistas[0].texto.contains(recusa->motivo())) << textos().toStdString();
        const QStringList deixados = QDir(recusa->pasta()).entryList({kPrefixo + QLatin1Char('*')}, QDir::Files);
        EXPECT_TRUE(deixados.isEmpty()) << deixados.join(QLatin1Char(' ')).toStdString();
        // A file refused at its creation never got a row; one refused half-way is not generated.
        for (const QString& l : linhas())
            EXPECT_EQ(l, kPrefixo + QStringLiteral("Grande.txt: Não Gerado"));
    }
}

// ---- the error log and the court code lists -----------------------------------------------

// A damaged "LOG_ERROS.XML" from an earlier run does not stop the next one (it is replaced by
// this run's log); one that cannot be written when the window closes is named in the box.
TEST_F(JanelaGeracaoFalhas, RegistroDeErrosDanificado)
{
    QTemporaryDir saida;
    const QString log = inst->pasta() + QStringLiteral("/LOG_ERROS.XML");
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\"?><DATAPACKET><METADATA><FIELDS><FIELD attrname=\"SEQ\"");
    }
    abre(saida.path(), {arquivoTeste(1, "Primeiro.txt", tresLinhas)});
    QSignalSpy fim(janela.data(), &TfrmGeraArquivoTXT::execucaoTerminada);
    inicia();
    ASSERT_TRUE(fim.wait(60000));
    ASSERT_EQ(vistas.size(), 1u) << textos().toStdString();
    EXPECT_NE(vistas[0].icone, Icone::Erro) << textos().toStdString();
    EXPECT_EQ(teste::conteudoArquivo(saida.path() + QLatin1Char('/') + kPrefixo + QStringLiteral("Primeiro.txt")),
              "0001LINHA \r\n0002LINHA \r\n0003LINHA \r\n");
    EXPECT_NO_THROW(LogErros::carrega(log));

    // Something took the log's name (a folder): closing says which file could not be written.
    ASSERT_TRUE(QFile::remove(log));
    ASSERT_TRUE(QDir().mkpath(log + QStringLiteral("/dentro")));
    vistas.clear();
    janela->close();
    ASSERT_EQ(vistas.size(), 1u) << textos().toStdString();
    EXPECT_EQ(vistas[0].icone, Icone::Erro);
    EXPECT_TRUE(vistas[0].texto.contains(log)) << textos().toStdString();
    EXPECT_TRUE(QFileInfo(log).isDir());
}

// A court code list damaged in the tables folder: the list window says which file and why, and
// the file is left for the clerk (never replaced by the default rows, never half-rewritten).
TEST(FalhasJanelas, ListaDeCodigosDanificada)
{
    struct Caso {
        const char* nome;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {"XML cortado", "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"},
        {"sem as colunas", "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                           "<FIELD attrname=\"X\" fieldtype=\"string\" WIDTH=\"2\"/></FIELDS><PARAMS/></METADATA>"
                           "<ROWDATA><ROW X=\"1\"/></ROWDATA></DATAPACKET>"},
        {"bytes quaisquer", QByteArray("\x00\xff\xfe binario", 12)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir tabelas;
        const QString arquivo = tabelas.path() + QLatin1Char('/') + ListaCodigos::nomeArquivo(QStringLiteral("01"));
        {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.bytes);
        }
        std::vector<Mensagem> vistas;
        CanalTemporario canal{[&](const Mensagem& m) {
            vistas.push_back(m);
            return Resposta::Ok;
        }};
        TFLista w(tabelas.path(), QStringLiteral("01"));
        w.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        ASSERT_EQ(vistas.size(), 1u);
        EXPECT_EQ(vistas[0].icone, Icone::Aviso);
        EXPECT_TRUE(vistas[0].texto.startsWith(QStringLiteral("A lista de códigos do TCE \"%1\" não pôde ser lida: ").arg(arquivo)))
            << vistas[0].texto.toStdString();
        EXPECT_TRUE(vistas[0].texto.endsWith(
            QStringLiteral("Faça o Download do Módulo Arquivos Auxiliares (Tabdef) e instale a atualização.")))
            << vistas[0].texto.toStdString();
        EXPECT_EQ(w.seletor()->modeloLista()->rowCount(), 0) << "no made-up rows in place of the court's";
        EXPECT_EQ(teste::conteudoArquivo(arquivo), c.bytes);
    }
}

// ---- an annex ---------------------------------------------------------------------------

namespace {

QString baseAnexos()
{
    QFile f(teste::caminhoFonte(QStringLiteral("tests/reports/anexos/base.sql")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << "fixture not found";
    return QString::fromUtf8(f.readAll());
}

// Enough commitments of February for the annex to be read in several steps.
const char* kMuitosEmpenhos = R"SQL(
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1000;
BEGIN
  WHILE (I < 1800) DO
  BEGIN
    INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, CODIF, DATAE, VADEM, CATEC, VINGRUPO)
      VALUES (:I, :I, 10, 1, 2, '2012-02-15', 1.00, '3.3.90.30', '001');
    I = I + 1;
  END
END^
SET TERM ; ^
)SQL";

}  // namespace

// The annex's attachment is ended while its rows are being read: the annex stops, shows nothing
// half-laid-out, and the box says the database went away in the middle of the work.
TEST(FalhasJanelas, BancoPerdidoDuranteUmAnexo)
{
    InstalacaoTeste inst{2012, baseAnexos() + QString::fromUtf8(kMuitosEmpenhos)};
    Tdm dm{[&inst] { return ConfigZorv::le(inst.zorvIni()); }};
    dm.MEXER = QStringLiteral("2012");
    std::vector<Mensagem> vistas;
    CanalTemporario canal{[&](const Mensagem& m) {
        vistas.push_back(m);
        return Resposta::Ok;
    }};
    TfrmAnexosTCE w(dm);
    std::optional<relatorios::ModeloPaginas> recebido;
    w.defineDestino([&](relatorios::ModeloPaginas m) { recebido = std::move(m); });
    w.show();
    w.findChild<QComboBox*>(QStringLiteral("cboMes"))->setCurrentIndex(2);
    const qint64 poupada = conexaoDe(dm.Conexao());
    bool terminou = false;
    QObject::connect(&w, &TfrmAnexosTCE::anexoTerminado, [&] { terminou = true; });
    // On the worker, between two rows: the annex's own attachment is ended.
    std::atomic<int> derrubadas{0};
    QObject contexto;
    QObject::connect(
        &w.execucao(), &ExecucaoAnexo::progresso, &contexto,
        [&](qint64) {
            if (derrubadas++ == 0)
                derruba(inst.opcoes(), 0, poupada);
        },
        Qt::DirectConnection);
    w.lvAnexosClick(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminou; }, 60000));

    EXPECT_GE(derrubadas.load(), 1) << "the annex read past its first step";
    EXPECT_FALSE(recebido);
    EXPECT_FALSE(w.produzido(0));
    ASSERT_EQ(vistas.size(), 1u);
    EXPECT_EQ(vistas[0].icone, Icone::Erro);
    EXPECT_TRUE(vistas[0].texto.contains(QStringLiteral("no meio do trabalho"))) << vistas[0].texto.toStdString();
    EXPECT_TRUE(vistas[0].texto.contains(inst.caminhoBase())) << vistas[0].texto.toStdString();

    // The database is back: the same annex is laid out whole.
    terminou = false;
    vistas.clear();
    w.lvAnexosClick(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminou; }, 60000));
    EXPECT_TRUE(vistas.empty()) << vistas[0].texto.toStdString();
    ASSERT_TRUE(recebido);
    EXPECT_GT(recebido->quantasPaginas(), 1);
}
