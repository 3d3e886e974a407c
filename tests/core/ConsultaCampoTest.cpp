// Fields by a name written in the code: found once, remembered by the text's address.

#include "core/db/Sessao.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

#include <cstring>

using virer::db::Consulta;
using virer::db::ErroBanco;
using virer::teste::BaseTemporaria;

namespace {

const char* kDdl = R"SQL(
CREATE TABLE PARES (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(10), "Misto" INTEGER);
INSERT INTO PARES VALUES (1, 'um', 10);
INSERT INTO PARES VALUES (2, 'dois', 20);
INSERT INTO PARES VALUES (3, 'tres', 30);
)SQL";

}  // namespace

// Row after row, in any order and letter case, each literal name reads its own column, as the
// QString lookup does.
TEST(ConsultaCampo, NomesDoCodigoLemAColunaCertaEmCadaLinha)
{
    BaseTemporaria base(QString::fromLatin1(kDdl));
    Consulta q = base.sessao().prepara("SELECT ID, NOME, \"Misto\" AS M, ID * 100 AS CEM FROM PARES ORDER BY ID");
    q.abre();
    const char* const nomes[] = {"nome", "ID", "M", "CEM"};
    for (qint64 id = 1; id <= 3; ++id) {
        ASSERT_TRUE(q.proxima());
        // Another order on odd rows: the remembered order is only a hint.
        if (id % 2) {
            EXPECT_EQ(q.campo("CEM").inteiro(), id * 100);
            EXPECT_EQ(q.campo("M").inteiro(), id * 10);
        }
        EXPECT_EQ(q.campo("ID").inteiro(), id);
        EXPECT_EQ(q.campo("NOME").texto(), q.campo(QStringLiteral("NOME")).texto());
        EXPECT_EQ(q.campo("nome").texto(), q.campo(1).texto());
        for (const char* n : nomes)
            EXPECT_EQ(q.campo(n).texto(), q.campo(QString::fromLatin1(n)).texto()) << n;
    }
}

// A buffer reused for another name at the same address must not read the first name's column.
TEST(ConsultaCampo, MesmoEnderecoComOutroNomeNaoEnganaELeituraDeAusenteFalha)
{
    BaseTemporaria base(QString::fromLatin1(kDdl));
    Consulta q = base.sessao().prepara("SELECT ID, NOME FROM PARES WHERE ID = 2");
    q.abre();
    ASSERT_TRUE(q.proxima());
    char nome[8];
    std::strcpy(nome, "ID");
    EXPECT_EQ(q.campo(nome).texto(), "2");
    std::strcpy(nome, "NOME");
    EXPECT_EQ(q.campo(nome).texto(), "dois");
    std::strcpy(nome, "ID");
    EXPECT_EQ(q.campo(nome).texto(), "2");
    try {
        q.campo("NADA");
        FAIL() << "a column that is not there was read";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.texto().contains("NADA")) << e.texto().toStdString();
    }
}
