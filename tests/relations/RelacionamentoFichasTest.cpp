// The rules of the code relationship windows over a real database: which fichas each mode
// lists, the codes filled and corrected, the automatic classification, the court code looked
// up by its digits, and the tree of application sources.

#include "relations/RelacionamentoFichas.h"
#include "relations/VinculosAplicacao.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

using namespace virer;
using namespace virer::relacoes;

namespace {

const char* kFichas = R"SQL(
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.1.1.2.02.00', 'IPTU');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.7.2.1.01.02', 'FPM');
INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('2.1.8.8', 'CONSIGNAÇÕES');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO) VALUES (1, 1, 'N', '1.1.1.2.02.00', '411101');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO, COD_TCE) VALUES (2, 2, 'N', '1.7.2.1.01.02', '411201', '17210102');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO) VALUES (10, 1, 'S', '2.1.8.8', '323601');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO) VALUES (11, 1, 'S', '2.1.8.8', '3_3601');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO) VALUES (12, 2, 'S', '2.1.8.8', '32%601');
INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, BALCO) VALUES (13, 2, 'S', '2.1.8.8', '211101');
INSERT INTO TABUNIDADE (PODER, ORGAO, UNIDADE, CODLO, NOME) VALUES ('99', '01', '01', '99101', 'EXTRA');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (20, 1, 'S', '99101', '323602');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (21, 2, 'S', '99101', '211201');
INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, CODLO, BALCO) VALUES (22, 1, 'N', '99101', '333901');
)SQL";

struct Base {
    std::unique_ptr<teste::BaseTemporaria> base = teste::BaseTemporaria::comEsquema(QString::fromUtf8(kFichas));

    TabelaEditavel le(ModoRelacionamento modo, const QString& prefixo, std::optional<int> empresa, bool filtrada)
    {
        const ConsultaFichas c = consultaFichas(modo, prefixo, empresa, filtrada);
        db::Consulta q = base->sessao().prepara(c.sql);
        for (size_t i = 0; i < c.parametros.size(); ++i)
            q.define(int(i), c.parametros[i]);
        TabelaEditavel t = tabelaFichas(modo);
        t.carrega(q);
        return t;
    }
};

QStringList fichas(const TabelaEditavel& t)
{
    QStringList r;
    for (int i = 0; i < t.quantasLinhas(); ++i)
        r << t.valor(i, QStringLiteral("FICHA")).toString();
    return r;
}

QStringList ordenadas(QStringList l)
{
    l.sort();
    return l;
}

}  // namespace

// The transfer code leaves out the fichas whose account begins with it, taken as plain text:
// "%" and "_" typed in it match only themselves and a quote is a character.
TEST(ConsultaFichas, ExclusaoPeloCodigoDeTransferenciaEEntidade)
{
    Base b;
    struct Caso {
        ModoRelacionamento modo;
        const char* prefixo;
        std::optional<int> empresa;
        QStringList esperadas;
    };
    using M = ModoRelacionamento;
    const Caso casos[] = {
        {M::ReceitaExtra09, "", std::nullopt, {"10", "11", "12", "13"}},
        {M::ReceitaExtra09, "   ", std::nullopt, {"10", "11", "12", "13"}},
        {M::ReceitaExtra09, "3236", std::nullopt, {"11", "12", "13"}},
        {M::ReceitaExtra09, "3_36", std::nullopt, {"10", "12", "13"}},
        {M::ReceitaExtra09, "32%", std::nullopt, {"10", "11", "13"}},
        {M::ReceitaExtra09, "%", std::nullopt, {"10", "11", "12", "13"}},
        {M::ReceitaExtra09, "32' OR ''='", std::nullopt, {"10", "11", "12", "13"}},
        {M::ReceitaExtra09, "32%601", std::nullopt, {"10", "11", "13"}},
        {M::ReceitaExtra09, "3236010", std::nullopt, {"10", "11", "12", "13"}},
        {M::ReceitaExtra09, "3236", 2, {"12", "13"}},
        {M::ReceitaExtra09, "", 0, {"10", "11", "12", "13"}},
        {M::DespesaExtra10, "3236", std::nullopt, {"21"}},
        {M::DespesaExtra10, "", 1, {"20"}},
        // Budget revenue has no transfer code to leave out.
        {M::ReceitaOrcamentaria11, "4111", std::nullopt, {"1", "2"}},
        {M::ReceitaOrcamentaria11, "", 2, {"2"}},
    };
    for (const Caso& c : casos) {
        for (const bool filtrada : {false, true}) {
            const TabelaEditavel t = b.le(c.modo, QString::fromUtf8(c.prefixo), c.empresa, filtrada);
            EXPECT_EQ(ordenadas(fichas(t)), c.esperadas)
                << listaDoModo(c.modo).toStdString() << " '" << c.prefixo << "' " << c.empresa.value_or(-1);
        }
    }
    // The revenue's name comes from the ficha's own revenue code, filtered or not.
    const TabelaEditavel t = b.le(ModoRelacionamento::ReceitaOrcamentaria11, {}, 1, true);
    ASSERT_EQ(t.quantasLinhas(), 1);
    EXPECT_EQ(t.valor(0, QStringLiteral("NOMRE")).toString(), QStringLiteral("IPTU"));
}

// Budget revenue: a ficha without a court code gets its revenue code, and a code with dots
// becomes its first eight digits; the code already there is left alone.
TEST(PreencheCodigosReceita, CodigoDaReceitaSemPontos)
{
    Base b;
    TabelaEditavel t = b.le(ModoRelacionamento::ReceitaOrcamentaria11, {}, std::nullopt, false);
    ASSERT_EQ(fichas(t), (QStringList{"1", "2"}));
    const Preenchimento p = preencheCodigosReceita(t);
    EXPECT_EQ(p.preenchidos, 1);
    EXPECT_EQ(p.corrigidos, 1);
    EXPECT_EQ(t.valor(0, QStringLiteral("COD_TCE")).toString(), QStringLiteral("11120200"));
    EXPECT_EQ(t.valor(1, QStringLiteral("COD_TCE")).toString(), QStringLiteral("17210102"));
    EXPECT_EQ(t.quantasPendentes(), 1);

    // A code kept with its dots is corrected too; a second pass changes nothing more.
    ASSERT_TRUE(t.define(1, QStringLiteral("COD_TCE"), QStringLiteral("1.7.2.1.01.02")).isEmpty());
    const Preenchimento segunda = preencheCodigosReceita(t);
    EXPECT_EQ(segunda.preenchidos, 0);
    EXPECT_EQ(segunda.corrigidos, 1);
    EXPECT_EQ(t.valor(1, QStringLiteral("COD_TCE")).toString(), QStringLiteral("17210102"));
    EXPECT_EQ(t.quantasPendentes(), 1);  // back to the value as read
    TabelaEditavel f = b.le(ModoRelacionamento::ReceitaOrcamentaria11, {}, std::nullopt, true);
    EXPECT_EQ(quantosSemCodigo(f), 1);
    preencheCodigosReceita(f);
    EXPECT_EQ(quantosSemCodigo(f), 0);
    EXPECT_EQ(quantosSemCodigo(b.le(ModoRelacionamento::ReceitaExtra09, {}, std::nullopt, false)), 4);

    EXPECT_EQ(codigoSemPontos(QStringLiteral("1.7.2.1.01.02.99")), QStringLiteral("17210102"));
    EXPECT_EQ(codigoSemPontos(QStringLiteral("1.1")), QStringLiteral("11"));
}

// Each ficha without a code takes the smallest court code that begins with its revenue code's
// first ten characters, dots removed; a ficha with a code, or with no code to match, is left.
TEST(ClassificacaoAutomatica, PrimeiroCodigoPeloPrefixo)
{
    Base b;
    TabelaEditavel t = b.le(ModoRelacionamento::ReceitaOrcamentaria11, {}, std::nullopt, false);
    exporta::ListaCodigos lista;
    for (const char* c : {"17210103", "11120299", "11120201", "111203", "99999999"})
        lista.acrescenta({QString::fromLatin1(c), QStringLiteral("X")});
    // Ficha 1 (1.1.1.2.02.00: "1.1.1.2.02" → "111202") has no code; ficha 2 keeps its own.
    EXPECT_EQ(classificaAutomaticamente(t, lista), 1);
    EXPECT_EQ(t.valor(0, QStringLiteral("COD_TCE")).toString(), QStringLiteral("11120201"));
    EXPECT_EQ(t.valor(1, QStringLiteral("COD_TCE")).toString(), QStringLiteral("17210102"));

    // Blanks count as empty; no code with the prefix leaves the ficha empty.
    ASSERT_TRUE(t.define(1, QStringLiteral("COD_TCE"), QStringLiteral("  ")).isEmpty());
    exporta::ListaCodigos outra;
    outra.acrescenta({QStringLiteral("17210"), QStringLiteral("curto demais")});
    EXPECT_EQ(classificaAutomaticamente(t, outra), 0);
    EXPECT_EQ(t.valor(1, QStringLiteral("COD_TCE")).toString(), QStringLiteral("  "));
}

// A court code is looked up by its digits: typed as 1-2 it is 12.
TEST(CodigoTce, ProcuradoPelosDigitos)
{
    exporta::ListaCodigos lista = exporta::ListaCodigos::padrao(QStringLiteral("01"));
    struct Caso {
        const char* codigo;
        bool invalido;
        const char* faixa;
    };
    const Caso casos[] = {
        {"12", false, "                 12  Serviços de Saúde"},
        {"1-2", false, "                 12  Serviços de Saúde"},
        {" 1.2 ", false, "                 12  Serviços de Saúde"},
        {"", true, ""},
        {"   ", true, ""},
        {"9999", true, ""},
        {"ab", true, ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(codigoInvalido(QString::fromUtf8(c.codigo), &lista), c.invalido) << c.codigo;
        EXPECT_EQ(faixaCodigo(QString::fromUtf8(c.codigo), &lista), QString::fromUtf8(c.faixa)) << c.codigo;
    }
    // Without the list only an empty code is flagged, and there is no band.
    EXPECT_FALSE(codigoInvalido(QStringLiteral("9999"), nullptr));
    EXPECT_TRUE(codigoInvalido(QVariant(), nullptr));
    EXPECT_EQ(faixaCodigo(QStringLiteral("12"), nullptr), QString());
}

TEST(EscapaLike, CaracteresDoPadraoSaoLiterais)
{
    EXPECT_EQ(escapaLike(QStringLiteral("3236")), QStringLiteral("3236"));
    EXPECT_EQ(escapaLike(QStringLiteral("3_2%\\")), QStringLiteral("3\\_2\\%\\\\"));
}

// Groups and codes in group and code order; a group without a row of its own shows its code
// and three blanks; with "in use only" the unused sources and the group-less ones go.
TEST(ArvoreVinculos, GruposECodigos)
{
    const char* script = R"SQL(
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('001', 'PRÓPRIOS');
INSERT INTO VINGRUPO (VINGRUPO, VINGRUPONOME) VALUES ('005', 'CONVÊNIOS');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('005', '002', 'PAVIMENTAÇÃO');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '001', 'ORDINÁRIOS');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('001', '002', 'SAÚDE');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('005', '001', 'MERENDA');
INSERT INTO VINCODIGO (VINGRUPO, VINCODIGO, VINCODIGONOME) VALUES ('009', '001', 'SEM GRUPO');
INSERT INTO RECDIS (FICHA, EXTRA, VINGRUPO, VINCODIGO) VALUES (1, 'N', '001', '001');
INSERT INTO DESDIS (FICHA, EXTRA, VINGRUPO, VINCODIGO) VALUES (1, 'N', '005', '002');
INSERT INTO DESCON (CONTA, BANCO, BALCO, VINGRUPO, VINCODIGO) VALUES ('1', '001', '311201', '009', '001');
INSERT INTO DESCON (CONTA, BANCO, BALCO, VINGRUPO, VINCODIGO) VALUES ('2', '001', '311201', '001', '002');
)SQL";
    auto base = teste::BaseTemporaria::comEsquema(QString::fromUtf8(script));
    auto textos = [&](const char* sql) {
        db::Consulta q = base->sessao().prepara(QString::fromLatin1(sql));
        q.abre();
        std::vector<LinhaVinculo> linhas;
        while (q.proxima())
            linhas.push_back({q.campo(QStringLiteral("VINGRUPO")).texto(), q.campo(QStringLiteral("VINCODIGO")).texto(),
                              q.campo(QStringLiteral("VINCODIGONOME")).texto(),
                              q.campo(QStringLiteral("VINGRUPONOME")).texto()});
        QStringList r;
        for (const NoGrupo& g : montaArvore(linhas)) {
            r << g.texto;
            for (const NoVinculo& v : g.vinculos)
                r << QStringLiteral("  ") + v.texto + QStringLiteral(" =") + v.grupo + QLatin1Char('/') + v.codigo;
        }
        return r;
    };
    EXPECT_EQ(textos(kSqlVinculosTodos),
              (QStringList{"001   PRÓPRIOS", "  001 001   ORDINÁRIOS =001/001", "  001 002   SAÚDE =001/002",
                           "005   CONVÊNIOS", "  005 001   MERENDA =005/001", "  005 002   PAVIMENTAÇÃO =005/002",
                           "009   ", "  009 001   SEM GRUPO =009/001"}));
    EXPECT_EQ(textos(kSqlVinculosUsados),
              (QStringList{"001   PRÓPRIOS", "  001 001   ORDINÁRIOS =001/001", "  001 002   SAÚDE =001/002",
                           "005   CONVÊNIOS", "  005 002   PAVIMENTAÇÃO =005/002"}));
}
