// A call that waits on the database ends: past the connection's limit, at the user's interrupt,
// and when the server stops answering (frozen with SIGSTOP, only with a real test server).

#include "core/db/Sessao.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <optional>

#include <signal.h>

using virer::db::ErroBanco;
using virer::db::Sessao;
using virer::teste::BaseTemporaria;

namespace {

// Counts a thousand to the fourth power: no test ever sees its end.
const QString kSemFim = QStringLiteral(
    "WITH RECURSIVE N AS (SELECT 0 AS I FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N WHERE I < 999) "
    "SELECT COUNT(*) FROM N A CROSS JOIN N B CROSS JOIN N C CROSS JOIN N D");

// Keeps a hung call from hanging CI: far above the limits and the grace the tests use.
constexpr auto kBound = std::chrono::seconds(90);

// The text of the error `comando` ended with, or nothing when it returned.
std::optional<QString> erroDe(Sessao& s, const QString& comando)
{
    try {
        virer::db::Consulta c = s.prepara(comando);
        c.abre();
        c.proxima();
    } catch (const ErroBanco& e) {
        return e.texto();
    }
    return std::nullopt;
}

// Runs `comando` on another thread, interrupting every 50 ms until it ends.
std::optional<QString> interrompido(Sessao& s, const QString& comando)
{
    auto fim = std::async(std::launch::async, [&] { return erroDe(s, comando); });
    const auto limite = std::chrono::steady_clock::now() + kBound;
    while (fim.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        if (std::chrono::steady_clock::now() > limite) {
            ADD_FAILURE() << "the interrupted statement never ended";
            std::abort();  // the statement's thread cannot be joined
        }
        virer::db::interrompeComandos();
    }
    return fim.get();
}

void continuaUtilizavel(Sessao& s)
{
    s.rollback();
    virer::db::Consulta c = s.prepara(QStringLiteral("SELECT 7 FROM RDB$DATABASE"));
    c.abre();
    ASSERT_TRUE(c.proxima());
    EXPECT_EQ(c.campo(0).inteiro(), 7);
}

TEST(SessaoInterrupcao, ComandoAlemDoLimiteTerminaComACausaEASessaoContinua)
{
    BaseTemporaria base;
    virer::db::OpcoesConexao o = base.opcoes();
    o.tempoLimiteComandoSegundos = 1;
    Sessao s(o);
    auto fim = std::async(std::launch::async, [&] { return erroDe(s, kSemFim); });
    ASSERT_EQ(fim.wait_for(kBound), std::future_status::ready) << "the limit never ended the statement";
    const std::optional<QString> erro = fim.get();
    ASSERT_TRUE(erro.has_value());
    EXPECT_TRUE(erro->startsWith(QStringLiteral("O banco de dados não respondeu em 1 segundo; o comando foi interrompido.")))
        << erro->toStdString();
    // The embedded engine stops the statement and keeps the attachment; the test server did not
    // stop this one within the grace, and the connection was dropped: a new one works.
    if (!virer::teste::alvoTeste().servidorReal()) {
        continuaUtilizavel(s);
    } else {
        Sessao outra(base.opcoes());
        continuaUtilizavel(outra);
    }
}

TEST(SessaoInterrupcao, PedidoDoUsuarioInterrompeOComandoQueEspera)
{
    BaseTemporaria base;
    Sessao s(base.opcoes());  // no limit: only the request ends it
    const std::optional<QString> erro = interrompido(s, kSemFim);
    ASSERT_TRUE(erro.has_value());
    EXPECT_EQ(*erro, QStringLiteral("Comando interrompido a pedido do usuário."));
    continuaUtilizavel(s);
}

// ---- a server that stops answering -------------------------------------------------------------

// Freezes the test server for the life of the object.
class ServidorCongelado {
public:
    ServidorCongelado()
    {
        bool ok = false;
        pid_ = qEnvironmentVariableIntValue("VIRER_PID_SERVIDOR_TESTE", &ok);
        if (!ok || pid_ <= 0 || ::kill(pid_, SIGSTOP) != 0)
            pid_ = 0;
    }
    ~ServidorCongelado()
    {
        if (pid_ > 0)
            ::kill(pid_, SIGCONT);
    }
    bool congelado() const { return pid_ > 0; }

private:
    pid_t pid_ = 0;
};

bool semServidorParaCongelar()
{
    return !virer::teste::alvoTeste().servidorReal() || qEnvironmentVariable("VIRER_PID_SERVIDOR_TESTE").isEmpty();
}

TEST(SessaoInterrupcao, ServidorCongeladoTerminaNoLimiteEPedidoDoUsuario)
{
    if (semServidorParaCongelar())
        GTEST_SKIP() << "sem servidor de teste para congelar (scripts/servidor-firebird-teste)";
    BaseTemporaria base;
    virer::db::OpcoesConexao o = base.opcoes();
    o.tempoLimiteComandoSegundos = 2;
    Sessao comLimite(o);
    Sessao semLimite(base.opcoes());
    const QString simples = QStringLiteral("SELECT 1 FROM RDB$DATABASE");
    ASSERT_FALSE(erroDe(comLimite, simples).has_value());
    ASSERT_FALSE(erroDe(semLimite, simples).has_value());

    std::optional<QString> porLimite, porPedido;
    {
        ServidorCongelado congelado;
        ASSERT_TRUE(congelado.congelado());
        auto fim = std::async(std::launch::async, [&] { return erroDe(comLimite, simples); });
        if (fim.wait_for(kBound) != std::future_status::ready) {
            ADD_FAILURE() << "the frozen server held the statement past its limit";
            std::abort();
        }
        porLimite = fim.get();
        porPedido = interrompido(semLimite, simples);
    }
    ASSERT_TRUE(porLimite.has_value());
    EXPECT_TRUE(porLimite->startsWith(QStringLiteral("O banco de dados não respondeu em 2 segundos;")))
        << porLimite->toStdString();
    ASSERT_TRUE(porPedido.has_value());
    EXPECT_EQ(*porPedido, QStringLiteral("Comando interrompido a pedido do usuário."));
    // The server answers again: a new session works.
    Sessao outra(base.opcoes());
    EXPECT_FALSE(erroDe(outra, simples).has_value());
}

}  // namespace
