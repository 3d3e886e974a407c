// The demonstration installation, driven through the command line (VIRER_CLI).

#include "core/Configuracao.h"
#include "core/Ini.h"
#include "core/Texto.h"
#include "core/db/Sessao.h"
#include "export/Geracao.h"
#include "export/ListaCodigos.h"
#include "export/LogErros.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

using virer::ArquivoIni;
using virer::ConfigZorv;
using virer::exporta::ListaCodigos;
using virer::exporta::LogErros;

namespace {

// codigo stays -1 when the program is missing, does not finish or crashes. saida and erros hold
// its standard output and error, decoded as UTF-8.
struct Execucao {
    int codigo = -1;
    QString saida;
    QString erros;
};

// Runs the command-line program and waits up to limiteSegundos (300 by default). A missing program
// or a timeout is recorded as a test failure rather than aborting, and codigo is -1.
Execucao executa(const QStringList& argumentos, int limiteSegundos = 300)
{
    // QProcess needs an application object; the test program has none of its own.
    if (!QCoreApplication::instance()) {
        // These are static because QCoreApplication keeps a reference to argc, which must outlive
        // the object, and the object itself stays alive for the rest of the test program.
        static int argc = 1;
        static char nome[] = "test_app";
        static char* argv[] = {nome, nullptr};
        static QCoreApplication app(argc, argv);
    }
    // VIRER_CLI, or the program of the same build tree (tests/ and src/app/ are siblings).
    QString cli = qEnvironmentVariable("VIRER_CLI");
    if (cli.isEmpty())
        cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/virer-cli");
    Execucao r;
    if (!QFileInfo(cli).isExecutable()) {
        ADD_FAILURE() << "virer-cli not found: " << cli.toStdString() << " (set VIRER_CLI)";
        return r;
    }
    QProcess p;
    p.start(cli, argumentos);
    // The wait takes milliseconds. On a timeout the process is killed and waited for again, so it
    // is not left running.
    if (!p.waitForFinished(limiteSegundos * 1000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "virer-cli did not finish: " << argumentos.join(' ').toStdString();
        return r;
    }
    // A crash yields -1 whatever exitCode would report, so tests expecting 0, 1 or 2 fail on it.
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}

std::unique_ptr<virer::db::Sessao> abreBase(const QString& pasta)
{
    virer::db::OpcoesConexao o;
    // The base of year 2011 inside the installation, opened as SYSDBA.
    o.caminho = pasta + QStringLiteral("/ARQ2011/ZORV2011.FDB");
    o.usuario = QStringLiteral("SYSDBA");
    return std::make_unique<virer::db::Sessao>(o);
}

// The first column of every row, as text, joined by "|".
QString consulta(virer::db::Sessao& s, const QString& sql)
{
    // Every column goes in, with commas between the columns of a row and "|" between rows. For
    // example, rows (1, a) and (2, b) give "1,a|2,b", and no rows give an empty string.
    virer::db::Consulta q = s.prepara(sql);
    q.abre();
    QStringList linhas;
    while (q.proxima()) {
        QStringList colunas;
        for (int i = 0; i < q.quantasColunas(); ++i)
            colunas << q.campo(i).texto();
        linhas << colunas.join(QLatin1Char(','));
    }
    return linhas.join(QLatin1Char('|'));
}

// Meant for one-value queries: text that is not a number, including an empty result, counts as 0.
qint64 conta(virer::db::Sessao& s, const QString& sql) { return consulta(s, sql).toLongLong(); }

// What the run requires of the database before it writes a line, and what the demo promises
// on top: payment orders that add up and a balanced diary.
void verificaCondicoes(virer::db::Sessao& s)
{
    // The base must belong to year 2011, the year in its ARQ2011 folder.
    EXPECT_EQ(consulta(s, QStringLiteral("SELECT MEXER FROM CADCLI")), QStringLiteral("2011"));
    EXPECT_FALSE(consulta(s, QStringLiteral("SELECT SECN FROM CADCLI")).trimmed().isEmpty());
    // Each of these would refuse or abandon the run.
    const char* const semLinhas[] = {
        "SELECT COUNT(*) FROM TABUNIDADE WHERE CODAUDESP IS NULL AND PODER <> 99",
        "SELECT COUNT(*) FROM ORDPAG LEFT JOIN RATEIO_PAGAMENTO RP ON RP.ORDPG = ORDPAG.ORDPG "
        "WHERE RP.ID IS NULL AND ORDPAG.COMP = 'S'",
        "SELECT COUNT(*) FROM RECDIS WHERE EXTRA = 'N' AND COD_TCE IS NULL",
        "SELECT COUNT(*) FROM RECDIS INNER JOIN RECTAB ON RECTAB.CODRE = RECDIS.CODRE "
        "WHERE RECDIS.EXTRA = 'S' AND RECDIS.COD_TCE IS NULL AND RECDIS.BALCO NOT LIKE '3236%'",
        "SELECT COUNT(*) FROM DESDIS INNER JOIN TABUNIDADE ON TABUNIDADE.CODLO = DESDIS.CODLO "
        "WHERE DESDIS.EXTRA = 'S' AND DESDIS.COD_TCE IS NULL AND DESDIS.BALCO NOT LIKE '3236%'",
        // Every payment order pays what its shares say.
        "SELECT COUNT(*) FROM ORDPAG O WHERE O.COMP = 'S' AND O.VAPAG <> (SELECT SUM(R.VALOR) FROM RATEIO_PAGAMENTO R "
        "WHERE R.ORDPG = O.ORDPG AND R.VALOR > 0)",
        // Diary entries balance, and every line is on an account of its entity's chart.
        "SELECT COUNT(*) FROM (SELECT IE, IMP, EXTRACT(MONTH FROM DATAE) M FROM CONDIA GROUP BY 1, 2, 3 "
        "HAVING SUM(CREDI) <> SUM(DEBIT))",
        "SELECT COUNT(*) FROM CONDIA D WHERE NOT EXISTS (SELECT 1 FROM CONPLA_ZORV P WHERE P.BALCO = D.BALCO "
        "AND P.EMPRESA = D.EMPRESA)",
    };
    // Each query must count zero rows. The query text is printed with any failure, so the broken
    // condition is named.
    for (const char* sql : semLinhas)
        EXPECT_EQ(conta(s, QString::fromLatin1(sql)), 0) << sql;
}

// One demo installation at scale 1, created once for the read-only tests below.
class DemoInstalacao : public ::testing::Test {
protected:
    // Runs the demo once for the whole fixture, into a municipio subfolder that does not exist
    // yet, so the demo has to create it. Every test below reads this one installation.
    static void SetUpTestSuite()
    {
        pasta_ = new QTemporaryDir;
        ASSERT_TRUE(pasta_->isValid());
        const Execucao r = executa({QStringLiteral("demo"), dir()});
        ASSERT_EQ(r.codigo, 0) << r.saida.toStdString() << r.erros.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete pasta_;
        pasta_ = nullptr;
    }
    static QString dir() { return pasta_->path() + QStringLiteral("/municipio"); }

    static QTemporaryDir* pasta_;
};

QTemporaryDir* DemoInstalacao::pasta_ = nullptr;

}  // namespace

TEST_F(DemoInstalacao, ArquivosDaInstalacaoApontamParaABaseEParaAsTabelas)
{
    // zorv.ini must point both the database and the server folder at the installation itself, each
    // with a trailing slash.
    const ConfigZorv cfg = ConfigZorv::le(dir() + QStringLiteral("/zorv.ini"));
    EXPECT_EQ(cfg.ano, QStringLiteral("2011"));
    EXPECT_TRUE(cfg.local());
    EXPECT_EQ(cfg.caminhoBaseDados, dir() + QLatin1Char('/'));
    EXPECT_EQ(cfg.diretorioServidor, dir() + QLatin1Char('/'));
    // The run finds its database, parameter file and code lists through these folders.
    EXPECT_EQ(virer::PegaDiretorio(QStringLiteral("B"), cfg), dir() + QStringLiteral("/ARQ2011/"));
    EXPECT_EQ(virer::PegaDiretorio(QStringLiteral("TD"), cfg), dir() + QStringLiteral("/TABDEF/"));
    EXPECT_TRUE(QFileInfo::exists(dir() + QStringLiteral("/ARQ2011/ZORV2011.FDB")));

    const ArquivoIni param(dir() + QStringLiteral("/ARQ2011/TCEPBPARAM.INI"));
    const QString s = QStringLiteral("PCEPB");
    for (const char* chave : {"ENTE_TRANS", "CAM_REC_EXTRA", "CAM_DEP_EXTRA", "LICITACAO", "NOME", "CPF"})
        EXPECT_FALSE(param.le(s, QString::fromLatin1(chave)).trimmed().isEmpty()) << chave;
    // Fixed values written by the demo. UNIDADE 201001 also begins every output file name checked
    // in the generation test.
    EXPECT_EQ(param.le(s, QStringLiteral("TIPO")), QStringLiteral("2 - Decreto"));
    EXPECT_EQ(param.le(s, QStringLiteral("UNIDADE")), QStringLiteral("201001"));
    EXPECT_EQ(param.le(s, QStringLiteral("CAMINHO")), dir() + QStringLiteral("/SAGRES/"));
    EXPECT_TRUE(QFileInfo(dir() + QStringLiteral("/SAGRES")).isDir());

    // Each listed code file must load and hold at least one code.
    for (const char* lista : {"01", "09", "10", "11"}) {
        const auto l = ListaCodigos::carrega(dir() + QStringLiteral("/TABDEF"), QString::fromLatin1(lista));
        ASSERT_TRUE(l.has_value()) << lista;
        EXPECT_FALSE(l->vazia()) << lista;
    }
}

TEST_F(DemoInstalacao, BaseCumpreAsCondicoesDaGeracao)
{
    auto s = abreBase(dir());
    verificaCondicoes(*s);

    // The budget revenue codes are all in the court's list the demo writes.
    const auto lista = ListaCodigos::carrega(dir() + QStringLiteral("/TABDEF"), QStringLiteral("11"));
    ASSERT_TRUE(lista.has_value());
    // consulta joins rows with "|", and splitting on it gives back one code per row, since only
    // one column is selected.
    const QStringList codigos = consulta(*s, QStringLiteral("SELECT DISTINCT COD_TCE FROM RECDIS WHERE EXTRA = 'N'"))
                                    .split(QLatin1Char('|'));
    ASSERT_FALSE(codigos.isEmpty());
    for (const QString& c : codigos)
        EXPECT_TRUE(lista->contem(c)) << c.toStdString();
}

TEST_F(DemoInstalacao, TabelasPreenchidasETextoEmWindows1252)
{
    auto s = abreBase(dir());
    const struct {
        const char* tabela;
        qint64 minimo;
    } tabelas[] = {
        {"CADCLI", 1},        {"TABEMPRESA", 4},     {"TABUNIDADE", 10},   {"TABPROGRAMA", 10},
        {"TABPROJATIV", 20},  {"DESORC", 20},        {"PPA_CADASTRO", 2},  {"CADDECRETO", 24},
        {"DESALD", 30},       {"VINCODIGO", 5},      {"CONPLA", 40},       {"CONPLA_ZORV", 160},
        {"CONDIA", 10000},    {"DESCON", 15},        {"ORDCAIBANCO", 1000}, {"DESDIS", 100},
        {"DESFOR", 50},       {"CADOBRA", 6},        {"DESPES", 2500},     {"DESSUB", 100},
        {"NOTA", 1000},       {"ORDPAG", 2000},      {"RATEIO_PAGAMENTO", 5000}, {"RECTAB", 20},
        {"RECDIS", 25},       {"RECEIT", 1000},      {"CADLIC", 20},       {"PROLIC", 40},
        {"CADPRO", 40},       {"CONTRATOS", 10},     {"CONTRATOSADITAMENTO", 2}, {"TCEPI_LICIT", 12},
        {"TCEPI_PARTICIPANTES", 24}, {"TCEPI_PROPOSTA", 24}, {"PT_CADPAT", 100}, {"PT_MOVBEM", 100},
    };
    // Lower bounds only, so a larger demo still passes; the table name labels each failure.
    for (const auto& t : tabelas)
        EXPECT_GE(conta(*s, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t.tabela))), t.minimo)
            << t.tabela;
    // Reversals, reinforcements, carried-over commitments, cash and discount shares, reversed payments.
    EXPECT_GT(conta(*s, QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE VADEM < 0 AND PKEMPA IS NOT NULL")), 0);
    EXPECT_GT(conta(*s, QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE REFORCO = 'S'")), 0);
    EXPECT_GT(conta(*s, QStringLiteral("SELECT COUNT(*) FROM DESPES WHERE CODLO_ANT IS NOT NULL")), 0);
    EXPECT_GT(conta(*s, QStringLiteral("SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE CHEQN = 'DESCONTO'")), 0);
    EXPECT_GT(conta(*s, QStringLiteral("SELECT COUNT(*) FROM RATEIO_PAGAMENTO WHERE VALOR < 0")), 0);
    EXPECT_GT(conta(*s, QStringLiteral("SELECT COUNT(*) FROM RATEIO_PAGAMENTO R JOIN DESCON C ON C.CONTA = R.CONTA "
                                       "WHERE C.BALCO LIKE '3111%'")),
              0);

    // Accented names are stored as the suite stores them: one Windows-1252 byte per letter.
    virer::db::Consulta q = s->prepara(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = 2"));
    q.abre();
    ASSERT_TRUE(q.proxima());
    EXPECT_EQ(q.campo(0).bytes(), virer::paraWin1252(QStringLiteral("Câmara Municipal de São José do Virer")));
}

TEST_F(DemoInstalacao, RecusaUmaPastaQueJaTemInstalacao)
{
    const QString base = dir() + QStringLiteral("/ARQ2011/ZORV2011.FDB");
    // The size and modification time taken before the second run show whether the database file
    // was rewritten.
    const QFileInfo antes(base);
    const Execucao r = executa({QStringLiteral("demo"), dir()});
    // Exit code 2 is the refusal that every rejected call in these tests expects.
    EXPECT_EQ(r.codigo, 2);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("zorv.ini"))) << r.erros.toStdString();
    const QFileInfo depois(base);
    EXPECT_EQ(depois.size(), antes.size());
    EXPECT_EQ(depois.lastModified(), antes.lastModified());
}

TEST(DemoCli, RecusaArgumentosInvalidosSemCriarNada)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString alvo = tmp.filePath(QStringLiteral("novo"));
    // An installation file in another letter case counts too.
    const QString outra = tmp.filePath(QStringLiteral("outra"));
    ASSERT_TRUE(QDir().mkpath(outra));
    QFile z(outra + QStringLiteral("/ZORV.INI"));
    ASSERT_TRUE(z.open(QIODevice::WriteOnly));
    z.close();

    // No folder, a zero or missing scale, a two-digit year, a month, a second folder, and a folder
    // whose ZORV.INI differs only in letter case: each must be refused.
    const QList<QStringList> casos = {
        {QStringLiteral("demo")},
        {QStringLiteral("demo"), alvo, QStringLiteral("--escala"), QStringLiteral("0")},
        {QStringLiteral("demo"), alvo, QStringLiteral("--escala")},
        {QStringLiteral("demo"), alvo, QStringLiteral("--ano"), QStringLiteral("11")},
        {QStringLiteral("demo"), alvo, QStringLiteral("--mes"), QStringLiteral("01")},
        {QStringLiteral("demo"), alvo, tmp.filePath(QStringLiteral("segundo"))},
        {QStringLiteral("demo"), outra},
    };
    for (const QStringList& args : casos) {
        const Execucao r = executa(args);
        EXPECT_EQ(r.codigo, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.erros.isEmpty()) << args.join(' ').toStdString();
    }
    // Checked after every case: none may create the target folder or a year folder beside the
    // existing ZORV.INI.
    EXPECT_FALSE(QFileInfo::exists(alvo));
    EXPECT_FALSE(QFileInfo::exists(outra + QStringLiteral("/ARQ2011")));
}

TEST(DemoCli, DuasCriacoesDaoOMesmoMunicipio)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString a = tmp.filePath(QStringLiteral("a"));
    const QString b = tmp.filePath(QStringLiteral("b"));
    ASSERT_EQ(executa({QStringLiteral("demo"), a}).codigo, 0);
    ASSERT_EQ(executa({QStringLiteral("demo"), b}).codigo, 0);
    // Totals combine columns with row-varying factors (day, item, text length), and the ordered
    // lists compare exact sequences, so equal results imply matching data, not just matching
    // counts.
    const QStringList resumos = {
        QStringLiteral("SELECT COUNT(*), SUM(VADEM), SUM(PKEMP * EXTRACT(DAY FROM DATAE)), SUM(CODIF) FROM DESPES"),
        QStringLiteral("SELECT COUNT(*), SUM(VALOR), SUM(ID * ITEM), SUM(NUMSUB) FROM RATEIO_PAGAMENTO"),
        QStringLiteral("SELECT COUNT(*), SUM(CREDI), SUM(DEBIT), SUM(IMP * IE) FROM CONDIA"),
        QStringLiteral("SELECT COUNT(*), SUM(VAREC), SUM(FICHA) FROM RECEIT"),
        QStringLiteral("SELECT COUNT(*), SUM(CREDI), SUM(DEBIT) FROM ORDCAIBANCO"),
        QStringLiteral("SELECT COUNT(*), SUM(DOTAC), SUM(FICHA * CHAR_LENGTH(VINCODIGO)) FROM DESDIS"),
        QStringLiteral("SELECT LIST(INSMF, ';') FROM (SELECT INSMF FROM DESFOR ORDER BY CODIF)"),
        QStringLiteral("SELECT LIST(NUMLIC || LICIT, ';') FROM (SELECT NUMLIC, LICIT FROM CADLIC ORDER BY NUMLIC)"),
    };
    QStringList ra, rb;
    {
        auto s = abreBase(a);
        for (const QString& q : resumos)
            ra << consulta(*s, q);
    }
    {
        auto s = abreBase(b);
        for (const QString& q : resumos)
            rb << consulta(*s, q);
    }
    for (int i = 0; i < resumos.size(); ++i)
        EXPECT_EQ(ra[i], rb[i]) << resumos[i].toStdString();
    // The first result starts with the DESPES row count, so this rules out two equal but empty
    // bases.
    EXPECT_FALSE(ra.first().startsWith(QLatin1Char('0')));

    // A generated code list must be byte-identical between the two installations as well.
    QFile la(a + QStringLiteral("/TABDEF/VIRER_RECEITAORC_2010.XML"));
    QFile lb(b + QStringLiteral("/TABDEF/VIRER_RECEITAORC_2010.XML"));
    ASSERT_TRUE(la.open(QIODevice::ReadOnly));
    ASSERT_TRUE(lb.open(QIODevice::ReadOnly));
    EXPECT_EQ(la.readAll(), lb.readAll());
}

TEST(DemoCli, EscalaMultiplicaOsVolumes)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString um = tmp.filePath(QStringLiteral("um"));
    const QString dez = tmp.filePath(QStringLiteral("dez"));
    ASSERT_EQ(executa({QStringLiteral("demo"), um}).codigo, 0);
    const Execucao r = executa({QStringLiteral("demo"), dez, QStringLiteral("--escala"), QStringLiteral("10")});
    ASSERT_EQ(r.codigo, 0) << r.saida.toStdString() << r.erros.toStdString();
    qint64 base[3], maior[3];
    const QString contagens[3] = {QStringLiteral("SELECT COUNT(*) FROM DESPES"),
                                  QStringLiteral("SELECT COUNT(*) FROM RATEIO_PAGAMENTO"),
                                  QStringLiteral("SELECT COUNT(*) FROM CONDIA")};
    {
        auto s = abreBase(um);
        for (int i = 0; i < 3; ++i)
            base[i] = conta(*s, contagens[i]);
    }
    {
        auto s = abreBase(dez);
        for (int i = 0; i < 3; ++i)
            maior[i] = conta(*s, contagens[i]);
        // The tenfold base must still meet every condition the generation relies on.
        verificaCondicoes(*s);
    }
    for (int i = 0; i < 3; ++i) {
        // Accepts between 8 and 12 times the base count; for example, 300 base rows need 2400 to
        // 3600.
        EXPECT_GE(maior[i], base[i] * 8) << contagens[i].toStdString();
        EXPECT_LE(maior[i], base[i] * 12) << contagens[i].toStdString();
    }
}

TEST(DemoCli, VazioTemSoOCadastroEAsEntidades)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.filePath(QStringLiteral("vazio"));
    const Execucao r = executa({QStringLiteral("demo"), dir, QStringLiteral("--vazio")});
    ASSERT_EQ(r.codigo, 0) << r.erros.toStdString();
    {
        auto s = abreBase(dir);
        // One client record and four entities remain, while the data tables below must hold no
        // rows.
        EXPECT_EQ(conta(*s, QStringLiteral("SELECT COUNT(*) FROM CADCLI")), 1);
        EXPECT_EQ(conta(*s, QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA")), 4);
        for (const char* t : {"TABUNIDADE", "DESDIS", "DESPES", "RECDIS", "CONDIA", "DESCON", "DESFOR", "CADOBRA"})
            EXPECT_EQ(conta(*s, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(t))), 0) << t;
    }
    // The run accepts it and finds nothing to send.
    const Execucao g = executa({QStringLiteral("--instalacao"), dir, QStringLiteral("gerar"), QStringLiteral("--mes"),
                                QStringLiteral("01")});
    EXPECT_EQ(g.codigo, 0) << g.saida.toStdString() << g.erros.toStdString();
    EXPECT_TRUE(g.saida.contains(QStringLiteral("Nenhum Arquivo para Ser Exportado"))) << g.saida.toStdString();
}

// The whole year: every court file has lines in some month, no month is refused or fails,
// and the error log shows exactly the faults the demo plants.
TEST(DemoGeracao, OAnoInteiroPreencheOs44Arquivos)
{
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString dir = tmp.filePath(QStringLiteral("ano"));
    ASSERT_EQ(executa({QStringLiteral("demo"), dir}).codigo, 0);
    const QString saida = dir + QStringLiteral("/SAGRES/");

    const auto& tabela = virer::exporta::tabelaArquivos();
    // Pins the file table at 44 entries, so a change to that table must be matched here.
    ASSERT_EQ(tabela.size(), 44u);
    QSet<QString> comConteudo;
    QSet<QString> erros;
    for (int mes = 1; mes <= 12; ++mes) {
        // Two-digit month: 3 becomes "03".
        const QString mm = QStringLiteral("%1").arg(mes, 2, 10, QLatin1Char('0'));
        const Execucao r = executa({QStringLiteral("--instalacao"), dir, QStringLiteral("gerar"), QStringLiteral("--mes"), mm});
        // Exit code 0 or 1 passes a month; any other code fails it, with the output printed.
        EXPECT_TRUE(r.codigo == 0 || r.codigo == 1) << "month " << mm.toStdString() << " exit " << r.codigo << "\n"
                                                    << r.saida.toStdString() << r.erros.toStdString();
        for (const auto& def : tabela)
            if (QFileInfo(saida + QStringLiteral("201001") + mm + QStringLiteral("2011") + def.nome).size() > 0)
                comConteudo.insert(def.nome);
        // The log is read after each month and merged into one set for the year.
        const LogErros log = LogErros::carrega(dir + QStringLiteral("/LOG_ERROS.XML"));
        for (const auto& e : log.registros())
            erros.insert(e.tipo.trimmed() + QLatin1Char('/') +
                         (e.id.trimmed().startsWith(QLatin1String("EMPENHO: ")) ? QStringLiteral("EMPENHO") : e.id.trimmed()));
    }
    // The procurement files from the suite's own tables instead of this module's register.
    ASSERT_TRUE(ArquivoIni(dir + QStringLiteral("/ARQ2011/TCEPBPARAM.INI"))
                    .grava(QStringLiteral("PCEPB"), QStringLiteral("LICITACAO"), QStringLiteral("0")));
    // With LICITACAO set to 0, March is generated again and the three procurement files must not
    // be empty.
    const Execucao suite = executa({QStringLiteral("--instalacao"), dir, QStringLiteral("gerar"), QStringLiteral("--mes"),
                                    QStringLiteral("03")});
    EXPECT_TRUE(suite.codigo == 0 || suite.codigo == 1) << suite.saida.toStdString() << suite.erros.toStdString();
    for (const char* nome : {"Licitacao.txt", "Participantes.txt", "Propostas.txt"})
        EXPECT_GT(QFileInfo(saida + QStringLiteral("201001032011") + QString::fromLatin1(nome)).size(), 0) << nome;
    {
        auto s = abreBase(dir);
        // Counts March procurements by DATAE; at 173 bytes each, 5 of them must give an 865-byte
        // file.
        const qint64 doMes = conta(*s, QStringLiteral("SELECT COUNT(*) FROM CADLIC WHERE DATAE >= '01.03.2011' AND "
                                                      "DATAE <= '31.03.2011'"));
        // 171 characters and the line end per procurement.
        EXPECT_EQ(QFileInfo(saida + QStringLiteral("201001032011Licitacao.txt")).size(), doMes * 173);
    }

    QStringList vazios;
    for (const auto& def : tabela)
        if (!comConteudo.contains(def.nome))
            vazios << def.nome;
    // The message names every file that stayed empty for the whole year.
    EXPECT_TRUE(vazios.isEmpty()) << "files without lines in any month: " << vazios.join(", ").toStdString();

    const QSet<QString> plantados = {
        QStringLiteral("PROGRAMAS/0010"),
        QStringLiteral("ELENCO CONTA CONTABIL/311199"),
        QStringLiteral("CADASTRO DE CONTA BANCARIA/7771-0"),
        QStringLiteral("EMPENHOS/19"),
        QStringLiteral("PAGAMENTOS/EMPENHO"),
        QStringLiteral("FORNECEDORES/7"),
        QStringLiteral("FORNECEDORES/13"),
        QStringLiteral("FORNECEDORES/19"),
    };
    // Equality, not inclusion: an unexpected log entry fails the test just as a missing planted
    // one does.
    EXPECT_EQ(erros, plantados) << QStringList(erros.values()).join(", ").toStdString();
}
