// Reports over the session's rows: a query streamed into the layout, and the error report's
// header read from the installation record by the command line.

#include "reports/Composicao.h"

#include "core/db/Sessao.h"
#include "export/LogErros.h"
#include "support/BaseTeste.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace virer::relatorios;

namespace {

// The NULL row sorts last and forms its own group. Group A totals 1234.50 + 0.10 = 1.234,60, and
// the null group totals -0,20.
TEST(RelatorioConsulta, LinhasDaBaseComValoresExatosDatasESomas)
{
    virer::teste::BaseTemporaria base(QStringLiteral(
        "CREATE TABLE MOV (GRUPO VARCHAR(10), DATA DATE, VALOR NUMERIC(18,2), QTD INTEGER);\n"
        "COMMIT;\n"
        "INSERT INTO MOV VALUES ('A', '2011-03-05', 1234.50, 1);\n"
        "INSERT INTO MOV VALUES ('A', '2011-03-06', 0.10, 2);\n"
        "INSERT INTO MOV VALUES (NULL, NULL, -0.20, NULL);\n"
        "COMMIT;\n"));
    virer::db::Consulta c = base.sessao().prepara(QStringLiteral("SELECT * FROM MOV ORDER BY GRUPO NULLS LAST, DATA"));
    c.abre();
    // The layout reads its rows straight from the already opened query.
    FonteConsulta fonte(c);

    Descricao d;
    Grupo g;
    g.campo = QStringLiteral("GRUPO");
    g.rodape.altura = 5;
    Item total;
    total.tipo = TipoItem::Soma;
    total.campo = QStringLiteral("VALOR");
    total.grupo = 0;
    total.largura = 50;
    total.texto = QStringLiteral("Total ");
    total.formato = QStringLiteral("#,0.00;-#,0.00");
    g.rodape.itens.push_back(total);
    d.grupos.push_back(g);
    d.detalhe.altura = 5;
    auto campo = [](double x, const QString& nome, const QString& formato) {
        Item i;
        i.tipo = TipoItem::Campo;
        i.x = x;
        i.largura = 40;
        i.campo = nome;
        i.formato = formato;
        return i;
    };
    d.detalhe.itens = {campo(0, QStringLiteral("DATA"), {}), campo(50, QStringLiteral("VALOR"), QStringLiteral("#,0.00;-#,0.00")),
                       campo(100, QStringLiteral("QTD"), QStringLiteral("0000"))};
    const ModeloPaginas m = compoe(d, fonte);
    // Each expected value is matched with a leading blank and a trailing newline, so a match
    // covers the whole printed text. This shows the date as 05/03/2011, and the "0000" format pads
    // QTD 2 to 0002.
    const QString dump = m.despejo();
    EXPECT_TRUE(dump.contains(QStringLiteral(" 05/03/2011\n"))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral(" 1.234,50\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral(" 0002\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral(" Total 1.234,60\n")));
    EXPECT_TRUE(dump.contains(QStringLiteral(" Total -0,20\n")));
}

TEST(ComandoErros, CabecalhoComOsDadosDaInstalacao)
{
    // The CADCLI row supplies the name, address and tax number expected in the report header for
    // the 2011 installation.
    virer::teste::InstalacaoTeste inst(2011, QStringLiteral(
        "INSERT INTO CADCLI (MEXER, CLNT1, ENDERE, CGC) VALUES ('2011', 'PREFEITURA DE TESTE', 'RUA A, 1', '00.000.000/0001-91');\n"
        "COMMIT;\n"));
    virer::exporta::LogErros log;
    log.escreve(15, QStringLiteral("EMPENHOS"), QStringLiteral("19"), QStringLiteral("CPF/CNPJ DO CREDOR INVALIDO"),
                QStringLiteral("INFORME O CPF"));
    // The CLI reads the error log from the installation folder under this file name.
    log.salva(inst.pasta() + QStringLiteral("/LOG_ERROS.XML"));

    // VIRER_CLI overrides where the command is found; otherwise it is looked up relative to the
    // test binary's folder.
    QString cli = qEnvironmentVariable("VIRER_CLI");
    if (cli.isEmpty())
        cli = QCoreApplication::applicationDirPath() + QStringLiteral("/../src/app/virer-cli");
    QTemporaryDir saida;
    const QString pdf = saida.filePath(QStringLiteral("e.pdf"));
    QProcess p;
    p.start(cli, {QStringLiteral("--instalacao"), inst.pasta(), QStringLiteral("erros"), QStringLiteral("--pdf"), pdf});
    // The CLI gets up to 120 s to write the PDF, and a nonzero exit reports its stderr.
    ASSERT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    QProcess texto;
    // pdftotext with -layout and "-" writes the PDF's text, in page layout, to standard output for
    // the checks below.
    texto.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(texto.waitForFinished(60000));
    const QString t = QString::fromUtf8(texto.readAllStandardOutput());
    for (const char* esperado : {"PREFEITURA DE TESTE", "RUA A, 1", "00.000.000/0001-91", "Exercício: 2011", "Página 1 de 1",
                                 "Tipo:", "EMPENHOS", "ID:", "19", "CPF/CNPJ DO CREDOR INVALIDO", "INFORME O CPF"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

}  // namespace
