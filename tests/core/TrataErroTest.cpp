/*
 * Tests that TraduzErro turns a database error message into an ordered list of message boxes
 * (text, title, icon), with the flags explicou and finalizar, and that TrataErro shows those boxes
 * in that order through the channel. A message can match several patterns and then yields one box
 * per match. An optional ConsultaBloqueio callback is asked for lock details only for some
 * messages. When that callback is empty, returns nothing or throws, the result falls back to the
 * generic box.
 */
#include "core/TrataErro.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using virer::Icone;
using virer::InfoBloqueio;
using virer::TraduzErro;

// Prefix of the primary or unique key box; the tests expect the whole message, upper-cased, after
// it.
const QString kPrimaria = QStringLiteral(
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r");
// Prefix of the foreign key box; a fragment of the message starting at "FK_" follows it.
const QString kEstrangeira = QStringLiteral(
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou excluir...\r"
    "A Operação será cancelada.\r\r Erro de chave estrangeira:");

// The message holds both "FK_" and "PK_", so two boxes come out, foreign first; neither asks to
// finish the program.
TEST(TrataErro, chaveEstrangeiraEPrimariaDaoDuasCaixasNaOrdem)
{
    const QString m = QStringLiteral(
        "violation of FOREIGN KEY constraint \"FK_EMPENHO_1\" on table \"EMPENHO\"; PK_EMPENHO");
    const auto r = TraduzErro(m);
    ASSERT_EQ(r.caixas.size(), 2);
    // The fragment is a newline plus the text from "FK_" up to and including the next quote, so
    // the closing quote stays in.
    EXPECT_EQ(r.caixas[0].texto, kEstrangeira + QStringLiteral("\nFK_EMPENHO_1\""));
    EXPECT_EQ(r.caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(r.caixas[0].icone, Icone::Erro);
    EXPECT_EQ(r.caixas[1].texto, kPrimaria + m.toUpper());
    EXPECT_TRUE(r.explicou);
    EXPECT_FALSE(r.finalizar);
}

TEST(TrataErro, fragmentoVemDaMensagemOriginal)
{
    // Found upper-cased, copied as received; without a quote after it, to the end.
    EXPECT_EQ(TraduzErro(QStringLiteral("erro em fk_conta sem aspas")).caixas.value(0).texto,
              kEstrangeira + QStringLiteral("\nfk_conta sem aspas"));
    // A checagem error takes its fragment from inside the quotes: it starts after the opening
    // quote and ends with the closing one.
    const auto r = TraduzErro(QStringLiteral(
        "exception 12 \"Valor_menor_anulado\" valor menor que o anulado"));
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.caixas[0].texto,
              QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo "
                             "devido já existir uma anulação! \rA Operação será cancelada.\r\r Checagem:")
                  + QStringLiteral("\nValor_menor_anulado\""));
    // Position 3 of ab"cd"ef is 'c', so the result is newline plus cd"; in "abc" there is no
    // quote, so it runs from 'b' to the end.
    EXPECT_EQ(virer::FragmentoErro(QStringLiteral("ab\"cd\"ef"), 3), QStringLiteral("\ncd\""));
    EXPECT_EQ(virer::FragmentoErro(QStringLiteral("abc"), 1), QStringLiteral("\nbc"));
}

// A deadlock is the one case here titled "Atenção" with a warning icon and finalizar set; the raw
// message follows the fixed text unchanged.
TEST(TrataErro, deadlockAvisaEFinaliza)
{
    const QString m = QStringLiteral("deadlock\nupdate conflicts with concurrent update");
    const auto r = TraduzErro(m);
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.caixas[0].texto,
              QStringLiteral("Ocorreram Problemas e o sistema será finalizado!\r\rTente novamente! Se persistir o "
                             "problema entre em contato com seu representante ou suporte técnico, informando o "
                             "problema abaixo.\r\rDescrição do problema: \r")
                  + m);
    EXPECT_EQ(r.caixas[0].titulo, QStringLiteral("Atenção"));
    EXPECT_EQ(r.caixas[0].icone, Icone::Aviso);
    EXPECT_TRUE(r.finalizar);
}

// Only a-z are upper-cased: "– ação" becomes "– AçãO", as the first case shows. The null-value
// case appends nothing from the message.
TEST(TrataErro, demaisTiposReconhecidos)
{
    struct Caso { QString mensagem; QString texto; };
    const QString unico = QStringLiteral("attempt to store duplicate value (visible to active transactions) in "
                                         "unique index \"RDB$1\" – ação");
    const QString coluna = QStringLiteral("Dynamic SQL Error\nColumn unknown\nXPTO");
    const Caso casos[] = {
        {unico, kPrimaria + QStringLiteral("ATTEMPT TO STORE DUPLICATE VALUE (VISIBLE TO ACTIVE TRANSACTIONS) IN "
                                           "UNIQUE INDEX \"RDB$1\" – AçãO")},
        {QStringLiteral("validation error for column X, value \"*** null ***\": must have a value"),
         QStringLiteral("Atenção!!! \r\rCampo de Preencimento Obrigatório!!!\r\rFavor Informar um Valor")},
        {coluna, QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar "
                                "Atualização do TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio "
                                "Anterior\r\rErro Campo Não Encontrado:DYNAMIC SQL ERROR\nCOLUMN UNKNOWN\nXPTO")},
    };
    for (const Caso& c : casos) {
        const auto r = TraduzErro(c.mensagem);
        ASSERT_EQ(r.caixas.size(), 1) << c.mensagem.toStdString();
        EXPECT_EQ(r.caixas[0].texto, c.texto);
        EXPECT_EQ(r.caixas[0].titulo, QStringLiteral("Erro"));
        EXPECT_EQ(r.caixas[0].icone, Icone::Erro);
        EXPECT_TRUE(r.explicou);
    }
}

// An unmatched message gives "Ocorreram Problemas...", a carriage return and the message as
// received, with explicou false.
TEST(TrataErro, naoReconhecidaMostraAMensagemNaLinhaSeguinte)
{
    const auto r = TraduzErro(QStringLiteral("arithmetic exception, numeric overflow"));
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.caixas[0].texto, QStringLiteral("Ocorreram Problemas...\rarithmetic exception, numeric overflow"));
    EXPECT_EQ(r.caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_FALSE(r.explicou);
    EXPECT_FALSE(r.finalizar);
}

// Fixture that builds lock queries which return a fixed answer and count every call in consultas.
class BancoBloqueado : public ::testing::Test {
protected:
    virer::ConsultaBloqueio responde(std::optional<InfoBloqueio> info)
    {
        // Capturing this lets every query built in one test add to the same counter.
        return [this, info]() {
            ++consultas;
            return info;
        };
    }
    int consultas = 0;
};

// The query runs once; an answer whose first field is "S" puts the responsible user and that
// user's note in the box, then the original message after "Erro:".
TEST_F(BancoBloqueado, bloqueadoMostraQuemBloqueou)
{
    const QString m = QStringLiteral("exception 5\nOperação não permitida, banco de dados bloqueado!");
    const auto r = TraduzErro(m, responde(InfoBloqueio{QStringLiteral("S"), QStringLiteral("MARIA"),
                                                        QStringLiteral("Fechamento do mês")}));
    EXPECT_EQ(consultas, 1);
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.caixas[0].texto,
              QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\r"
                             "A Operação será cancelada.\r\rUsuário responsável pelo bloqueio: MARIA\r"
                             "Mensagem do usuário: Fechamento do mês\r\rErro:")
                  + m);
    EXPECT_EQ(r.caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(r.explicou);
}

// An answer of "N" shows the raw message alone, yet explicou is still true.
TEST_F(BancoBloqueado, naoBloqueadoMostraAMensagemUmaVez)
{
    const QString m = QStringLiteral("Falha Catastrófica no servidor");
    const auto r = TraduzErro(m, responde(InfoBloqueio{QStringLiteral("N"), QString(), QString()}));
    ASSERT_EQ(r.caixas.size(), 1);
    EXPECT_EQ(r.caixas[0].texto, m);
    EXPECT_EQ(r.caixas[0].titulo, QStringLiteral("Erro"));
    EXPECT_TRUE(r.explicou);
}

// All three queries, one giving nothing, one throwing and one empty, end in the generic box.
// consultas is 1 because only the responde query counts its calls.
TEST_F(BancoBloqueado, falhaNaLeituraCaiNaCaixaGenerica)
{
    const QString m = QStringLiteral("FALHA CATASTRóFICA");
    const QString generica = QStringLiteral("Ocorreram Problemas...\r") + m;
    const virer::ConsultaBloqueio lanca = []() -> std::optional<InfoBloqueio> {
        throw std::runtime_error("sem conexão");
    };
    for (const auto& consulta : {responde(std::nullopt), lanca, virer::ConsultaBloqueio()}) {
        const auto r = TraduzErro(m, consulta);
        ASSERT_EQ(r.caixas.size(), 1);
        EXPECT_EQ(r.caixas[0].texto, generica);
        EXPECT_FALSE(r.explicou);
    }
    EXPECT_EQ(consultas, 1);
}

// Neither message calls the query. The capital Ó in the second is not folded to lower case, so it
// does not match the text that calls for the lock query.
TEST_F(BancoBloqueado, soConsultaQuandoAMensagemPede)
{
    TraduzErro(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_X\""), responde(std::nullopt));
    // Only a-z are upper-cased: an upper-case accented word is not the server's text.
    TraduzErro(QStringLiteral("FALHA CATASTRÓFICA"), responde(std::nullopt));
    EXPECT_EQ(consultas, 0);
}

// TrataErro sends each box of the translation to the channel in order; this message yields the
// deadlock, foreign key and primary key boxes.
TEST(TrataErro, mostraAsCaixasPeloCanalNaOrdem)
{
    QList<virer::Mensagem> vistas;
    // The handler records each message and answers Ok, so no box waits on a person.
    virer::CanalTemporario canal([&vistas](const virer::Mensagem& m) {
        vistas.append(m);
        return virer::Resposta::Ok;
    });
    const auto r = virer::TrataErro(QStringLiteral("deadlock; FK_A\" PK_B"));
    ASSERT_EQ(vistas.size(), 3);
    EXPECT_TRUE(vistas[0].texto.startsWith(QStringLiteral("Ocorreram Problemas e o sistema será finalizado!")));
    EXPECT_TRUE(vistas[1].texto.endsWith(QStringLiteral("\nFK_A\"")));
    EXPECT_TRUE(vistas[2].texto.startsWith(kPrimaria));
    EXPECT_TRUE(r.finalizar);
}

}  // namespace
