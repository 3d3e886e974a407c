// A session's work recorded and replayed on another attachment (the benchmark's floor).

#include "core/Decimal.h"
#include "app/bench/Gravacao.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

#include <QDate>

using virer::Decimal;
using virer::db::Consulta;
using virer::db::EscutaSessao;
using virer::bancada::GravacaoSessao;
using virer::db::Sessao;
using virer::bancada::TempoTrecho;
using virer::teste::BaseTemporaria;

namespace {

const char* kDdl = R"SQL(
CREATE TABLE ITENS (
  ID INTEGER NOT NULL PRIMARY KEY,
  GRUPO INTEGER,
  NOME VARCHAR(20),
  VALOR NUMERIC(15,2),
  DATA DATE,
  MARCA VARCHAR(10)
);
INSERT INTO ITENS VALUES (1, 1, 'um', 1.50, '2011-01-03', NULL);
INSERT INTO ITENS VALUES (2, 1, 'dois', 2.25, '2011-01-15', NULL);
INSERT INTO ITENS VALUES (3, 2, 'tres', 3.00, '2011-02-01', NULL);
INSERT INTO ITENS VALUES (4, 2, 'quatro', 4.75, '2011-02-20', NULL);
INSERT INTO ITENS VALUES (5, 3, 'cinco', 5.10, '2011-03-09', NULL);
)SQL";

// What a listener heard, as text, in order.
class Ouvinte final : public EscutaSessao {
public:
    void preparado(quint64 c, const QString& sql) override { ouvido << QStringLiteral("prep %1 %2").arg(c).arg(sql); }
    void executado(quint64 c, const std::vector<QVariant>& p, bool cursor) override
    {
        QStringList v;
        for (const QVariant& x : p)
            v << x.toString();
        ouvido << QStringLiteral("%1 %2 [%3]").arg(cursor ? "abre" : "exec").arg(c).arg(v.join(','));
    }
    void buscado(quint64 c, bool linha) override { ouvido << QStringLiteral("%1 %2").arg(linha ? "linha" : "fim").arg(c); }
    void liberado(quint64 c) override { ouvido << QStringLiteral("libera %1").arg(c); }
    void fimTransacao(bool commit) override { ouvido << (commit ? QStringLiteral("commit") : QStringLiteral("rollback")); }
    QStringList ouvido;
};

QString marcaDe(Sessao& s, int id)
{
    Consulta c = s.prepara("SELECT MARCA FROM ITENS WHERE ID = ?");
    c.define(0, id);
    c.abre();
    return c.proxima() ? c.campo(0).texto() : QStringLiteral("?");
}

}  // namespace

// The listener hears each statement's life in order: parameters as sent, each fetch, the end
// of the rows, its release and the transaction's end; nothing before it is set or after it is removed.
TEST(Gravacao, EscutaOuveOTrabalhoDaSessaoEmOrdem)
{
    BaseTemporaria base(QString::fromLatin1(kDdl));
    Sessao& s = base.sessao();
    Consulta antes = s.prepara("SELECT ID FROM ITENS");
    Ouvinte ouvinte;
    s.defineEscuta(&ouvinte);
    {
        Consulta c = s.prepara("SELECT NOME FROM ITENS WHERE GRUPO = ? ORDER BY ID");
        c.define(0, 1);
        c.abre();
        while (c.proxima()) {
        }
        s.executa("UPDATE ITENS SET MARCA = ? WHERE ID = ?", {QStringLiteral("x"), 3});
        s.commit();
        antes.abre();  // prepared before the listener: not heard
        antes.proxima();
        antes.fecha();
    }
    s.defineEscuta(nullptr);
    Consulta depois = s.prepara("SELECT ID FROM ITENS");
    depois.abre();
    depois.proxima();

    ASSERT_EQ(ouvinte.ouvido.size(), 10) << ouvinte.ouvido.join('\n').toStdString();
    const QString c = ouvinte.ouvido[0].section(' ', 1, 1);
    const QString u = ouvinte.ouvido[5].section(' ', 1, 1);
    EXPECT_NE(c, u);
    EXPECT_EQ(ouvinte.ouvido, QStringList({
                                  "prep " + c + " SELECT NOME FROM ITENS WHERE GRUPO = ? ORDER BY ID",
                                  "abre " + c + " [1]",
                                  "linha " + c,
                                  "linha " + c,
                                  "fim " + c,
                                  "prep " + u + " UPDATE ITENS SET MARCA = ? WHERE ID = ?",
                                  "exec " + u + " [x,3]",
                                  "libera " + u,
                                  "commit",
                                  "libera " + c,
                              }));
}

// The replay sends the same statements with the same parameters on another attachment,
// fetches as many rows as the run did (all of them, or the first only) and commits where the
// run committed, stretch by stretch.
TEST(Gravacao, ReproducaoRefazOTrabalhoPorTrecho)
{
    BaseTemporaria base(QString::fromLatin1(kDdl));
    Sessao& s = base.sessao();
    GravacaoSessao g;
    s.defineEscuta(&g);
    {
        // Stretch 0: a statement before any mark.
        Consulta total = s.prepara("SELECT COUNT(*) FROM ITENS");
        total.abre();
        total.proxima();
        total.fecha();

        g.marca(7);
        // A file reading every row of a period, one per-row statement per row.
        Consulta q = s.prepara("SELECT ID, NOME, VALOR, DATA FROM ITENS WHERE DATA BETWEEN ? AND ? ORDER BY ID");
        Consulta porLinha = s.prepara("SELECT SUM(VALOR) FROM ITENS WHERE GRUPO = (SELECT GRUPO FROM ITENS WHERE ID = ?)");
        q.define(0, QDate(2011, 1, 1));
        q.define(1, QDate(2011, 2, 28));
        q.abre();
        while (q.proxima()) {
            porLinha.define(0, q.campo(0).inteiro());
            porLinha.abre();
            porLinha.proxima();
        }
        g.marca(0);

        g.marca(9);
        // A file sending one line: the first row only.
        Consulta primeira = s.prepara("SELECT ID FROM ITENS WHERE VALOR > ? ORDER BY ID");
        primeira.define(0, QVariant::fromValue(Decimal{200, 2}));
        primeira.abre();
        primeira.proxima();
        primeira.fecha();
        s.executa("UPDATE ITENS SET MARCA = ? WHERE ID = ?", {QStringLiteral("gravado"), 5});
        s.commit();
    }
    s.defineEscuta(nullptr);

    ASSERT_EQ(g.trechos().size(), 4u);
    EXPECT_EQ(g.trechos()[0].trecho, 0);
    EXPECT_EQ(g.trechos()[0].linhas, 1);
    EXPECT_EQ(g.trechos()[1].trecho, 7);
    EXPECT_EQ(g.trechos()[1].preparos, 2);
    EXPECT_EQ(g.trechos()[1].execucoes, 5);  // the file's statement and one per row
    EXPECT_EQ(g.trechos()[1].linhas, 8);
    EXPECT_EQ(g.trechos()[3].trecho, 9);
    EXPECT_EQ(g.trechos()[3].linhas, 1);

    // Undo the run's write so the replay's can be seen.
    s.executa("UPDATE ITENS SET MARCA = NULL");
    s.commit();
    ASSERT_EQ(marcaDe(s, 5), QString());

    auto outra = base.novaSessao();
    const std::vector<TempoTrecho> tempos = virer::bancada::reproduz(*outra, g);
    ASSERT_EQ(tempos.size(), 4u);
    EXPECT_EQ(tempos[0].trecho, 0);
    EXPECT_EQ(tempos[0].linhas, 1);
    EXPECT_EQ(tempos[1].trecho, 7);
    EXPECT_EQ(tempos[1].linhas, 8);
    EXPECT_EQ(tempos[2].trecho, 0);
    EXPECT_EQ(tempos[2].linhas, 0);
    EXPECT_EQ(tempos[3].trecho, 9);
    EXPECT_EQ(tempos[3].linhas, 1);
    for (const TempoTrecho& t : tempos)
        EXPECT_GE(t.nanossegundos, 0);
    outra.reset();
    EXPECT_EQ(marcaDe(s, 5), "gravado");
}

// A statement text prepared again inside one stretch is reported (it should have been
// prepared once); the same text in two stretches is not.
TEST(Gravacao, RepetidosSoDentroDoMesmoTrecho)
{
    BaseTemporaria base(QString::fromLatin1(kDdl));
    Sessao& s = base.sessao();
    GravacaoSessao g;
    s.defineEscuta(&g);
    const QString sql = QStringLiteral("SELECT NOME FROM ITENS WHERE ID = ?");
    g.marca(15);
    for (int id = 1; id <= 3; ++id) {
        Consulta c = s.prepara(sql);
        c.define(0, id);
        c.abre();
        c.proxima();
    }
    g.marca(16);
    {
        Consulta c = s.prepara(sql);
        c.define(0, 1);
        c.abre();
    }
    g.marca(17);
    {
        Consulta c = s.prepara(QStringLiteral("SELECT ID FROM ITENS"));
        c.abre();
    }
    s.defineEscuta(nullptr);
    const auto r = g.repetidos();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].trecho, 15);
    EXPECT_EQ(r[0].vezes, 3);
    EXPECT_EQ(r[0].sql, sql);
    // Across stretches: the text of 15 and 16, in two of them; the one of 17 alone is not.
    const auto e = g.repetidosEntreTrechos();
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(e[0].sql, sql);
    EXPECT_EQ(e[0].vezes, 2);
}
