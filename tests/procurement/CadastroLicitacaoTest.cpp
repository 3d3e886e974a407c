// The register's logic on a real database, without a window: the checks of "Salvar", the
// participants and proposals that follow their procurement, and the supplier search.

#include "core/GravacaoConjunta.h"
#include "procurement/CadastroLicitacao.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

using namespace virer;
using namespace virer::licitacao;
using teste::BaseTemporaria;

namespace {

// Two procurements of company 1 share number 00012/2011 and differ only in modality, so the tests
// can check that a change under one key leaves the other alone. The Convite has two participants
// with a proposal each; the Concorrência has one of each. The suppliers' names hold "_", "%" and a
// quote, and their codes 1, 10, 100 and 1000 share a prefix, which the search test relies on.
const char* kDados = R"SQL(
INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE, TIPO, DATAHOMO, VALOR, PROPOSTA, DESCRICAO)
  VALUES (1, '00012/2011', '3 - Convite', '2 - Compras e Serviços', '2011-03-10', 1500.5, 2, 'MATERIAL');
INSERT INTO TCEPI_LICIT (EMPRESA, NUMERO, MODALIDADE, TIPO, DATAHOMO, VALOR, PROPOSTA, DESCRICAO)
  VALUES (1, '00012/2011', '1 - Concorrência', '2 - Compras e Serviços', '2011-03-10', 900, 1, 'OUTRA');
INSERT INTO TCEPI_PARTICIPANTES VALUES (1, '00012/2011', '3 - Convite', '11.111.111/0001-11', 'ALFA');
INSERT INTO TCEPI_PARTICIPANTES VALUES (1, '00012/2011', '3 - Convite', '22.222.222/0001-22', 'BETA');
INSERT INTO TCEPI_PROPOSTA VALUES (1, '00012/2011', '3 - Convite', '11.111.111/0001-11', 1400, '1');
INSERT INTO TCEPI_PROPOSTA VALUES (1, '00012/2011', '3 - Convite', '22.222.222/0001-22', 1500.5, '2');
INSERT INTO TCEPI_PARTICIPANTES VALUES (1, '00012/2011', '1 - Concorrência', '33.333.333/0001-33', 'GAMA');
INSERT INTO TCEPI_PROPOSTA VALUES (1, '00012/2011', '1 - Concorrência', '33.333.333/0001-33', 900, '1');
INSERT INTO DESFOR (CODIF, NOME, NOM_FANT, INSMF, CEPCI) VALUES (1, 'ALFA_BETA LTDA', 'LOJA UM', '11.111.111/0001-11', 'PATOS');
INSERT INTO DESFOR (CODIF, NOME, NOM_FANT, INSMF, CEPCI) VALUES (10, 'ALFAXBETA SA', 'LOJA DEZ', '22.222.222/0001-22', 'SOUSA');
INSERT INTO DESFOR (CODIF, NOME, NOM_FANT, INSMF, CEPCI) VALUES (100, '100% CONSTRUCOES', 'CEM POR CENTO', '33.333.333/0001-33', 'CAJAZEIRAS');
INSERT INTO DESFOR (CODIF, NOME, NOM_FANT, INSMF, CEPCI) VALUES (1000, '1000 PECAS', 'MIL', '44.444.444/0001-44', 'POMBAL');
INSERT INTO DESFOR (CODIF, NOME, NOM_FANT, INSMF, CEPCI) VALUES (7, 'O''BRIEN ME', 'IRLANDES', '555.555.555-55', 'PATOS');
)SQL";

// Reads the first column of the first row as an integer, closes the query and commits, ending the
// read before the test goes on.
int conta(db::Sessao& s, const QString& sql)
{
    db::Consulta c = s.prepara(sql);
    c.abre();
    c.proxima();
    const int n = int(c.campo(0).inteiro());
    c.fecha();
    s.commit();
    return n;
}

// Takes the table description by value and binds the parameters by position, starting at 0. It
// then loads the rows and returns the filled copy.
TabelaEditavel le(db::Sessao& s, TabelaEditavel t, const char* sql, const std::vector<QVariant>& parametros)
{
    db::Consulta c = s.prepara(QString::fromLatin1(sql));
    for (size_t i = 0; i < parametros.size(); ++i)
        c.define(int(i), parametros[i]);
    t.carrega(c);
    return t;
}

// This is the key of the Convite row in kDados.
const ChaveLicitacao kConvite{QStringLiteral("00012/2011"), 1, QStringLiteral("3 - Convite")};

int doConvite(db::Sessao& s, const char* tabela, const char* modalidade = "3 - Convite")
{
    // The table name and modality are placed straight into the SQL text; every caller passes test
    // constants.
    return conta(s, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE EMPRESA = 1 AND NUMERO = '00012/2011' AND MODALIDADE = '%2'")
                        .arg(QLatin1String(tabela), QString::fromUtf8(modalidade)));
}

}  // namespace

TEST(VerificaLicitacao, CadaCampoNaOrdemComSuaMensagem)
{
    // The fields run in this order: number, modality, type, entity, the date flag, value in
    // Brazilian format, proposals and description. verificaLicitacao must find nothing wrong with
    // this form.
    const FormularioLicitacao completo{QStringLiteral("00012/2011"), QStringLiteral("3 - Convite"),
                                       QStringLiteral("2 - Compras e Serviços"), QStringLiteral("1"), true,
                                       QStringLiteral("1.500,50"), QStringLiteral("2"), QStringLiteral("MATERIAL")};
    EXPECT_FALSE(verificaLicitacao(completo).has_value());

    const QString numero = QString::fromUtf8(kMensagemNumero);
    const QString vazio = QString::fromUtf8(kMensagemVazio);
    struct Caso {
        const char* nome;
        std::function<void(FormularioLicitacao&)> muda;
        CampoLicitacao campo;
        QString mensagem;
    };
    // A badly formed number such as "00012/2" gets kMensagemNumero, while every other field gets
    // kMensagemVazio. A value of "0,00" counts as empty, the same as a cleared one.
    const std::vector<Caso> casos = {
        {"seis digitos", [](auto& f) { f.numero = QStringLiteral("00012/2"); }, CampoLicitacao::Numero, numero},
        {"numero vazio", [](auto& f) { f.numero = QStringLiteral("/"); }, CampoLicitacao::Numero, numero},
        // The first failing check wins: the number before the empty modality.
        {"numero e modalidade", [](auto& f) { f.numero.clear(); f.modalidade.clear(); }, CampoLicitacao::Numero, numero},
        {"modalidade", [](auto& f) { f.modalidade.clear(); }, CampoLicitacao::Modalidade, vazio},
        {"tipo", [](auto& f) { f.tipo.clear(); }, CampoLicitacao::Tipo, vazio},
        {"entidade", [](auto& f) { f.entidade.clear(); }, CampoLicitacao::Entidade, vazio},
        {"data", [](auto& f) { f.temData = false; }, CampoLicitacao::Data, vazio},
        {"valor zero", [](auto& f) { f.valor = QStringLiteral("0,00"); }, CampoLicitacao::Valor, vazio},
        {"valor vazio", [](auto& f) { f.valor.clear(); }, CampoLicitacao::Valor, vazio},
        {"propostas", [](auto& f) { f.propostas.clear(); }, CampoLicitacao::Propostas, vazio},
        {"descricao", [](auto& f) { f.descricao.clear(); }, CampoLicitacao::Descricao, vazio},
    };
    for (const Caso& c : casos) {
        // Each case starts from a fresh copy of the complete form, so only its own change is
        // checked.
        FormularioLicitacao f = completo;
        c.muda(f);
        const auto r = verificaLicitacao(f);
        ASSERT_TRUE(r.has_value()) << c.nome;
        EXPECT_EQ(r->campo, c.campo) << c.nome;
        EXPECT_EQ(r->mensagem, c.mensagem) << c.nome;
    }
}

TEST(CadastroLicitacao, ListasEEntidadeDaVisualizacao)
{
    // The first modality is cut to kLarguraModalidade characters, mid-word. The first object type
    // keeps its double space, and the situation with code "1" is found by that code.
    EXPECT_EQ(cortaTexto(modalidades().at(0), kLarguraModalidade), QStringLiteral("0 - Pregão (Eletrônico e Press"));
    EXPECT_EQ(tiposObjeto().at(0), QStringLiteral("1 - Obras e Serviços  de Engenharia"));
    EXPECT_EQ(entradaDoCodigo(situacoes(), QStringLiteral("1")), QStringLiteral("1 - Vencedora"));

    // "TODAS" gives kSqlTodas with no parameters. An entity text yields its leading number as the
    // only parameter, 12 here. Empty text, or a prefix that is not a number, gives no query at
    // all.
    const auto todas = consultaDaEntidade(QStringLiteral("TODAS"));
    ASSERT_TRUE(todas);
    EXPECT_EQ(todas->sql, QString::fromLatin1(kSqlTodas));
    EXPECT_TRUE(todas->parametros.empty());
    const auto doze = consultaDaEntidade(QStringLiteral("12 - FUNDO MUNICIPAL - SAUDE"));
    ASSERT_TRUE(doze);
    EXPECT_EQ(doze->parametros, (std::vector<QVariant>{12}));
    EXPECT_FALSE(consultaDaEntidade(QString()));
    EXPECT_FALSE(consultaDaEntidade(QStringLiteral("1 OR 1=1 - X")));
}

// A changed modality (part of the key) takes the participants and proposals along, in the
// save's transaction; the other procurement with the same number keeps its own.
TEST(CadastroLicitacao, ChaveAlteradaLevaParticipantesEPropostas)
{
    // Each test builds its own database from the schema plus kDados, so edits never leak between
    // tests.
    auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kDados));
    db::Sessao& s = base->sessao();
    TabelaEditavel t = le(s, tabelaLicitacao(), kSqlChave, kConvite.parametrosChave());
    ASSERT_EQ(t.quantasLinhas(), 1);
    // An empty return from define means the value was accepted.
    ASSERT_TRUE(t.define(0, QStringLiteral("MODALIDADE"), QStringLiteral("2 - Tomada de Preço")).isEmpty());
    // The table's pending change and the commands that comandosDaLicitacao derives from it are
    // saved together by salvaJuntas.
    const ResultadoGravacao r = salvaJuntas(s, {&t}, executaJuntos(comandosDaLicitacao(t)));
    ASSERT_TRUE(r.ok()) << r.falhas.front().erro.toStdString();
    // After the move, nothing is left under the Convite and both children sit under the new
    // modality. The Concorrência's proposal is untouched.
    EXPECT_EQ(doConvite(s, "TCEPI_PARTICIPANTES"), 0);
    EXPECT_EQ(doConvite(s, "TCEPI_PROPOSTA"), 0);
    EXPECT_EQ(doConvite(s, "TCEPI_PARTICIPANTES", "2 - Tomada de Preço"), 2);
    EXPECT_EQ(doConvite(s, "TCEPI_PROPOSTA", "2 - Tomada de Preço"), 2);
    EXPECT_EQ(doConvite(s, "TCEPI_PROPOSTA", "1 - Concorrência"), 1);
    // Saved again without a change: nothing more to carry.
    EXPECT_TRUE(comandosDaLicitacao(t).empty());
}

// A key taken by another procurement: the database refuses the procurement, and nothing of
// the save stays (its participants remain under the key they had).
TEST(CadastroLicitacao, ChaveRecusadaDesfazTudo)
{
    auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kDados));
    db::Sessao& s = base->sessao();
    TabelaEditavel t = le(s, tabelaLicitacao(), kSqlChave, kConvite.parametrosChave());
    // Moving to "1 - Concorrência" collides with the other procurement's row, and the error names
    // the primary key constraint.
    ASSERT_TRUE(t.define(0, QStringLiteral("MODALIDADE"), QStringLiteral("1 - Concorrência")).isEmpty());
    const ResultadoGravacao r = salvaJuntas(s, {&t}, executaJuntos(comandosDaLicitacao(t)));
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.falhas.front().erro.contains(QStringLiteral("PK_TCEPI_LICIT"))) << r.falhas.front().erro.toStdString();
    // The participant and proposal counts match kDados, which shows their move was undone too.
    EXPECT_EQ(doConvite(s, "TCEPI_PARTICIPANTES"), 2);
    EXPECT_EQ(doConvite(s, "TCEPI_PROPOSTA"), 2);
    EXPECT_EQ(doConvite(s, "TCEPI_PARTICIPANTES", "1 - Concorrência"), 1);
    // The edit is still pending, so it can be corrected and saved again.
    EXPECT_EQ(t.quantasPendentes(), 1);
}

// A proposal left under the new key by an old save blocks the move of the participants'
// proposals: the procurement's own change is undone with them, and stays pending.
TEST(CadastroLicitacao, FilhosRecusadosDesfazemALicitacao)
{
    // This extra proposal takes ALFA's document under the new modality, so moving the Convite's
    // proposals there collides with it.
    auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kDados) + QStringLiteral(R"SQL(
INSERT INTO TCEPI_PROPOSTA VALUES (1, '00012/2011', '2 - Tomada de Preço', '11.111.111/0001-11', 5, '0');
)SQL"));
    db::Sessao& s = base->sessao();
    TabelaEditavel t = le(s, tabelaLicitacao(), kSqlChave, kConvite.parametrosChave());
    ASSERT_TRUE(t.define(0, QStringLiteral("MODALIDADE"), QStringLiteral("2 - Tomada de Preço")).isEmpty());
    const ResultadoGravacao r = salvaJuntas(s, {&t}, executaJuntos(comandosDaLicitacao(t)));
    ASSERT_FALSE(r.ok());
    // The failure is reported against the proposal table and marked as a database error.
    EXPECT_EQ(r.falhas.front().tabela, QStringLiteral("TCEPI_PROPOSTA"));
    EXPECT_TRUE(r.falhas.front().erroBanco);
    // The procurement is still under the Convite and absent under the new modality.
    EXPECT_EQ(doConvite(s, "TCEPI_LICIT"), 1);
    EXPECT_EQ(doConvite(s, "TCEPI_PARTICIPANTES"), 2);
    EXPECT_EQ(doConvite(s, "TCEPI_PROPOSTA"), 2);
    EXPECT_EQ(doConvite(s, "TCEPI_LICIT", "2 - Tomada de Preço"), 0);
    EXPECT_EQ(t.quantasPendentes(), 1);
}

TEST(CadastroLicitacao, ExcluirLevaParticipantesEPropostas)
{
    auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kDados));
    db::Sessao& s = base->sessao();
    TabelaEditavel t = le(s, tabelaLicitacao(), kSqlChave, kConvite.parametrosChave());
    // Deleting the procurement must remove the Convite's children and keep the Concorrência's.
    t.exclui(0);
    ASSERT_TRUE(salvaJuntas(s, {&t}, executaJuntos(comandosDaLicitacao(t))).ok());
    EXPECT_EQ(doConvite(s, "TCEPI_LICIT"), 0);
    EXPECT_EQ(doConvite(s, "TCEPI_PARTICIPANTES"), 0);
    EXPECT_EQ(doConvite(s, "TCEPI_PROPOSTA"), 0);
    EXPECT_EQ(doConvite(s, "TCEPI_PARTICIPANTES", "1 - Concorrência"), 1);
    EXPECT_EQ(doConvite(s, "TCEPI_PROPOSTA", "1 - Concorrência"), 1);
}

// A participant deleted takes its proposal; one whose supplier was replaced too (the new
// supplier has made no proposal yet). The other participant's proposal stays.
TEST(CadastroLicitacao, ParticipanteExcluidoOuTrocadoLevaSuaProposta)
{
    // The body runs once deleting ALFA and once replacing its document and name with supplier
    // 1000's, on a fresh database each time.
    for (const bool troca : {false, true}) {
        SCOPED_TRACE(troca ? "trocado" : "excluido");
        auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kDados));
        db::Sessao& s = base->sessao();
        TabelaEditavel p = le(s, tabelaParticipantes(), kSqlParticipantes, kConvite.parametros());
        ASSERT_EQ(p.quantasLinhas(), 2);
        // Row order is not assumed; ALFA is found by its name.
        const int alfa = p.valor(0, QStringLiteral("NOME")).toString() == QStringLiteral("ALFA") ? 0 : 1;
        if (troca) {
            ASSERT_TRUE(p.define(alfa, QStringLiteral("DOCUMENTO"), QStringLiteral("44.444.444/0001-44")).isEmpty());
            ASSERT_TRUE(p.define(alfa, QStringLiteral("NOME"), QStringLiteral("1000 PECAS")).isEmpty());
        } else {
            p.exclui(alfa);
        }
        ASSERT_TRUE(salvaJuntas(s, {&p}, executaJuntos(comandosDosParticipantes(p))).ok());
        // Either way, the proposal under ALFA's old document is gone and BETA's stays. Replacing
        // ALFA keeps two participants, while deleting it leaves one.
        EXPECT_EQ(conta(s, QStringLiteral("SELECT COUNT(*) FROM TCEPI_PROPOSTA WHERE DOCUMENTO = '11.111.111/0001-11'")), 0);
        EXPECT_EQ(conta(s, QStringLiteral("SELECT COUNT(*) FROM TCEPI_PROPOSTA WHERE DOCUMENTO = '22.222.222/0001-22'")), 1);
        EXPECT_EQ(doConvite(s, "TCEPI_PARTICIPANTES"), troca ? 2 : 1);
    }
}

// Three participants and one proposal whose document differs from its participant's only in
// case: that participant has its proposal, the other two get a row each.
TEST(CadastroLicitacao, PropostasFaltantesComparaSemCaixa)
{
    // Participants become ALFA, BETA and "abc-1". BETA's proposal is removed, and ALFA's is moved
    // to "ABC-1", so the only proposal left matches "abc-1" only without case.
    auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kDados) + QStringLiteral(R"SQL(
INSERT INTO TCEPI_PARTICIPANTES VALUES (1, '00012/2011', '3 - Convite', 'abc-1', 'MINUSCULA');
DELETE FROM TCEPI_PROPOSTA WHERE DOCUMENTO = '22.222.222/0001-22';
UPDATE TCEPI_PROPOSTA SET DOCUMENTO = 'ABC-1' WHERE DOCUMENTO = '11.111.111/0001-11';
)SQL"));
    db::Sessao& s = base->sessao();
    const TabelaEditavel propostas = le(s, tabelaPropostas(), kSqlPropostas, kConvite.parametros());
    const TabelaEditavel participantes = le(s, tabelaParticipantes(), kSqlParticipantes, kConvite.parametros());
    ASSERT_EQ(participantes.quantasLinhas(), 3);
    // The window's statement joins by the exact text, so it does not bring ABC-1; the
    // comparison is shown on the proposals read without the join.
    const TabelaEditavel todas = le(s, tabelaPropostas(),
                                    "SELECT P.*, CAST(NULL AS VARCHAR(80)) AS NOME FROM TCEPI_PROPOSTA P "
                                    "WHERE P.EMPRESA = ? AND P.NUMERO = ? AND P.MODALIDADE = ?",
                                    kConvite.parametros());
    ASSERT_EQ(todas.quantasLinhas(), 1);
    // Each entry maps column names to values. The proposal under "ABC-1" covers participant
    // "abc-1", so only ALFA and BETA get new rows. The documents are sorted because the order is
    // not fixed.
    const auto novas = propostasFaltantes(todas, participantes, kConvite);
    QStringList documentos;
    for (const auto& n : novas)
        documentos << n.at(QStringLiteral("DOCUMENTO")).toString();
    documentos.sort();
    EXPECT_EQ(documentos, (QStringList{QStringLiteral("11.111.111/0001-11"), QStringLiteral("22.222.222/0001-22")}));
    // The window's join finds no proposal at all, which is why the comparison reads the proposals
    // without it.
    EXPECT_EQ(propostas.quantasLinhas(), 0);
}

// The clerk's text is plain text: "%", "_" and quotes are characters; "Contém" and
// "Começa com" add the wildcards; a code is compared whole.
TEST(PesquisaFornecedor, OpcoesComTextosHostis)
{
    auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kDados));
    db::Sessao& s = base->sessao();
    // Builds the search, binds its parameters by position and returns the CODIGO values joined
    // with commas, in the order the query gives them.
    auto pesquisa = [&](OpcaoPesquisa o, FiltroPesquisa f, const QString& texto) {
        const ConsultaGrade c = consultaFornecedores(o, f, texto);
        db::Consulta q = s.prepara(c.sql);
        for (size_t i = 0; i < c.parametros.size(); ++i)
            q.define(int(i), c.parametros[i]);
        q.abre();
        QStringList codigos;
        while (q.proxima())
            codigos << q.campo("CODIGO").texto();
        return codigos.join(QLatin1Char(','));
    };
    using O = OpcaoPesquisa;
    using F = FiltroPesquisa;
    struct Caso {
        O opcao;
        F filtro;
        const char* texto;
        const char* codigos;  // in name order
    };
    for (const Caso& c : {
             // Empty or blank text lists all five suppliers by name. "100%" sorts before "1000"
             // and "ALFAXBETA" before "ALFA_BETA", giving 100,1000,10,1,7. Code "1" matches only
             // supplier 1. "a_b" finds only ALFA_BETA, and "100%" only supplier 100, since "_" and
             // "%" match just themselves. "por" is found inside "CEM POR CENTO" but does not start
             // it.
             Caso{O::Codigo, F::ComecaCom, "", "100,1000,10,1,7"},
             Caso{O::Codigo, F::ComecaCom, "   ", "100,1000,10,1,7"},
             Caso{O::Codigo, F::ComecaCom, "1", "1"},
             Caso{O::Codigo, F::ComecaCom, "1%", ""},
             Caso{O::Codigo, F::Contem, "_", ""},
             Caso{O::Codigo, F::ComecaCom, "1 OR 1=1", ""},
             Caso{O::RazaoSocial, F::ComecaCom, "alfa", "10,1"},
             Caso{O::RazaoSocial, F::Contem, "a_b", "1"},
             Caso{O::RazaoSocial, F::Contem, "beta", "10,1"},
             Caso{O::RazaoSocial, F::ComecaCom, "100%", "100"},
             Caso{O::RazaoSocial, F::ComecaCom, "%", ""},
             Caso{O::RazaoSocial, F::Contem, "o'b", "7"},
             Caso{O::RazaoSocial, F::Contem, "x' OR '1'='1", ""},
             Caso{O::RazaoSocial, F::Contem, "\\", ""},
             Caso{O::NomeFantasia, F::ComecaCom, "loja", "10,1"},
             Caso{O::NomeFantasia, F::Contem, "por", "100"},
             Caso{O::NomeFantasia, F::ComecaCom, "por", ""},
         }) {
        EXPECT_EQ(pesquisa(c.opcao, c.filtro, QString::fromUtf8(c.texto)), QString::fromUtf8(c.codigos)) << c.texto;
    }
}
