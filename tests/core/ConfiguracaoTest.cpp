/*
 * Tests for the configuration module: finding the installation folder and zorv.ini, reading its
 * keys with defaults and environment overrides, turning short codes into folder paths with
 * PegaDiretorio, and reading and writing the per-year TCEPBPARAM.INI. Each test runs in the
 * ConfigureTest fixture. The fixture clears the four VIRER_* variables, points the installation at
 * a fresh temporary folder, and writes zorv.ini there as the test needs it. The tests lean on the
 * module reading the files again on every call, so rewriting zorv.ini in the middle of a test
 * changes the next result. TearDown clears the installation choice so no folder leaks into the
 * next test.
 */
#include "core/Configuracao.h"
#include "core/DiagnosticoConexao.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include <functional>
#include <optional>
#include <ostream>
#include <utility>
#include <vector>

using namespace virer;

// Readable failures.
static void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The variables this module reads, cleared for each test and restored after it.
class AmbienteLimpo {
public:
    // Records, for each variable, whether it was set and its value, then unsets it, so every test
    // starts as if none of them existed.
    AmbienteLimpo()
    {
        for (const char* nome : {"VIRER_INSTALACAO", "VIRER_USUARIO", "VIRER_SENHA", "VIRER_PAPEL"}) {
            // The optional separates an unset variable from one set to an empty string. The
            // destructor needs that difference to put back exactly what was there.
            salvas_.emplace_back(nome, qEnvironmentVariableIsSet(nome) ? std::optional(qgetenv(nome)) : std::nullopt);
            qunsetenv(nome);
        }
    }
    // Runs when the fixture object is destroyed, after TearDown. A variable a test set with
    // qputenv is removed again unless it was there before.
    ~AmbienteLimpo()
    {
        for (const auto& [nome, valor] : salvas_) {
            if (valor)
                qputenv(nome, *valor);
            else
                qunsetenv(nome);
        }
    }

private:
    std::vector<std::pair<const char*, std::optional<QByteArray>>> salvas_;
};

// Members are built in declaration order, so the environment is cleaned before the temporary
// folder exists. They are destroyed in reverse order, so the environment comes back last.
class ConfiguracaoTest : public ::testing::Test {
protected:
    AmbienteLimpo ambiente;
    QTemporaryDir inst;

    // Every call to the module during the test resolves zorv.ini and the default paths under this
    // temporary folder. A failed ASSERT here skips the test body.
    void SetUp() override
    {
        ASSERT_TRUE(inst.isValid());
        definePastaInstalacao(inst.path());
    }
    // An empty choice sends pastaInstalacao back to the environment or the current folder, as the
    // first test checks.
    void TearDown() override { definePastaInstalacao({}); }

    // Opening WriteOnly truncates, so each call replaces the whole file. The [ZORV] header and
    // CRLF endings are always written. The file closes when f goes out of scope, before the code
    // under test reads it. A failed ASSERT returns only from this helper, not from the calling
    // test.
    void zorvIni(const QByteArray& chaves, const QString& nome = QStringLiteral("zorv.ini")) const
    {
        QFile f(QDir(inst.path()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[ZORV]\r\n" + chaves);
    }

    // A folder under the temporary installation, as a host path ending in "/".
    QString pasta(const QString& relativa) const { return inst.path() + QLatin1Char('/') + relativa; }
    // mkpath also creates any missing parent folders.
    void criaPasta(const QString& relativa) const { ASSERT_TRUE(QDir().mkpath(pasta(relativa))); }

    // The example installation with a Windows database server.
    void instalacaoExemplo(const QByteArray& extra = {}) const
    {
        // Server srv01 running Windows. Caminho_Base_Dados is the server-side path and
        // Diretorio_Servidor is the share the client reaches it through. Both contain a ZORV_8
        // component, so both have an installation root.
        zorvIni("Ano=2011\r\nServidor=srv01\r\nSO_Servidor=WINDOWS\r\n"
                "Caminho_Base_Dados=C:\\ZORV_8\\CIDADES\\X\\\r\n"
                "Diretorio_Servidor=\\\\srv01\\zorv\\ZORV_8\\CIDADES\\X\\\r\n" +
                extra);
    }
};

// One PegaDiretorio code and the exact path it must return.
struct Caso {
    const char* codigo;
    const char* esperado;
};

// Uses EXPECT so every failing code is reported, not only the first. Each message names the
// installation and the code.
void confere(const std::vector<Caso>& casos, const char* instalacao)
{
    for (const auto& c : casos)
        EXPECT_EQ(PegaDiretorio(QString::fromUtf8(c.codigo)), QString::fromUtf8(c.esperado))
            << instalacao << ", code " << c.codigo;
}

// ---- Installation folder and zorv.ini --------------------------------------------------

TEST_F(ConfiguracaoTest, PastaDaInstalacaoPorOrdemDePrecedencia)
{
    // A second real folder, so the environment and explicit-argument cases point somewhere other
    // than inst.
    QTemporaryDir outra;
    // With no choice and no VIRER_INSTALACAO, the only remaining source is the current folder.
    definePastaInstalacao({});
    EXPECT_EQ(pastaInstalacao(), QDir::currentPath()) << "no application object: the current folder";

    // A trailing "/" is appended on purpose, to show that it gets removed.
    qputenv("VIRER_INSTALACAO", outra.path().toUtf8() + "/");
    EXPECT_EQ(pastaInstalacao(), outra.path()) << "environment, trailing separator dropped";

    definePastaInstalacao(inst.path());
    EXPECT_EQ(pastaInstalacao(), inst.path()) << "the command line's choice beats the environment";

    // The ".." is resolved even though "sub" was never created.
    EXPECT_EQ(pastaInstalacao(outra.path() + "/sub/.."), outra.path()) << "an explicit folder beats both";
}

TEST_F(ConfiguracaoTest, ZorvIniAchadoSemDistinguirMaiusculas)
{
    // Each name gets its own temporary folder, so only one spelling exists at a time.
    // caminhoZorvIni returns the name as it is on disk. The lower-case "[zorv]" and "ano" also
    // show that section and key names are matched without regard to case.
    for (const char* nome : {"ZORV.INI", "Zorv.Ini", "zorv.ini"}) {
        QTemporaryDir d;
        definePastaInstalacao(d.path());
        QFile f(QDir(d.path()).filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[zorv]\r\nano=2011\r\n");
        f.close();
        EXPECT_EQ(caminhoZorvIni(), QDir(d.path()).filePath(nome));
        EXPECT_EQ(ConfigZorv::le().ano, "2011") << nome;
    }
    definePastaInstalacao(inst.path());
    // With no file present, the lower-case default name is returned.
    EXPECT_EQ(caminhoZorvIni(), QDir(inst.path()).filePath("zorv.ini")) << "missing file";
}

TEST_F(ConfiguracaoTest, PadroesDoZorvIni)
{
    // With no file at all, the year is empty, the installation is local because there is no
    // server, and the account fields take their built-in defaults.
    ConfigZorv vazio = ConfigZorv::le();  // no file at all
    EXPECT_EQ(vazio.ano, "");
    EXPECT_TRUE(vazio.local());
    EXPECT_EQ(vazio.soServidor, "WINDOWS");
    EXPECT_EQ(vazio.usuario, "RTPLIAB7");
    EXPECT_EQ(vazio.senha, "qerv");
    EXPECT_EQ(vazio.papel, "RoleName");

    // Mixed-case keys are read. Empty values fall back: ServidorTABDEF to Servidor, an empty Papel
    // to its default, and the missing TABDEF path to the installation root of Caminho_Base_Dados.
    // That root is "D:\zorv_8\X\" cut at its ZORV_8 component and written in upper case.
    zorvIni("ano=2011\r\nSERVIDOR=srv01\r\nCaminho_Base_Dados=D:\\zorv_8\\X\\\r\nDLL=fbclient.dll\r\n"
            "ServidorTABDEF=\r\nUsuario=OUTRO\r\nPapel=\r\n");
    const ConfigZorv c = ConfigZorv::le();
    EXPECT_EQ(c.ano, "2011");
    EXPECT_EQ(c.servidor, "srv01");
    EXPECT_FALSE(c.local());
    EXPECT_EQ(c.servidorTabdef, "srv01") << "empty ServidorTABDEF → Servidor";
    EXPECT_EQ(c.caminhoBaseDadosTabdef, "D:\\ZORV_8") << "empty → installation root of Caminho_Base_Dados";
    EXPECT_EQ(c.dll, "fbclient.dll");
    EXPECT_EQ(c.usuario, "OUTRO");
    EXPECT_EQ(c.senha, "qerv");
    EXPECT_EQ(c.papel, "RoleName");

    // Values that are filled in are kept exactly as written, trailing separator included.
    // SO_Servidor=LINUX makes the server separator "/".
    zorvIni("Servidor=srv01\r\nServidorTABDEF=srv02\r\nCaminho_Base_Dados=C:\\ZORV_8\\X\\\r\n"
            "Caminho_Base_Dados_TABDEF=E:\\TAB\\\r\nSO_Servidor=LINUX\r\n");
    const ConfigZorv d = ConfigZorv::le();
    EXPECT_EQ(d.servidorTabdef, "srv02");
    EXPECT_EQ(d.caminhoBaseDadosTabdef, "E:\\TAB\\");
    EXPECT_EQ(d.separadorServidor(), "/");
}

TEST_F(ConfiguracaoTest, ContaDoBancoPeloAmbiente)
{
    // The environment beats zorv.ini for user and password. An empty variable counts as absent, so
    // the ini's Papel stays.
    zorvIni("Usuario=U_INI\r\nSenha=s_ini\r\nPapel=P_INI\r\n");
    qputenv("VIRER_USUARIO", "U_ENV");
    qputenv("VIRER_SENHA", "s_env");
    qputenv("VIRER_PAPEL", "");  // empty: not an override
    const ConfigZorv c = ConfigZorv::le();
    EXPECT_EQ(c.usuario, "U_ENV");
    EXPECT_EQ(c.senha, "s_env");
    EXPECT_EQ(c.papel, "P_INI");
}

TEST_F(ConfiguracaoTest, RaizDaInstalacao)
{
    // The path is cut after the first component named ZORV_8 in any case, with no trailing
    // separator, and that component is rewritten in upper case. "C:\ZORV_8\A\zorv_8\B\" stops at
    // the first match. Components that only contain the name, such as ZORV_80 or MEU_ZORV_8, do
    // not match, and such paths come back unchanged, separator included. Both "\" and "/"
    // separators work.
    const std::vector<std::pair<const char*, const char*>> casos = {
        {"D:\\zorv_8\\X\\", "D:\\ZORV_8"},
        {"C:\\ZORV_8\\CIDADES\\X\\", "C:\\ZORV_8"},
        {"\\\\srv01\\zorv\\ZORV_8\\CIDADES\\X\\", "\\\\srv01\\zorv\\ZORV_8"},
        {"C:\\Zorv_8", "C:\\ZORV_8"},
        {"C:\\ZORV_8\\A\\zorv_8\\B\\", "C:\\ZORV_8"},
        {"/srv/zorv_8/cidade/", "/srv/ZORV_8"},
        {"C:\\ZORV_80\\X\\", "C:\\ZORV_80\\X\\"},
        {"C:\\MEU_ZORV_8\\X\\", "C:\\MEU_ZORV_8\\X\\"},
        {"C:\\MEU_ZORV_8\\ZORV_8\\X\\", "C:\\MEU_ZORV_8\\ZORV_8"},
        {"C:\\DADOS\\", "C:\\DADOS\\"},
        {"", ""},
    };
    for (const auto& [caminho, raiz] : casos)
        EXPECT_EQ(raizInstalacao(QString::fromUtf8(caminho)), QString::fromUtf8(raiz)) << caminho;
}

// ---- PegaDiretorio -----------------------------------------------------------------------

TEST_F(ConfiguracaoTest, ServidorWindows)
{
    // Example for year 2011. D uses the share with "/", B uses "srv01:" plus the server path with
    // "\". An A counts one year back. A number counts that many back, either after the A or before
    // it: DA3 gives 2011-3=2008 and B2A gives 2009. TD and TB take the installation root plus
    // TABDEF. BK is the server path with no server prefix. AP and EXE are the share and its root.
    // Codes are matched without regard to case, and unknown or empty codes give "".
    instalacaoExemplo();
    confere({
                {"D", "//srv01/zorv/ZORV_8/CIDADES/X/ARQ2011/"},
                {"d", "//srv01/zorv/ZORV_8/CIDADES/X/ARQ2011/"},
                {"B", "srv01:C:\\ZORV_8\\CIDADES\\X\\ARQ2011\\"},
                {"DA", "//srv01/zorv/ZORV_8/CIDADES/X/ARQ2010/"},
                {"DA3", "//srv01/zorv/ZORV_8/CIDADES/X/ARQ2008/"},
                {"da3", "//srv01/zorv/ZORV_8/CIDADES/X/ARQ2008/"},
                {"DA12", "//srv01/zorv/ZORV_8/CIDADES/X/ARQ1999/"},
                {"BA", "srv01:C:\\ZORV_8\\CIDADES\\X\\ARQ2010\\"},
                {"BA2", "srv01:C:\\ZORV_8\\CIDADES\\X\\ARQ2009\\"},
                {"B2A", "srv01:C:\\ZORV_8\\CIDADES\\X\\ARQ2009\\"},
                {"B3A", "srv01:C:\\ZORV_8\\CIDADES\\X\\ARQ2008\\"},
                {"b4a", "srv01:C:\\ZORV_8\\CIDADES\\X\\ARQ2007\\"},
                {"TD", "//srv01/zorv/ZORV_8/TABDEF/"},
                {"TB", "srv01:C:\\ZORV_8\\TABDEF\\"},
                {"BK", "C:\\ZORV_8\\CIDADES\\X\\ARQ2011\\"},
                {"BKT", "C:\\ZORV_8\\CIDADES\\X\\ARQ2011\\TEMP\\"},
                {"AP", "//srv01/zorv/ZORV_8/CIDADES/X/"},
                {"EXE", "//srv01/zorv/ZORV_8/"},
                {"B5A", ""},
                {"XYZ", ""},
                {"", ""},
            },
            "Windows server");
}

// On a LINUX server every server-side path uses "/". Codes that go through the share (D, TD) are
// built as on Windows.
TEST_F(ConfiguracaoTest, ServidorLinuxUsaBarraNoLadoDoServidor)
{
    zorvIni("Ano=2011\r\nServidor=srv01\r\nSO_Servidor=LINUX\r\n"
            "Caminho_Base_Dados=/zorv/ZORV_8/CIDADES/X/\r\n"
            "Diretorio_Servidor=\\\\srv01\\zorv\\ZORV_8\\CIDADES\\X\\\r\n");
    confere({
                {"B", "srv01:/zorv/ZORV_8/CIDADES/X/ARQ2011/"},
                {"BA", "srv01:/zorv/ZORV_8/CIDADES/X/ARQ2010/"},
                {"B2A", "srv01:/zorv/ZORV_8/CIDADES/X/ARQ2009/"},
                {"TB", "srv01:/zorv/ZORV_8/TABDEF/"},
                {"BK", "/zorv/ZORV_8/CIDADES/X/ARQ2011/"},
                {"BKT", "/zorv/ZORV_8/CIDADES/X/ARQ2011/TEMP/"},
                {"D", "//srv01/zorv/ZORV_8/CIDADES/X/ARQ2011/"},
                {"TD", "//srv01/zorv/ZORV_8/TABDEF/"},
            },
            "Linux server");

    // Only "LINUX" exactly switches the separator.
    zorvIni("Ano=2011\r\nServidor=srv01\r\nSO_Servidor=linux\r\nCaminho_Base_Dados=/zorv/X/\r\n");
    // Only the final separator after ARQ2011 depends on SO_Servidor. With "linux" it is still "\".
    confere({{"B", "srv01:/zorv/X/ARQ2011\\"}}, "lower-case linux");
}

TEST_F(ConfiguracaoTest, PastaDeTabelasNoServidorDeTabelas)
{
    // TB takes ServidorTABDEF and Caminho_Base_Dados_TABDEF, adding the separator when the path
    // lacks one, then TABDEF and the server's separator.
    const std::vector<std::tuple<QByteArray, const char*>> casos = {
        {"SO_Servidor=WINDOWS\r\nCaminho_Base_Dados_TABDEF=E:\\TAB\\\r\n", "srv02:E:\\TAB\\TABDEF\\"},
        {"SO_Servidor=WINDOWS\r\nCaminho_Base_Dados_TABDEF=E:\\TAB\r\n", "srv02:E:\\TAB\\TABDEF\\"},
        {"SO_Servidor=LINUX\r\nCaminho_Base_Dados_TABDEF=/dados/\r\n", "srv02:/dados/TABDEF/"},
        {"SO_Servidor=LINUX\r\nCaminho_Base_Dados_TABDEF=/dados\r\n", "srv02:/dados/TABDEF/"},
    };
    for (const auto& [extra, esperado] : casos) {
        zorvIni("Ano=2011\r\nServidor=srv01\r\nServidorTABDEF=srv02\r\nCaminho_Base_Dados=C:\\ZORV_8\\X\\\r\n" +
                extra);
        EXPECT_EQ(PegaDiretorio("TB"), QString::fromUtf8(esperado)) << extra.constData();
    }
}

TEST_F(ConfiguracaoTest, InstalacaoLocalTodaNoComputador)
{
    // An empty Servidor makes the installation local. Diretorio_Servidor is ignored and every code
    // is built from Caminho_Base_Dados with "/". Unlike on a server, BKT and unknown codes give
    // the TABDEF folder.
    zorvIni("Ano=2011\r\nServidor=\r\nCaminho_Base_Dados=C:\\ZORV_8\\CIDADES\\X\\\r\n"
            "Diretorio_Servidor=\\\\ignorado\\\r\n");
    confere({
                {"D", "C:/ZORV_8/CIDADES/X/ARQ2011/"},
                {"B", "C:/ZORV_8/CIDADES/X/ARQ2011/"},
                {"BK", "C:/ZORV_8/CIDADES/X/ARQ2011/"},
                {"DA", "C:/ZORV_8/CIDADES/X/ARQ2010/"},
                {"DA3", "C:/ZORV_8/CIDADES/X/ARQ2008/"},
                {"ba2", "C:/ZORV_8/CIDADES/X/ARQ2009/"},
                {"B2A", "C:/ZORV_8/CIDADES/X/ARQ2009/"},
                {"B4A", "C:/ZORV_8/CIDADES/X/ARQ2007/"},
                {"AP", "C:/ZORV_8/CIDADES/X/"},
                {"EXE", "C:/ZORV_8/"},
                {"TD", "C:/ZORV_8/TABDEF/"},
                {"TB", "C:/ZORV_8/TABDEF/"},
                {"BKT", "C:/ZORV_8/TABDEF/"},
                {"XYZ", "C:/ZORV_8/TABDEF/"},
            },
            "local installation");

    // Outside a ZORV_8 folder the path is its own root.
    zorvIni("Ano=2011\r\nCaminho_Base_Dados=/opt/cidade/\r\n");
    // Without a ZORV_8 component the database path serves as its own root, so TD and EXE sit
    // directly under /opt/cidade/.
    confere({{"D", "/opt/cidade/ARQ2011/"}, {"TD", "/opt/cidade/TABDEF/"}, {"EXE", "/opt/cidade/"}},
            "local installation outside ZORV_8");
}

TEST_F(ConfiguracaoTest, ZorvIniLidoACadaChamada)
{
    // zorv.ini is read again on every call, so each rewrite below changes the next result.
    instalacaoExemplo();
    EXPECT_EQ(PegaDiretorio("D"), "//srv01/zorv/ZORV_8/CIDADES/X/ARQ2011/");
    zorvIni("Ano=2012\r\nCaminho_Base_Dados=/dados/\r\n");
    EXPECT_EQ(PegaDiretorio("D"), "/dados/ARQ2012/");
    QFile::remove(caminhoZorvIni());
    // Empty path, "ARQ", empty year, "/" gives "ARQ/".
    EXPECT_EQ(PegaDiretorio("D"), "ARQ/") << "a missing file gives paths built from empty parts";
}

// A code, the path it must return, and the host folder that must exist after the call.
struct CasoCriado {
    const char* codigo;
    QString resultado;
    QString criada;
};

TEST_F(ConfiguracaoTest, PastasCriadasQuandoFaltam)
{
    // ds is a real host folder used as the share, with ARQ2011 created, so each code has exactly
    // one level left to create.
    const QString ds = pasta("ZORV_8/CIDADES/X/");
    criaPasta("ZORV_8/CIDADES/X/ARQ2011");

    zorvIni("Ano=2011\r\nServidor=srv01\r\nCaminho_Base_Dados=C:\\ZORV_8\\CIDADES\\X\\\r\nDiretorio_Servidor=" +
            ds.toUtf8() + "\r\n");
    // D-style codes return the share path. B-style codes return the server-side Windows path, but
    // the folder is still created through the share. RTM sits under the city folder, not under the
    // year.
    const std::vector<CasoCriado> comServidor = {
        {"BKAD", ds + "ARQ2011/BCK/", ds + "ARQ2011/BCK/"},
        {"BKAB", "C:\\ZORV_8\\CIDADES\\X\\ARQ2011\\BCK\\", ds + "ARQ2011/BCK/"},
        {"TPD", ds + "ARQ2011/TEMP/", ds + "ARQ2011/TEMP/"},
        {"TPB", "C:\\ZORV_8\\CIDADES\\X\\ARQ2011\\TEMP\\", ds + "ARQ2011/TEMP/"},
        {"DE", ds + "ARQ2011/EXPORTA/", ds + "ARQ2011/EXPORTA/"},
        {"DI", ds + "ARQ2011/IMPORTA/", ds + "ARQ2011/IMPORTA/"},
        {"RTM", ds + "RTM/", ds + "RTM/"},
    };
    for (const auto& c : comServidor) {
        // The folder is removed first so the call has to create it. The second call shows that a
        // folder already present is accepted.
        QDir(c.criada).removeRecursively();
        EXPECT_EQ(PegaDiretorio(c.codigo), c.resultado) << "server, " << c.codigo;
        EXPECT_TRUE(QFileInfo(c.criada).isDir()) << "server, " << c.codigo;
        EXPECT_EQ(PegaDiretorio(c.codigo), c.resultado) << "server, already there, " << c.codigo;
    }

    // Locally the database path is the host folder itself, so B and D variants return the same
    // path.
    const QString cb = ds;
    zorvIni("Ano=2011\r\nCaminho_Base_Dados=" + cb.toUtf8() + "\r\n");
    const std::vector<CasoCriado> local = {
        {"BKAD", cb + "ARQ2011/BCK/", cb + "ARQ2011/BCK/"},
        {"BKAB", cb + "ARQ2011/BCK/", cb + "ARQ2011/BCK/"},
        {"TPD", cb + "ARQ2011/TEMP/", cb + "ARQ2011/TEMP/"},
        {"TPB", cb + "ARQ2011/TEMP/", cb + "ARQ2011/TEMP/"},
        {"DE", cb + "ARQ2011/EXPORTA/", cb + "ARQ2011/EXPORTA/"},
        {"DI", cb + "ARQ2011/IMPORTA/", cb + "ARQ2011/IMPORTA/"},
        {"RTM", cb + "RTM/", cb + "RTM/"},
    };
    for (const auto& c : local) {
        QDir(c.criada).removeRecursively();
        EXPECT_EQ(PegaDiretorio(c.codigo), c.resultado) << "local, " << c.codigo;
        EXPECT_TRUE(QFileInfo(c.criada).isDir()) << "local, " << c.codigo;
    }
}

TEST_F(ConfiguracaoTest, PastaQueNaoPodeSerCriada)
{
    const QString ds = pasta("ZORV_8/X/");
    // With ARQ2011 missing, each code would need two levels. The error names a path starting at
    // ARQ2011/.
    criaPasta("ZORV_8/X");  // no ARQ2011: only one level is created
    zorvIni("Ano=2011\r\nServidor=srv01\r\nCaminho_Base_Dados=C:\\ZORV_8\\X\\\r\nDiretorio_Servidor=" +
            ds.toUtf8() + "\r\n");
    for (const char* codigo : {"BKAD", "BKAB", "TPD", "TPB", "DE", "DI"}) {
        try {
            PegaDiretorio(codigo);
            ADD_FAILURE() << codigo << " did not fail";
        } catch (const ErroConfiguracao& e) {
            EXPECT_TRUE(e.texto().startsWith(QString::fromUtf8("Não é possível criar o diretório: ") + ds + "ARQ2011/"))
                << codigo << ": " << e.what();
        }
    }
    // A failed attempt leaves no partial folder behind.
    EXPECT_FALSE(QFileInfo::exists(ds + "ARQ2011"));
    EXPECT_EQ(PegaDiretorio("D"), ds + "ARQ2011/") << "codes that create nothing do not fail";

    // A local installation whose parent folders are missing fails too, including for RTM and BKAB.
    zorvIni("Ano=2011\r\nCaminho_Base_Dados=" + pasta("falta/X/").toUtf8() + "\r\n");
    EXPECT_THROW(PegaDiretorio("RTM"), ErroConfiguracao);
    EXPECT_THROW(PegaDiretorio("BKAB"), ErroConfiguracao);
}

TEST_F(ConfiguracaoTest, AnoOuSufixoQueNaoENumero)
{
    // citado is the part the message must quote. A non-numeric year is quoted when the code counts
    // back. An empty year with a server quotes zorv.ini. A bad suffix is quoted as written, or the
    // whole code when it holds a space.
    struct CasoErro {
        const char* ano;
        const char* servidor;
        const char* codigo;
        const char* citado;  // the text the message must name
    };
    const CasoErro casos[] = {
        {"abc", "srv01", "DA", "abc"}, {"abc", "", "DA", "abc"},     {"", "srv01", "BA", "zorv.ini"},
        {"20x1", "", "B2A", "20x1"},   {"2011", "srv01", "DAX", "X"}, {"2011", "", "BA1x", "1x"},
        {"2011", "srv01", "BA 2", "BA 2"}, {"2011", "", "DA-1", "-1"},
    };
    for (const auto& c : casos) {
        zorvIni(QByteArray("Ano=") + c.ano + "\r\nServidor=" + c.servidor + "\r\nCaminho_Base_Dados=/x/\r\n");
        try {
            const QString r = PegaDiretorio(c.codigo);
            ADD_FAILURE() << c.codigo << " with year " << c.ano << " gave " << r.toStdString();
        } catch (const ErroConfiguracao& e) {
            EXPECT_TRUE(e.texto().contains(QString::fromUtf8(c.citado))) << e.what();
        }
    }
    // The year only has to be a number where it is counted back.
    zorvIni("Ano=abc\r\nCaminho_Base_Dados=/x/\r\n");
    // D never counts back, so "abc" goes into the path as it is.
    EXPECT_EQ(PegaDiretorio("D"), "/x/ARQabc/");
}

// ---- "TCEPBPARAM.INI" ---------------------------------------------------------------------

TEST_F(ConfiguracaoTest, ParametrosNaPastaDoAnoSemCache)
{
    // The parameter file sits under the current year's folder. Both years' folders exist so the
    // year switch at the end reads a real, empty location.
    const QString cb = pasta("ZORV_8/X/");
    criaPasta("ZORV_8/X/ARQ2011");
    criaPasta("ZORV_8/X/ARQ2012");
    zorvIni("Ano=2011\r\nCaminho_Base_Dados=" + cb.toUtf8() + "\r\n");
    const QString arquivo = cb + "ARQ2011/TCEPBPARAM.INI";
    EXPECT_EQ(caminhoParametros(), arquivo);

    EXPECT_EQ(leParametro("CAMINHO"), "");
    EXPECT_FALSE(QFile::exists(arquivo)) << "reading creates nothing";

    // Writing goes to section PCEPB unless another is named. The value is stored with its spaces,
    // and new sections are appended in CRLF lines.
    gravaParametro("CAMINHO", " /saida/ ");
    gravaParametro("BLOCO_NOTAS", "/usr/bin/gedit");
    gravaParametro("PNLERRO", "35", "VIRER");
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(),
              QByteArray("[PCEPB]\r\nCAMINHO= /saida/ \r\nBLOCO_NOTAS=/usr/bin/gedit\r\n[VIRER]\r\nPNLERRO=35\r\n"));
    f.close();
    // The key is matched without regard to case, and the stored spaces are trimmed on reading.
    EXPECT_EQ(leParametro("caminho"), "/saida/");
    EXPECT_EQ(leParametro("PNLERRO"), "") << "PNLERRO lives in VIRER";
    EXPECT_EQ(leParametro("PNLERRO", "VIRER"), "35");

    // The file is rewritten behind the module's back. The next read sees it, so nothing is cached.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));  // another module edits the file
    f.write("[PCEPB]\r\nCAMINHO=/outra/\r\n");
    f.close();
    EXPECT_EQ(leParametro("CAMINHO"), "/outra/");

    zorvIni("Ano=2012\r\nCaminho_Base_Dados=" + cb.toUtf8() + "\r\n");
    EXPECT_EQ(leParametro("CAMINHO"), "") << "each year has its own parameters";
}

TEST_F(ConfiguracaoTest, ParametroQueNaoPodeSerGravado)
{
    // ZORV_8/X exists only as a name in zorv.ini. Without ARQ2011 the write fails with the exact
    // message checked below.
    zorvIni("Ano=2011\r\nCaminho_Base_Dados=" + pasta("ZORV_8/X/").toUtf8() + "\r\n");  // no ARQ2011
    try {
        gravaParametro("CAMINHO", "/saida/");
        ADD_FAILURE() << "writing into a missing folder did not fail";
    } catch (const ErroConfiguracao& e) {
        EXPECT_EQ(e.texto(), QStringLiteral("Não foi possível gravar o arquivo %1: pasta inexistente.")
                                 .arg(pasta("ZORV_8/X/ARQ2011/TCEPBPARAM.INI")));
    }
}

// An installation file or a parameter file that is there but cannot be read used to pass for
// one without a year, or without the transfer codes: the clerk went looking for the wrong fix.
TEST_F(ConfiguracaoTest, ArquivoQueNaoSePodeLerNaoPassaPorVazio)
{
    // Two ways a file can exist and still be unreadable are applied to zorv.ini and then to
    // TCEPBPARAM.INI. Each must report its cause rather than behave like an empty file.
    const QString cb = pasta("X/");
    criaPasta("X/ARQ2011");
    const QString zorv = pasta("zorv.ini");
    const QString parametros = cb + "ARQ2011/TCEPBPARAM.INI";
    const QString pastaNoLugar = QStringLiteral("há uma pasta com esse nome no lugar do arquivo; renomeie ou remova a "
                                                "pasta e coloque o arquivo no lugar dela");
    const QString semPermissao =
        QStringLiteral("esta conta não tem permissão para ler o arquivo; peça ao administrador que lhe dê essa permissão");
    struct Caso {
        const char* descricao;
        std::function<void(const QString&)> torna;  // makes the file at that path unreadable
        QString motivo;
        bool soSemRoot;
    };
    const Caso casos[] = {
        {"a folder in its place", [](const QString& c) { QDir().mkdir(c); }, pastaNoLugar, false},
        {"no read permission",
         [](const QString& c) {
             QFile f(c);
             f.open(QIODevice::WriteOnly);
             f.write("[X]\r\n");
             f.close();
             QFile::setPermissions(c, QFileDevice::WriteOwner);
         },
         semPermissao, true},
    };
    // Restores the permissions so removal works. Removing as a file and as a folder covers both
    // cases; whichever does not apply does nothing.
    auto desfaz = [](const QString& c) {
        QFile::setPermissions(c, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QFile::remove(c);
        QDir().rmdir(c);
    };
    for (const Caso& c : casos) {
        // Root reads files regardless of permissions, so that case cannot fail for root.
        if (c.soSemRoot && geteuid() == 0)
            continue;  // permissions do not stop root
        SCOPED_TRACE(c.descricao);

        // zorv.ini: the cause, not "no year"; and no folder is made up from an empty year.
        c.torna(zorv);
        // ConfigZorv::le does not throw. It records the cause in erroLeitura, which
        // confereInstalacao turns into a failure naming the file. PegaDiretorio refuses to build a
        // path.
        const ConfigZorv config = ConfigZorv::le();
        EXPECT_EQ(config.erroLeitura, c.motivo);
        const std::optional<FalhaConexao> falha = confereInstalacao(config);
        ASSERT_TRUE(falha.has_value());
        EXPECT_EQ(falha->caminho, zorv);
        EXPECT_EQ(falha->causa, c.motivo);
        try {
            PegaDiretorio("D");
            ADD_FAILURE() << "a folder from an unreadable installation file";
        } catch (const ErroConfiguracao& e) {
            EXPECT_EQ(e.texto(), QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(zorv, c.motivo));
        }
        desfaz(zorv);

        // TCEPBPARAM.INI: the cause, not the advice for a parameter never filled in.
        zorvIni("Ano=2011\r\nCaminho_Base_Dados=" + cb.toUtf8() + "\r\n");
        c.torna(parametros);
        const QString texto = QStringLiteral("Não foi possível ler o arquivo %1: %2.").arg(parametros, c.motivo);
        try {
            leParametro("CAM_DEP_EXTRA");
            ADD_FAILURE() << "an unreadable parameter file read as empty";
        } catch (const ErroConfiguracao& e) {
            EXPECT_EQ(e.texto(), texto);
        }
        try {
            gravaParametros({{"NOME", "Maria"}, {"CPF", "12345678909"}});
            ADD_FAILURE() << "an unreadable parameter file replaced";
        } catch (const ErroConfiguracao& e) {
            EXPECT_EQ(e.texto(), texto);
        }
        // The pane percentage falls back to 70 even when the parameter file cannot be read.
        EXPECT_EQ(percentualPainelErro(), 70) << "a pane's size never stops anything";
        desfaz(parametros);
        // Removes zorv.ini so the next case starts from a missing file.
        QFile::remove(zorv);
    }
}

TEST_F(ConfiguracaoTest, PercentualDoPainelDeErros)
{
    // With no parameter file, the default is 70.
    const QString cb = pasta("X/");
    criaPasta("X/ARQ2011");
    zorvIni("Ano=2011\r\nCaminho_Base_Dados=" + cb.toUtf8() + "\r\n");
    EXPECT_EQ(percentualPainelErro(), 70) << "no parameter file";

    // The key lives in VIRER. Section and key names are matched without regard to case, and the
    // value is trimmed. Here 1, 35 and 100 are kept, while 99, 0, -20, 150, an empty value, text
    // and "35%" give 70, as does the key in any other section.
    const std::vector<std::pair<QByteArray, int>> casos = {
        {"[VIRER]\r\nPNLERRO=35\r\n", 35},
        {"[virer]\r\npnlerro= 35 \r\n", 35},
        {"[VIRER]\r\nPNLERRO=1\r\n", 1},
        {"[VIRER]\r\nPNLERRO=100\r\n", 100},
        {"[VIRER]\r\nPNLERRO=99\r\n", 70},
        {"[VIRER]\r\nPNLERRO=\r\n", 70},
        {"[VIRER]\r\nPNLERRO=abc\r\n", 70},
        {"[VIRER]\r\nPNLERRO=35%\r\n", 70},
        {"[VIRER]\r\nPNLERRO=0\r\n", 70},
        {"[VIRER]\r\nPNLERRO=-20\r\n", 70},
        {"[VIRER]\r\nPNLERRO=150\r\n", 70},
        {"[VIRER]\r\nOUTRA=35\r\n", 70},
        {"[PCEPB]\r\nPNLERRO=35\r\n", 70},
    };
    for (const auto& [conteudo, esperado] : casos) {
        QFile f(cb + "ARQ2011/TCEPBPARAM.INI");
        // Truncate so each case's content fully replaces the previous one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        EXPECT_EQ(percentualPainelErro(), esperado) << conteudo.constData();
    }
}

}  // namespace
