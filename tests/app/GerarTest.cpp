// virer-cli gerar and conferir on fixture installations: exit codes, the printed status rows
// and end message, and output that does not depend on the locale.

#include "core/Configuracao.h"
#include "export/Geracao.h"
#include "export/LogErros.h"
#include "support/BaseTeste.h"
#include "support/CliTeste.h"
#include "support/ComparaArquivos.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include <signal.h>

namespace virer::teste {
namespace {

using Saida = SaidaCli;

// Runs virer-cli with `argumentos`; `lcAll` replaces LC_ALL (and LANG) when given.
Saida cli(const QStringList& argumentos, const QString& lcAll = {})
{
    // Every test starts the command through here. The output and exit code come back together in a
    // SaidaCli, so one object carries the code, stdout and stderr.
    return executaCli(argumentos, OpcoesCli{.lcAll = lcAll});
}

QString pastaCompleta()
{
    // The golden folder is found from the path of this source file through __FILE__. The trailing
    // slash lets callers append a bare file name.
    return QFileInfo(QStringLiteral(__FILE__)).absolutePath() + QStringLiteral("/../export/golden/completa/");
}

QString dadosCompletos()
{
    // If the script cannot be opened, ADD_FAILURE records a non-fatal failure and readAll returns
    // an empty array. The installation is then built from an empty script, and the later checks
    // fail as well.
    QFile f(pastaCompleta() + QStringLiteral("dados.sql"));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "cannot read " << f.fileName().toStdString();
    return QString::fromUtf8(f.readAll());
}

// Each written file name, and each status row the command prints, starts with this prefix followed
// by the file definition's name.
const QString kPrefixo = QStringLiteral("201001032011");

// A fixture installation of exercise 2011 with the transfer parameters set.
class Instalacao {
public:
    // The two transfer parameters are written right after the installation is created, so every
    // gera call runs with both set. The refusal test below blanks one of them to show the command
    // needs it.
    explicit Instalacao(const QString& script) : inst_(std::make_unique<InstalacaoTeste>(2011, script))
    {
        parametro(QStringLiteral("CAM_REC_EXTRA"), QStringLiteral("4121"));
        parametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121"));
    }

    // gravaParametro writes to whichever installation folder is current. The folder is set to this
    // installation first and reset to empty afterwards, so nothing later in the test process stays
    // pointed at it.
    void parametro(const QString& chave, const QString& valor) const
    {
        definePastaInstalacao(inst_->pasta());
        gravaParametro(chave, valor);
        definePastaInstalacao({});
    }

    // `gerar` for March 2011 with the opening files and the chart, all entities, into a new
    // folder of the test's temporary folder.
    Saida gera(const QString& subpasta, const QStringList& extra = {}, const QString& lcAll = {}) const
    {
        // The options in `extra` come after the fixed list, which is how a test adds something
        // like --empresa. GerarEmEspera::inicia repeats this same list, so a change here must be
        // made there too.
        return cli(QStringList{QStringLiteral("--instalacao"), inst_->pasta(), QStringLiteral("gerar"),
                               QStringLiteral("--mes"), QStringLiteral("03"), QStringLiteral("--saida"),
                               saida(subpasta), QStringLiteral("--unidade"), QStringLiteral("201001"),
                               QStringLiteral("--cpf"), QStringLiteral("123.456.789-01"), QStringLiteral("--ato"),
                               QStringLiteral("2 - Decreto"), QStringLiteral("--com-iniciais"),
                               QStringLiteral("--elenco")}
                       + extra,
                   lcAll);
    }

    // This only builds the path, with a trailing slash; it does not create the folder. The refusal
    // tests rely on that: pastaSemArquivos accepts a folder the command never made.
    QString saida(const QString& subpasta) const { return temp_.path() + QLatin1Char('/') + subpasta + QLatin1Char('/'); }
    // For example, subpasta "ok" and nome "Dotacao.txt" give <temp>/ok/ followed by the prefix and
    // "Dotacao.txt".
    QString arquivo(const QString& subpasta, const QString& nome) const { return saida(subpasta) + kPrefixo + nome; }
    InstalacaoTeste& base() const { return *inst_; }

private:
    // Members are destroyed in reverse order. temp_ goes first, removing every output subfolder,
    // and then the fixture installation is released.
    std::unique_ptr<InstalacaoTeste> inst_;
    QTemporaryDir temp_;
};

// The status row the command prints for a file: display name, line count, legend.
bool temLinhaStatus(const QString& texto, const QString& nome, const QString& linhas, const QString& legenda)
{
    // The pattern is anchored per line by MultilineOption. It needs the prefixed name, one or more
    // padding spaces, the count, exactly two spaces, then the legend. For "Empenhos.txt", "2" and
    // "ok" it matches "<prefix>Empenhos.txt    2  ok". With an empty count it matches a name
    // followed by at least three spaces and then the legend.
    const QRegularExpression re(QStringLiteral("^") + QRegularExpression::escape(kPrefixo + nome)
                                    + QStringLiteral(" +") + QRegularExpression::escape(linhas)
                                    + QStringLiteral("  ") + QRegularExpression::escape(legenda) + QStringLiteral("$"),
                                QRegularExpression::MultilineOption);
    return re.match(texto).hasMatch();
}

qint64 linhasEsperadas(const QString& nome)
{
    QFile f(pastaCompleta() + nome);
    // Only CRLF pairs are counted, so a last line without a terminator is not counted. If the
    // golden file is missing, the function returns -1, and the status row check then looks for
    // "-1" and fails.
    return f.open(QIODevice::ReadOnly) ? f.readAll().count("\r\n") : -1;
}

bool pastaSemArquivos(const QString& pasta)
{
    // A folder that does not exist counts as empty. QDir::Files without QDir::Hidden lists only
    // visible regular files, so subfolders and hidden entries are not seen.
    return !QDir(pasta).exists() || QDir(pasta).entryList(QDir::Files).isEmpty();
}

// ---- exit 1: the whole-run fixture, with its four logged problems ----------------------------

class GerarCompleta : public testing::Test {
protected:
    // One installation is shared by every test in this suite. Each test writes into its own
    // subfolder, and a test that changes a parameter puts it back, so the tests do not depend on
    // their order.
    static void SetUpTestSuite() { instalacao = new Instalacao(dadosCompletos()); }
    static void TearDownTestSuite()
    {
        delete instalacao;
        instalacao = nullptr;
    }
    static Instalacao* instalacao;
};
Instalacao* GerarCompleta::instalacao = nullptr;

TEST_F(GerarCompleta, ErrosDeDadosSaiComUmEListaStatusErrosEMensagem)
{
    // Exit code 1 means the files were written but some records have data errors.
    const Saida s = instalacao->gera(QStringLiteral("erros"));
    EXPECT_EQ(s.codigo, 1) << s.texto.toStdString() << s.erros.toStdString();

    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos()) {
        // Only these four file numbers carry the "Dados incorretos" legend. Every other file must
        // report its golden line count with "Gerado com Sucesso".
        const bool comErro = d.numero == 3 || d.numero == 15 || d.numero == 24 || d.numero == 44;
        EXPECT_TRUE(temLinhaStatus(s.texto, d.nome, QString::number(linhasEsperadas(d.nome)),
                                   comErro ? QStringLiteral("Dados incorretos") : QStringLiteral("Gerado com Sucesso")))
            << d.nome.toStdString() << "\n" << s.texto.toStdString();
        // Files flagged with errors are still written, and they must match the golden copy byte
        // for byte like the rest.
        EXPECT_TRUE(mesmosBytes(pastaCompleta() + d.nome, instalacao->arquivo(QStringLiteral("erros"), d.nome)));
    }

    // The error table: SEQ, TIPO, CHAVE and ERRO of each logged problem, in the log's order;
    // a text longer than its column goes on under it.
    const QRegularExpression tabela(
        QStringLiteral("^SEQ +TIPO +CHAVE +ERRO +SOLUÇÃO\n"
                       "3 +PROGRAMAS +0030 +DENOMINACAO DO PROGRAMA INVALIDO +INFORME [^\n]*\n"
                       "(?: +[^\n]*\n)*"
                       "15 +EMPENHOS +20 +CPF/CNPJ DO CREDOR INVALIDO +INFORME [^\n]*\n"
                       "(?: +[^\n]*\n)*"
                       "22 +TRANSF\\. RECEBIDA +NENHUM CÓDIGO INFORMADO PARA ENTRE +INFORME [^\n]*\n"
                       " +TRANSFERIDOR[^\n]*\n"
                       "(?: +[^\n]*\n)*"
                       "42 +FORNECEDORES +20 +CPF/CNPJ DO FORNECEDOR INVALIDO +INFORME [^\n]*\n"),
        QRegularExpression::MultilineOption);
    // The (?: +[^\n]*\n)* groups accept any continuation lines that start with spaces. Row 22 has
    // an empty CHAVE, so its error text follows TIPO directly and wraps onto the next line, which
    // must begin with "TRANSFERIDOR".
    EXPECT_TRUE(tabela.match(s.texto).hasMatch()) << s.texto.toStdString();

    // The end message after the tables, with where the log is, then the self-check of what
    // was written. The CPF of the fixture has wrong check digits: a warning, not a refusal.
    const QString pasta = instalacao->base().pasta();
    // The expected message contains the installation path twice. indexOf returns -1 when the
    // message is absent, which makes the next comparison fail, because row 42 is found at a
    // positive index.
    const qsizetype fim = s.texto.indexOf(QStringLiteral("\nAtenção: Arquivos Gerados Com Erro!\nOs erros estão em ")
                                          + pasta + QStringLiteral("/LOG_ERROS.XML; para listá-los: virer-cli --instalacao ")
                                          + pasta + QStringLiteral(" erros\n"));
    EXPECT_GT(fim, s.texto.indexOf(QStringLiteral("\n42 "))) << s.texto.toStdString();
    // The self-check result must come after the end message, not before it.
    EXPECT_GT(s.texto.indexOf(QStringLiteral("Nenhum problema encontrado.")), fim);
    // This interactive prompt is not expected in the command's output.
    EXPECT_FALSE(s.texto.contains(QStringLiteral("Visualizar Erros")));
    // The CPF warning goes to stderr, while the status rows and tables go to stdout.
    EXPECT_TRUE(s.erros.contains(QStringLiteral("dígitos verificadores do CPF do Secretário Responsável (123.456.789-01)")))
        << s.erros.toStdString();

    // `erros` lists the same log with every text whole: each column put back together from its
    // lines gives the logged text.
    const Saida lista = cli({QStringLiteral("--instalacao"), pasta, QStringLiteral("erros")});
    // The `erros` command exits with 1 while the log still holds entries.
    EXPECT_EQ(lista.codigo, 1) << lista.erros.toStdString();
    // The log file is read directly so the printed columns can be compared with the stored texts.
    const exporta::LogErros log = exporta::LogErros::carrega(pasta + QStringLiteral("/LOG_ERROS.XML"));
    ASSERT_EQ(log.registros().size(), 4u);
    const QStringList linhas = lista.texto.split(QLatin1Char('\n'));
    qsizetype cabecalho = 0;
    // The table may be preceded by other output, so the scan skips lines until the header row.
    while (cabecalho < linhas.size() && !linhas[cabecalho].startsWith(QStringLiteral("SEQ ")))
        ++cabecalho;
    ASSERT_LT(cabecalho, linhas.size()) << lista.texto.toStdString();
    // Column boundaries come from the header's character positions. This assumes every row is
    // padded to the same widths as the header.
    const qsizetype colErro = linhas[cabecalho].indexOf(QStringLiteral("ERRO"));
    const qsizetype colSolucao = linhas[cabecalho].indexOf(QStringLiteral("SOLUÇÃO"));
    std::vector<QStringList> erros, solucoes;
    // The table ends at the first empty line, or at the end of the output.
    for (qsizetype i = cabecalho + 1; i < linhas.size() && !linhas[i].isEmpty(); ++i) {
        // A line that does not start with a space begins a new record. Lines that start with a
        // space continue the record above.
        if (!linhas[i].startsWith(QLatin1Char(' '))) {
            erros.emplace_back();
            solucoes.emplace_back();
        }
        // This guards against a continuation line right after the header, which would otherwise
        // reach back() on an empty vector.
        ASSERT_FALSE(erros.empty());
        // The slice runs from the ERRO column up to where SOLUÇÃO starts. On a short line, mid
        // returns an empty string.
        erros.back() << linhas[i].mid(colErro, colSolucao - colErro).trimmed();
        solucoes.back() << linhas[i].mid(colSolucao).trimmed();
    }
    ASSERT_EQ(erros.size(), log.registros().size());
    for (size_t i = 0; i < erros.size(); ++i) {
        // The pieces are joined with spaces and both sides simplified, so the wrap points do not
        // matter. In the gerar table above, "NENHUM CÓDIGO INFORMADO PARA ENTRE" and
        // "TRANSFERIDOR" join into one text compared against the logged one.
        EXPECT_EQ(erros[i].join(QLatin1Char(' ')).simplified(), log.registros()[i].erro.simplified());
        EXPECT_EQ(solucoes[i].join(QLatin1Char(' ')).simplified(), log.registros()[i].solucao.simplified());
    }
}

TEST_F(GerarCompleta, MesmosArquivosEmLocaleCEPtBr)
{
    // Without the locale the second run would silently fall back to C.
    const std::string anterior = std::setlocale(LC_ALL, nullptr);
    const bool temPtBr = std::setlocale(LC_ALL, "pt_BR.UTF-8") != nullptr;
    std::setlocale(LC_ALL, anterior.c_str());
    if (!temPtBr)
        GTEST_SKIP() << "locale pt_BR.UTF-8 ausente (scripts/bootstrap o gera)";

    // Both runs use the shared installation and differ only in LC_ALL, so any byte difference
    // between their files comes from the locale.
    const Saida c = instalacao->gera(QStringLiteral("c"), {}, QStringLiteral("C"));
    const Saida br = instalacao->gera(QStringLiteral("br"), {}, QStringLiteral("pt_BR.UTF-8"));
    EXPECT_EQ(c.codigo, 1) << c.texto.toStdString();
    EXPECT_EQ(br.codigo, 1) << br.texto.toStdString();
    // Every court file must come out identical under both locales.
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos())
        EXPECT_TRUE(mesmosBytes(instalacao->arquivo(QStringLiteral("c"), d.nome),
                                instalacao->arquivo(QStringLiteral("br"), d.nome)));
    // Amounts keep the decimal comma under both: 1234,50 style, never a point.
    QFile dotacao(instalacao->arquivo(QStringLiteral("br"), QStringLiteral("Dotacao.txt")));
    ASSERT_TRUE(dotacao.open(QIODevice::ReadOnly));
    // This is a known amount from the fixture, checked in its fixed-width form with a comma before
    // the two decimals.
    EXPECT_TRUE(dotacao.readAll().contains("0000000001000,00"));
}

TEST_F(GerarCompleta, ConferirApontaArquivoLinhaECampo)
{
    // gerar first fills the folder, and conferir then checks those same files for unit 201001,
    // month 03.
    const Saida g = instalacao->gera(QStringLiteral("conferir"));
    ASSERT_EQ(g.codigo, 1);
    const QStringList conferir{QStringLiteral("--instalacao"), instalacao->base().pasta(), QStringLiteral("conferir"),
                               QStringLiteral("--saida"), instalacao->saida(QStringLiteral("conferir")),
                               QStringLiteral("--unidade"), QStringLiteral("201001"), QStringLiteral("--mes"),
                               QStringLiteral("03")};
    const Saida ok = cli(conferir);
    // The files written by gerar pass conferir with exit 0, even though gerar itself exited 1 for
    // data errors.
    EXPECT_EQ(ok.codigo, 0) << ok.texto.toStdString() << ok.erros.toStdString();
    EXPECT_TRUE(temLinhaStatus(ok.texto, QStringLiteral("Empenhos.txt"), QStringLiteral("2"), QStringLiteral("ok")))
        << ok.texto.toStdString();
    EXPECT_TRUE(ok.texto.endsWith(QStringLiteral("Nenhum problema encontrado.\n")));

    // A letter in the commitment number of line 2 (columns 54 to 60).
    QFile f(instalacao->arquivo(QStringLiteral("conferir"), QStringLiteral("Empenhos.txt")));
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    QByteArray b = f.readAll();
    b[b.indexOf("\r\n") + 2 + 57] = 'A';
    f.seek(0);
    // The replacement keeps the length the same, so writing from offset 0 changes one byte and
    // leaves the file size as it was.
    f.write(b);
    f.close();

    const Saida mal = cli(conferir);
    EXPECT_EQ(mal.codigo, 1);
    // The problem is reported as the prefixed file name, the line number and the field name,
    // followed by the detail.
    EXPECT_TRUE(mal.texto.contains(kPrefixo + QStringLiteral("Empenhos.txt, linha 2, campo NEMPG: ")))
        << mal.texto.toStdString();
    // The commitment the line comes from, and where the clerk corrects it.
    EXPECT_TRUE(mal.texto.contains(QStringLiteral("; registro EMPENHOS, chave EMPENHO: A16; onde corrigir: MODULO CONTAS, "
                                                  "NO EMPENHO\n")))
        << mal.texto.toStdString();
    // After a problem is found, the status row carries the problem count where "ok" stood before.
    EXPECT_TRUE(temLinhaStatus(mal.texto, QStringLiteral("Empenhos.txt"), QStringLiteral("2"),
                               QStringLiteral("1 problema(s)")));
    EXPECT_TRUE(mal.texto.endsWith(QStringLiteral("Foram encontrados problemas nos arquivos.\n")));
}

// ---- exit 2: refused before any file is written ----------------------------------------------

TEST_F(GerarCompleta, RecusaEntidadeQueNaoEUmNumero)
{
    // A non-numeric entity code is refused with exit 2 before any output file appears.
    const Saida s = instalacao->gera(QStringLiteral("entidade"), {QStringLiteral("--empresa"), QStringLiteral("1;DROP")});
    EXPECT_EQ(s.codigo, 2) << s.texto.toStdString();
    EXPECT_TRUE(s.erros.contains(QStringLiteral("Atenção: O Código da Entidade Contábil (1;DROP) não é Válido!")))
        << s.erros.toStdString();
    EXPECT_TRUE(pastaSemArquivos(instalacao->saida(QStringLiteral("entidade"))));
}

TEST_F(GerarCompleta, RecusaSemDespesaDeTransferencia)
{
    // Two spaces stand for a blank parameter. It is restored right after the run and before any
    // check, so the shared installation has 2121 again for the tests that follow.
    instalacao->parametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("  "));
    const Saida s = instalacao->gera(QStringLiteral("semdespesa"));
    instalacao->parametro(QStringLiteral("CAM_DEP_EXTRA"), QStringLiteral("2121"));
    EXPECT_EQ(s.codigo, 2) << s.texto.toStdString();
    EXPECT_TRUE(s.erros.contains(QStringLiteral("Atenção: Antes de Relacionar as Despesa-Extra Orçamentárias")))
        << s.erros.toStdString();
    EXPECT_TRUE(pastaSemArquivos(instalacao->saida(QStringLiteral("semdespesa"))));
    // No status row was printed.
    EXPECT_FALSE(s.texto.contains(kPrefixo));
}

TEST(Gerar, AbandonoPorRelacionamentoSaiComDoisEGuardaOsArquivosAnteriores)
{
    // The budget revenue loses its court code: file 9 abandons the run.
    Instalacao inst(dadosCompletos() + QStringLiteral("UPDATE RECDIS SET COD_TCE = NULL WHERE FICHA = 101;\nCOMMIT;\n"));
    const Saida s = inst.gera(QStringLiteral("abandono"));
    EXPECT_EQ(s.codigo, 2) << s.texto.toStdString() << s.erros.toStdString();
    EXPECT_TRUE(s.erros.contains(
        QStringLiteral("ATENÇÃO: Existem Registro Sem Relacionamento de Receita Orçamentária \n\n"
                       "Caso tenha Efetuado o Relacionamento Anteriormente basta acessar o Menu >>\n")))
        << s.erros.toStdString();
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos()) {
        // Files numbered below 9 are complete and match the golden copies. File 9 and every later
        // one must not exist.
        if (d.numero < 9)
            EXPECT_TRUE(mesmosBytes(pastaCompleta() + d.nome, inst.arquivo(QStringLiteral("abandono"), d.nome)));
        else
            EXPECT_FALSE(QFile::exists(inst.arquivo(QStringLiteral("abandono"), d.nome))) << d.nome.toStdString();
    }
    // An abandoned run skips the self-check section entirely.
    EXPECT_FALSE(s.texto.contains(QStringLiteral("Conferência dos arquivos")));
}

// ---- exit 0 ----------------------------------------------------------------------------------

TEST(Gerar, SemErrosSaiComZero)
{
    // The fixture with its four problems corrected.
    Instalacao inst(dadosCompletos()
                    + QStringLiteral("UPDATE TABPROGRAMA SET NOME = 'Educação Básica' WHERE PROGRAMA = '0030';\n"
                                     "UPDATE DESFOR SET INSMF = '123.456.789-09' WHERE CODIF = 20;\n"
                                     "COMMIT;\n"));
    // ENTE_TRANS is the only parameter added on top of the corrected data. It is checked at the
    // end in the transfer file.
    inst.parametro(QStringLiteral("ENTE_TRANS"), QStringLiteral("201002"));
    const Saida s = inst.gera(QStringLiteral("ok"));
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString() << s.erros.toStdString();
    EXPECT_TRUE(s.texto.contains(QStringLiteral("\nAtenção: Arquivos Gerados Com Sucesso!\n"))) << s.texto.toStdString();
    // A clean run prints no error table header.
    EXPECT_FALSE(s.texto.contains(QStringLiteral("SEQ ")));
    EXPECT_FALSE(s.texto.contains(QStringLiteral("Dados incorretos")));
    EXPECT_TRUE(temLinhaStatus(s.texto, QStringLiteral("Fornecedores.txt"), QStringLiteral("2"),
                               QStringLiteral("Gerado com Sucesso")));
    EXPECT_TRUE(temLinhaStatus(s.texto, QStringLiteral("TransfRecebida.txt"), QStringLiteral("1"),
                               QStringLiteral("Gerado com Sucesso")));
    QFile transf(inst.arquivo(QStringLiteral("ok"), QStringLiteral("TransfRecebida.txt")));
    ASSERT_TRUE(transf.open(QIODevice::ReadOnly));
    // The parameter value appears in bytes 6 to 11, counted from 0, of the first line of
    // TransfRecebida.txt.
    EXPECT_EQ(transf.readAll().mid(6, 6), QByteArray("201002"));
}

TEST(Gerar, NadaParaExportarSaiComZeroEDeixaArquivosVazios)
{
    // The minimal script holds only the client row and one entity, so no file has records.
    Instalacao inst(QStringLiteral(
        "INSERT INTO CADCLI (MEXER, CGC, SECN) VALUES ('2011', '08.000.000/0001-00', 'José da Silva');\n"
        "INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'Prefeitura');\n"
        "COMMIT;\n"));
    const Saida s = inst.gera(QStringLiteral("vazio"));
    EXPECT_EQ(s.codigo, 0) << s.texto.toStdString() << s.erros.toStdString();
    EXPECT_TRUE(s.texto.contains(QStringLiteral("\nAtenção: Nenhum Arquivo para Ser Exportado....!\n")))
        << s.texto.toStdString();
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos()) {
        // The empty count makes the row pattern "name, spaces, two spaces, legend".
        EXPECT_TRUE(temLinhaStatus(s.texto, d.nome, QString(), QStringLiteral("Nenhuma Informação")))
            << d.nome.toStdString() << "\n" << s.texto.toStdString();
        const QFileInfo arquivo(inst.arquivo(QStringLiteral("vazio"), d.nome));
        EXPECT_TRUE(arquivo.exists()) << d.nome.toStdString();
        // Each file is still created, with size zero.
        EXPECT_EQ(arquivo.size(), 0) << d.nome.toStdString();
    }
}

// ---- exit 3 ----------------------------------------------------------------------------------

TEST(Gerar, BaseAusenteSaiComTres)
{
    Instalacao inst(QStringLiteral("INSERT INTO CADCLI (MEXER, CGC) VALUES ('2011', '08.000.000/0001-00');\nCOMMIT;\n"));
    QTemporaryDir vazia;
    const QString lugarNenhum = vazia.path() + QStringLiteral("/nao/existe/");
    // Both database paths point into a nested folder that does not exist inside an empty temporary
    // folder. vazia lives until the end of the test, so the path stays absent rather than taken by
    // something else.
    inst.base().escreveZorvIni({{QStringLiteral("Caminho_Base_Dados"), lugarNenhum},
                                {QStringLiteral("Diretorio_Servidor"), lugarNenhum}});
    const Saida s = inst.gera(QStringLiteral("semBase"));
    EXPECT_EQ(s.codigo, 3) << s.texto.toStdString() << s.erros.toStdString();
    // The message may go to either stream, so both are searched.
    EXPECT_TRUE((s.texto + s.erros).contains(QStringLiteral("Base de Dados do sistema não encontrada !!!")))
        << s.texto.toStdString() << s.erros.toStdString();
    EXPECT_TRUE(pastaSemArquivos(inst.saida(QStringLiteral("semBase"))));
}


// ---- a statement that never ends: a second run, Ctrl-C, the statement time-out ---------------

// The bank reconciliation's procedure (file 30) counts without end: files 1 to 29 are written,
// then the run waits on the database.
const char* const kConciliaSemFim = R"SQL(
SET TERM ^ ;
ALTER PROCEDURE CONCILIA (DTFIM DATE)
RETURNS (CONTA VARCHAR(12), GRUPO SMALLINT, NOME VARCHAR(150), DTLAN DATE,
         CHEQN VARCHAR(10), CREDI NUMERIC(15,2), DEBIT NUMERIC(15,2), SALDO NUMERIC(15,2))
AS
DECLARE VARIABLE I BIGINT = 0;
BEGIN
  WHILE (I < 1000000000000) DO
    I = I + 1;
  SUSPEND;
END^
SET TERM ; ^
COMMIT;
)SQL";

// Keeps a hung command from hanging CI.
constexpr int kLimiteMs = 120 * 1000;

class GerarEmEspera : public testing::Test {
protected:
    // Each test gets a new installation rather than a shared one, because these tests start
    // processes that wait on the database.
    void SetUp() override { inst = std::make_unique<Instalacao>(dadosCompletos() + QString::fromUtf8(kConciliaSemFim)); }

    // `gerar` started in the background, as Instalacao::gera runs it.
    void inicia(QProcess& p, const QString& subpasta) const
    {
        // This repeats Instalacao::gera's argument list but without waiting, so the test can act
        // while the command runs.
        p.start(programaCli(),
                QStringList{QStringLiteral("--instalacao"), inst->base().pasta(), QStringLiteral("gerar"),
                            QStringLiteral("--mes"), QStringLiteral("03"), QStringLiteral("--saida"),
                            inst->saida(subpasta), QStringLiteral("--unidade"), QStringLiteral("201001"),
                            QStringLiteral("--cpf"), QStringLiteral("123.456.789-01"), QStringLiteral("--ato"),
                            QStringLiteral("2 - Decreto"), QStringLiteral("--com-iniciais"), QStringLiteral("--elenco")});
        // A fatal assertion here only returns from this helper. The calling test goes on, and the
        // checks that follow then fail.
        ASSERT_TRUE(p.waitForStarted());
    }

    // Waits until the command has printed the status row of file 29: file 30 is then waiting
    // on the database. Returns what it printed so far.
    static QString esperaArquivo29(QProcess& p)
    {
        // The row name is taken from entry 28 of the file table, which is the 29th entry.
        const QString linha = kPrefixo + exporta::tabelaArquivos()[28].nome;
        QString texto;
        QElapsedTimer relogio;
        relogio.start();
        // The loop stops when the row shows up, the process ends, or kLimiteMs passes.
        while (!texto.contains(linha) && p.state() == QProcess::Running && relogio.elapsed() < kLimiteMs) {
            // A 500 ms wait lets the state and the clock be checked again. Output is accumulated
            // because a row may arrive split across reads.
            p.waitForReadyRead(500);
            texto += QString::fromUtf8(p.readAllStandardOutput());
        }
        // stderr is attached to help diagnose a command that ended early or printed something
        // else.
        EXPECT_TRUE(texto.contains(linha)) << texto.toStdString() << p.readAllStandardError().toStdString();
        return texto;
    }

    static void termina(QProcess& p)
    {
        // On time-out the process is killed and waited on again, so no stray command outlives the
        // test.
        if (!p.waitForFinished(kLimiteMs)) {
            ADD_FAILURE() << "virer-cli did not end";
            p.kill();
            p.waitForFinished();
        }
    }

    // The earlier run's copy of every court file, in a new folder.
    void copiasAnteriores(const QString& subpasta) const
    {
        // The folder is created before gerar runs, and every court file is pre-filled with a
        // distinct marker.
        ASSERT_TRUE(QDir().mkpath(inst->saida(subpasta)));
        for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos()) {
            QFile f(inst->arquivo(subpasta, d.nome));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Each marker is "ANTERIOR " followed by that file's name, so a file left over from
            // the earlier run can be told apart from one this run wrote.
            f.write("ANTERIOR " + d.nome.toLatin1());
        }
    }

    // Files 1 to 29 as this run wrote them, the others as the earlier run left them, nothing else.
    void pastaComoAMensagemDiz(const QString& subpasta) const
    {
        for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos()) {
            if (d.numero < 30) {
                // Files 1 to 29 must have been replaced completely with the golden content.
                EXPECT_TRUE(mesmosBytes(pastaCompleta() + d.nome, inst->arquivo(subpasta, d.nome))) << d.nome.toStdString();
            } else {
                QFile f(inst->arquivo(subpasta, d.nome));
                ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << d.nome.toStdString();
                // Files 30 onward must still hold their marker, untouched by the interrupted run.
                EXPECT_EQ(f.readAll(), "ANTERIOR " + d.nome.toLatin1());
            }
        }
        // The count includes hidden and system entries, so a leftover temporary or lock file would
        // make it exceed the table size.
        EXPECT_EQ(QDir(inst->saida(subpasta)).entryList(QDir::Files | QDir::Hidden | QDir::System).size(),
                  qsizetype(exporta::tabelaArquivos().size()));
    }

    std::unique_ptr<Instalacao> inst;
};

TEST_F(GerarEmEspera, SegundaGeracaoNaMesmaPastaEMesERecusadaNomeandoAPrimeira)
{
    QProcess primeira;
    inicia(primeira, QStringLiteral("duas"));
    // When this returns, the first run holds the folder and is waiting inside file 30's statement.
    esperaArquivo29(primeira);

    // The second run targets the same subfolder and month as the first.
    const Saida segunda = inst->gera(QStringLiteral("duas"));
    EXPECT_EQ(segunda.codigo, 2) << segunda.texto.toStdString() << segunda.erros.toStdString();
    EXPECT_TRUE(segunda.erros.contains(QStringLiteral("Atenção: Outra geração dos arquivos de 03/2011 já está gravando na pasta ")))
        << segunda.erros.toStdString();
    // The refusal names the first run by its process id.
    EXPECT_TRUE(segunda.erros.contains(QStringLiteral("(processo %1 do usuário ").arg(primeira.processId())))
        << segunda.erros.toStdString();
    // The second run printed no status row, so it never started writing.
    EXPECT_FALSE(segunda.texto.contains(kPrefixo)) << segunda.texto.toStdString();
    // The refusal did not stop or disturb the first run.
    EXPECT_EQ(primeira.state(), QProcess::Running);

    // The first one goes on undisturbed until it is stopped; its files are whole.
    ::kill(primeira.processId(), SIGINT);
    // termina waits for the first run to end after SIGINT, or kills it at the time limit.
    termina(primeira);
    // A run stopped by SIGINT exits with 2.
    EXPECT_EQ(primeira.exitCode(), 2);
    for (const exporta::DefinicaoArquivo& d : exporta::tabelaArquivos()) {
        if (d.numero < 30) {
            EXPECT_TRUE(mesmosBytes(pastaCompleta() + d.nome, inst->arquivo(QStringLiteral("duas"), d.nome)))
                << d.nome.toStdString();
        }
    }
}

TEST_F(GerarEmEspera, CtrlCDuranteUmComandoParaJaEGuardaOsArquivosAnteriores)
{
    // The marker files go into the folder before the command starts.
    copiasAnteriores(QStringLiteral("ctrlc"));
    QProcess p;
    inicia(p, QStringLiteral("ctrlc"));
    esperaArquivo29(p);
    ::kill(p.processId(), SIGINT);
    termina(p);
    // stderr is read only after the process ends, so it holds the whole message.
    const QString erros = QString::fromUtf8(p.readAllStandardError());
    // NormalExit shows the command handled SIGINT and exited itself, rather than being ended by
    // the signal.
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 2) << erros.toStdString();
    EXPECT_TRUE(erros.contains(QStringLiteral("Atenção: Operação Cancelada!!"))) << erros.toStdString();
    // The list of files not rewritten begins on the next line, indented two spaces, with the
    // prefixed name of the bank reconciliation file.
    EXPECT_TRUE(erros.contains(QStringLiteral("os que estiverem na pasta são de uma geração anterior):\n  ")
                               + kPrefixo + QStringLiteral("ConciliacaoBancaria.txt")))
        << erros.toStdString();
    pastaComoAMensagemDiz(QStringLiteral("ctrlc"));
}

TEST_F(GerarEmEspera, ComandoAlemDoTempoLimiteSaiComTresEACausa)
{
    // The time-out is set to 3 seconds through the ini, and the message must repeat that number.
    inst->base().escreveZorvIni({{QStringLiteral("TempoLimiteComando"), QStringLiteral("3")}});
    copiasAnteriores(QStringLiteral("limite"));
    const Saida s = inst->gera(QStringLiteral("limite"));
    // A statement that runs past the time-out gives exit 3. The folder is left as described by the
    // same rule as Ctrl-C.
    EXPECT_EQ(s.codigo, 3) << s.texto.toStdString() << s.erros.toStdString();
    EXPECT_TRUE(s.erros.contains(QStringLiteral("Erro: O banco de dados não respondeu em 3 segundos; o comando foi interrompido.")))
        << s.erros.toStdString();
    pastaComoAMensagemDiz(QStringLiteral("limite"));
}

}  // namespace
}  // namespace virer::teste
