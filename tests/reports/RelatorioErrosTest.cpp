// The error report: its pages on a small log (golden dump), its PDF read back, and the
// command line's `erros`.

#include "reports/RelatorioErros.h"

#include "support/BaseTeste.h"

#include "export/LogErros.h"
#include "reports/Composicao.h"
#include "reports/Pintor.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using virer::exporta::LogErros;
using namespace virer::relatorios;

namespace {

// Golden files are read from the source tree, so a rewrite lands in the repository copy.
QString pastaGolden()
{
    return virer::teste::caminhoFonte(QStringLiteral("tests/reports/golden/"));
}

// Two kinds met alternately, several IDs, one ID empty, and a solution long enough to go on
// over a page break.
LogErros logPequeno()
{
    // 120 steps joined by spaces make a solution long enough to cross the page break.
    QStringList passos;
    for (int i = 1; i <= 120; ++i)
        passos << QStringLiteral("Passo %1: confira o cadastro da dotação, o código do órgão e da unidade, e salve.").arg(i);
    LogErros log;
    log.escreve(1, QStringLiteral("PPA/LDO"), QStringLiteral("0001"), QStringLiteral("Programa sem código do TCE."),
                QStringLiteral("Informe o código do programa no cadastro de programas."));
    log.escreve(2, QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("02.001"),
                QStringLiteral("Unidade sem relacionamento."), QStringLiteral("Relacione a unidade ao código do SAGRES."));
    log.escreve(1, QStringLiteral("PPA/LDO"), QStringLiteral("0002"), QStringLiteral("Ação sem meta física."),
                passos.join(QLatin1Char(' ')));
    // The entry with an empty ID, which must still be printed.
    log.escreve(1, QStringLiteral("PPA/LDO"), QString(), QStringLiteral("Programa sem nome."),
                QStringLiteral("Informe o nome."));
    log.escreve(2, QStringLiteral("UNIDADE ORCAMENTARIA"), QStringLiteral("02.002"),
                QStringLiteral("Unidade sem relacionamento."), QStringLiteral("Relacione a unidade ao código do SAGRES."));
    return log;
}

CabecalhoErros cabecalho()
{
    // Four header fields; the last is the year, shown in the PDF as "Exercício: 2011".
    return {QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL"), QStringLiteral("RUA DAS FLORES, 100 - CENTRO"),
            QStringLiteral("08.888.999/0001-10"), QStringLiteral("2011")};
}

// Runs pdftotext with -layout, writing to stdout ("-"). A run that fails or exceeds 60 s is
// recorded as a failure and returns empty text, so the caller's checks fail too.
QString lePdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(RelatorioErros, PaginasDoLogPequenoIguaisAoGolden)
{
    const ModeloPaginas m = compoeErros(logPequeno(), cabecalho());
    // The dump is the page model as text, one line per item led by its page number, which the
    // regexes below rely on.
    const QString obtido = m.despejo();
    const QString caminho = pastaGolden() + QStringLiteral("erros.txt");
    // With VIRER_ATUALIZA_GOLDEN set, the file is rewritten from this output before it is read
    // back, so the comparison passes and only the checks below guard the content.
    if (qEnvironmentVariableIsSet("VIRER_ATUALIZA_GOLDEN")) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(obtido.toUtf8());
    }
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    const QString esperado = QString::fromUtf8(f.readAll());
    // Compared as std::string so gtest shows both texts on failure.
    EXPECT_EQ(obtido.toStdString(), esperado.toStdString());

    // What the golden file must show, checked here too so that a regenerated file cannot hide it.
    ASSERT_EQ(m.quantasPaginas(), 2);
    EXPECT_TRUE(obtido.contains(QStringLiteral(" Página 1 de 2\n")));
    EXPECT_TRUE(obtido.contains(QStringLiteral(" Página 2 de 2\n")));
    // Kind headings start with "B "; the first PPA/LDO heading must come before the first UNIDADE
    // ORCAMENTARIA one.
    const qsizetype ppa = obtido.indexOf(QStringLiteral("B PPA/LDO\n"));
    const qsizetype unidade = obtido.indexOf(QStringLiteral("B UNIDADE ORCAMENTARIA\n"));
    ASSERT_GE(ppa, 0);
    EXPECT_GT(unidade, ppa);
    // The kind and the record going on from page 1 are named again at the top of page 2.
    EXPECT_TRUE(obtido.contains(QRegularExpression(QStringLiteral("\n2 [^\n]*B PPA/LDO\n2 [^\n]*----\n2 [^\n]*B ID:\n2 [^\n]*B 0002\n"))));
    // The long solution starts on page 1 and ends on page 2, the following ID after it.
    EXPECT_TRUE(obtido.contains(QRegularExpression(QStringLiteral("\n1 [^\n]* Passo 1: "))));
    // "e salve." at a line's end on page 2 is the last step's ending, and the empty-ID entry
    // "Programa sem nome." follows on that page.
    EXPECT_TRUE(obtido.contains(QRegularExpression(QStringLiteral("\n2 [^\n]*e salve\\.\n"))));
    EXPECT_TRUE(obtido.contains(QRegularExpression(QStringLiteral("\n2 [^\n]* Programa sem nome\\.\n"))));
}

TEST(RelatorioErros, PdfComTextoSelecionavel)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("erros.pdf"));
    // Text is selectable when pdftotext can read it back.
    salvaPdf(compoeErros(logPequeno(), cabecalho()), pdf);
    const QString texto = lePdf(pdf);
    // The whole extracted text is printed if the title is missing, to show what came out instead.
    EXPECT_TRUE(texto.contains(QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO SAGRES"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("PREFEITURA MUNICIPAL DE SERRA AZUL")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Exercício: 2011")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de 2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 2 de 2")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Solução:")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Relacione a unidade ao código do SAGRES.")));
}

TEST(RelatorioErros, PdfQueNaoPodeSerGravadoNaoDeixaArquivo)
{
    QTemporaryDir dir;
    const ModeloPaginas m = compoeErros(logPequeno(), cabecalho());
    const QString semPasta = dir.filePath(QStringLiteral("nao/existe/erros.pdf"));
    // salvaPdf must throw ErroRelatorio naming the path; reaching the next line means it did not
    // throw.
    try {
        salvaPdf(m, semPasta);
        ADD_FAILURE() << "no error";
    } catch (const ErroRelatorio& e) {
        EXPECT_TRUE(QString::fromStdString(e.what()).contains(QStringLiteral("nao/existe/erros.pdf"))) << e.what();
    }
    // No file may be left at the path that failed.
    EXPECT_FALSE(QFileInfo::exists(semPasta));
    // A folder in the way of the name: the folder stays as it was, nothing beside it.
    const QString pasta = dir.filePath(QStringLiteral("ocupado.pdf"));
    // A folder named like the PDF makes the write fail. The folder must survive, and no file may
    // be left in the temporary directory.
    ASSERT_TRUE(QDir().mkpath(pasta));
    EXPECT_THROW(salvaPdf(m, pasta), ErroRelatorio);
    EXPECT_TRUE(QFileInfo(pasta).isDir());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
}

// --- the command line ----------------------------------------------------------------------

struct Execucao {
    // -1 stays when the program was not found, did not finish or did not exit normally.
    int codigo = -1;
    QString saida;
    QString erros;
};

Execucao executaCli(const QStringList& argumentos)
{
    // VIRER_CLI overrides the default path, which is relative to the test binary's folder.
    QString cli = qEnvironmentVariable("VIRER_CLI");
    if (cli.isEmpty())
        cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/virer-cli");
    Execucao r;
    if (!QFileInfo(cli).isExecutable()) {
        ADD_FAILURE() << "virer-cli not found: " << cli.toStdString() << " (set VIRER_CLI)";
        return r;
    }
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Headless by itself: no display and no platform chosen for it.
    ambiente.remove(QStringLiteral("QT_QPA_PLATFORM"));
    ambiente.remove(QStringLiteral("DISPLAY"));
    ambiente.remove(QStringLiteral("WAYLAND_DISPLAY"));
    p.setProcessEnvironment(ambiente);
    p.start(cli, argumentos);
    // After 120 s the process is killed and waited for, so none is left running.
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        ADD_FAILURE() << "virer-cli did not finish";
        return r;
    }
    // A crash counts as -1 even if exitCode would read 0.
    r.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.saida = QString::fromUtf8(p.readAllStandardOutput());
    r.erros = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(ComandoErros, LogAusenteOuCorrompidoFalhaDizendoQualArquivo)
{
    QTemporaryDir inst;
    const QString pdf = inst.filePath(QStringLiteral("e.pdf"));
    // No LOG_ERROS.XML in the installation: exit code 3, stderr names the file, and no PDF is
    // created.
    Execucao r = executaCli({QStringLiteral("erros"), QStringLiteral("--pdf"), pdf, QStringLiteral("--instalacao"), inst.path()});
    EXPECT_EQ(r.codigo, 3) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("LOG_ERROS.XML"))) << r.erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));

    QFile log(inst.filePath(QStringLiteral("LOG_ERROS.XML")));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    // A truncated XML log must fail the same way.
    log.write("<DATAPACKET><METADATA><FIELDS>");
    log.close();
    // --instalacao here comes before the command, where the first run gave it after.
    r = executaCli({QStringLiteral("--instalacao"), inst.path(), QStringLiteral("erros"), QStringLiteral("--pdf"), pdf});
    EXPECT_EQ(r.codigo, 3) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains(QStringLiteral("LOG_ERROS.XML"))) << r.erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

TEST(ComandoErros, GravaOPdfDoLogOuAPaginaSemDados)
{
    QTemporaryDir inst;
    const QString caminhoLog = inst.filePath(QStringLiteral("LOG_ERROS.XML"));
    const QString pdf = inst.filePath(QStringLiteral("e.pdf"));

    // An empty log saved: exit 0, and the PDF holds the no-errors page.
    LogErros().salva(caminhoLog);
    Execucao r = executaCli({QStringLiteral("erros"), QStringLiteral("--pdf"), pdf, QStringLiteral("--instalacao"), inst.path()});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    EXPECT_TRUE(lePdf(pdf).contains(QStringLiteral("Nenhum erro registrado na última geração.")));

    // The same PDF path is written again, now from the small log.
    logPequeno().salva(caminhoLog);
    r = executaCli({QStringLiteral("erros"), QStringLiteral("--pdf"), pdf, QStringLiteral("--instalacao"), inst.path()});
    EXPECT_EQ(r.codigo, 0) << r.erros.toStdString();
    const QString texto = lePdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("Página 1 de 2"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("UNIDADE ORCAMENTARIA")));

    // A missing folder gives code 3, the path in stderr, and no file.
    const QString semPasta = inst.filePath(QStringLiteral("nao/existe.pdf"));
    r = executaCli({QStringLiteral("erros"), QStringLiteral("--pdf"), semPasta, QStringLiteral("--instalacao"), inst.path()});
    EXPECT_EQ(r.codigo, 3);
    EXPECT_TRUE(r.erros.contains(QStringLiteral("nao/existe.pdf"))) << r.erros.toStdString();
    EXPECT_FALSE(QFileInfo::exists(semPasta));
}

}  // namespace
