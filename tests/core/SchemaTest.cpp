// The schema in db/schema.sql must hold every table, column, view and procedure the module's
// statements name: a fresh database is built from it and every statement of
// tests/core/statements.sql is prepared against it, so a missing or ambiguous column fails
// here rather than in a clerk's run. The procedures and views are then checked on small data.

#include "core/db/Sessao.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

namespace {

using virer::db::ErroBanco;
using virer::db::Sessao;

QString caminhoComandos()
{
    return virer::teste::caminhoFonte(QStringLiteral("tests/core/statements.sql"));
}

QString leTexto(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

struct Comando {
    QString origem;
    QString sql;
};

// Entries start at "--@ origin"; "--!" lines are notes; the rest, up to the next entry, is the
// statement with the run-time values as placeholders.
std::vector<Comando> leComandos(const QString& texto)
{
    static const std::map<QString, QString> valores = {
        {QStringLiteral("{sDtIni}"), QStringLiteral("'01.03.2011'")},
        {QStringLiteral("{sDtFim}"), QStringLiteral("'31.03.2011'")},
        {QStringLiteral("{DtIni}"), QStringLiteral("01.03.2011")},
        {QStringLiteral("{DtFim}"), QStringLiteral("31.03.2011")},
        {QStringLiteral("{mexer}"), QStringLiteral("2011")},
        {QStringLiteral("{MM}"), QStringLiteral("03")},
    };
    std::vector<Comando> comandos;
    for (const QString& linha : texto.split(QLatin1Char('\n'))) {
        if (linha.startsWith(QLatin1String("--@"))) {
            comandos.push_back({linha.mid(3).trimmed(), {}});
        } else if (!comandos.empty() && !linha.startsWith(QLatin1String("--!"))) {
            comandos.back().sql += linha + QLatin1Char('\n');
        }
    }
    for (Comando& c : comandos) {
        c.sql = c.sql.trimmed();
        for (const auto& [marca, valor] : valores)
            c.sql.replace(marca, valor);
    }
    return comandos;
}

// One database for the whole program: building it is the slow part. Data tests work inside a
// transaction that TearDown rolls back, so they never see each other's rows.
class Esquema : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        try {
            base_ = virer::teste::BaseTemporaria::comEsquema();
            base_->sessao().commit();
        } catch (const ErroBanco& e) {
            base_.reset();
            FAIL() << "schema script refused: " << e.texto().toStdString();
        } catch (const std::exception& e) {
            base_.reset();
            FAIL() << e.what();
        }
    }

    static void TearDownTestSuite() { base_.reset(); }

    void SetUp() override
    {
        if (!base_)
            FAIL() << "no database: the schema did not build (see above)";
    }

    void TearDown() override
    {
        if (base_ && db().emTransacao())
            db().rollback();
    }

    static Sessao& db() { return base_->sessao(); }

    static void executa(const char* sql) { db().executa(QString::fromUtf8(sql)); }

    // Rows of a query, each column as text (decimals with ".", dates dd/mm/yyyy).
    static std::vector<QStringList> linhas(const QString& sql, const QStringList& colunas)
    {
        std::vector<QStringList> resultado;
        auto c = db().prepara(sql);
        c.abre();
        while (c.proxima()) {
            QStringList linha;
            for (const QString& nome : colunas)
                linha << c.campo(nome).texto();
            resultado.push_back(linha);
        }
        return resultado;
    }

private:
    static inline std::unique_ptr<virer::teste::BaseTemporaria> base_;
};

TEST_F(Esquema, todoComandoDoModuloEPreparado)
{
    const QString texto = leTexto(caminhoComandos());
    ASSERT_FALSE(texto.isEmpty()) << "missing " << caminhoComandos().toStdString();
    const auto comandos = leComandos(texto);
    ASSERT_EQ(static_cast<qsizetype>(comandos.size()), texto.count(QLatin1String("\n--@")));

    QStringList recusados;
    for (const Comando& c : comandos) {
        if (c.sql.isEmpty() || c.sql.contains(QLatin1Char('{'))) {
            recusados << c.origem + QStringLiteral(": empty or with a placeholder left");
            continue;
        }
        try {
            db().prepara(c.sql);
        } catch (const ErroBanco& e) {
            recusados << c.origem + QStringLiteral(": ") + e.texto().simplified();
        }
    }
    EXPECT_TRUE(recusados.isEmpty()) << recusados.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Esquema, calculaApagarDescontaAnulacaoEPagamentosAteAData)
{
    executa("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (1, 15, 10, '01.03.2011', 500)");
    executa("INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM, REFORCO) "
            "VALUES (2, 1, 16, 10, '05.03.2011', 100, 'S')");
    executa("INSERT INTO DESPES (PKEMP, PKEMPA, NEMPG, FICHA, DATAE, VADEM) VALUES (3, 1, 17, 10, '06.03.2011', -50)");
    executa("INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, VALOR, DTLAN) VALUES (1, 15, 200, '10.03.2011')");
    executa("INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, VALOR, DTLAN) VALUES (2, 16, 100, '11.03.2011')");
    // paid in full: nothing left to pay
    executa("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (4, 18, 10, '01.03.2011', 70)");
    executa("INSERT INTO RATEIO_PAGAMENTO (PKEMP, NEMPG, VALOR, DTLAN) VALUES (4, 18, 70, '10.03.2011')");
    // committed after the date asked for
    executa("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (5, 19, 10, '01.04.2011', 30)");

    const QStringList cols{"FICHA", "PKEMP", "NEMPG", "VADEM"};
    EXPECT_EQ(linhas("SELECT * FROM CALCULA_APAGAR('31.03.2011') ORDER BY PKEMP", cols),
              (std::vector<QStringList>{{"10", "1", "15", "250.00"}}));
    // on the 5th: the reinforcement counts, the reversal and the payments come later
    EXPECT_EQ(linhas("SELECT * FROM CALCULA_APAGAR('05.03.2011') ORDER BY PKEMP", cols),
              (std::vector<QStringList>{{"10", "1", "15", "600.00"}, {"10", "4", "18", "70.00"}}));
}

TEST_F(Esquema, receitaNivelDaFichasOrcamentariasComPrevisaoEArrecadacaoDoPeriodo)
{
    executa("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCADA) VALUES (1, 1, 'N', '1112.04.00.01', 1000)");
    executa("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, ORCADA) VALUES (2, 1, 'S', '2112.01.00.00', 0)");
    executa("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE) VALUES (3, 1, 'N', NULL)");
    executa("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (1, '01.03.2011', 100)");
    executa("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (1, '31.03.2011', 25)");
    executa("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (1, '28.02.2011', 50)");
    executa("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (2, '15.03.2011', 30)");

    EXPECT_EQ(linhas("SELECT * FROM RECEITA_NIVEL('01.03.2011', '31.03.2011') ORDER BY FICHA",
                     {"FICHA", "N6", "ORCADA_INICIAL", "MES"}),
              (std::vector<QStringList>{{"1", "1112.04.00", "1000.00", "125.00"}, {"3", "", "0.00", "0.00"}}));
}

TEST_F(Esquema, viewLiqTemOEmpenhoInteiroOuSeusSubempenhos)
{
    executa("INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, DTLIQ) VALUES (1, 15, '01.03.2011', 500, '02.03.2011')");
    executa("INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM, DTLIQ) VALUES (2, 16, '01.03.2011', 90, '02.03.2011')");
    executa("INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALOR) VALUES (2, 1, '05.03.2011', 60)");
    executa("INSERT INTO DESSUB (PKEMP, NUMSUB, DTLIQ, VALOR) VALUES (2, 2, NULL, 30)");
    executa("INSERT INTO DESPES (PKEMP, NEMPG, DATAE, VADEM) VALUES (3, 17, '01.03.2011', 40)");

    EXPECT_EQ(linhas("SELECT * FROM VIEWLIQ ORDER BY PKEMP, NUMSUB", {"PKEMP", "NUMSUB", "DATAE", "VADEM"}),
              (std::vector<QStringList>{{"1", "0", "02/03/2011", "500.00"}, {"2", "1", "05/03/2011", "60.00"}}));
}

TEST_F(Esquema, viewVapagTemOrdensDiretasEPartesDeRateio)
{
    executa("INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM) VALUES (1, 15, 10, '01.03.2011', 500)");
    executa("INSERT INTO ORDPAG (ORDPG, COMP, DTPAG, FICHA, VAPAG) VALUES (1, 'N', '20.03.2011', 11, 5)");
    executa("INSERT INTO ORDPAG (ORDPG, COMP, DTPAG, VAPAG) VALUES (2, 'S', '10.03.2011', 200)");
    executa("INSERT INTO RATEIO_PAGAMENTO (ORDPG, PKEMP, NEMPG, VALOR, DTLAN) VALUES (2, 1, 15, 200, '10.03.2011')");

    EXPECT_EQ(linhas("SELECT * FROM VIEWVAPAG ORDER BY FICHA", {"FICHA", "DTPAG", "VAPAG"}),
              (std::vector<QStringList>{{"10", "10/03/2011", "200.00"}, {"11", "20/03/2011", "5.00"}}));
}

// One bank account with an opening balance of 1000 and one movement of every kind in March.
void contaComMovimentoDeMarco(void (*executa)(const char*))
{
    executa("INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA, SALDOINICIAL, DTLAN) "
            "VALUES ('12345', '001', '111201', 1, 1000, '01.01.2011')");
    // booked, not cleared: a cheque and a deposit
    executa("INSERT INTO ORDCAIBANCO (CONTA, DTLAN, NOME, CHEQN, DEBIT, DTCONTABILIZADO) "
            "VALUES ('12345', '10.03.2011', 'CHEQUE', '123', 200, '10.03.2011')");
    executa("INSERT INTO ORDCAIBANCO (CONTA, DTLAN, NOME, CREDI, DTCONTABILIZADO) "
            "VALUES ('12345', '11.03.2011', 'DEPOSITO A CREDITAR', 40, '11.03.2011')");
    // booked and cleared
    executa("INSERT INTO ORDCAIBANCO (CONTA, DTLAN, NOME, CREDI, DTCONCILIA, DTCONTABILIZADO) "
            "VALUES ('12345', '12.03.2011', 'DEPOSITO', 300, '12.03.2011', '12.03.2011')");
    // cleared, not booked: a fee and a bank credit
    executa("INSERT INTO ORDCAIBANCO (CONTA, DTLAN, NOME, DEBIT, DTCONCILIA) "
            "VALUES ('12345', '20.03.2011', 'TARIFA', 7, '20.03.2011')");
    executa("INSERT INTO ORDCAIBANCO (CONTA, DTLAN, NOME, CREDI, DTCONCILIA) "
            "VALUES ('12345', '21.03.2011', 'RENDIMENTO', 15, '21.03.2011')");
    // after the month
    executa("INSERT INTO ORDCAIBANCO (CONTA, DTLAN, NOME, DEBIT, DTCONTABILIZADO) "
            "VALUES ('12345', '02.04.2011', 'CHEQUE DE ABRIL', 99, '02.04.2011')");
}

TEST_F(Esquema, conciliaDaSaldoDoExtratoEItensPendentes)
{
    contaComMovimentoDeMarco(executa);
    EXPECT_EQ(linhas("SELECT * FROM CONCILIA('31.03.2011')", {"CONTA", "GRUPO", "NOME", "DTLAN", "CREDI", "DEBIT", "SALDO"}),
              (std::vector<QStringList>{
                  {"12345", "0", "SALDO CONFORME EXTRATO BANCARIO", "31/03/2011", "0.00", "0.00", "1308.00"},
                  {"12345", "1", "CHEQUE", "10/03/2011", "0.00", "200.00", "0.00"},
                  {"12345", "2", "DEPOSITO A CREDITAR", "11/03/2011", "40.00", "0.00", "0.00"},
                  {"12345", "3", "TARIFA", "20/03/2011", "0.00", "7.00", "0.00"},
                  {"12345", "4", "RENDIMENTO", "21/03/2011", "15.00", "0.00", "0.00"},
              }));
}

TEST_F(Esquema, ordCaiBancoAbreComOSaldoInicialQueChegaAoSaldoMensal)
{
    contaComMovimentoDeMarco(executa);
    const auto livro = linhas("SELECT * FROM PROCEDURE_ORDCAIBANCO('12345', '01.03.2011', '31.03.2011')",
                              {"NOME", "CREDI", "DEBIT", "DTCONCILIA", "DTCONTABILIZADO"});
    ASSERT_EQ(livro.size(), 6u);  // opening balance and the five movements of March
    EXPECT_EQ(livro.front(), (QStringList{"SALDO INICIAL", "1000.00", "0.00", "01/01/2011", ""}));

    // The monthly balance statement of the generation run keeps the opening balance and the
    // items the bank cleared in the year but that are not booked by the end of the month.
    EXPECT_EQ(linhas("SELECT (SUM(CREDI)-SUM(DEBIT)) AS VALOR FROM PROCEDURE_ORDCAIBANCO('12345','01.03.2011','31.03.2011') WHERE"
                     " (DTCONCILIA IS NULL OR DTCONCILIA <='31.03.2011')"
                     " AND ((DTCONTABILIZADO IS NULL OR DTCONTABILIZADO>'31.03.2011') OR (EXTRACT(YEAR FROM DTCONTABILIZADO)<2011))"
                     " AND (EXTRACT(YEAR FROM DTCONCILIA)>=2011)",
                     {"VALOR"}),
              (std::vector<QStringList>{{"1008.00"}}));
}

TEST_F(Esquema, razaoExtraDaSaldoAnteriorEMovimentoDasFichasExtra)
{
    executa("INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO) VALUES (1, '211201', 'CONSIGNACOES INSS')");
    executa("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO, VINGRUPO, VINCODIGO) VALUES (2, 1, 'S', '211201', '001', '100')");
    executa("INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, BALCO, VINGRUPO, VINCODIGO) VALUES (3, 1, 'S', '211202', '002', '100')");
    executa("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (2, '15.02.2011', 30)");
    executa("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (2, '16.03.2011', 20)");
    executa("INSERT INTO RECEIT (FICHA, DTLAN, VAREC) VALUES (3, '16.03.2011', 99)");
    executa("INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, BALCO, VINGRUPO, VINCODIGO) VALUES (11, 1, 'S', '211201', '001', '100')");
    executa("INSERT INTO ORDPAG (ORDPG, COMP, DTPAG, FICHA, VAPAG) VALUES (1, 'N', '20.03.2011', 11, 5)");
    executa("INSERT INTO ORDPAG (ORDPG, COMP, DTPAG, FICHA, VAPAG) VALUES (2, 'N', '01.04.2011', 11, 8)");

    const QStringList cols{"EMPRESA", "EXTRA", "TITCO", "DTLAN", "NOME", "SALDO_INICIAL", "CREDI", "DEBIT", "SALDO"};
    EXPECT_EQ(linhas("SELECT * FROM RAZAO_EXTRA('001', '%', '01.03.2011', '31.03.2011')", cols),
              (std::vector<QStringList>{
                  {"1", "2", "CONSIGNACOES INSS", "01/03/2011", "SALDO ANTERIOR", "30.00", "0.00", "0.00", "30.00"},
                  {"1", "2", "CONSIGNACOES INSS", "16/03/2011", "RECEBIMENTO", "0.00", "20.00", "0.00", "20.00"},
                  {"1", "11", "CONSIGNACOES INSS", "20/03/2011", "PAGAMENTO", "0.00", "0.00", "5.00", "-5.00"},
              }));
    // With both patterns "%", as the annexes call it, every extra ficha comes in; the sum of
    // SALDO per ficha is its balance at the end of the period.
    EXPECT_EQ(linhas("SELECT A.EXTRA, SUM(A.SALDO) AS SALDO FROM RAZAO_EXTRA('%', '%', '01.03.2011', '31.03.2011') A"
                     " GROUP BY A.EXTRA ORDER BY A.EXTRA",
                     {"EXTRA", "SALDO"}),
              (std::vector<QStringList>{{"2", "50.00"}, {"3", "99.00"}, {"11", "-5.00"}}));
}

TEST_F(Esquema, geradoresDaoChavesAsLinhasQueNaoTrazem)
{
    executa("INSERT INTO RATEIO_PAGAMENTO (PKEMP, VALOR) VALUES (1, 10)");
    executa("INSERT INTO RATEIO_PAGAMENTO (PKEMP, VALOR) VALUES (1, 20)");
    executa("INSERT INTO DESALD (FICHA, DECRETO, IE, VALOR) VALUES (1, 7, 1, 10)");
    const auto ids = linhas("SELECT ID FROM RATEIO_PAGAMENTO ORDER BY VALOR", {"ID"});
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_FALSE(ids[0][0].isEmpty());
    EXPECT_NE(ids[0], ids[1]);
    EXPECT_FALSE(linhas("SELECT NLANC FROM DESALD", {"NLANC"}).at(0).at(0).isEmpty());
}

// The register windows write by these keys, and a second row with the same key must be
// refused with a message that names the primary key (TrataErro looks for "PK_").
TEST_F(Esquema, registroDeLicitacoesRecusaChaveRepetida)
{
    const char* casos[][2] = {
        {"INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE) VALUES (1, '00012/2012', '1 - Concorrência')",
         "PK_TCEPI_LICIT"},
        {"INSERT INTO TCEPI_PARTICIPANTES (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO) "
         "VALUES (1, '00012/2012', '1 - Concorrência', '123.456.789-01')",
         "PK_TCEPI_PARTICIPANTES"},
        {"INSERT INTO TCEPI_PROPOSTA (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO) "
         "VALUES (1, '00012/2012', '1 - Concorrência', '123.456.789-01')",
         "PK_TCEPI_PROPOSTA"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso[1]);
        executa(caso[0]);
        try {
            executa(caso[0]);
            ADD_FAILURE() << "a repeated key was accepted";
        } catch (const ErroBanco& e) {
            EXPECT_TRUE(e.texto().contains(QLatin1String(caso[1]))) << e.texto().toStdString();
        }
    }
    // Another modality is another procurement, with participants of its own.
    executa("INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE) VALUES (1, '00012/2012', '3 - Convite')");
    executa("INSERT INTO TCEPI_PARTICIPANTES (EMPRESA, NUMERO, MODALIDADE, DOCUMENTO) "
            "VALUES (1, '00012/2012', '3 - Convite', '123.456.789-01')");
}

}  // namespace
