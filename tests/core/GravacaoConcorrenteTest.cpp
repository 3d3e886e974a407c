// A save (salvaJuntas) meeting another user's work and a connection that goes away, on a real
// database through two attachments: a row another transaction holds is named at once and kept
// pending, in every update mode; a lost connection stops the save with its error and keeps every
// change pending.

#include "core/GravacaoConjunta.h"
#include "core/TabelaEditavel.h"
#include "support/BaseTeste.h"
#include "support/TabelaEntidades.h"

#include <gtest/gtest.h>

using namespace virer;
using virer::db::Consulta;
using virer::db::ErroBanco;
using virer::db::Sessao;
using virer::teste::BaseTemporaria;

namespace {

const char* kEntidades = R"SQL(
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (1, 'PREFEITURA', 101);
INSERT INTO TABEMPRESA (EMPRESA, NOME, CODAUDESP) VALUES (2, 'CÂMARA', 202);
)SQL";

QString codigo(Sessao& s, int empresa)
{
    Consulta c = s.prepara(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = ?"));
    c.define(0, empresa);
    c.abre();
    const QString v = c.proxima() ? c.campo(0).texto() : QStringLiteral("<sem linha>");
    c.fecha();
    s.commit();
    return v;
}

}  // namespace

// Another attachment has written row 1 and not committed (another copy of the program half-way
// through its own save). The save does not wait: row 1 is named with why, nothing is written
// (row 2 neither), both changes stay pending; once the other work is committed or undone, what
// the mode says happens.
TEST(GravacaoConcorrente, LinhaPresaPorOutraTransacaoENomeadaSemEsperar)
{
    struct Caso {
        ModoAtualizacao modo;
        bool outroConfirma;     // the other transaction commits (else it rolls back)
        bool segundaGrava;      // the second save then writes both rows
    };
    const Caso casos[] = {
        {ModoAtualizacao::PelaChave, true, true},
        {ModoAtualizacao::ChaveEAlterados, true, false},
        {ModoAtualizacao::TodosOriginais, true, false},
        {ModoAtualizacao::ChaveEAlterados, false, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(int(caso.modo));
        SCOPED_TRACE(caso.outroConfirma);
        auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kEntidades));
        Sessao& s = base->sessao();
        TabelaEditavel t = teste::tabelaEntidades(caso.modo);
        teste::carregaTabela(t, s);
        ASSERT_TRUE(t.define(0, QStringLiteral("CODAUDESP"), 111).isEmpty());
        ASSERT_TRUE(t.define(1, QStringLiteral("CODAUDESP"), 222).isEmpty());

        auto outro = base->novaSessao();
        outro->executa(QStringLiteral("UPDATE TABEMPRESA SET CODAUDESP = 999 WHERE EMPRESA = 1"));

        ResultadoGravacao r = salvaJuntas(s, {&t});
        ASSERT_EQ(r.falhas.size(), 1u);
        EXPECT_EQ(r.falhas[0].registro, QStringLiteral("EMPRESA 1"));
        EXPECT_EQ(r.falhas[0].erro, QString::fromUtf8(kTextoRegistroEmUso));
        EXPECT_FALSE(r.falhas[0].erroBanco) << "a conflict is ours to explain, not the engine's \"deadlock\"";
        EXPECT_EQ(t.erro(0), QString::fromUtf8(kTextoRegistroEmUso));
        EXPECT_EQ(t.quantasPendentes(), 2);
        EXPECT_FALSE(s.emTransacao());

        if (caso.outroConfirma)
            outro->commit();
        else
            outro->rollback();
        const QString primeiro = caso.outroConfirma ? QStringLiteral("999") : QStringLiteral("101");
        EXPECT_EQ(codigo(s, 1), primeiro);
        EXPECT_EQ(codigo(s, 2), QStringLiteral("202"));

        r = salvaJuntas(s, {&t});
        EXPECT_EQ(r.ok(), caso.segundaGrava);
        if (caso.segundaGrava) {
            EXPECT_EQ(codigo(s, 1), QStringLiteral("111"));
            EXPECT_EQ(codigo(s, 2), QStringLiteral("222"));
            EXPECT_EQ(t.quantasPendentes(), 0);
        } else {
            ASSERT_EQ(r.falhas.size(), 1u);
            EXPECT_EQ(r.falhas[0].erro, QString::fromUtf8(kTextoRegistroAlterado));
            EXPECT_EQ(codigo(s, 1), primeiro);
            EXPECT_EQ(t.quantasPendentes(), 2);
        }
    }
}

// The attachment is ended between the reading and the save: the save throws the loss (nothing
// more is sent on it), every change is still pending, and another attachment finds nothing
// written.
TEST(GravacaoConcorrente, ConexaoPerdidaInterrompeASalvarEMantemTudoPendente)
{
    auto base = BaseTemporaria::comEsquema(QString::fromUtf8(kEntidades));
    auto vitima = base->novaSessao();
    TabelaEditavel t = teste::tabelaEntidades(ModoAtualizacao::ChaveEAlterados);
    teste::carregaTabela(t, *vitima);
    ASSERT_TRUE(t.define(0, QStringLiteral("CODAUDESP"), 111).isEmpty());
    ASSERT_TRUE(t.insere({{QStringLiteral("EMPRESA"), 3}, {QStringLiteral("NOME"), QStringLiteral("FUNDO")}}).isEmpty());
    Consulta id = vitima->prepara(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
    id.abre();
    ASSERT_TRUE(id.proxima());
    const qint64 conexao = id.campo(0).inteiro();
    id.fecha();
    vitima->commit();
    base->sessao().executa(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {conexao});
    base->sessao().commit();

    try {
        salvaJuntas(*vitima, {&t});
        ADD_FAILURE() << "the save went through a lost connection";
    } catch (const ErroBanco& e) {
        EXPECT_TRUE(e.conexaoPerdida()) << e.texto().toStdString() << " gds " << e.gdscode();
    }
    EXPECT_EQ(t.quantasPendentes(), 2);
    EXPECT_EQ(codigo(base->sessao(), 1), QStringLiteral("101"));
    EXPECT_EQ(codigo(base->sessao(), 3), QStringLiteral("<sem linha>"));
}
