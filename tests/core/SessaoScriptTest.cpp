// Scripts in isql's form: terminators, SET TERM, comments, quotes, DDL committed as it goes.

#include "core/db/Script.h"
#include "core/db/Sessao.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

using virer::db::Consulta;
using virer::db::ErroBanco;
using virer::db::detail::divideScript;
using virer::teste::BaseTemporaria;

// The cases cover each way a terminator can hide: inside a quoted string or a quoted name, inside
// a comment, or under a SET TERM that swaps it. The expected lists show four things: comments
// before a statement are dropped while one inside it stays, the SET TERM lines yield no statement,
// the terminator is removed with the blanks around it, and blank pieces between terminators yield
// nothing.
TEST(SessaoScript, DivideNosTerminadores)
{
    struct Caso {
        const char* nome;
        const char* script;
        QStringList esperado;
    } casos[] = {
        {"simples", "CREATE TABLE A (X INT);\nINSERT INTO A VALUES (1);", {"CREATE TABLE A (X INT)", "INSERT INTO A VALUES (1)"}},
        {"sem terminador no fim", "SELECT 1 FROM X;  SELECT 2 FROM Y  ", {"SELECT 1 FROM X", "SELECT 2 FROM Y"}},
        {"vazios e brancos", " ;\n;\n  ", {}},
        {"texto com ponto e vírgula", "INSERT INTO A VALUES ('a;b'';c');", {"INSERT INTO A VALUES ('a;b'';c')"}},
        {"nome entre aspas", "CREATE TABLE \"A;B\" (X INT);", {"CREATE TABLE \"A;B\" (X INT)"}},
        {"comentários", "-- cabeçalho; com ponto e vírgula\n/* bloco; */ SELECT 1 FROM X; -- fim;\n",
         {"SELECT 1 FROM X"}},
        {"comentário no meio fica", "SELECT /* a;b */ 1 FROM X;", {"SELECT /* a;b */ 1 FROM X"}},
        {"set term", "SET TERM ^ ;\nCREATE PROCEDURE P AS BEGIN X = 1; END^\nSET TERM ; ^\nSELECT 1 FROM Y;",
         {"CREATE PROCEDURE P AS BEGIN X = 1; END", "SELECT 1 FROM Y"}},
        {"set term minúsculo e de dois caracteres", "set term !! ;\nA; B!!\nset term ;!!\nC;", {"A; B", "C"}},
    };
    // Each case's name goes into the failure message, so a bad split points straight at its row of
    // the table.
    for (const Caso& caso : casos)
        EXPECT_EQ(divideScript(QString::fromUtf8(caso.script)), caso.esperado) << caso.nome;
}

// The script mixes SET statements, DDL, a trigger and a procedure under a changed terminator, and
// data with a semicolon inside a literal. The generator is set to 10, so the trigger numbers the
// first two inserts 11 and 12, while the last insert gives its own ID 1 after COMMIT WORK.
TEST(SessaoScript, ExecutaDdlProcedimentosEDados)
{
    BaseTemporaria base;
    base.sessao().executaScript(QString::fromUtf8(R"SQL(
/* A small schema in isql's form. */
SET SQL DIALECT 3;
SET NAMES WIN1252;

CREATE TABLE CIDADE (
  ID INTEGER NOT NULL PRIMARY KEY,
  NOME VARCHAR(40) CHARACTER SET WIN1252
);
CREATE GENERATOR G_CIDADE;
SET GENERATOR G_CIDADE TO 10;

SET TERM ^ ;
CREATE TRIGGER CIDADE_BI FOR CIDADE BEFORE INSERT AS
BEGIN
  IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(G_CIDADE, 1); -- numbered; here
END^
CREATE PROCEDURE LISTA RETURNS (NOME VARCHAR(40) CHARACTER SET WIN1252) AS
BEGIN
  FOR SELECT NOME FROM CIDADE ORDER BY ID INTO :NOME DO SUSPEND;
END^
SET TERM ; ^

INSERT INTO CIDADE (NOME) VALUES ('João Pessoa');
INSERT INTO CIDADE (NOME) VALUES ('Sousa; PB');
COMMIT WORK;
INSERT INTO CIDADE (ID, NOME) VALUES (1, 'Patos');
)SQL"));
    EXPECT_FALSE(base.sessao().emTransacao());  // the script ends committed
    // A second session sees only committed rows, so reading through it shows that the work after
    // COMMIT WORK was committed too when the script ended.
    auto outra = base.novaSessao();
    Consulta c = outra->prepara("SELECT ID, NOME FROM CIDADE ORDER BY ID");
    c.abre();
    QStringList linhas;
    while (c.proxima())
        linhas << c.campo("ID").texto() + "=" + c.campo("NOME").texto();
    // Ordered by ID, the explicit 1 comes first, then 11 and 12 from the generator; "Sousa; PB"
    // shows the semicolon inside quotes did not split its insert.
    EXPECT_EQ(linhas, (QStringList{"1=Patos", "11=João Pessoa", "12=Sousa; PB"}));
    // Selecting from the procedure shows it was created whole despite the semicolons in its body,
    // and that it sees all three rows.
    Consulta p = outra->prepara("SELECT COUNT(*) FROM LISTA");
    p.abre();
    ASSERT_TRUE(p.proxima());
    EXPECT_EQ(p.campo(0).inteiro(), 3);
}

// The first CREATE succeeds and the second names an unknown type; the error text must carry both
// the bad token and the statement it came from.
TEST(SessaoScript, ErroDizOComandoEDeixaOAnteriorFeito)
{
    BaseTemporaria base;
    try {
        base.sessao().executaScript("CREATE TABLE A (X INTEGER);\nCREATE TABLE B (Y TIPO_QUE_NAO_HA);\n");
        // Reached only if executaScript returns without throwing.
        FAIL() << "no error";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains("TIPO_QUE_NAO_HA")) << e.texto().toStdString();
        EXPECT_TRUE(e.texto().contains("CREATE TABLE B")) << e.texto().toStdString();
    }
    // The failed statement may have left a transaction open, so it is rolled back before the
    // session is used again.
    base.sessao().rollback();
    // The DDL before the failure was committed as it ran.
    EXPECT_NO_THROW(base.sessao().executa("INSERT INTO A VALUES (1)"));
}
