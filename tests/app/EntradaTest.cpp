// virer-cli under bad input, as a clerk types it or a script passes it: every refusal with its
// message on stderr and its exit code, no court file written anywhere (least of all outside the
// output folder), the parameter file untouched; the start-up failures with their path and
// cause; two programs on one installation at once.

#include "core/Configuracao.h"
#include "core/Ini.h"
#include "core/db/Sessao.h"
#include "export/Geracao.h"
#include "support/BaseTeste.h"
#include "support/CliTeste.h"
#include "support/ComparaArquivos.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace virer::teste {
namespace {

// Runs virer-cli as a child process with bad options, broken installations, an interrupted run and
// two concurrent runs, and checks exit codes and the exact stdout and stderr text. The EntradaRuim
// tests share one installation built once per suite; their cases also check that nothing is
// written under the temporary folder and that the parameter file keeps its bytes. BaseInacessivel
// breaks zorv.ini, the database file or the server address one case at a time. GeracoesMisturadas
// ages and cuts short a month's files to test what conferir reports. DoisProgramas runs two
// generations beside a reader attachment and compares both outputs with the golden files.
const QString kParteDaBase = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");

// Reads the complete golden SQL fixture. If it cannot be opened, a non-fatal failure is recorded
// and readAll on the unopened file yields an empty script, so the test goes on.
QString dadosCompletos()
{
    QFile f(caminhoFonte(QStringLiteral("tests/export/golden/completa/dados.sql")));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

// Every file under `pasta`, relative to it.
QSet<QString> arquivosSob(const QString& pasta)
{
    QSet<QString> r;
    // Hidden makes dot files count and Subdirectories reaches every level, so a stray file
    // anywhere under the temporary folder shows up. Each entry is relative to pasta, for example
    // "trabalho/um-arquivo".
    QDirIterator it(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        r.insert(QDir(pasta).relativeFilePath(it.next()));
    return r;
}

QByteArray conteudo(const QString& caminho)
{
    QFile f(caminho);
    // An unreadable or deleted file yields an empty array, which never equals the non-empty
    // snapshot taken before the cases.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ---- refusals before the run: a table of cases -------------------------------------------------

class EntradaRuim : public testing::Test {
protected:
    // Builds one year-2011 installation for every EntradaRuim test, with entities 1 and 2 so the
    // "--empresa 99" case can list both. definePastaInstalacao points gravaParametro at this
    // installation and is reset to empty afterwards. CAMINHO names a folder the runs must not use,
    // because every run here passes --saida.
    static void SetUpTestSuite()
    {
        inst = new InstalacaoTeste(2011, QStringLiteral(
            "INSERT INTO CADCLI (MEXER, CGC, SECN) VALUES ('2011', '08.000.000/0001-00', 'José da Silva');\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'Prefeitura');\n"
            "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (2, 'Câmara');\n"
            "COMMIT;\n"));
        definePastaInstalacao(inst->pasta());
        gravaParametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121"));
        gravaParametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121"));
        gravaParametro(QStringLiteral("CAMINHO"), QStringLiteral("/nao/usar/"));
        gravaParametro(QStringLiteral("UNIDADE"), QStringLiteral("201001"));
        gravaParametro(QStringLiteral("CPF"), QStringLiteral("123.456.789-09"));
        gravaParametro(QStringLiteral("TIPO"), QStringLiteral("2 - Decreto"));
        definePastaInstalacao({});
    }
    static void TearDownTestSuite()
    {
        // Tests in this suite share the installation, so a test that changes the parameter file
        // restores its bytes itself before it ends.
        delete inst;
        inst = nullptr;
    }
    static InstalacaoTeste* inst;
};
InstalacaoTeste* EntradaRuim::inst = nullptr;

TEST_F(EntradaRuim, CadaRecusaComSuaMensagemSemArquivoEmLugarNenhum)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    // The run starts in trabalho/ with the output folder trabalho/saida: a unit code with
    // "../.." would land two folders up, in the temporary folder itself.
    ASSERT_TRUE(QDir(temp.path()).mkpath(QStringLiteral("trabalho/saida")));
    // A plain file in the working folder, used by the "--saida um-arquivo" case. It is also the
    // only file expected under the temporary folder after each case.
    QFile arquivoComum(temp.path() + QStringLiteral("/trabalho/um-arquivo"));
    ASSERT_TRUE(arquivoComum.open(QIODevice::WriteOnly));
    arquivoComum.close();
    const QString parametros = inst->pastaAno() + QStringLiteral("/TCEPBPARAM.INI");
    const QByteArray parametrosAntes = conteudo(parametros);
    // A non-empty snapshot makes the byte comparison after each case meaningful.
    ASSERT_FALSE(parametrosAntes.isEmpty());

    struct Caso {
        QStringList opcoes;  // after "gerar"
        int codigo;
        QString mensagem;    // on stderr
    };
    const QString mes = QStringLiteral("--mes");
    // mensagem is matched as a substring of stderr, so after the first case of each kind only the
    // part naming the input is checked. Every case expects exit code 2, the code for bad usage.
    const Caso casos[] = {
        {{mes, "012"}, 2, "O Mês de Referência (\"012\") não é Válido!\nInforme um mês de 1 a 12 (ou de 01 a 12)."},
        {{mes, "123"}, 2, "O Mês de Referência (\"123\") não é Válido!"},
        {{mes, " 1"}, 2, "O Mês de Referência (\" 1\") não é Válido!"},
        {{mes, "+1"}, 2, "O Mês de Referência (\"+1\") não é Válido!"},
        {{mes, "0"}, 2, "O Mês de Referência (\"0\") não é Válido!"},
        {{mes, "13"}, 2, "O Mês de Referência (\"13\") não é Válido!"},
        {{"--saida", "saida"}, 2, "Escolha o Mês de Referência ! (--mes MM)"},
        {{"--saida", "saida", mes}, 2, "A opção --mes precisa de um valor."},
        {{mes, "3", "--unidade", "../../escape"}, 2,
         "O Código da Unidade Gestora (\"../../escape\") não é Válido!\nInforme o código do SAGRES, 6 dígitos"},
        {{mes, "3", "--unidade", "20100"}, 2, "O Código da Unidade Gestora (\"20100\") não é Válido!"},
        {{mes, "3", "--unidade", "2010011"}, 2, "O Código da Unidade Gestora (\"2010011\") não é Válido!"},
        {{mes, "3", "--unidade", "/tmp/x"}, 2, "O Código da Unidade Gestora (\"/tmp/x\") não é Válido!"},
        {{mes, "3", "--cpf", "123456789012345"}, 2,
         "O CPF do Secretário Responsável (\"123456789012345\") não é Válido!\nInforme os 11 dígitos do CPF"},
        {{mes, "3", "--cpf", "abcdefghijk"}, 2, "O CPF do Secretário Responsável (\"abcdefghijk\") não é Válido!"},
        {{mes, "3", "--cpf", "1234567890"}, 2, "O CPF do Secretário Responsável (\"1234567890\") não é Válido!"},
        {{mes, "3", "--nome", "ANA\tMARIA"}, 2,
         "O Nome do Secretário Responsável contém um caractere de controle (TAB) na posição 4!\nApague-o"},
        {{mes, "3", "--nome", "ANA\x01"}, 2, "contém um caractere de controle (código 1) na posição 4!"},
        {{mes, "3", "--ato", "2 - Decreto\x1b[31m"}, 2,
         "O Tipo de Ato Jurídico que nomeia o Secretário contém um caractere de controle (ESC) na posição 12!"},
        {{mes, "3", "--ato", "\x7f"}, 2, "contém um caractere de controle (DEL) na posição 1!"},
        {{mes, "3", "--empresa", "99"}, 2,
         "A Entidade Contábil 99 não está cadastrada!\nEntidades cadastradas: 1 - Prefeitura; 2 - Câmara"},
        {{mes, "3", "--saida", "um-arquivo"}, 2, "não é uma pasta: já existe um arquivo com esse nome."},
        {{mes, "3", "--consolidado", "--empresa", "1"}, 2, "Use --empresa ou --consolidado, não os dois."},
        {{mes, "3", "--formato", "x"}, 2, "Opção desconhecida: --formato (virer-cli gerar --help lista as opções)"},
    };
    for (const Caso& c : casos) {
        QStringList args{QStringLiteral("--instalacao"), inst->pasta(), QStringLiteral("gerar")};
        args << c.opcoes;
        // --saida is appended only when the case has none. In "--saida saida --mes", --mes has to
        // stay last so that it has no value; an appended "--saida" would otherwise be read as the
        // month.
        if (!c.opcoes.contains(QStringLiteral("--saida")))
            args << QStringLiteral("--saida") << QStringLiteral("saida");
        // The run's working folder is trabalho, so the relative "saida" resolves to
        // trabalho/saida, and "../../escape" would point at the temporary folder itself.
        const SaidaCli s = executaCli(args, OpcoesCli{.pasta = temp.path() + QStringLiteral("/trabalho")});
        // The case's options joined by spaces label every failure message.
        const std::string nome = c.opcoes.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(s.codigo, c.codigo) << nome << "\n" << s.erros.toStdString();
        // Every refusal begins with "Atenção: ", and the case's text must appear somewhere after
        // it.
        EXPECT_TRUE(s.erros.startsWith(QStringLiteral("Atenção: ")) && s.erros.contains(c.mensagem))
            << nome << "\n" << s.erros.toStdString();
        // No case may get as far as announcing the first court file on stdout.
        EXPECT_FALSE(s.texto.contains(QStringLiteral("Orcamento.txt"))) << nome;
        // No court file anywhere: not in the output folder, not above it.
        EXPECT_EQ(arquivosSob(temp.path()), QSet<QString>{QStringLiteral("trabalho/um-arquivo")}) << nome;
        // A refusal never saves options, so the parameter file must keep every byte.
        EXPECT_EQ(conteudo(parametros), parametrosAntes) << nome;
    }
}

// conferir says which value is missing or wrong, and where the year should have come from.
TEST_F(EntradaRuim, ConferirDizOQueFaltaOuEstaErrado)
{
    // A folder used as an installation whose zorv.ini has a database path but no Ano key. The
    // lines end in CRLF.
    QTemporaryDir semAno;
    ASSERT_TRUE(semAno.isValid());
    {
        QFile z(semAno.filePath(QStringLiteral("zorv.ini")));
        ASSERT_TRUE(z.open(QIODevice::WriteOnly));
        z.write("[ZORV]\r\nCaminho_Base_Dados=/x\r\n");
    }
    struct Caso {
        QString instalacao;
        QStringList opcoes;  // after "conferir"
        QString mensagem;
    };
    // The same folder doubles as the output folder, so --saida always names a folder that exists.
    const QString saida = semAno.path();
    const Caso casos[] = {
        {inst->pasta(), {"--mes", "3"}, "Informe a pasta dos arquivos (--saida DIR)."},
        {inst->pasta(), {"--saida", saida}, "Escolha o Mês de Referência ! (--mes MM)"},
        {inst->pasta(), {"--saida", saida, "--mes", "13"}, "O Mês de Referência (\"13\") não é Válido!"},
        {inst->pasta(), {"--saida", saida, "--mes", "3", "--ano", "dois mil"},
         "O exercício (\"dois mil\") não é válido; informe quatro dígitos (--ano AAAA)."},
        {semAno.path(), {"--saida", saida, "--mes", "3"},
         QStringLiteral("O exercício não pôde ser lido de %1: o arquivo não informa o ano do exercício (chave Ano da "
                        "seção ZORV).\nInforme-o com --ano AAAA.")
             .arg(semAno.filePath(QStringLiteral("zorv.ini")))},
    };
    // Unlike the gerar table, the message must start right after "Atenção: ", not merely appear in
    // stderr.
    for (const Caso& c : casos) {
        const SaidaCli s = executaCli(QStringList{QStringLiteral("--instalacao"), c.instalacao, QStringLiteral("conferir")}
                                      + c.opcoes);
        const std::string nome = c.opcoes.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(s.codigo, 2) << nome;
        EXPECT_TRUE(s.erros.startsWith(QStringLiteral("Atenção: ") + c.mensagem)) << nome << "\n" << s.erros.toStdString();
    }
    // The year given on the command line is enough without one in the installation file.
    const SaidaCli s = executaCli({QStringLiteral("--instalacao"), semAno.path(), QStringLiteral("conferir"),
                                   QStringLiteral("--saida"), saida, QStringLiteral("--unidade"),
                                   QStringLiteral("201001"), QStringLiteral("--mes"), QStringLiteral("3"),
                                   QStringLiteral("--ano"), QStringLiteral("2011")});
    // Any code but 2 passes: the options, including the year from --ano, were accepted. The
    // heading on stdout shows that the check of the files began.
    EXPECT_NE(s.codigo, 2) << s.erros.toStdString();
    EXPECT_TRUE(s.texto.contains(QStringLiteral("Conferência dos arquivos:"))) << s.texto.toStdString();
}

// The options apply to this run; the parameter file keeps its values unless --gravar. A
// relative output folder means the folder under the one the command was started in, and the
// run says which database and folder it uses.
TEST_F(EntradaRuim, OpcoesValemSoParaAGeracaoSalvoComGravar)
{
    QTemporaryDir temp;
    ASSERT_TRUE(QDir(temp.path()).mkpath(QStringLiteral("trabalho")));
    const QString parametros = inst->pastaAno() + QStringLiteral("/TCEPBPARAM.INI");
    const QByteArray antes = conteudo(parametros);
    const QStringList args{QStringLiteral("--instalacao"), inst->pasta(), QStringLiteral("gerar"),
                           QStringLiteral("--mes"), QStringLiteral("3"), QStringLiteral("--saida"),
                           QStringLiteral("saida"), QStringLiteral("--unidade"), QStringLiteral("201002"),
                           QStringLiteral("--nome"), QStringLiteral("Maria Souza")};
    const OpcoesCli noTrabalho{.pasta = temp.path() + QStringLiteral("/trabalho")};
    // canonicalPath resolves any symlink in the temporary path, because the expected text is
    // matched against the resolved folder followed by a slash.
    const QString pastaSaida = QDir(temp.path()).canonicalPath() + QStringLiteral("/trabalho/saida/");

    // First run without --gravar: exit 0, a header naming the database and folder, and the file
    // named unit 201002, month "3" padded to 03, then year 2011 and the file name.
    const SaidaCli s = executaCli(args, noTrabalho);
    EXPECT_EQ(s.codigo, 0) << s.erros.toStdString();
    EXPECT_TRUE(s.texto.startsWith(QStringLiteral("Base de dados: ") + inst->caminhoBase()
                                   + QStringLiteral("\nPasta de saída: ") + pastaSaida + QLatin1Char('\n')))
        << s.texto.toStdString();
    EXPECT_TRUE(QFile::exists(pastaSaida + QStringLiteral("201002032011Orcamento.txt")));
    // The options given on the command line are not written back.
    EXPECT_EQ(conteudo(parametros), antes);

    // args is const, so a copy receives --gravar.
    const SaidaCli gravada = executaCli(QStringList(args) << QStringLiteral("--gravar"), noTrabalho);
    EXPECT_EQ(gravada.codigo, 0) << gravada.erros.toStdString();
    const ArquivoIni ini(parametros);
    // The saved CAMINHO is the absolute resolved folder with its trailing slash, not the relative
    // "saida" that was typed.
    EXPECT_EQ(ini.le(QStringLiteral("PCEPB"), QStringLiteral("CAMINHO")), pastaSaida);
    EXPECT_EQ(ini.le(QStringLiteral("PCEPB"), QStringLiteral("UNIDADE")), QStringLiteral("201002"));
    EXPECT_EQ(ini.le(QStringLiteral("PCEPB"), QStringLiteral("NOME")), QStringLiteral("Maria Souza"));
    // Puts back the snapshot so later tests in the suite see the values SetUpTestSuite stored.
    QFile f(parametros);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(antes);
}

// The operating system's refusal in Portuguese, naming the file: a folder nobody may create
// files in.
TEST_F(EntradaRuim, ErroDoSistemaEmPortuguesComOArquivo)
{
    // The probe skips the test when /sys is absent or accepts a new file. remove deletes the probe
    // file in the second case.
    QFile teste(QStringLiteral("/sys/virer-teste"));
    if (!QFileInfo(QStringLiteral("/sys")).isDir() || teste.open(QIODevice::WriteOnly)) {
        teste.remove();
        GTEST_SKIP() << "no folder that refuses new files";
    }
    const SaidaCli s = executaCli({QStringLiteral("--instalacao"), inst->pasta(), QStringLiteral("gerar"),
                                   QStringLiteral("--mes"), QStringLiteral("3"), QStringLiteral("--saida"),
                                   QStringLiteral("/sys")});
    // Exit code 3 marks a failure during the run, as opposed to 2 for usage. The file name comes
    // from the stored UNIDADE 201001, month 03 and year 2011.
    EXPECT_EQ(s.codigo, 3) << s.erros.toStdString();
    EXPECT_TRUE(s.erros.contains(
        QStringLiteral("Erro: Não foi possível criar o arquivo /sys/201001032011Orcamento.txt: permissão negada.")))
        << s.erros.toStdString();
    // After the system error, stderr lists the files this run did not produce.
    EXPECT_TRUE(s.erros.contains(QStringLiteral("Arquivos não gerados nesta execução")));
}

TEST_F(EntradaRuim, AjudaDeGerarExplicaCadaOpcao)
{
    // Help needs no installation. It goes to stdout, and stderr stays empty.
    const SaidaCli s = executaCli({QStringLiteral("gerar"), QStringLiteral("--help")});
    EXPECT_EQ(s.codigo, 0);
    EXPECT_TRUE(s.erros.isEmpty());
    // Each option must start a line indented by two spaces and be followed by a space, so a
    // mention inside other text does not count.
    for (const char* opcao : {"--mes MM", "--saida DIR", "--unidade CODIGO", "--empresa N", "--consolidado", "--nome TEXTO",
                              "--cpf NUMERO", "--ato TEXTO", "--sem-iniciais", "--com-iniciais", "--elenco",
                              "--sem-elenco", "--sem-fornecedor", "--validar", "--gravar"})
        EXPECT_TRUE(s.texto.contains(QStringLiteral("\n  ") + QString::fromUtf8(opcao) + QLatin1Char(' '))) << opcao;
    // Without a command: the usage on stderr and the exit code of bad usage.
    const SaidaCli nada = executaCli({});
    EXPECT_EQ(nada.codigo, 2);
    EXPECT_TRUE(nada.texto.isEmpty());
    EXPECT_TRUE(nada.erros.startsWith(QStringLiteral("Uso: virer-cli")));
}

// ---- the database cannot be opened: the Part's message, then the path and the cause ------------

// A loopback port: listening without ever answering (the handshake never comes), or closed.
class PortaLocal {
public:
    // Binding to port 0, since a is zeroed, lets the kernel choose a free loopback port, and
    // getsockname reads which one. When listening, the kernel completes TCP connects into the
    // backlog of 4 but nothing ever accepts or writes, so a client waits until its timeout.
    // Otherwise the socket is closed at once, leaving a port nobody listens on, so connecting to
    // it is refused.
    explicit PortaLocal(bool escuta)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &n);
        porta_ = ntohs(a.sin_port);
        if (escuta)
            ::listen(fd_, 4);
        else {
            ::close(fd_);  // nobody listens on the port any more
            fd_ = -1;
        }
    }
    ~PortaLocal()
    {
        // Only a socket still open is closed; fd_ is -1 for the closed-port case.
        if (fd_ >= 0)
            ::close(fd_);
    }
    int porta() const { return porta_; }

private:
    int fd_ = -1;
    int porta_ = 0;
};

TEST(BaseInacessivel, CadaFalhaDizOCaminhoEACausa)
{
    // A minimal year-2011 database with a single CADCLI row.
    InstalacaoTeste inst(2011, QStringLiteral("INSERT INTO CADCLI (MEXER, CGC) VALUES ('2011', '08.000.000/0001-00');\nCOMMIT;\n"));
    const QString zorv = inst.zorvIni();
    QTemporaryDir outra;
    ASSERT_TRUE(QDir(outra.path()).mkpath(QStringLiteral("ARQ2011")));
    // A file at the ARQyyyy/ZORVyyyy.FDB place under another folder, filled with 64 KiB of 'x': it
    // exists but is not a database.
    const QString lixo = outra.path() + QStringLiteral("/ARQ2011/ZORV2011.FDB");
    QFile f(lixo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(64 * 1024, 'x'));
    f.close();
    const PortaLocal muda(true);
    const PortaLocal fechada(false);
    // Keys that make zorv.ini name a server on LINUX with a one-second connection timeout. The
    // expected path is then "server:local database path".
    auto servidor = [&](const QString& nome) -> QMap<QString, QString> {
        return {{QStringLiteral("Servidor"), nome}, {QStringLiteral("SO_Servidor"), QStringLiteral("LINUX")},
                {QStringLiteral("TempoLimiteConexao"), QStringLiteral("1")}};
    };

    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        QString caminho;
        QString causa;
    };
    const QString base = inst.caminhoBase();
    const QString mudo = QStringLiteral("127.0.0.1/%1").arg(muda.porta());
    const QString recusa = QStringLiteral("127.0.0.1/%1").arg(fechada.porta());
    const Caso casos[] = {
        {"sem zorv.ini", [&] { QFile::remove(zorv); }, zorv, "arquivo de instalação não encontrado"},
        // Not "no year": the file is there and cannot be read.
        {"pasta no lugar do zorv.ini",
         [&] {
             QFile::remove(zorv);
             QDir().mkdir(zorv);
         },
         zorv,
         "há uma pasta com esse nome no lugar do arquivo; renomeie ou remova a pasta e coloque o arquivo no lugar dela"},
        {"zorv.ini vazio", [&] { QFile(zorv).open(QIODevice::WriteOnly | QIODevice::Truncate); }, zorv,
         "o arquivo não informa o ano do exercício (chave Ano da seção ZORV)"},
        {"zorv.ini sem sentido",
         [&] {
             QFile z(zorv);
             z.open(QIODevice::WriteOnly | QIODevice::Truncate);
             // Bytes that form no section or key, so the year lookup finds nothing.
             z.write("\x01\x02 lixo \xff\xfe\n=[[[\n");
         },
         zorv, "o arquivo não informa o ano do exercício"},
        {"ano com dois dígitos", [&] { inst.escreveZorvIni({{QStringLiteral("Ano"), QStringLiteral("11")}}); }, zorv,
         "o ano do exercício (Ano=11) não é válido; informe quatro dígitos"},
        {"sem pasta da base", [&] { inst.escreveZorvIni({{QStringLiteral("Caminho_Base_Dados"), QString()}}); }, zorv,
         "o arquivo não informa a pasta da base de dados (chave Caminho_Base_Dados)"},
        {"pasta errada",
         [&] { inst.escreveZorvIni({{QStringLiteral("Caminho_Base_Dados"), outra.path() + QStringLiteral("/nada/")}}); },
         outra.path() + QStringLiteral("/nada/ARQ2011/ZORV2011.FDB"), "pasta inexistente"},
        {"ano sem base", [&] { inst.escreveZorvIni({{QStringLiteral("Ano"), QStringLiteral("2012")}}); },
         inst.pasta() + QStringLiteral("/ARQ2012/ZORV2012.FDB"), "pasta inexistente"},
        {"não é uma base",
         [&] { inst.escreveZorvIni({{QStringLiteral("Caminho_Base_Dados"), outra.path() + QLatin1Char('/')}}); }, lixo,
         "o arquivo não é uma base de dados Firebird"},
        {"servidor recusa", [&] { inst.escreveZorvIni(servidor(recusa)); }, recusa + QLatin1Char(':') + base,
         QStringLiteral("o servidor \"127.0.0.1\" recusou a conexão na porta %1").arg(fechada.porta())},
        {"servidor desconhecido", [&] { inst.escreveZorvIni(servidor(QStringLiteral("servidor-que-nao-existe.invalid"))); },
         QStringLiteral("servidor-que-nao-existe.invalid:") + base,
         "servidor \"servidor-que-nao-existe.invalid\" desconhecido (o nome não foi encontrado na rede)"},
        {"servidor que não responde", [&] { inst.escreveZorvIni(servidor(mudo)); }, mudo + QLatin1Char(':') + base,
         "o servidor não respondeu em 1 s (tempo esgotado)"},
    };
    for (const Caso& c : casos) {
        // Each case starts from the default zorv.ini. rmdir undoes the folder put in its place; it
        // does nothing when zorv is a file, because rmdir removes only empty folders.
        QDir().rmdir(zorv);
        inst.escreveZorvIni();
        c.prepara();
        const SaidaCli s = executaCli({QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("gerar"),
                                       QStringLiteral("--mes"), QStringLiteral("3")});
        EXPECT_EQ(s.codigo, 3) << c.nome << "\n" << s.erros.toStdString();
        // The full text expected is the prefix, the fixed database message, a newline, the path
        // tried, ": " and the cause.
        EXPECT_TRUE(s.erros.contains(QStringLiteral("Erro na Base de Dados: ") + kParteDaBase + QLatin1Char('\n') + c.caminho
                                     + QStringLiteral(": ") + c.causa))
            << c.nome << "\n" << s.erros.toStdString();
        // A run that cannot open the database prints nothing on stdout, not even the header naming
        // the database.
        EXPECT_TRUE(s.texto.isEmpty()) << c.nome;
    }
}

// A database cut short after it was opened (a copy that stopped half-way): the run ends with
// the file's name and what to do, in Portuguese, not with the engine's "I/O error".
TEST(BaseInacessivel, BaseCortadaDizOArquivoEOQueFazer)
{
    // Skipped when the test target uses a real server, because the file is cut on this machine.
    if (alvoTeste().servidorReal())
        GTEST_SKIP() << "the file is cut on this machine";
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString inst = pasta.filePath(QStringLiteral("demo"));
    // The demo command builds an installation whose database lies at ARQ2011/ZORV2011.FDB.
    const SaidaCli demo = executaCli({QStringLiteral("demo"), inst});
    ASSERT_EQ(demo.codigo, 0) << demo.erros.toStdString();
    const QString base = inst + QStringLiteral("/ARQ2011/ZORV2011.FDB");
    QFile f(base);
    // Halving the size leaves a file that still exists but is cut short, like a copy that stopped
    // midway.
    ASSERT_TRUE(f.resize(f.size() / 2));
    const SaidaCli s = executaCli({QStringLiteral("--instalacao"), inst, QStringLiteral("gerar"),
                                   QStringLiteral("--mes"), QStringLiteral("3")});
    EXPECT_EQ(s.codigo, 3) << s.erros.toStdString();
    EXPECT_TRUE(s.erros.contains(QStringLiteral("A base de dados \"%1\" está incompleta").arg(base)))
        << s.erros.toStdString();
    EXPECT_TRUE(s.erros.contains(QStringLiteral("Restaure a cópia de segurança mais recente"))) << s.erros.toStdString();
    EXPECT_FALSE(s.erros.contains(QStringLiteral("I/O error"))) << s.erros.toStdString();
}

// A program that opens the database in the engine's default mode keeps it for itself: the
// next one is told the database is in use.
TEST(BaseInacessivel, EmUsoPorProgramaQueAAbriuSoParaSi)
{
    InstalacaoTeste inst(2011, QStringLiteral("INSERT INTO CADCLI (MEXER, CGC) VALUES ('2011', '08.000.000/0001-00');\nCOMMIT;\n"));
    if (alvoTeste().servidorReal())
        GTEST_SKIP() << "the embedded engine's lock";
    QProcess isql;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Without FIREBIRD in its environment, isql-fb opens the database in the engine's default
    // mode, which keeps the file for itself.
    ambiente.remove(QStringLiteral("FIREBIRD"));  // the engine's own root and mode
    isql.setProcessEnvironment(ambiente);
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-user"), QString::fromLatin1(kUsuarioPadrao), inst.caminhoBase()});
    if (!isql.waitForStarted())
        GTEST_SKIP() << "isql-fb ausente (firebird3.0-utils)";
    // Each pass reads only the output that arrived since the last one. The loop ends once PRONTO
    // shows that the attachment is open, or after 10 s without output.
    isql.write("SELECT 'PRONTO' FROM RDB$DATABASE;\n");
    while (!isql.readAllStandardOutput().contains("PRONTO") && isql.waitForReadyRead(10000)) {
    }
    // The run happens while isql-fb still holds the database.
    const SaidaCli s = executaCli({QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("gerar"),
                                   QStringLiteral("--mes"), QStringLiteral("3")});
    // QUIT and closing stdin let isql-fb release the database and exit before the QProcess is
    // destroyed.
    isql.write("QUIT;\n");
    isql.closeWriteChannel();
    isql.waitForFinished();
    EXPECT_EQ(s.codigo, 3) << s.erros.toStdString();
    EXPECT_TRUE(s.erros.contains(kParteDaBase + QLatin1Char('\n') + inst.caminhoBase()
                                 + QStringLiteral(": a base está em uso por outro programa, que a abriu só para si")))
        << s.erros.toStdString();
}

// ---- a month's folder after a stop: files of two runs, temporary files -----------------------

TEST(GeracoesMisturadas, ConferirApontaTemporariosEArquivosAnterioresEAParadaDizOQueFicou)
{
    // The complete fixture plus the two extra parameters that gerar needs here.
    InstalacaoTeste inst(2011, dadosCompletos());
    definePastaInstalacao(inst.pasta());
    gravaParametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121"));
    gravaParametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121"));
    definePastaInstalacao({});
    QTemporaryDir temp;
    const QString pasta = temp.path() + QStringLiteral("/saida/");
    const QStringList gerar{QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("gerar"), QStringLiteral("--mes"),
                            QStringLiteral("03"), QStringLiteral("--saida"), pasta, QStringLiteral("--unidade"),
                            QStringLiteral("201001"), QStringLiteral("--cpf"), QStringLiteral("123.456.789-09"),
                            QStringLiteral("--ato"), QStringLiteral("2 - Decreto"), QStringLiteral("--com-iniciais"),
                            QStringLiteral("--elenco")};
    const QStringList conferir{QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("conferir"),
                               QStringLiteral("--saida"), pasta, QStringLiteral("--unidade"), QStringLiteral("201001"),
                               QStringLiteral("--mes"), QStringLiteral("03")};
    // Every file of the month begins with unit 201001, month 03 and year 2011.
    const QString prefixo = pasta + QStringLiteral("201001032011");

    // Exit code 1: as in DoisProgramas, the fixture's data errors are reported, yet every file is
    // written, so conferir then passes with 0.
    ASSERT_EQ(executaCli(gerar).codigo, 1);
    EXPECT_EQ(executaCli(conferir).codigo, 0);

    // An hour-old run: every file one hour back, and a temporary file an interrupted run left.
    const QDateTime antiga = QDateTime::currentDateTime().addSecs(-3600);
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos()) {
        QFile f(prefixo + d.nome);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(antiga, QFileDevice::FileModificationTime));
    }
    // A leftover a run would leave behind when stopped in the middle of a line.
    QFile parcial(prefixo + QStringLiteral("Empenhos.txt.parcial"));
    ASSERT_TRUE(parcial.open(QIODevice::WriteOnly));
    parcial.write("metade de uma lin");
    parcial.close();
    {
        const SaidaCli c = executaCli(conferir);
        EXPECT_EQ(c.codigo, 1);
        EXPECT_TRUE(c.texto.contains(QStringLiteral("201001032011Empenhos.txt.parcial: arquivo temporário de uma "
                                                    "geração interrompida; gere o mês de novo")))
            << c.texto.toStdString();
        EXPECT_FALSE(c.texto.contains(QStringLiteral("antes da última geração")));  // one run, all of a piece
    }

    // A run stopped after its first file: the files it did not reach are the old run's.
    QProcess p;
    // A background run of the same generation. Stdout is read until the first file, Orcamento.txt,
    // is announced, and then SIGTERM stops the run.
    p.start(programaCli(), gerar);
    ASSERT_TRUE(p.waitForStarted());
    QByteArray saida;
    while (!saida.contains("Orcamento.txt") && p.waitForReadyRead(60000))
        saida += p.readAllStandardOutput();
    ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    // Being stopped counts as a cancelled operation, exit code 2, and not as a run-time failure.
    EXPECT_EQ(p.exitCode(), 2) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Atenção: Operação Cancelada!!"))) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Arquivos não gerados nesta execução (os que estiverem na pasta são de "
                                              "uma geração anterior):\n")))
        << erros.toStdString();
    // Fornecedores was not reached, so it is listed, while Orcamento, written before the stop, is
    // not.
    EXPECT_TRUE(erros.contains(QStringLiteral("\n  201001032011Fornecedores.txt\n")));
    EXPECT_FALSE(erros.contains(QStringLiteral("201001032011Orcamento.txt")));
    EXPECT_FALSE(QFile::exists(parcial.fileName()));  // the run cleared its own leftover

    // conferir now sees Fornecedores with the old time, formatted dd/MM/yyyy hh:mm:ss, as older
    // than the newest file. The freshly written Orcamento is not flagged.
    const SaidaCli c = executaCli(conferir);
    EXPECT_EQ(c.codigo, 1);
    EXPECT_TRUE(c.texto.contains(QStringLiteral("201001032011Fornecedores.txt: gerado em ")
                                 + antiga.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
                                 + QStringLiteral(", antes da última geração do mês")))
        << c.texto.toStdString();
    EXPECT_FALSE(c.texto.contains(QStringLiteral("201001032011Orcamento.txt: gerado em")));
}

// ---- two programs on one installation ----------------------------------------------------------

TEST(DoisProgramas, DuasGeracoesEUmLeitorNaMesmaBase)
{
    InstalacaoTeste inst(2011, dadosCompletos());
    definePastaInstalacao(inst.pasta());
    gravaParametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121"));
    gravaParametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121"));
    definePastaInstalacao({});
    QTemporaryDir temp;

    // The reader: this test's own attachment, open while both runs go.
    db::Sessao leitor(inst.opcoes());
    // Reads MEXER from the first CADCLI row, or an empty string when there is none. The commit
    // ends the transaction, so each read starts a new one instead of holding one open across the
    // runs.
    auto leCliente = [&] {
        db::Consulta c = leitor.prepara(QStringLiteral("SELECT MEXER FROM CADCLI"));
        c.abre();
        const QString ano = c.proxima() ? c.campo(QStringLiteral("MEXER")).texto() : QString();
        c.fecha();
        leitor.commit();
        return ano;
    };
    ASSERT_EQ(leCliente(), QStringLiteral("2011"));

    // Both runs get the same options except the output folder, a or b under the temporary folder.
    auto inicia = [&](QProcess& p, const QString& pasta) {
        p.start(programaCli(),
                {QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("gerar"), QStringLiteral("--mes"),
                 QStringLiteral("03"), QStringLiteral("--saida"), temp.path() + QLatin1Char('/') + pasta,
                 QStringLiteral("--unidade"), QStringLiteral("201001"), QStringLiteral("--cpf"),
                 QStringLiteral("123.456.789-01"), QStringLiteral("--ato"), QStringLiteral("2 - Decreto"),
                 QStringLiteral("--com-iniciais"), QStringLiteral("--elenco")});
    };
    QProcess a, b;
    inicia(a, QStringLiteral("a"));
    inicia(b, QStringLiteral("b"));
    ASSERT_TRUE(a.waitForStarted() && b.waitForStarted());
    int leituras = 0;
    // Reads once per pass and waits up to 50 ms on each process, until neither is running.
    while (a.state() != QProcess::NotRunning || b.state() != QProcess::NotRunning) {
        EXPECT_EQ(leCliente(), QStringLiteral("2011"));
        ++leituras;
        a.waitForFinished(50);
        b.waitForFinished(50);
    }
    // At least one read must have happened while a run was still going; if both had ended before
    // the first check, the count stays 0.
    EXPECT_GT(leituras, 0);
    for (QProcess* p : {&a, &b}) {
        EXPECT_EQ(p->exitCode(), 1) << p->readAllStandardError().toStdString();  // the fixture's four data errors
    }
    // Both wrote the court's bytes.
    const QString golden = caminhoFonte(QStringLiteral("tests/export/golden/completa/"));
    // Every file in the export table, in both folders, must match the golden copy byte for byte.
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos()) {
        for (const char* pasta : {"/a/", "/b/"})
            EXPECT_TRUE(mesmosBytes(golden + d.nome, temp.path() + QLatin1String(pasta) + QStringLiteral("201001032011") + d.nome))
                << pasta << d.nome.toStdString();
    }
}

}  // namespace
}  // namespace virer::teste
