// Every failure of the session is an ErroBanco with a text the clerk (or the developer)
// can act on: never a crash, never a hang.

#include "core/db/Sessao.h"
#include "support/BaseTeste.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <memory>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using virer::db::Consulta;
using virer::db::ErroBanco;
using virer::db::OpcoesConexao;
using virer::db::Sessao;
using virer::teste::alvoTeste;
using virer::teste::BaseTemporaria;

namespace {

const char* kDdl = R"SQL(
CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));
CREATE EXCEPTION E_BLOQUEIO 'Operação não permitida, banco de dados bloqueado!';
SET TERM ^ ;
CREATE PROCEDURE BLOQUEIA AS BEGIN EXCEPTION E_BLOQUEIO; END^
SET TERM ; ^
)SQL";

// The ErroBanco thrown by `f`, or a failure when none was.
template <class F>
ErroBanco erroDe(F f)
{
    try {
        f();
    } catch (const ErroBanco& e) {
        return e;
    }
    ADD_FAILURE() << "no ErroBanco";
    return ErroBanco(QString());
}

sockaddr_in enderecoLocal(int porta)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(porta));
    return a;
}

// A socket bound to a free port on loopback; the port in `porta`.
int soqueteLocal(int& porta)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a = enderecoLocal(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
    porta = ntohs(a.sin_port);
    return fd;
}

// A TCP port on loopback: listening without ever answering, or closed.
class PortaLocal {
public:
    explicit PortaLocal(bool escuta)
    {
        fd_ = soqueteLocal(porta_);
        if (escuta) {
            ::listen(fd_, 4);
        } else {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~PortaLocal()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    PortaLocal(const PortaLocal&) = delete;
    PortaLocal& operator=(const PortaLocal&) = delete;
    int porta() const { return porta_; }

private:
    int fd_ = -1;
    int porta_ = 0;
};

// A network between one client and the test server that can be cut: bytes are forwarded both
// ways until corta() closes both ends, as a dropped line would.
class Intermediario {
public:
    explicit Intermediario(const QString& servidor)
    {
        const int barra = servidor.indexOf(QLatin1Char('/'));
        destino_ = barra < 0 ? 3050 : servidor.mid(barra + 1).toInt();
        escuta_ = soqueteLocal(porta_);
        ::listen(escuta_, 1);
        fio_ = std::thread([this] { encaminha(); });
    }
    ~Intermediario()
    {
        corta();
        fio_.join();
        ::close(escuta_);
    }
    Intermediario(const Intermediario&) = delete;
    Intermediario& operator=(const Intermediario&) = delete;

    int porta() const { return porta_; }
    void corta()
    {
        cortado_ = true;
        for (int fd : {cliente_.load(), servidor_.load()})
            if (fd >= 0)
                ::shutdown(fd, SHUT_RDWR);
    }

private:
    void encaminha()
    {
        pollfd espera{escuta_, POLLIN, 0};
        while (!cortado_ && ::poll(&espera, 1, 100) == 0) {
        }
        if (cortado_)
            return;
        cliente_ = ::accept(escuta_, nullptr, nullptr);
        const int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a = enderecoLocal(destino_);
        if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
            servidor_ = s;
        else
            ::close(s);
        char buffer[16384];
        while (!cortado_ && servidor_ >= 0) {
            pollfd fds[2] = {{cliente_, POLLIN, 0}, {servidor_, POLLIN, 0}};
            if (::poll(fds, 2, 100) <= 0)
                continue;
            bool fim = false;
            for (int i = 0; i < 2 && !fim; ++i) {
                if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                const ssize_t lidos = ::read(fds[i].fd, buffer, sizeof buffer);
                fim = lidos <= 0 || ::send(fds[1 - i].fd, buffer, static_cast<size_t>(lidos), MSG_NOSIGNAL) != lidos;
            }
            if (fim)
                break;
        }
        corta();
        ::close(cliente_);
        if (servidor_ >= 0)
            ::close(servidor_);
    }

    int escuta_ = -1;
    int porta_ = 0;
    int destino_ = 0;
    std::atomic<int> cliente_{-1};
    std::atomic<int> servidor_{-1};
    std::atomic<bool> cortado_{false};
    std::thread fio_;
};

OpcoesConexao opcoesEmbutidas(const QString& caminho)
{
    OpcoesConexao o;
    o.caminho = caminho;
    o.usuario = "SYSDBA";
    return o;
}

}  // namespace

TEST(SessaoErro, TextoDoServidorNoErro)
{
    BaseTemporaria base{QString::fromUtf8(kDdl)};
    Sessao& s = base.sessao();

    ErroBanco tabela = erroDe([&] { s.prepara("SELECT * FROM NAO_EXISTE"); });
    EXPECT_TRUE(tabela.texto().contains("Table unknown")) << tabela.texto().toStdString();
    EXPECT_TRUE(tabela.texto().contains("NAO_EXISTE")) << tabela.texto().toStdString();
    EXPECT_EQ(tabela.sqlcode(), -204);
    EXPECT_NE(tabela.gdscode(), 0);

    ErroBanco coluna = erroDe([&] { s.prepara("SELECT XYZ FROM T"); });
    EXPECT_TRUE(coluna.texto().toUpper().contains("COLUMN UNKNOWN")) << coluna.texto().toStdString();

    s.executa("INSERT INTO T VALUES (1, 'a')");
    ErroBanco chave = erroDe([&] { s.executa("INSERT INTO T VALUES (1, 'b')"); });
    EXPECT_TRUE(chave.texto().contains("PRIMARY or UNIQUE KEY")) << chave.texto().toStdString();
    EXPECT_EQ(chave.sqlcode(), -803);

    ErroBanco tamanho = erroDe([&] { s.executa("INSERT INTO T VALUES (2, ?)", {QString(21, 'x')}); });
    EXPECT_TRUE(tamanho.texto().contains("truncation")) << tamanho.texto().toStdString();

    // The session goes on after errors.
    s.commit();
    Consulta c = s.prepara("SELECT COUNT(*) FROM T");
    c.abre();
    ASSERT_TRUE(c.proxima());
    EXPECT_EQ(c.campo(0).inteiro(), 1);
}

// The suite's own exceptions carry Windows-1252 text; the error must read as written.
TEST(SessaoErro, ExcecaoDaBaseComAcentos)
{
    BaseTemporaria base{QString::fromUtf8(kDdl)};
    ErroBanco e = erroDe([&] { base.sessao().executa("EXECUTE PROCEDURE BLOQUEIA"); });
    EXPECT_TRUE(e.texto().contains(QString::fromUtf8("Operação não permitida, banco de dados bloqueado!")))
        << e.texto().toStdString();
    EXPECT_TRUE(e.texto().contains("E_BLOQUEIO")) << e.texto().toStdString();
}

TEST(SessaoErro, BaseInexistente)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("NAO_HA.FDB");
    ErroBanco e = erroDe([&] { Sessao s(opcoesEmbutidas(caminho)); });
    EXPECT_TRUE(e.texto().startsWith("Não foi possível abrir o banco de dados " + caminho)) << e.texto().toStdString();
    EXPECT_TRUE(e.texto().contains("No such file")) << e.texto().toStdString();
    EXPECT_FALSE(QFile::exists(caminho));
}

TEST(SessaoErro, ArquivoQueNaoEBaseFirebird)
{
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath("TEXTO.FDB");
    {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < 2000; ++i)
            f.write("isto nao e uma base de dados\n");
    }
    ErroBanco e = erroDe([&] { Sessao s(opcoesEmbutidas(caminho)); });
    EXPECT_TRUE(e.texto().contains("not a valid database")) << e.texto().toStdString();
}

TEST(SessaoErro, ServidorRecusaConexao)
{
    PortaLocal fechada(false);
    OpcoesConexao o;
    o.servidor = QString("127.0.0.1/%1").arg(fechada.porta());
    o.caminho = "/tmp/x.fdb";
    o.usuario = "U";
    o.senha = "S";
    ErroBanco e = erroDe([&] { Sessao s(o); });
    EXPECT_TRUE(e.texto().contains("127.0.0.1")) << e.texto().toStdString();
}

// A server that accepts the connection and never answers: the connect time-out ends the wait.
TEST(SessaoErro, ServidorQueNaoResponde)
{
    PortaLocal muda(true);
    OpcoesConexao o;
    o.servidor = QString("127.0.0.1/%1").arg(muda.porta());
    o.caminho = "/tmp/x.fdb";
    o.usuario = "U";
    o.senha = "S";
    o.tempoLimiteSegundos = 2;
    ErroBanco e = erroDe([&] { Sessao s(o); });
    EXPECT_TRUE(e.texto().contains(o.servidor + ":/tmp/x.fdb")) << e.texto().toStdString();
}

TEST(SessaoErro, BibliotecaClienteInexistente)
{
    BaseTemporaria base;
    OpcoesConexao o = base.opcoes();
    o.bibliotecaCliente = "/nao/ha/libfbclient.so";
    ErroBanco e = erroDe([&] { Sessao s(o); });
    EXPECT_TRUE(e.texto().contains("/nao/ha/libfbclient.so")) << e.texto().toStdString();
}

// Another library file named by the installation is loaded and used.
TEST(SessaoErro, BibliotecaClienteNomeada)
{
    BaseTemporaria base;
    OpcoesConexao o = base.opcoes();
    o.bibliotecaCliente = "libfbclient.so.2";
    base.fechaSessao();
    Sessao s(o);
    Consulta c = s.prepara("SELECT 1 FROM RDB$DATABASE");
    c.abre();
    EXPECT_TRUE(c.proxima());
}

TEST(SessaoErro, CredenciaisErradasNoServidor)
{
    if (!alvoTeste().servidorReal())
        GTEST_SKIP() << "the embedded engine takes any credentials; set VIRER_SERVIDOR_TESTE";
    BaseTemporaria base;
    OpcoesConexao o = base.opcoes();
    o.senha = o.senha + "errada";
    ErroBanco e = erroDe([&] { Sessao s(o); });
    EXPECT_TRUE(e.texto().contains("password")) << e.texto().toStdString();
    o = base.opcoes();
    o.usuario = "NINGUEM_CADASTRADO";
    e = erroDe([&] { Sessao s(o); });
    EXPECT_TRUE(e.texto().contains("password")) << e.texto().toStdString();
}

// The attachment dies under the session (as when the server goes away): the next statement
// reports it, and so does every one after; closing the session is still safe.
TEST(SessaoErro, ConexaoPerdidaNoMeioDoTrabalho)
{
    BaseTemporaria base{QString::fromUtf8(kDdl)};
    // With a server the line is cut; the embedded engine has none, so its attachment is ended
    // through the monitoring tables instead.
    std::unique_ptr<Intermediario> rede;
    std::unique_ptr<Sessao> vitima;
    if (alvoTeste().servidorReal()) {
        rede = std::make_unique<Intermediario>(alvoTeste().servidor);
        OpcoesConexao o = base.opcoes();
        o.servidor = QStringLiteral("127.0.0.1/%1").arg(rede->porta());
        vitima = std::make_unique<Sessao>(o);
    } else {
        vitima = base.novaSessao();
    }
    Consulta id = vitima->prepara("SELECT CURRENT_CONNECTION FROM RDB$DATABASE");
    id.abre();
    ASSERT_TRUE(id.proxima());
    const qint64 conexao = id.campo(0).inteiro();
    Consulta preparada = vitima->prepara("SELECT COUNT(*) FROM T");
    vitima->executa("INSERT INTO T VALUES (10, 'x')");

    if (rede) {
        rede->corta();
    } else {
        base.sessao().executa("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?", {conexao});
        base.sessao().commit();
    }

    ErroBanco e = erroDe([&] {
        preparada.abre();
        preparada.proxima();
    });
    EXPECT_FALSE(e.texto().isEmpty());
    // Nothing more is sent on a lost connection: every later call reports the loss at once.
    const ErroBanco depois = erroDe([&] { vitima->prepara("SELECT 1 FROM RDB$DATABASE"); });
    EXPECT_TRUE(depois.texto().contains("perdida")) << depois.texto().toStdString();
    EXPECT_THROW(vitima->commit(), ErroBanco);
    EXPECT_FALSE(vitima->emTransacao());
    vitima.reset();
    // The other session never saw the lost insert.
    Consulta c = base.sessao().prepara("SELECT COUNT(*) FROM T");
    c.abre();
    ASSERT_TRUE(c.proxima());
    EXPECT_EQ(c.campo(0).inteiro(), 0);
}
