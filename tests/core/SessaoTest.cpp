// The session over real temporary databases: types, text, parameters, transactions.

#include "core/Decimal.h"
#include "core/Texto.h"
#include "core/db/Sessao.h"
#include "core/db/Transacao.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

#include <QDate>
#include <stdexcept>
#include <QDateTime>

using virer::Decimal;
using virer::db::Consulta;
using virer::db::ErroBanco;
using virer::db::Sessao;
using virer::db::Transacao;
using virer::db::Valor;
using virer::teste::BaseTemporaria;

namespace {

// Two tables give one column for each storage kind the tests read back: text in WIN1252 and
// without a character set as VARCHAR, CHAR and text BLOB, plus a binary BLOB, and NUMERIC/DECIMAL
// at several precisions beside integer, double, date and timestamp columns.
const char* kDdl = R"SQL(
CREATE TABLE TEXTOS (
  ID INTEGER NOT NULL PRIMARY KEY,
  W VARCHAR(40) CHARACTER SET WIN1252,
  N VARCHAR(40),
  CW CHAR(8) CHARACTER SET WIN1252,
  CN CHAR(8),
  BW BLOB SUB_TYPE 1 CHARACTER SET WIN1252,
  BN BLOB SUB_TYPE 1,
  BB BLOB SUB_TYPE 0
);
CREATE TABLE VALORES (
  ID INTEGER NOT NULL PRIMARY KEY,
  V NUMERIC(15,2),
  V4 NUMERIC(18,4),
  D3 DECIMAL(9,3),
  S1 NUMERIC(4,1),
  I INTEGER,
  G BIGINT,
  F DOUBLE PRECISION,
  DT DATE,
  TS TIMESTAMP,
  T VARCHAR(30)
);
)SQL";

// Each test gets its own temporary database built from kDdl, so rows one test inserts never reach
// another.
std::unique_ptr<BaseTemporaria> novaBase()
{
    return std::make_unique<BaseTemporaria>(QString::fromLatin1(kDdl));
}

// One value read back through a fresh statement.
Valor leUm(Consulta& c)
{
    // Opens, or reopens, the statement with its current parameters and returns the first column of
    // the first row; EXPECT is used rather than ASSERT because gtest's ASSERT can only be used in
    // functions returning void.
    c.abre();
    EXPECT_TRUE(c.proxima());
    return c.campo(0);
}

// Turns a hex spelling into raw bytes, so a test can pass bytes exactly as they would be stored.
QByteArray win1252(const char* hex)
{
    return QByteArray::fromHex(hex);
}

}  // namespace

TEST(Sessao, CriaBaseDialeto3Pagina8192SemCharset)
{
    auto base = novaBase();
    Consulta c = base->sessao().prepara(
        "SELECT MON$SQL_DIALECT AS DIALETO, MON$PAGE_SIZE AS PAGINA, "
        "(SELECT TRIM(RDB$CHARACTER_SET_NAME) FROM RDB$DATABASE) AS CHARSET FROM MON$DATABASE");
    c.abre();
    ASSERT_TRUE(c.proxima());
    EXPECT_EQ(c.campo("DIALETO").inteiro(), 3);
    EXPECT_EQ(c.campo("PAGINA").inteiro(), 8192);
    // No default character set: NULL, or NONE as some versions write it.
    const QString charset = c.campo("CHARSET").texto();
    EXPECT_TRUE(charset.isEmpty() || charset == "NONE") << charset.toStdString();
    // The monitoring table holds a single row for the database, so a second fetch must find
    // nothing.
    EXPECT_FALSE(c.proxima());
}

TEST(Sessao, ConexaoSemCharsetDeConexao)
{
    auto base = novaBase();
    Consulta c = base->sessao().prepara(
        "SELECT TRIM(C.RDB$CHARACTER_SET_NAME) FROM MON$ATTACHMENTS A "
        "JOIN RDB$CHARACTER_SETS C ON C.RDB$CHARACTER_SET_ID = A.MON$CHARACTER_SET_ID "
        "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    // The attachment's character set is looked up through CURRENT_CONNECTION; NONE is expected
    // because the session declares no connection character set.
    EXPECT_EQ(leUm(c).texto(), "NONE");
}

// Windows-1252 bytes come back as the same characters, from WIN1252 columns and from
// columns without a character set, whatever way they were written.
TEST(Sessao, TextoWin1252EmColunasWin1252ESemCharset)
{
    auto base = novaBase();
    Sessao& s = base->sessao();
    const QString texto = QString::fromUtf8("Ação É ü “ok” €");
    // Through parameters...
    s.executa("INSERT INTO TEXTOS (ID, W, N) VALUES (1, ?, ?)", {texto, texto});
    // ...and through the statement's own text.
    s.executa(QString("INSERT INTO TEXTOS (ID, W, N) VALUES (2, '%1', '%1')").arg(texto));
    // ...and as raw bytes written by another program.
    const QByteArray bytes = win1252("41E7E36F20C920FC209320");  // "Ação É ü “ "
    // Passed as a QByteArray, the value is expected to reach the column byte for byte, which the
    // last check of this test confirms on N.
    s.executa("INSERT INTO TEXTOS (ID, W, N) VALUES (3, ?, ?)", {bytes, bytes});
    s.commit();

    // Casting to OCTETS reads the stored bytes with no character set conversion, so the hex
    // comparison sees exactly what was written.
    Consulta c = s.prepara("SELECT W, N, CAST(W AS VARCHAR(40) CHARACTER SET OCTETS) AS WB, "
                           "CAST(N AS VARCHAR(40) CHARACTER SET OCTETS) AS NB FROM TEXTOS WHERE ID = ?");
    // Rows 1 and 2, written by parameter and by literal, must store identical bytes and read back
    // the same text.
    for (int id : {1, 2}) {
        c.define(0, id);
        c.abre();
        ASSERT_TRUE(c.proxima());
        EXPECT_EQ(c.campo("W").texto(), texto) << id;
        EXPECT_EQ(c.campo("N").texto(), texto) << id;
        // Stored as one Windows-1252 byte per character.
        EXPECT_EQ(c.campo("WB").bytes().toHex(), QByteArray("41e7e36f20c920fc20936f6b942080")) << id;
        EXPECT_EQ(c.campo("NB").bytes().toHex(), QByteArray("41e7e36f20c920fc20936f6b942080")) << id;
    }
    c.define(0, 3);
    c.abre();
    ASSERT_TRUE(c.proxima());
    // Row 3's bytes stop after the opening quote and a blank, so its expected text is shorter than
    // texto.
    EXPECT_EQ(c.campo("W").texto(), QString::fromUtf8("Ação É ü “ "));
    EXPECT_EQ(c.campo("N").texto(), QString::fromUtf8("Ação É ü “ "));
    EXPECT_EQ(c.campo("N").bytes(), bytes);
}

TEST(Sessao, CharMantemBrancosFinais)
{
    auto base = novaBase();
    Sessao& s = base->sessao();
    // CHAR(8) pads on the server to eight characters, and the reads must keep that padding, both
    // as text and as raw bytes.
    s.executa("INSERT INTO TEXTOS (ID, CW, CN) VALUES (1, ?, 'ab')", {QString::fromUtf8("çé")});
    Consulta c = s.prepara("SELECT CW, CN, W FROM TEXTOS");
    c.abre();
    ASSERT_TRUE(c.proxima());
    EXPECT_EQ(c.campo("CW").texto(), QString::fromUtf8("çé      "));
    EXPECT_EQ(c.campo("CN").texto(), "ab      ");
    EXPECT_EQ(c.campo("CN").bytes(), QByteArray("ab      "));
    EXPECT_EQ(c.campo("CW").tipo(), Valor::Tipo::Texto);
    // W was not given in this insert, so it reads as NULL.
    EXPECT_TRUE(c.campo("W").nulo());
}

TEST(Sessao, BlobsLidosInteirosTextoEBinario)
{
    auto base = novaBase();
    Sessao& s = base->sessao();
    // Larger than one segment, so the reader has to loop.
    QString longo;
    for (int i = 0; i < 20000; ++i)
        longo += QString::fromUtf8("linha %1 ação\r\n").arg(i);
    QByteArray binario;
    // i % 256 cycles through every byte value, so a byte that any text conversion altered or
    // dropped would break the comparison.
    for (int i = 0; i < 200000; ++i)
        binario.append(char(i % 256));
    // BW receives the QString while BN receives its Windows-1252 bytes, yet both must read back as
    // the same longo.
    s.executa("INSERT INTO TEXTOS (ID, BW, BN, BB) VALUES (1, ?, ?, ?)", {longo, virer::paraWin1252(longo), binario});
    s.executa("INSERT INTO TEXTOS (ID) VALUES (2)");
    Consulta c = s.prepara("SELECT BW, BN, BB FROM TEXTOS ORDER BY ID");
    c.abre();
    ASSERT_TRUE(c.proxima());
    EXPECT_EQ(c.campo("BW").tipo(), Valor::Tipo::Blob);
    EXPECT_EQ(c.campo("BW").texto(), longo);
    EXPECT_EQ(c.campo("BN").texto(), longo);
    EXPECT_EQ(c.campo("BB").bytes(), binario);
    ASSERT_TRUE(c.proxima());
    EXPECT_TRUE(c.campo("BW").nulo());
    // A NULL binary blob reads as an empty QByteArray through bytes().
    EXPECT_EQ(c.campo("BB").bytes(), QByteArray());
    EXPECT_FALSE(c.proxima());
}

// NUMERIC and DECIMAL come back exactly, whatever their storage (16, 32 or 64 bits).
TEST(Sessao, NumericExato)
{
    auto base = novaBase();
    Sessao& s = base->sessao();
    // The columns cover 64-bit storage (NUMERIC(15,2), NUMERIC(18,4)), 32-bit (DECIMAL(9,3)) and
    // 16-bit (NUMERIC(4,1)), with large, small negative and zero amounts in each.
    s.executa("INSERT INTO VALORES (ID, V, V4, D3, S1) VALUES (1, 12345678901234.56, 12345678901234.5678, 123456.789, 123.4)");
    s.executa("INSERT INTO VALORES (ID, V, V4, D3, S1) VALUES (2, -0.01, -0.0001, -999999.999, -999.9)");
    s.executa("INSERT INTO VALORES (ID, V, V4, D3, S1) VALUES (3, 0, -12345678901234.5678, 0.001, 0)");
    // Each case gives the scaled integer and its scale: for example 123456.789 at scale 3 is
    // 123456789, and texto() must print exactly that many digits after the point.
    struct Caso {
        int id;
        const char* coluna;
        qint64 valor;
        int escala;
        const char* texto;
    } casos[] = {
        {1, "V", 1234567890123456, 2, "12345678901234.56"},
        {1, "V4", 123456789012345678, 4, "12345678901234.5678"},
        {1, "D3", 123456789, 3, "123456.789"},
        {1, "S1", 1234, 1, "123.4"},
        {2, "V", -1, 2, "-0.01"},
        {2, "V4", -1, 4, "-0.0001"},
        {2, "D3", -999999999, 3, "-999999.999"},
        {2, "S1", -9999, 1, "-999.9"},
        {3, "V", 0, 2, "0.00"},
        {3, "V4", -123456789012345678, 4, "-12345678901234.5678"},
        {3, "D3", 1, 3, "0.001"},
    };
    Consulta c = s.prepara("SELECT * FROM VALORES WHERE ID = ?");
    for (const Caso& caso : casos) {
        c.define(0, caso.id);
        c.abre();
        ASSERT_TRUE(c.proxima());
        const Valor v = c.campo(caso.coluna);
        EXPECT_EQ(v.tipo(), Valor::Tipo::Decimal) << caso.coluna;
        // The expected Decimal carries the column's scale, so row 3's zero in V must read as {0,
        // 2} and print as 0.00.
        EXPECT_EQ(v.decimal(), (Decimal{caso.valor, caso.escala})) << caso.id << caso.coluna;
        EXPECT_EQ(v.texto(), caso.texto) << caso.id << caso.coluna;
    }
    c.define(0, 1);
    c.abre();
    ASSERT_TRUE(c.proxima());
    EXPECT_EQ(c.campo("V").inteiro(), 12345678901234);  // truncated
    // numero() gives a double, so S1's 1234 at scale 1 is compared as 123.4 within double
    // tolerance.
    EXPECT_DOUBLE_EQ(c.campo("S1").numero(), 123.4);
}

TEST(Sessao, InteirosDoubleDatasENulos)
{
    auto base = novaBase();
    Sessao& s = base->sessao();
    // The extremes of INTEGER and BIGINT and a leap day show that nothing is narrowed or shifted
    // on the way back.
    s.executa("INSERT INTO VALORES (ID, I, G, F, DT, TS) VALUES "
              "(1, -2147483648, 9223372036854775807, 0.1, '29.02.2012', '31.12.2011 23:59:58')");
    s.executa("INSERT INTO VALORES (ID) VALUES (2)");
    Consulta c = s.prepara("SELECT I, G, F, DT, TS, V, T, CAST(NULL AS DATE) AS NADA FROM VALORES ORDER BY ID");
    c.abre();
    ASSERT_TRUE(c.proxima());
    EXPECT_EQ(c.campo("I").tipo(), Valor::Tipo::Inteiro);
    EXPECT_EQ(c.campo("I").inteiro(), -2147483648LL);
    EXPECT_EQ(c.campo("G").inteiro(), 9223372036854775807LL);
    EXPECT_EQ(c.campo("G").texto(), "9223372036854775807");
    EXPECT_EQ(c.campo("F").tipo(), Valor::Tipo::Double);
    EXPECT_DOUBLE_EQ(c.campo("F").numero(), 0.1);
    EXPECT_EQ(c.campo("DT").tipo(), Valor::Tipo::Data);
    EXPECT_EQ(c.campo("DT").data(), QDate(2012, 2, 29));
    // texto() of a date is written day/month/year with slashes, unlike the dotted form the insert
    // used.
    EXPECT_EQ(c.campo("DT").texto(), "29/02/2012");
    EXPECT_EQ(c.campo("TS").tipo(), Valor::Tipo::DataHora);
    EXPECT_EQ(c.campo("TS").dataHora(), QDateTime(QDate(2011, 12, 31), QTime(23, 59, 58)));
    EXPECT_EQ(c.campo("TS").data(), QDate(2011, 12, 31));
    EXPECT_TRUE(c.campo("NADA").nulo());
    ASSERT_TRUE(c.proxima());
    // Row 2 sets only ID, so every other column is NULL; each accessor must then give its empty
    // value instead of throwing.
    for (const char* coluna : {"I", "G", "F", "DT", "TS", "V", "T"}) {
        const Valor v = c.campo(coluna);
        EXPECT_TRUE(v.nulo()) << coluna;
        EXPECT_EQ(v.tipo(), Valor::Tipo::Nulo) << coluna;
        EXPECT_EQ(v.texto(), "") << coluna;
        EXPECT_EQ(v.inteiro(), 0) << coluna;
        EXPECT_EQ(v.decimal(), Decimal{}) << coluna;
        EXPECT_FALSE(v.data().isValid()) << coluna;
    }
    EXPECT_FALSE(c.proxima());
}

// Each kind of parameter reaches each kind of column as the value it stands for.
TEST(Sessao, ParametrosDeCadaTipo)
{
    auto base = novaBase();
    Sessao& s = base->sessao();
    // Each case pairs a column with a QVariant of some Qt type and the text it must read back; for
    // example QVariant(7) into NUMERIC(15,2) reads as 7.00, a QDate into a TIMESTAMP reads with no
    // time, and a QDate into VARCHAR becomes 2011-12-31.
    struct Caso {
        const char* coluna;
        QVariant valor;
        const char* esperado;  // texto() read back
    } casos[] = {
        {"V", QVariant::fromValue(Decimal{-1234567890123456, 2}), "-12345678901234.56"},
        {"V", QVariant(7), "7.00"},
        {"V", QVariant(qint64(-3)), "-3.00"},
        {"V", QVariant(2.675), "2.68"},  // the server rounds the double it receives
        {"V", QVariant(QString("12.34")), "12.34"},
        {"V4", QVariant::fromValue(Decimal{15, 1}), "1.5000"},
        {"D3", QVariant::fromValue(Decimal{-5, 3}), "-0.005"},
        {"I", QVariant(QString(" 42 ")), "42"},
        {"I", QVariant(true), "1"},
        {"G", QVariant(qint64(-9223372036854775807LL)), "-9223372036854775807"},
        {"F", QVariant(0.5), "0.5"},
        {"DT", QVariant(QDate(1900, 3, 1)), "01/03/1900"},
        {"DT", QVariant(QString("15.08.2011")), "15/08/2011"},
        {"TS", QVariant(QDateTime(QDate(2011, 1, 2), QTime(3, 4, 5))), "02/01/2011 03:04:05"},
        {"TS", QVariant(QDate(2011, 1, 2)), "02/01/2011"},
        {"T", QVariant(QString::fromUtf8("São João")), "São João"},
        {"T", QVariant(123), "123"},
        {"T", QVariant::fromValue(Decimal{-50, 2}), "-0.50"},
        {"T", QVariant(QDate(2011, 12, 31)), "2011-12-31"},
        {"T", QVariant(), ""},
    };
    // id counts the cases, so each one inserts a fresh row.
    int id = 0;
    for (const Caso& caso : casos) {
        ++id;
        // The column name is spliced into the SQL while both values go as parameters, so each case
        // tests how a parameter is converted to that column's type.
        s.executa(QString("INSERT INTO VALORES (ID, %1) VALUES (?, ?)").arg(caso.coluna), {id, caso.valor});
        Consulta c = s.prepara(QString("SELECT %1 FROM VALORES WHERE ID = ?").arg(caso.coluna));
        c.define(0, id);
        EXPECT_EQ(leUm(c).texto(), QString::fromUtf8(caso.esperado)) << caso.coluna << " #" << id;
        // An invalid QVariant must arrive as NULL, and every other value as non-NULL.
        EXPECT_EQ(c.campo(0).nulo(), !caso.valor.isValid()) << caso.coluna << " #" << id;
    }
}

// One prepare, many executions, with values of changing length and NULLs in between.
TEST(Sessao, PreparaUmaVezExecutaMuitas)
{
    auto base = novaBase();
    Sessao& s = base->sessao();
    // One prepared INSERT is reused 500 times; quantosParametros counts its four placeholders.
    Consulta insere = s.prepara("INSERT INTO VALORES (ID, V, T, DT) VALUES (?, ?, ?, ?)");
    ASSERT_EQ(insere.quantosParametros(), 4);
    for (int i = 1; i <= 500; ++i) {
        insere.define(0, i);
        insere.define(1, QVariant::fromValue(Decimal{i * 101, 2}));
        // Every seventh row gets NULL and the others a run of i % 30 x's, so the bound length
        // grows and shrinks from one execution to the next.
        insere.define(2, i % 7 == 0 ? QVariant() : QVariant(QString(i % 30, QChar('x'))));
        insere.define(3, QDate(2011, 1, 1).addDays(i));
        // executa returns the number of rows affected, one for each insert.
        EXPECT_EQ(insere.executa(), 1);
    }
    s.commit();

    Consulta le = s.prepara("SELECT ID, V, T, DT FROM VALORES WHERE ID BETWEEN ? AND ? ORDER BY ID");
    // Three windows of 100 rows each, read by the same prepared SELECT with new bounds.
    for (int inicio : {1, 101, 401}) {
        le.define(0, inicio);
        le.define(1, inicio + 99);
        le.abre();
        int esperado = inicio;
        while (le.proxima()) {
            const int i = esperado;
            EXPECT_EQ(le.campo("ID").inteiro(), i);
            EXPECT_EQ(le.campo("V").decimal(), (Decimal{i * 101, 2}));
            EXPECT_EQ(le.campo("T").nulo(), i % 7 == 0);
            if (i % 7 != 0) {
                EXPECT_EQ(le.campo("T").texto(), QString(i % 30, QChar('x')));
            }
            EXPECT_EQ(le.campo("DT").data(), QDate(2011, 1, 1).addDays(i));
            ++esperado;
        }
        // esperado reaches inicio + 100 only if exactly 100 rows came back in ID order.
        EXPECT_EQ(esperado, inicio + 100);
    }
    Consulta atualiza = s.prepara("UPDATE VALORES SET T = ? WHERE ID <= ?");
    atualiza.define(0, QString("z"));
    atualiza.define(1, 10);
    EXPECT_EQ(atualiza.executa(), 10);
    // After limpaParametros only parameter 1 is defined again, so parameter 0 goes out as NULL on
    // the next run.
    atualiza.limpaParametros();
    atualiza.define(1, 3);
    EXPECT_EQ(atualiza.executa(), 3);  // T set to NULL
    Consulta conta = s.prepara("SELECT COUNT(*) AS TOT FROM VALORES WHERE T IS NULL");
    // Of rows 1 to 500, 71 were inserted with a NULL T (500 / 7); the first update gave row 7 'z',
    // hence the minus one, and the second update nulls rows 1 to 3, giving 73.
    EXPECT_EQ(leUm(conta).inteiro(), 3 + 500 / 7 - 1);
}

TEST(Sessao, ColunasPorNomeAliasSemDiferencaDeCaixa)
{
    auto base = novaBase();
    // The LEFT JOIN on a false condition yields one row with ID NULL, so the statement has a row
    // even though VALORES is empty.
    Consulta c = base->sessao().prepara("SELECT 1 AS tot, 'a' AS \"Nome Misto\", 2 AS TOT2, ID FROM RDB$DATABASE "
                                        "LEFT JOIN VALORES ON 1 = 0");
    ASSERT_EQ(c.quantasColunas(), 4);
    EXPECT_EQ(c.nomeColuna(0), "TOT");  // unquoted aliases are upper case in the server
    EXPECT_EQ(c.nomeColuna(1), "Nome Misto");
    // indice matches whole names without regard to case: "TO" is not taken as a prefix of TOT and
    // gives -1.
    EXPECT_EQ(c.indice("tot"), 0);
    EXPECT_EQ(c.indice("TOT"), 0);
    EXPECT_EQ(c.indice("nome misto"), 1);
    EXPECT_EQ(c.indice("Tot2"), 2);
    EXPECT_EQ(c.indice("id"), 3);
    EXPECT_EQ(c.indice("TO"), -1);
    c.abre();
    ASSERT_TRUE(c.proxima());
    EXPECT_EQ(c.campo("Tot").inteiro(), 1);
    EXPECT_EQ(c.campo("NOME MISTO").texto(), "a");
    // An absent column makes campo throw ErroBanco naming it, where indice returns -1.
    try {
        c.campo("NAO_HA");
        FAIL() << "no error for an absent column";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains("NAO_HA")) << e.texto().toStdString();
    }
}

// Before the first row and after the last every field reads as NULL, as an empty data set does.
TEST(Sessao, SemLinhaCorrenteCamposNulos)
{
    auto base = novaBase();
    Consulta c = base->sessao().prepara("SELECT ID, T FROM VALORES");
    c.abre();
    EXPECT_FALSE(c.proxima());
    // Even after proxima reports no row, campo returns a NULL Valor and inteiro() gives 0.
    EXPECT_TRUE(c.campo("T").nulo());
    EXPECT_EQ(c.campo("ID").inteiro(), 0);
    EXPECT_FALSE(c.proxima());  // stays at the end
}

TEST(Sessao, TransacaoSobDemandaCommitERollback)
{
    auto base = novaBase();
    Sessao& s = base->sessao();
    auto outra = base->novaSessao();
    // The commit makes the test start with no transaction, whatever the database setup left open.
    s.commit();
    EXPECT_FALSE(s.emTransacao());
    // executa opens a transaction on demand.
    s.executa("INSERT INTO VALORES (ID) VALUES (1)");
    EXPECT_TRUE(s.emTransacao());
    Consulta conta = outra->prepara("SELECT COUNT(*) FROM VALORES");
    EXPECT_EQ(leUm(conta).inteiro(), 0);  // not committed yet
    s.commit();
    EXPECT_FALSE(s.emTransacao());
    // Read committed: the other session's open transaction sees the new row.
    EXPECT_EQ(leUm(conta).inteiro(), 1);
    s.executa("INSERT INTO VALORES (ID) VALUES (2)");
    s.rollback();
    EXPECT_FALSE(s.emTransacao());
    // The rolled-back row 2 never reaches the other session, so the count stays 1.
    EXPECT_EQ(leUm(conta).inteiro(), 1);
}

// A long read that logs as it goes: each commit retaining is durable at once and the read goes on.
TEST(Sessao, CommitRetendoComCursorAbertoDeixaOCursorTerminar)
{
    auto base = novaBase();
    Sessao& s = base->sessao();
    for (int i = 1; i <= 3; ++i)
        s.executa("INSERT INTO VALORES (ID) VALUES (?)", {i});
    s.commit();
    auto outra = base->novaSessao();
    Consulta contaTextos = outra->prepara("SELECT COUNT(*) FROM TEXTOS");

    Consulta c = s.prepara("SELECT ID FROM VALORES ORDER BY ID");
    Consulta registra = s.prepara("INSERT INTO TEXTOS (ID) VALUES (?)");
    c.abre();
    QList<qint64> lidos;
    while (c.proxima()) {
        lidos << c.campo(0).inteiro();
        registra.define(0, c.campo(0).inteiro());
        registra.executa();
        // commitRetendo makes each logged row visible to the other session at once while the
        // cursor keeps reading, which the count on every pass confirms.
        s.commitRetendo();
        EXPECT_EQ(leUm(contaTextos).inteiro(), lidos.size());
    }
    EXPECT_EQ(lidos, (QList<qint64>{1, 2, 3}));
    EXPECT_TRUE(s.emTransacao());  // retained while the cursor was open
    s.commit();
    EXPECT_FALSE(s.emTransacao());
}

// Ending the transaction (commit or rollback) under an open cursor must not pass for the end
// of the rows: a plain commit never turns into a commit retaining by itself.
TEST(Sessao, FimDaTransacaoComCursorAbertoNaoPassaPorFimDasLinhas)
{
    // The same check runs once for rollback and once for commit, each on a new database.
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "commit" : "rollback");
        auto base = novaBase();
        Sessao& s = base->sessao();
        for (int i = 1; i <= 3; ++i)
            s.executa("INSERT INTO VALORES (ID) VALUES (?)", {i});
        s.commit();
        Consulta c = s.prepara("SELECT ID FROM VALORES ORDER BY ID");
        c.abre();
        ASSERT_TRUE(c.proxima());
        if (commit)
            s.commit();
        else
            s.rollback();
        EXPECT_FALSE(s.emTransacao());
        // After the transaction ends, the next fetch on the old cursor throws instead of returning
        // false as if the rows had run out.
        EXPECT_THROW(c.proxima(), ErroBanco);
        // Reopened, it reads everything again.
        c.abre();
        int n = 0;
        while (c.proxima())
            ++n;
        // The reopened cursor runs in a new transaction and reads all three rows.
        EXPECT_EQ(n, 3);
    }
}

// A unit of work: undone when its scope is left without commit (an exception on the way
// included), kept when committed; it never takes up a transaction already open.
TEST(Sessao, TransacaoDesfeitaSemCommitEMantidaComCommit)
{
    auto base = novaBase();
    Sessao& s = base->sessao();
    auto outra = base->novaSessao();
    Consulta conta = outra->prepara("SELECT COUNT(*) FROM VALORES");
    try {
        // The catch shows that when a Transacao goes out of scope without commit, its work is
        // rolled back.
        Transacao t(s);
        s.executa("INSERT INTO VALORES (ID) VALUES (1)");
        throw std::runtime_error("falha no meio");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(s.emTransacao());
    EXPECT_EQ(leUm(conta).inteiro(), 0);
    {
        Transacao t(s);
        s.executa("INSERT INTO VALORES (ID) VALUES (2)");
        t.commit();
        // ativa() is false once commit ran, so leaving the scope has nothing to undo.
        EXPECT_FALSE(t.ativa());
    }
    EXPECT_EQ(leUm(conta).inteiro(), 1);

    s.executa("INSERT INTO VALORES (ID) VALUES (3)");  // an implicit transaction is open
    // The constructor throws here, so no Transacao object exists and nothing rolls back the
    // implicit work on its behalf.
    EXPECT_THROW(Transacao t(s), ErroBanco);
    EXPECT_TRUE(s.emTransacao());  // the open work is left to its owner
    s.rollback();
    // The rollback removes row 3, leaving only row 2 committed.
    EXPECT_EQ(leUm(conta).inteiro(), 1);
}

TEST(Sessao, ExecutaDevolveLinhaDeProcedimentoESelectUnico)
{
    auto base = novaBase();
    Sessao& s = base->sessao();
    // The procedure body has semicolons in code, in a comment and in a string; SET TERM lets the
    // script take everything up to END^ as one statement.
    s.executaScript(R"SQL(
SET TERM ^ ;
CREATE PROCEDURE DOBRO (X NUMERIC(15,2)) RETURNS (Y NUMERIC(15,2), Z VARCHAR(10))
AS
BEGIN
  Y = X * 2; -- a comment with ; inside
  Z = 'ok;';
  SUSPEND;
END^
SET TERM ; ^
)SQL");
    // EXECUTE PROCEDURE returns its single output row through executa, and campo reads the outputs
    // without abre or proxima.
    Consulta exec = s.prepara("EXECUTE PROCEDURE DOBRO(?)");
    exec.define(0, QVariant::fromValue(Decimal{125, 2}));
    // Decimal{125, 2} is 1.25, doubled to 2.50.
    exec.executa();
    EXPECT_EQ(exec.campo("Y").decimal(), (Decimal{250, 2}));
    EXPECT_EQ(exec.campo("Z").texto(), "ok;");
    // The same statement opened as a one-row result.
    exec.abre();
    ASSERT_TRUE(exec.proxima());
    EXPECT_EQ(exec.campo("Y").texto(), "2.50");
    // An executed procedure gives one row only.
    EXPECT_FALSE(exec.proxima());

    // Selected from, DOBRO(4) returns Y as 8.00, at the NUMERIC(15,2) scale.
    Consulta sel = s.prepara("SELECT Y FROM DOBRO(?)");
    sel.define(0, 4);
    sel.abre();
    ASSERT_TRUE(sel.proxima());
    EXPECT_EQ(sel.campo("Y").texto(), "8.00");
}

// A statement kept after its session closed reports it instead of touching freed handles.
TEST(Sessao, ConsultaQueSobreviveASessao)
{
    auto base = novaBase();
    auto sessao = base->novaSessao();
    Consulta c = sessao->prepara("SELECT ID FROM VALORES");
    c.abre();
    // reset destroys the only owner of the session while the statement still refers to it.
    sessao.reset();
    EXPECT_THROW(c.proxima(), ErroBanco);
    EXPECT_THROW(c.abre(), ErroBanco);
    EXPECT_THROW(c.executa(), ErroBanco);
}

// Empty `servidor` opens the file in this process; otherwise the attachment goes over TCP.
TEST(Sessao, EmbutidoSemServidorRemotoComServidor)
{
    auto base = novaBase();
    Consulta c = base->sessao().prepara(
        "SELECT MON$REMOTE_PROTOCOL FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION");
    const Valor protocolo = leUm(c);
    // servidorReal tells which kind of attachment the harness set up; an embedded attachment has a
    // NULL remote protocol.
    if (virer::teste::alvoTeste().servidorReal())
        EXPECT_TRUE(protocolo.texto().startsWith("TCP")) << protocolo.texto().toStdString();
    else
        EXPECT_TRUE(protocolo.nulo()) << protocolo.texto().toStdString();
}
