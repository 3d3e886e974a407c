// The units in use that the budget-unit window lists: the statement it runs against the union
// as first written, on a database where each of the union's three sources decides some unit.

#include "relations/SagresUnidade.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

using namespace virer;
using namespace virer::relacoes;

namespace {

// Exercise 2011: the carried-over commitments are those with something to pay on 1 January.
// 0101 a budget ficha's unit; 0102 only a commitment's unit; 0103 a ficha of an entity that is
// not registered (not listed); 0104 a carried-over commitment of a registered entity's ficha
// (commitments and carried-over both); 0105 and 0199 carried-over only (0199 is no unit of
// the table); 0106 carried-over but paid off in December; 0107 carried-over on a ficha that is
// not 3211; 0108 committed after 1 January on the carried-over ficha; 0109 an extra-budgetary
// ficha's unit; 0110 no record at all.
const char* kUnidades = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '01', '0101', 'GABINETE');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '02', '0102', 'ADMINISTRACAO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '03', '0103', 'ENTIDADE SEM CADASTRO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '04', '0104', 'RESTOS E EMPENHOS');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '05', '0105', 'SO RESTOS');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '06', '0106', 'RESTOS PAGOS');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '07', '0107', 'RESTOS FORA DE 3211');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '08', '0108', 'EMPENHO DO ANO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '09', '0109', 'EXTRA');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '10', '0110', 'SEM REGISTRO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '11', '', 'SEM CODIGO');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (1, 1, 'N', '0101', '331901');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (2, 1, 'S', '0109', '211101');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (3, 9, 'N', '0103', '331901');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (4, 1, 'N', '0101', '321101');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (5, 9, 'N', '0103', '321101');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (6, 9, 'N', '0103', '331901');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, DATAE, VADEM, CODLO_ANT) VALUES (1, 1, 1, 1, '2011-02-01', 100, '0102');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, DATAE, VADEM, CODLO_ANT) VALUES (2, 2, 3, 9, '2011-02-01', 100, '0103');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, DATAE, VADEM, CODLO_ANT) VALUES (3, 3, 4, 1, '2010-11-10', 500, '0104');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, DATAE, VADEM, CODLO_ANT) VALUES (4, 4, 5, 9, '2010-10-01', 100, '0105');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, DATAE, VADEM, CODLO_ANT) VALUES (5, 5, 5, 9, '2010-10-02', 80, '0199');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, DATAE, VADEM, CODLO_ANT) VALUES (6, 6, 5, 9, '2010-09-01', 100, '0106');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, DATAE, VADEM, CODLO_ANT) VALUES (7, 7, 6, 9, '2010-09-01', 100, '0107');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, DATAE, VADEM, CODLO_ANT) VALUES (8, 8, 5, 9, '2011-02-01', 100, '0108');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, DATAE, VADEM, CODLO_ANT) VALUES (9, 9, 5, 9, '2010-09-01', 100, '');
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, VALOR, DTLAN) VALUES (1, 3, 3, 200, '2010-12-20');
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, VALOR, DTLAN) VALUES (2, 6, 6, 100, '2010-12-20');
INSERT INTO RATEIO_PAGAMENTO (ID, PKEMP, NEMPG, VALOR, DTLAN) VALUES (3, 5, 5, 80, '2011-01-10');
)SQL";

QStringList ordenadas(QStringList l)
{
    for (QString& s : l)
        s = s.trimmed();
    l.sort();
    return l;
}

TEST(UnidadesEmUso, AsUnidadesDaTabelaQueAUniaoDasTresOrigensLista)
{
    auto base = teste::BaseTemporaria::comEsquema(QString::fromUtf8(kUnidades));
    struct Caso {
        int ano;
        QStringList uniao;   // what the union as first written returns
        QStringList janela;  // the units of the table among them
    };
    const Caso casos[] = {
        {2011, {"0101", "0102", "0104", "0105", "0199"}, {"0101", "0102", "0104", "0105"}},
        // A year later 0199 was paid off in January and 0108's commitment of February is carried over.
        {2012, {"0101", "0102", "0104", "0105", "0108"}, {"0101", "0102", "0104", "0105", "0108"}},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(ordenadas(unidadesDaUniao(base->sessao(), c.ano)), c.uniao) << c.ano;
        const QStringList lidas = unidadesEmUso(base->sessao(), c.ano);
        EXPECT_EQ(lidas, c.janela) << c.ano;
    }
}

// Units decided by their fichas and commitments never wait for the carried-over commitments:
// here the procedure is gone and the list still comes.
TEST(UnidadesEmUso, SemUnidadeDuvidosaOProcedimentoNaoEChamado)
{
    auto base = teste::BaseTemporaria::comEsquema(QStringLiteral(R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (1, 'PREFEITURA');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '01', '0101', 'GABINETE');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('01', '001', '02', '0102', 'ADMINISTRACAO');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('99', '999', '99', '9999', 'EXTRA');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (1, 1, 'N', '0101', '331901');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (2, 1, 'S', '9999', '211101');
INSERT INTO DESPES (PKEMP, NEMPG, FICHA, EMPRESA, DATAE, VADEM, CODLO_ANT) VALUES (1, 1, 1, 1, '2010-02-01', 100, '0102');
)SQL"));
    const QStringList antes = unidadesDaUniao(base->sessao(), 2011);
    EXPECT_EQ(ordenadas(antes), QStringList({"0101", "0102"}));
    base->sessao().commit();
    base->sessao().executa(QStringLiteral("DROP PROCEDURE CALCULA_APAGAR"));
    base->sessao().commit();
    EXPECT_EQ(unidadesEmUso(base->sessao(), 2011), QStringList({"0101", "0102"}));
    EXPECT_THROW(unidadesDaUniao(base->sessao(), 2011), db::ErroBanco);
}

}  // namespace
