// The editable table on a real database: how each mode finds its row, concurrent changes made
// through a second attachment, refusals, revert, and what a failed save leaves behind.

#include "core/GravacaoConjunta.h"
#include "core/ModeloTabela.h"
#include "core/TabelaEditavel.h"
#include "support/BaseTeste.h"
#include "support/TabelaEntidades.h"

#include <gtest/gtest.h>

#include <QDate>

using namespace virer;
using virer::db::Consulta;
using virer::db::Sessao;
using virer::teste::BaseTemporaria;

namespace {

const char* kEntidades = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 101);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA', NULL);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (3, 'FUNDO MUNICIPAL DE SAÚDE', 303);
)SQL";

// Reads the first column as text, an invalid QVariant for NULL, or a marker when there is no row;
// it closes the statement and commits, so the session holds no transaction after a check.
QVariant le(Sessao& s, const QString& sql)
{
    Consulta c = s.prepara(sql);
    c.abre();
    // The marker differs from NULL, so a missing row never passes for a NULL value.
    if (!c.proxima())
        return QStringLiteral("<sem linha>");
    const db::Valor v = c.campo(0);
    QVariant r = v.nulo() ? QVariant() : QVariant(v.texto());
    c.fecha();
    s.commit();
    return r;
}

// Counts the statements a session prepares.
struct ContaPreparos : db::EscutaSessao {
    // Each prepared SQL text in order, so a test can check both how many statements were prepared
    // and which.
    QStringList textos;
    void preparado(quint64, const QString& sql) override { textos << sql; }
    // The other notifications are accepted and dropped; only preparations are recorded.
    void executado(quint64, const std::vector<QVariant>&, bool) override {}
    void buscado(quint64, bool) override {}
    void liberado(quint64) override {}
    void fimTransacao(bool) override {}
};

}  // namespace

// Entity 2 gets a court code while another attachment changes one column of the same row.
struct CasoConcorrente {
    const char* nome;
    ModoAtualizacao modo;
    const char* mudancaAlheia;  // committed by the other attachment after our load
    // Whether saving must report a conflict on entity 2.
    bool falha;
};

// Prints only the case name, so gtest reports the case by name rather than by its bytes.
void PrintTo(const CasoConcorrente& c, std::ostream* os)
{
    *os << c.nome;
}

class TabelaEditavelModo : public testing::TestWithParam<CasoConcorrente> {};

TEST_P(TabelaEditavelModo, ConcorrenciaDecideSeALinhaFalha)
{
    const CasoConcorrente& caso = GetParam();
    auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kEntidades));
    Sessao& s = base->sessao();
    TabelaEditavel t = teste::tabelaEntidades(caso.modo);
    teste::carregaTabela(t, s);
    ASSERT_EQ(t.quantasLinhas(), 3);
    // Row 1 is entity 2, whose code becomes 202.
    ASSERT_EQ(t.define(1, QStringLiteral("CODAUDESP"), QStringLiteral("202")), QString());
    // Row 2 is entity 3, whose 303 is cleared; this is the second pending change, so two writes
    // are expected when nothing conflicts.
    ASSERT_EQ(t.define(2, QStringLiteral("CODAUDESP"), QVariant()), QString());  // cleared: null
    // An empty mudancaAlheia means no concurrent change.
    if (caso.mudancaAlheia[0] != '\0') {
        auto outra = base->novaSessao();
        outra->executa(QString::fromUtf8(caso.mudancaAlheia));
        outra->commit();
    }
    const ResultadoGravacao r = t.aplica(s);
    // Only entity 2 conflicts; entity 3's change was attempted too, but after the rollback its 303
    // remains.
    if (caso.falha) {
        ASSERT_EQ(r.falhas.size(), 1u);
        EXPECT_EQ(r.falhas[0].registro, QStringLiteral("EMPRESA 2"));
        EXPECT_EQ(r.falhas[0].erro, QString::fromUtf8(kTextoRegistroAlterado));
        EXPECT_EQ(t.erro(1), QString::fromUtf8(kTextoRegistroAlterado));
        s.rollback();
        // Both changes stay pending after the failure, so a later save can retry them.
        EXPECT_EQ(t.quantasPendentes(), 2);
        EXPECT_EQ(le(s, "SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 3"), QVariant(QStringLiteral("303")));
    } else {
        EXPECT_TRUE(r.ok());
        EXPECT_EQ(r.gravadas, 2);
        s.commit();
        // confirma comes only after the commit succeeds, and clears the pending changes.
        t.confirma();
        EXPECT_EQ(t.quantasPendentes(), 0);
        EXPECT_EQ(le(s, "SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 2"), QVariant(QStringLiteral("202")));
        EXPECT_EQ(le(s, "SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 3"), QVariant());
    }
}

INSTANTIATE_TEST_SUITE_P(
    TabelaEditavel, TabelaEditavelModo,
    testing::Values(
        CasoConcorrente{"ChaveSemConcorrencia", ModoAtualizacao::PelaChave, "", false},
        CasoConcorrente{"ChaveSobrescreveMudancaAlheia", ModoAtualizacao::PelaChave,
                        "UPDATE TABEMPRESA SET CODAUDESP = 999 WHERE EMPRESA = 2", false},
        CasoConcorrente{"AlteradosFalhaNaMesmaColuna", ModoAtualizacao::ChaveEAlterados,
                        "UPDATE TABEMPRESA SET CODAUDESP = 999 WHERE EMPRESA = 2", true},
        CasoConcorrente{"AlteradosIgnoraOutraColuna", ModoAtualizacao::ChaveEAlterados,
                        "UPDATE TABEMPRESA SET NOME = 'CAMARA MUNICIPAL' WHERE EMPRESA = 2", false},
        CasoConcorrente{"AlteradosFalhaComLinhaExcluida", ModoAtualizacao::ChaveEAlterados,
                        "DELETE FROM TABEMPRESA WHERE EMPRESA = 2", true},
        CasoConcorrente{"TodosFalhaEmOutraColuna", ModoAtualizacao::TodosOriginais,
                        "UPDATE TABEMPRESA SET NOME = 'CAMARA MUNICIPAL' WHERE EMPRESA = 2", true},
        CasoConcorrente{"TodosComNuloLido", ModoAtualizacao::TodosOriginais, "", false}),
    [](const testing::TestParamInfo<CasoConcorrente>& i) { return std::string(i.param.nome); });

TEST(TabelaEditavel, RecusasDeixamALinhaComoEstava)
{
    auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kEntidades));
    TabelaEditavel t = teste::tabelaEntidades(ModoAtualizacao::ChaveEAlterados);
    teste::carregaTabela(t, base->sessao());

    EXPECT_FALSE(t.define(0, QStringLiteral("EMPRESA"), 9).isEmpty());        // read-only
    EXPECT_FALSE(t.define(0, QStringLiteral("CODAUDESP"), QStringLiteral("12a")).isEmpty());
    EXPECT_FALSE(t.define(0, QStringLiteral("NOME"), QString(81, QLatin1Char('X'))).isEmpty());
    // Each refusal returns a message and leaves the value and the pending count as they were read.
    EXPECT_EQ(t.valor(0, QStringLiteral("CODAUDESP")).toInt(), 101);
    EXPECT_EQ(t.quantasPendentes(), 0);

    // With insertion turned off, insere returns the refusal text and adds no row.
    t.definePermiteInsercao(false);
    EXPECT_EQ(t.insere({{QStringLiteral("EMPRESA"), 4}}), QStringLiteral("Não é permitido incluir registros aqui."));
    EXPECT_EQ(t.quantasLinhas(), 3);
}

TEST(TabelaEditavel, ColunaObrigatoriaVaziaERecusadaAoPostar)
{
    auto base = BaseTemporaria::comEsquema(
        "INSERT INTO DESCON (CONTA, BANCO, BALCO, EMPRESA) VALUES ('1001', '001', '111201', 1);");
    TabelaEditavel t(QStringLiteral("DESCON"),
                     {CampoTabela(QStringLiteral("CONTA"), TipoCampo::Texto, 12).comoChave().exigido(),
                      CampoTabela(QStringLiteral("BANCO"), TipoCampo::Texto, 3).exigido(),
                      CampoTabela(QStringLiteral("BALCO"), TipoCampo::Texto, 6).exigido()},
                     ModoAtualizacao::PelaChave);
    teste::carregaTabela(t, base->sessao(), QStringLiteral("SELECT CONTA, BANCO, BALCO FROM DESCON"));

    // A required field cleared to an empty string is refused and keeps its old value.
    EXPECT_EQ(t.define(0, QStringLiteral("BANCO"), QString()), QStringLiteral("O campo 'BANCO' precisa ter um valor."));
    EXPECT_EQ(t.valor(0, QStringLiteral("BANCO")).toString(), QStringLiteral("001"));
    // An insert missing BALCO is refused as a whole, so no row is added.
    EXPECT_EQ(t.insere({{QStringLiteral("CONTA"), QStringLiteral("2002")}, {QStringLiteral("BANCO"), QStringLiteral("104")}}),
              QStringLiteral("O campo 'BALCO' precisa ter um valor."));
    EXPECT_EQ(t.quantasLinhas(), 1);

    // An allowed insert and a delete go out as their own statements.
    ASSERT_EQ(t.insere({{QStringLiteral("CONTA"), QStringLiteral("2002")}, {QStringLiteral("BANCO"), QStringLiteral("104")},
                        {QStringLiteral("BALCO"), QStringLiteral("111202")}}),
              QString());
    // The deleted row leaves the view, so with the new insert the count is still 1.
    t.exclui(0);
    EXPECT_EQ(t.quantasLinhas(), 1);
    const ResultadoGravacao r = t.aplica(base->sessao());
    EXPECT_TRUE(r.ok());
    base->sessao().commit();
    t.confirma();
    // LIST over CONTA shows only the inserted account; the deleted 1001 is gone.
    EXPECT_EQ(le(base->sessao(), "SELECT LIST(CONTA) FROM DESCON"), QVariant(QStringLiteral("2002")));
    EXPECT_EQ(t.quantasPendentes(), 0);
}

TEST(TabelaEditavel, ReverteUmaLinhaOuTodas)
{
    auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kEntidades));
    TabelaEditavel t = teste::tabelaEntidades(ModoAtualizacao::ChaveEAlterados);
    teste::carregaTabela(t, base->sessao());
    t.define(0, QStringLiteral("CODAUDESP"), 1);
    t.define(1, QStringLiteral("CODAUDESP"), 2);
    t.insere({{QStringLiteral("EMPRESA"), 4}, {QStringLiteral("NOME"), QStringLiteral("NOVA")}});
    EXPECT_EQ(t.quantasPendentes(), 3);

    // reverte(0) restores the value read and the row's state, removing one pending change.
    t.reverte(0);
    EXPECT_EQ(t.valor(0, QStringLiteral("CODAUDESP")).toInt(), 101);
    EXPECT_EQ(t.estado(0), EstadoLinha::Inalterada);
    EXPECT_EQ(t.quantasPendentes(), 2);

    // Typing the value as read back is no change at all.
    t.define(1, QStringLiteral("CODAUDESP"), QString());
    // Entity 2 was read with a NULL code, so an empty string matches it and the row returns to
    // Inalterada.
    EXPECT_EQ(t.estado(1), EstadoLinha::Inalterada);

    // reverteTodas also removes the inserted row, back to three.
    t.reverteTodas();
    EXPECT_EQ(t.quantasPendentes(), 0);
    EXPECT_EQ(t.quantasLinhas(), 3);
    // With nothing pending, aplica writes nothing, and the one NULL code is still there.
    EXPECT_TRUE(t.aplica(base->sessao()).ok());
    EXPECT_EQ(le(base->sessao(), "SELECT COUNT(*) FROM TABEMPRESA WHERE CODAUDESP IS NULL"), QVariant(QStringLiteral("1")));
}

// One row fails: the transaction rolls back, so the row written before it is not in the
// database either, and both stay pending; once the cause is gone the same save writes both.
TEST(TabelaEditavel, FalhaNadaGravaEALinhaESalvaDeNovo)
{
    auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kEntidades));
    Sessao& s = base->sessao();
    TabelaEditavel t = teste::tabelaEntidades(ModoAtualizacao::ChaveEAlterados);
    teste::carregaTabela(t, s);
    t.define(0, QStringLiteral("CODAUDESP"), 111);
    t.define(2, QStringLiteral("CODAUDESP"), 333);
    auto outra = base->novaSessao();
    // Entities 1 and 3 were changed locally; now the other attachment changes entity 3 under them.
    outra->executa("UPDATE TABEMPRESA SET CODAUDESP = 999 WHERE EMPRESA = 3");
    outra->commit();

    ResultadoGravacao r = t.aplica(s);
    ASSERT_EQ(r.falhas.size(), 1u);
    EXPECT_EQ(r.falhas[0].registro, QStringLiteral("EMPRESA 3"));
    s.rollback();
    EXPECT_EQ(le(s, "SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1"), QVariant(QStringLiteral("101")));
    EXPECT_EQ(t.quantasPendentes(), 2);
    // The failed row stays Alterada and keeps its error until a save succeeds.
    EXPECT_EQ(t.estado(2), EstadoLinha::Alterada);

    // The other user puts the value back: the change as read applies again.
    outra->executa("UPDATE TABEMPRESA SET CODAUDESP = 303 WHERE EMPRESA = 3");
    outra->commit();
    // The same pending changes, retried as they are, now match the original 303, and both rows are
    // written.
    r = t.aplica(s);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.gravadas, 2);
    s.commit();
    t.confirma();
    EXPECT_EQ(t.quantasPendentes(), 0);
    // A successful save clears the row's error text.
    EXPECT_EQ(t.erro(2), QString());
    EXPECT_EQ(le(s, "SELECT LIST(CODAUDESP, ',') FROM (SELECT CODAUDESP FROM TABEMPRESA ORDER BY EMPRESA)"),
              QVariant(QStringLiteral("111,333")));
}

// The whole chart moved to May: one statement prepared for every row, a calculated column and
// the prefix filter over it.
TEST(TabelaEditavel, FiltroCalculadaEUmPreparoParaTodas)
{
    QString script;
    // Two entities times three accounts make six rows.
    for (int e = 1; e <= 2; ++e) {
        for (const char* balco : {"311101", "311102", "411101"})
            script += QStringLiteral("INSERT INTO CONPLA_ZORV (EMPRESA, BALCO, TITCO) VALUES (%1, '%2', 'CONTA');\n")
                          .arg(e)
                          .arg(QLatin1String(balco));
    }
    auto base = BaseTemporaria::comEsquema(script);
    Sessao& s = base->sessao();
    TabelaEditavel t(QStringLiteral("CONPLA_ZORV"),
                     {CampoTabela(QStringLiteral("EMPRESA"), TipoCampo::Inteiro).comoChave().exigido(),
                      CampoTabela(QStringLiteral("BALCO"), TipoCampo::Texto, 6).comoChave().exigido(),
                      CampoTabela(QStringLiteral("DT_INSERIR"), TipoCampo::Data),
                      CampoTabela(QStringLiteral("CONTA"), TipoCampo::Texto, 18).calculado([](const std::vector<QVariant>& l) {
                          // CONTA is BALCO followed by EMPRESA padded to two digits: row 3
                          // (EMPRESA 2, BALCO 311101) gives "311101" + "02" = "31110102".
                          return QVariant(l[1].toString() + QStringLiteral("%1").arg(l[0].toInt(), 2, 10, QLatin1Char('0')));
                      })},
                     ModoAtualizacao::PelaChave);
    teste::carregaTabela(t, s, QStringLiteral("SELECT EMPRESA, BALCO, DT_INSERIR FROM CONPLA_ZORV ORDER BY EMPRESA, BALCO"));
    EXPECT_EQ(t.valor(3, QStringLiteral("CONTA")).toString(), QStringLiteral("31110102"));

    // The prefix "3111" keeps the four 3111xx accounts of both entities and hides the two 4111xx
    // rows.
    t.defineFiltroPrefixo(QStringLiteral("CONTA"), QStringLiteral("3111"));
    ASSERT_EQ(t.quantasLinhas(), 4);
    for (int i = 0; i < t.quantasLinhas(); ++i)
        ASSERT_EQ(t.define(i, QStringLiteral("DT_INSERIR"), QStringLiteral("01/05/2011")), QString());
    ContaPreparos escuta;
    s.defineEscuta(&escuta);
    const ResultadoGravacao r = t.aplica(s);
    s.defineEscuta(nullptr);
    EXPECT_EQ(r.gravadas, 4);
    // A single UPDATE text for four rows shows the statement was prepared once; only the changed
    // column is in SET, and both key columns are in WHERE.
    EXPECT_EQ(escuta.textos,
              QStringList{QStringLiteral("UPDATE CONPLA_ZORV SET DT_INSERIR = ? WHERE EMPRESA = ? AND BALCO = ?")});
    s.commit();
    // BALCO || EMPRESA gives, for example, 3111011 for BALCO 311101 and EMPRESA 1.
    EXPECT_EQ(le(s, "SELECT LIST(BALCO || EMPRESA, ',') FROM (SELECT * FROM CONPLA_ZORV WHERE DT_INSERIR = '01.05.2011' "
                    "ORDER BY EMPRESA, BALCO)"),
              QVariant(QStringLiteral("3111011,3111021,3111012,3111022")));

    // An empty prefix removes the filter and shows all six rows again.
    t.defineFiltroPrefixo(QStringLiteral("CONTA"), QString());
    EXPECT_EQ(t.quantasLinhas(), 6);
}

// The model on the data module: a failed save rolls back and keeps every change; the grid's
// colours come as data.
TEST(TabelaEditavel, ModeloSalvaNoDmECoresSaoDados)
{
    teste::InstalacaoTeste inst(2011, QString::fromUtf8(kEntidades));
    const QString ini = inst.zorvIni();
    // Tdm reads the test installation's configuration through the lambda.
    Tdm dm([ini] { return ConfigZorv::le(ini); });
    CoresGrade cores;
    // Marks a cell when it is in the CODAUDESP column and holds NULL; entity 2's code is the one
    // marked.
    cores.marcada = [](const TabelaEditavel& t, int linha, int campo) {
        return t.campo(campo).nome == QLatin1String("CODAUDESP") && t.valor(linha, campo).isNull();
    };
    ModeloTabela m(teste::tabelaEntidades(ModoAtualizacao::ChaveEAlterados),
                   {{QStringLiteral("EMPRESA"), QStringLiteral("Empresa")}, {QStringLiteral("CODAUDESP"), QStringLiteral("Código SAGRES")}},
                   cores);
    Consulta c = dm.Conexao().prepara(QStringLiteral("select * from TABEMPRESA order by EMPRESA"));
    m.carrega(c);
    ASSERT_EQ(m.rowCount(), 3);
    // Rows 0 and 2 in column 1 share one colour, row 1 column 0 gets another, and the marked cell
    // at row 1 column 1 a third.
    EXPECT_EQ(m.data(m.index(0, 1), ModeloTabela::PapelCorFundo).toUInt(), 0xEFEFE6u);
    EXPECT_EQ(m.data(m.index(2, 1), ModeloTabela::PapelCorFundo).toUInt(), 0xEFEFE6u);
    EXPECT_EQ(m.data(m.index(1, 0), ModeloTabela::PapelCorFundo).toUInt(), 0xF7F7EFu);
    EXPECT_EQ(m.data(m.index(1, 1), ModeloTabela::PapelCorFundo).toUInt(), 0xFF8080u);
    // The key column EMPRESA is not editable in the grid.
    EXPECT_FALSE(m.flags(m.index(0, 0)) & Qt::ItemIsEditable);

    QStringList recusas;
    // A refused edit is reported through the recusado signal as well as by setData returning
    // false.
    QObject::connect(&m, &ModeloTabela::recusado, [&](const QString& r) { recusas << r; });
    EXPECT_FALSE(m.setData(m.index(0, 1), QStringLiteral("x")));
    EXPECT_EQ(recusas.size(), 1);
    EXPECT_TRUE(m.setData(m.index(0, 1), QStringLiteral("777")));
    EXPECT_TRUE(m.setData(m.index(1, 1), QStringLiteral("202")));
    {
        auto outra = inst.opcoes();
        // A separate session changes entity 2 and commits, so the pending change to entity 2
        // conflicts.
        Sessao s(outra);
        s.executa("UPDATE TABEMPRESA SET CODAUDESP = 5 WHERE EMPRESA = 2");
        s.commit();
    }
    // After the failure no transaction is left open in the data module, and both changes stay
    // pending.
    ResultadoGravacao r = m.salva(dm);
    EXPECT_EQ(r.falhas.size(), 1u);
    EXPECT_FALSE(dm.emTransacao());
    EXPECT_EQ(m.tabela().quantasPendentes(), 2);
    // The failed row's tooltip carries the conflict message.
    EXPECT_EQ(m.data(m.index(1, 0), Qt::ToolTipRole).toString(), QString::fromUtf8(kTextoRegistroAlterado));

    std::vector<Mensagem> vistas;
    {
        // The temporary channel captures what informaGravacao shows and answers Ok; its scope ends
        // the capture.
        CanalTemporario canal([&](const Mensagem& msg) {
            vistas.push_back(msg);
            return Resposta::Ok;
        });
        informaGravacao(dm, r, QStringLiteral("Alteração Salva Com Sucesso!"), QStringLiteral("Atenção"));
    }
    ASSERT_EQ(vistas.size(), 1u);
    // The text opens with the nothing-saved summary and names the failed record with its cause.
    EXPECT_TRUE(vistas[0].texto.startsWith(QStringLiteral("Nenhuma alteração foi gravada: 1 registro(s)")));
    EXPECT_TRUE(vistas[0].texto.contains(QStringLiteral("EMPRESA 2: ") + QString::fromUtf8(kTextoRegistroAlterado)));
    Sessao leitura(inst.opcoes());
    // A fresh session still reads entity 1 at 101, so its change was rolled back with the failed
    // one.
    EXPECT_EQ(le(leitura, "SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1"), QVariant(QStringLiteral("101")));

    // The clerk drops the stale change and saves the rest.
    m.reverteTodas();
    // Both changes were dropped, and only entity 1's is made again, so the save meets no conflict.
    EXPECT_TRUE(m.setData(m.index(0, 1), QStringLiteral("777")));
    r = m.salva(dm);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(m.tabela().quantasPendentes(), 0);
    EXPECT_EQ(le(leitura, "SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = 1"), QVariant(QStringLiteral("777")));
}

// ---- A master and two details saved as one unit (salvaJuntas). The foreign keys make the
// order visible: a detail before its master, or a master deleted before its details, fails.

namespace {

// Three tables chained by foreign keys: a proposal needs its participant, and a participant its
// procurement. One row of each is seeded.
const char* kLicitacoes = R"SQL(
CREATE TABLE LICITACAO (
  EMPRESA INTEGER NOT NULL, NUMERO VARCHAR(10) NOT NULL, VALOR NUMERIC(15,2),
  CONSTRAINT PK_LICITACAO PRIMARY KEY (EMPRESA, NUMERO));
CREATE TABLE PARTICIPANTE (
  EMPRESA INTEGER NOT NULL, NUMERO VARCHAR(10) NOT NULL, DOCUMENTO VARCHAR(30) NOT NULL, NOME VARCHAR(80),
  CONSTRAINT PK_PARTICIPANTE PRIMARY KEY (EMPRESA, NUMERO, DOCUMENTO),
  CONSTRAINT FK_PARTICIPANTE FOREIGN KEY (EMPRESA, NUMERO) REFERENCES LICITACAO);
CREATE TABLE PROPOSTA (
  EMPRESA INTEGER NOT NULL, NUMERO VARCHAR(10) NOT NULL, DOCUMENTO VARCHAR(30) NOT NULL, VALOR NUMERIC(15,2),
  CONSTRAINT PK_PROPOSTA PRIMARY KEY (EMPRESA, NUMERO, DOCUMENTO),
  CONSTRAINT FK_PROPOSTA FOREIGN KEY (EMPRESA, NUMERO, DOCUMENTO) REFERENCES PARTICIPANTE);
INSERT INTO LICITACAO VALUES (1, '00001/2011', 1000);
INSERT INTO PARTICIPANTE VALUES (1, '00001/2011', '111', 'ALFA');
INSERT INTO PROPOSTA VALUES (1, '00001/2011', '111', 990);
)SQL";

CampoTabela chave(const char* nome, TipoCampo tipo = TipoCampo::Texto)
{
    // A required key column, text unless another type is given.
    return CampoTabela(QLatin1String(nome), tipo).comoChave().exigido();
}

struct Licitacao {
    TabelaEditavel mestre{QStringLiteral("LICITACAO"),
                          {chave("EMPRESA", TipoCampo::Inteiro), chave("NUMERO"),
                           CampoTabela(QStringLiteral("VALOR"), TipoCampo::Decimal)},
                          ModoAtualizacao::PelaChave};
    TabelaEditavel participantes{QStringLiteral("PARTICIPANTE"),
                                 {chave("EMPRESA", TipoCampo::Inteiro), chave("NUMERO"), chave("DOCUMENTO"),
                                  CampoTabela(QStringLiteral("NOME"), TipoCampo::Texto, 80)},
                                 ModoAtualizacao::PelaChave};
    TabelaEditavel propostas{QStringLiteral("PROPOSTA"),
                             {chave("EMPRESA", TipoCampo::Inteiro), chave("NUMERO"), chave("DOCUMENTO"),
                              CampoTabela(QStringLiteral("VALOR"), TipoCampo::Decimal)},
                             ModoAtualizacao::PelaChave};

    explicit Licitacao(Sessao& s)
    {
        // Each table is loaded by its own query, so row 0 of each is the seeded record.
        teste::carregaTabela(mestre, s, QStringLiteral("SELECT * FROM LICITACAO ORDER BY NUMERO"));
        teste::carregaTabela(participantes, s, QStringLiteral("SELECT * FROM PARTICIPANTE ORDER BY NUMERO, DOCUMENTO"));
        teste::carregaTabela(propostas, s, QStringLiteral("SELECT * FROM PROPOSTA ORDER BY NUMERO, DOCUMENTO"));
    }
    // The list goes master first; the saves below expect inserts in that order and deletes in the
    // reverse order.
    std::vector<TabelaEditavel*> todas() { return {&mestre, &participantes, &propostas}; }
    int pendentes() const
    {
        return mestre.quantasPendentes() + participantes.quantasPendentes() + propostas.quantasPendentes();
    }
    // Procurement 2 of entity 1 with one participant and its proposal.
    void incluiSegunda(const char* documentoDaProposta = "222")
    {
        const QString numero = QStringLiteral("00002/2011");
        // Amounts are typed the Brazilian way, as in "2.500,00".
        ASSERT_EQ(mestre.insere({{"EMPRESA", 1}, {"NUMERO", numero}, {"VALOR", QStringLiteral("2.500,00")}}), QString());
        ASSERT_EQ(participantes.insere({{"EMPRESA", 1}, {"NUMERO", numero}, {"DOCUMENTO", QStringLiteral("222")},
                                        {"NOME", QStringLiteral("BETA")}}),
                  QString());
        // A document other than "222" names no participant of procurement 2, so the proposal's
        // foreign key refuses it.
        ASSERT_EQ(propostas.insere({{"EMPRESA", 1}, {"NUMERO", numero}, {"DOCUMENTO", QLatin1String(documentoDaProposta)},
                                    {"VALOR", QStringLiteral("2.499,90")}}),
                  QString());
    }
};

QString contagens(Sessao& s)
{
    // The three row counts as "procurements/participants/proposals".
    return QStringLiteral("%1/%2/%3")
        .arg(le(s, "SELECT COUNT(*) FROM LICITACAO").toString(), le(s, "SELECT COUNT(*) FROM PARTICIPANTE").toString(),
             le(s, "SELECT COUNT(*) FROM PROPOSTA").toString());
}

}  // namespace

TEST(TabelaEditavelJuntas, GravaMestreAntesDosDetalhesEExcluiDetalhesAntes)
{
    BaseTemporaria base(QString::fromUtf8(kLicitacoes));
    Sessao& s = base.sessao();
    Licitacao l(s);
    l.incluiSegunda();
    // Updating the seeded proposal, beside the three inserts, makes four writes.
    ASSERT_EQ(l.propostas.define(0, QStringLiteral("VALOR"), QStringLiteral("980,50")), QString());
    ContaPreparos escuta;
    s.defineEscuta(&escuta);
    ResultadoGravacao r = salvaJuntas(s, l.todas());
    s.defineEscuta(nullptr);
    ASSERT_TRUE(r.ok()) << r.falhas[0].erro.toStdString();
    EXPECT_EQ(r.gravadas, 4);
    EXPECT_EQ(l.pendentes(), 0);
    EXPECT_FALSE(s.emTransacao());
    QStringList tabelas;
    for (const QString& sql : escuta.textos)
        tabelas << sql.section(QLatin1Char(' '), 0, 2);
    // The prepared statements show the order: the master insert, the participant insert, then for
    // proposals the update of the existing row before the new insert.
    EXPECT_EQ(tabelas, (QStringList{"INSERT INTO LICITACAO", "INSERT INTO PARTICIPANTE", "UPDATE PROPOSTA SET",
                                    "INSERT INTO PROPOSTA"}));
    // One seeded plus one inserted row in each table.
    EXPECT_EQ(contagens(s), QStringLiteral("2/2/2"));
    EXPECT_EQ(le(s, "SELECT VALOR FROM PROPOSTA WHERE DOCUMENTO = '111'"), QVariant(QStringLiteral("980.50")));

    // Procurement 1 goes away with its participant and proposal: the proposal first.
    l.mestre.exclui(0);
    l.participantes.exclui(0);
    l.propostas.exclui(0);
    // The counts of 1/1/1 afterwards show that all three deletes went through despite the foreign
    // keys.
    r = salvaJuntas(s, l.todas());
    ASSERT_TRUE(r.ok()) << r.falhas[0].erro.toStdString();
    EXPECT_EQ(contagens(s), QStringLiteral("1/1/1"));
    EXPECT_EQ(le(s, "SELECT NUMERO FROM LICITACAO"), QVariant(QStringLiteral("00002/2011")));
    EXPECT_EQ(l.pendentes(), 0);
}

// A proposal of someone who is not a participant: the master and the participant written
// before it are undone, every change stays pending, only the proposal carries a cause; once it
// is dropped the same save writes the rest.
TEST(TabelaEditavelJuntas, DetalheRecusadoDesfazTudoEFicaPendenteComACausa)
{
    BaseTemporaria base(QString::fromUtf8(kLicitacoes));
    Sessao& s = base.sessao();
    Licitacao l(s);
    // "999" makes the proposal's foreign key fail after the master update and the master and
    // participant inserts.
    l.incluiSegunda("999");
    ASSERT_EQ(l.mestre.define(0, QStringLiteral("VALOR"), QStringLiteral("1.100,00")), QString());

    ResultadoGravacao r = salvaJuntas(s, l.todas());
    ASSERT_EQ(r.falhas.size(), 1u);
    EXPECT_EQ(r.falhas[0].tabela, QStringLiteral("PROPOSTA"));
    // erroBanco marks a failure the database reported; here the text carries the constraint name.
    EXPECT_TRUE(r.falhas[0].erroBanco);
    EXPECT_TRUE(r.falhas[0].erro.contains(QStringLiteral("FK_PROPOSTA"))) << r.falhas[0].erro.toStdString();
    EXPECT_FALSE(s.emTransacao());
    // Nothing of the attempt reached the database: counts and the master's value are as seeded.
    EXPECT_EQ(contagens(s), QStringLiteral("1/1/1"));
    EXPECT_EQ(le(s, "SELECT VALOR FROM LICITACAO"), QVariant(QStringLiteral("1000.00")));
    // Four pending: the master update and the three inserts.
    EXPECT_EQ(l.pendentes(), 4);
    EXPECT_EQ(l.mestre.estado(0), EstadoLinha::Alterada);
    EXPECT_EQ(l.mestre.estado(1), EstadoLinha::Inserida);
    EXPECT_EQ(l.participantes.estado(1), EstadoLinha::Inserida);
    EXPECT_EQ(l.mestre.erro(1), QString());
    EXPECT_EQ(l.participantes.erro(1), QString());
    // Only the proposal row carries the error text.
    EXPECT_EQ(l.propostas.erro(1), r.falhas[0].erro);

    // Deleting the inserted proposal, which is still pending, drops it; the save then writes the
    // master update and the master and participant inserts.
    l.propostas.exclui(1);
    r = salvaJuntas(s, l.todas());
    ASSERT_TRUE(r.ok()) << r.falhas[0].erro.toStdString();
    EXPECT_EQ(contagens(s), QStringLiteral("2/2/1"));
    EXPECT_EQ(le(s, "SELECT LIST(VALOR, ';') FROM (SELECT VALOR FROM LICITACAO ORDER BY NUMERO)"),
              QVariant(QStringLiteral("1100.00;2500.00")));
    EXPECT_EQ(l.pendentes(), 0);
}

// ---- Exact amounts: typed the Brazilian way, kept as the exact decimal, bound as one.

struct CasoDecimal {
    // The text as typed into the cell.
    const char* digitado;
    const char* gravado;  // the value kept, plain; empty: refused
};

void PrintTo(const CasoDecimal& c, std::ostream* os)
{
    *os << '"' << c.digitado << '"';
}

class TabelaEditavelDecimal : public testing::TestWithParam<CasoDecimal> {};

TEST_P(TabelaEditavelDecimal, TextoDigitadoViraOValorExato)
{
    const CasoDecimal& caso = GetParam();
    // The table is never loaded: insere alone converts and checks the text, so no database is
    // needed.
    TabelaEditavel t(QStringLiteral("VALORES"), {CampoTabela(QStringLiteral("VALOR"), TipoCampo::Decimal)},
                     ModoAtualizacao::PelaChave);
    const QString recusa = t.insere({{QStringLiteral("VALOR"), QString::fromUtf8(caso.digitado)}});
    // An empty gravado means the text must be refused and no row added.
    if (caso.gravado[0] == '\0') {
        EXPECT_FALSE(recusa.isEmpty());
        EXPECT_EQ(t.quantasLinhas(), 0);
        return;
    }
    ASSERT_EQ(recusa, QString());
    const QVariant v = t.valor(0, 0);
    // The kept value is a Decimal, not a double or a string.
    ASSERT_EQ(v.userType(), qMetaTypeId<Decimal>());
    EXPECT_EQ(v.value<Decimal>().texto(), QString::fromUtf8(caso.gravado));
    // What the grid shows reads back as the same value.
    Decimal deNovo;
    // textoDoValor gives the text shown in the grid, which decimalBrasileiro must parse back to
    // the same Decimal.
    ASSERT_TRUE(decimalBrasileiro(textoDoValor(v), deNovo));
    EXPECT_EQ(deNovo, v.value<Decimal>());
}

// Accepted: a comma for decimals with dots grouping thousands by three, a plain dot with decimals
// ("12.5"), and "1.234", read as thousands. Refused: misplaced groups ("1.23,4", "12.34,5"), three
// decimal places ("0,125"), two commas, and a currency prefix.
INSTANTIATE_TEST_SUITE_P(TabelaEditavel, TabelaEditavelDecimal,
                         testing::Values(CasoDecimal{"1.234,5", "1234.50"}, CasoDecimal{"1.234,56", "1234.56"},
                                         CasoDecimal{"0,1", "0.10"}, CasoDecimal{"99.999.999,99", "99999999.99"},
                                         CasoDecimal{"-1.234,56", "-1234.56"}, CasoDecimal{"1234,56", "1234.56"},
                                         CasoDecimal{"1.234", "1234.00"}, CasoDecimal{"12.5", "12.50"},
                                         CasoDecimal{" 7 ", "7.00"}, CasoDecimal{"1.23,4", ""},
                                         CasoDecimal{"12.34,5", ""}, CasoDecimal{"0,125", ""},
                                         CasoDecimal{"1,2,3", ""}, CasoDecimal{"R$ 5", ""}));

// 0,10 and 0,20 add up to 0,30 exactly, in a NUMERIC and in a DOUBLE PRECISION column; the
// largest amount of a NUMERIC(15,2) goes out, comes back, is shown and is written again equal.
TEST(TabelaEditavelDecimal, LidoMostradoEGravadoSemPerda)
{
    teste::InstalacaoTeste inst(2011, QStringLiteral(
        "CREATE TABLE VALORES (ID INTEGER NOT NULL PRIMARY KEY, VALOR NUMERIC(15,2), VALORD DOUBLE PRECISION, "
        "OBS VARCHAR(10));"));
    const QString ini = inst.zorvIni();
    Tdm dm([ini] { return ConfigZorv::le(ini); });
    Sessao& s = dm.Conexao();
    // The same table definition is built twice: once to insert rows, once inside the model.
    auto tabela = [] {
        return TabelaEditavel(QStringLiteral("VALORES"),
                              {CampoTabela(QStringLiteral("ID"), TipoCampo::Inteiro).comoChave(),
                               CampoTabela(QStringLiteral("VALOR"), TipoCampo::Decimal),
                               CampoTabela(QStringLiteral("VALORD"), TipoCampo::Decimal),
                               CampoTabela(QStringLiteral("OBS"), TipoCampo::Texto, 10)},
                              ModoAtualizacao::TodosOriginais);
    };
    TabelaEditavel t = tabela();
    const std::vector<std::pair<int, const char*>> digitados{{1, "0,10"}, {2, "0,20"}, {3, "99.999.999,99"}, {4, "1.234,5"}};
    for (const auto& [id, texto] : digitados)
        ASSERT_EQ(t.insere({{"ID", id}, {"VALOR", QString::fromUtf8(texto)}, {"VALORD", QString::fromUtf8(texto)}}), QString());
    ASSERT_TRUE(salvaJuntas(s, {&t}).ok());
    // The server sums 0.10 and 0.20 in NUMERIC to exactly 0.30.
    EXPECT_EQ(le(s, "SELECT SUM(VALOR) FROM VALORES WHERE ID IN (1, 2)"), QVariant(QStringLiteral("0.30")));
    // The double column holds the largest amount equal to the numeric one.
    EXPECT_EQ(le(s, "SELECT COUNT(*) FROM VALORES WHERE VALOR = 99999999.99 AND VALOR = VALORD"), QVariant(QStringLiteral("1")));
    EXPECT_EQ(le(s, "SELECT VALOR FROM VALORES WHERE ID = 4"), QVariant(QStringLiteral("1234.50")));

    ModeloTabela m(tabela(), {{"ID", "Código"}, {"VALOR", "Valor"}, {"VALORD", "Valor (double)"}, {"OBS", "Obs."}}, CoresGrade{});
    Consulta c = s.prepara(QStringLiteral("SELECT * FROM VALORES ORDER BY ID"));
    m.carrega(c);
    s.commit();
    ASSERT_EQ(m.rowCount(), 4);
    for (int coluna : {1, 2}) {
        const Decimal a = m.tabela().valor(0, m.campoDaColuna(coluna)).value<Decimal>();
        const Decimal b = m.tabela().valor(1, m.campoDaColuna(coluna)).value<Decimal>();
        // Adding the scaled integers, 10 + 20, must give exactly 30 at scale 2 for both the
        // NUMERIC and the DOUBLE column as loaded.
        EXPECT_EQ((Decimal{a.valor + b.valor, 2}), (Decimal{30, 2})) << coluna;
        // The display groups thousands with dots, uses a comma for decimals and shows two
        // decimals.
        EXPECT_EQ(m.data(m.index(2, coluna)).toString(), QStringLiteral("99.999.999,99")) << coluna;
        EXPECT_EQ(m.data(m.index(3, coluna)).toString(), QStringLiteral("1.234,50")) << coluna;
    }

    // The grid's own text of the largest amount, typed into the first row; every row is also
    // found again by its amounts as read (the mode compares every column).
    const QVariant maior = m.data(m.index(2, 1), Qt::EditRole);
    ASSERT_TRUE(m.setData(m.index(0, 1), maior));
    ASSERT_TRUE(m.setData(m.index(0, 2), maior));
    EXPECT_EQ(m.defineEmTodas(QStringLiteral("OBS"), QStringLiteral("revisto")), QString());
    const ResultadoGravacao r = m.salva(dm);
    ASSERT_TRUE(r.ok()) << r.falhas[0].registro.toStdString() << ": " << r.falhas[0].erro.toStdString();
    EXPECT_EQ(r.gravadas, 4);
    EXPECT_EQ(le(s, "SELECT COUNT(*) FROM VALORES WHERE VALOR = 99999999.99 AND VALORD = 99999999.99"),
              QVariant(QStringLiteral("2")));
    Consulta outra = s.prepara(QStringLiteral("SELECT * FROM VALORES ORDER BY ID"));
    m.carrega(outra);
    s.commit();
    // After reloading, row 0 holds 9999999999 at scale 2, that is 99999999.99, in both columns.
    for (int coluna : {1, 2})
        EXPECT_EQ(m.tabela().valor(0, m.campoDaColuna(coluna)).value<Decimal>(), (Decimal{9999999999, 2})) << coluna;
}
