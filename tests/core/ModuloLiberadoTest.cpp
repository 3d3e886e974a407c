// The launch handshake: the blocks as the main module reads and writes them, and the whole
// exchange against the stand-in main module on a real local socket.

#include "core/CanalPrincipal.h"
#include "core/ModuloLiberado.h"
#include "core/SubstitutoPrincipal.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace virer;

namespace {

// Builds the settings each test uses from a zorv.ini in the test's own temporary folder, which is
// absent unless the test writes it, so ConfigLiberacao::le gives its defaults; the socket goes in
// the same folder, which keeps each test's channel apart from every other test's.
ConfigLiberacao configEm(const QTemporaryDir& pasta)
{
    ConfigLiberacao c = ConfigLiberacao::le(pasta.filePath("zorv.ini"));
    c.pastaSocket = pasta.path();
    c.esperaMs = 3000;  // a busy machine still answers in time; only the silent case waits it out
    return c;
}

// A user answer whose login and permission flags come from the case: RespostasDoPrincipal treats
// "F" as refused and "T" or an empty login as granted, and on release it checks this name and the
// first data field.
RespostaUsuario usuario(const char* login, const char* permissao)
{
    RespostaUsuario r;
    r.nome = QString::fromUtf8("JOSÉ DA SILVA");
    r.dados = {"setor", "b", "c", "d", "e"};
    r.login = QString::fromLatin1(login);
    r.permissao = QString::fromLatin1(permissao);
    return r;
}

}  // namespace

TEST(Cifra, VoltaAoTextoSoComAMesmaChave)
{
    const auto cifra = cifraDaSuite("Ab1!");
    const QString texto = QString::fromUtf8("ZORV SISTEMAS LTDA12345 ção");
    // Each character of the QString gives two upper-case hexadecimal digits: the 27 characters
    // here, accented ones included, give 54 digits.
    const QByteArray hex = cifra->cifra(texto);
    EXPECT_EQ(hex.size(), texto.size() * 2);
    for (char c : hex)
        EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::islower(static_cast<unsigned char>(c)));
    EXPECT_EQ(cifra->decifra(hex), texto);
    // A key that differs only in its last character must not read the text back.
    EXPECT_NE(cifraDaSuite("Ab1?")->decifra(hex), texto);
    EXPECT_FALSE(cifra->decifra("ABC").has_value());   // odd length
    EXPECT_FALSE(cifra->decifra("GG").has_value());    // not hexadecimal
    // Empty input is valid: decifra gives an empty text, not an empty optional as it does for the
    // malformed inputs above.
    EXPECT_EQ(cifra->decifra(""), QString());
}

// The slots sit at the main module's offsets: a length byte, then the enciphered value.
TEST(BlocosLiberacao, PosicoesETamanhosMantidos)
{
    const auto cifra = cifraDaSuite("Zv8k");
    // The three values fill the request's slots in order: handle, identification, module number.
    const QByteArray pedido = montaPedido(*cifra, {"4321", "ZORV SISTEMAS LTDA4321", "21"});
    // Three slots 101 bytes apart, at 0, 101 and 202, make 303 bytes; each slot is a length byte
    // and up to 100 digits, which is 50 characters, so the 51-character identification at the end
    // throws.
    ASSERT_EQ(pedido.size(), 303);
    for (const auto& [posicao, valor] : {std::pair{0, "4321"}, {101, "ZORV SISTEMAS LTDA4321"}, {202, "21"}}) {
        // The length byte is read unsigned, so a count above 127 is not taken as negative.
        const int tamanho = static_cast<quint8>(pedido[posicao]);
        EXPECT_EQ(cifra->decifra(pedido.mid(posicao + 1, tamanho)), QString::fromLatin1(valor)) << posicao;
    }
    const auto lido = lePedido(*cifra, pedido);
    ASSERT_TRUE(lido);
    EXPECT_EQ(lido->identificacao, "ZORV SISTEMAS LTDA4321");

    // A reply written slot by slot as the main module does; values longer than the kept
    // lengths are cut (user data 4 keeps 3, login 10, permission 30).
    QByteArray resposta(960, '\0');
    // Writes one slot: the digit count in the slot's first byte, the digits right after it; the
    // rest of the 960 bytes stay zero.
    auto poe = [&](int posicao, const QString& valor) {
        const QByteArray hex = cifra->cifra(valor);
        resposta[posicao] = static_cast<char>(hex.size());
        resposta.replace(posicao + 1, hex.size(), hex);
    };
    // Slot order: name at 0, the five user data fields at 121, 222, 343, 444 and 545, the echo at
    // 646, the login at 747 and the permission at 859; 444 is the fourth data field, whose
    // "ABCDEF" comes back as "ABC".
    poe(0, "MARIA");
    poe(121, "d1");
    poe(222, "d2");
    poe(343, "d3");
    poe(444, "ABCDEF");
    poe(545, "d5");
    poe(646, "ECO");
    poe(747, "TTTTTTTTTTTT");
    poe(859, QString(40, 'T'));
    // Over-long values are cut to the kept length, not refused: 12 login characters come back as
    // 10, 40 permission characters as 30.
    const auto r = leResposta(*cifra, resposta);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->nome, "MARIA");
    EXPECT_EQ(r->dados[3], "ABC");
    EXPECT_EQ(r->dados[4], "d5");
    EXPECT_EQ(r->eco, "ECO");
    EXPECT_EQ(r->login, QString(10, 'T'));
    EXPECT_EQ(r->permissao, QString(30, 'T'));

    // montaResposta writes what leResposta reads.
    const auto ida = leResposta(*cifra, montaResposta(*cifra, *r));
    ASSERT_TRUE(ida);
    EXPECT_EQ(ida->dados[3], "ABC");

    // One byte short of the 960 a reply needs, and the whole reply is refused.
    EXPECT_FALSE(leResposta(*cifra, resposta.left(959)));
    QByteArray longo = resposta;
    // The login slot runs from 747 to 859, 112 bytes, so after its length byte it holds at most
    // 111 digits; a count of 112 would reach into the permission slot, and the reply is refused.
    longo[747] = static_cast<char>(112);  // more than the slot holds
    EXPECT_FALSE(leResposta(*cifra, longo));
    EXPECT_THROW(montaPedido(*cifra, {"1", QString(51, 'x'), "21"}), std::invalid_argument);
}

// Every answer of the main module and the one message each refusal shows.
TEST(ModuloLiberado, RespostasDoPrincipal)
{
    struct Caso {
        const char* nome;
        bool rodando;
        bool silencioso;
        bool ecoErrado;
        const char* login;
        const char* permissao;
        bool liberado;
        // The message whose text must be the one shown; nullptr when the case releases and nothing
        // may be shown.
        Mensagem (*mensagem)();
    } casos[] = {
        {"principal fechado", false, false, false, "T", "T", false, mensagemSemPrincipal},
        {"principal antigo, sem resposta", true, true, false, "T", "T", false, mensagemVersaoPrincipal},
        {"eco errado com usuário válido", true, false, true, "T", "T", false, mensagemSemPrincipal},
        {"ninguém entrou", true, false, false, "F", "T", false, mensagemSemLogin},
        {"sem permissão", true, false, false, "T", "F", false, mensagemSemPermissao},
        {"liberado", true, false, false, "T", "T", true, nullptr},
        {"login em branco conta como entrou", true, false, false, "", "T", true, nullptr},
    };
    for (const Caso& caso : casos) {
        QTemporaryDir pasta;
        ConfigLiberacao config = configEm(pasta);
        // A main module that never answers makes the client wait the whole timeout, so this case
        // waits 500 ms instead of 3000.
        if (caso.silencioso)
            config.esperaMs = 500;
        ComportamentoPrincipal comportamento{usuario(caso.login, caso.permissao), caso.ecoErrado, caso.silencioso};
        std::unique_ptr<SubstitutoPrincipal> principal;
        if (caso.rodando)
            principal = std::make_unique<SubstitutoPrincipal>(config, comportamento);

        std::vector<Mensagem> vistas;
        // Collects each message the check would show and answers Ok to it, so the test can require
        // exactly one message for each refusal and none for a release.
        CanalTemporario canal([&](const Mensagem& m) {
            vistas.push_back(m);
            return Resposta::Ok;
        });
        RespostaUsuario recebido;
        // On release, MODULO_LIBERADO fills recebido with the user answer.
        const bool liberado = MODULO_LIBERADO({"/opt/zorv/virer"}, config, &recebido);
        EXPECT_EQ(liberado, caso.liberado) << caso.nome;
        if (caso.mensagem) {
            ASSERT_EQ(vistas.size(), 1u) << caso.nome;
            EXPECT_EQ(vistas[0].texto, caso.mensagem().texto) << caso.nome;
            EXPECT_EQ(vistas[0].titulo, QString::fromUtf8("Atenção"));
            EXPECT_EQ(vistas[0].icone, Icone::Aviso);
        } else {
            EXPECT_TRUE(vistas.empty()) << caso.nome;
            EXPECT_EQ(recebido.nome, QString::fromUtf8("JOSÉ DA SILVA"));
            EXPECT_EQ(recebido.dados[0], "setor");
        }
        if (principal) {
            // Each case with a running main module, the silent and wrong-echo ones included, sends
            // exactly one request: no retry.
            EXPECT_EQ(principal->pedidos(), 1) << caso.nome;
        }
    }
}

TEST(ModuloLiberado, VitralNaoPergunta)
{
    QTemporaryDir pasta;
    const ConfigLiberacao config = configEm(pasta);
    ComportamentoPrincipal comportamento{usuario("T", "F"), false, false};
    SubstitutoPrincipal principal(config, comportamento);
    // With "vitral" as the second argument the module is released without asking: verificado stays
    // false, no message appears and no request reaches the main module, although its user lacks
    // permission.
    const ResultadoLiberacao r = verificaLiberacao({"virer", "vitral"}, config);
    EXPECT_TRUE(r.liberado);
    EXPECT_FALSE(r.verificado);
    EXPECT_FALSE(r.mensagem);
    EXPECT_EQ(principal.pedidos(), 0);
    // Only the second argument counts.
    EXPECT_FALSE(verificaLiberacao({"virer", "--x", "vitral"}, config).liberado);
}

// The request carries this process as the handle, the maker's text and the module number
// from the executable's name.
TEST(ModuloLiberado, PedidoLevaHandleENumeroDoModulo)
{
    QTemporaryDir pasta;
    ConfigLiberacao config = configEm(pasta);
    config.identificacao = "FABRICANTE DA SUIT";
    const auto cifra = cifraDaSuite(config.chave);
    std::optional<Pedido> visto;
    quint32 handleQuadro = 0;
    pid_t pidCliente = 0;
    // A bare server on the socket path, so the test sees the raw request block, the frame's handle
    // and the peer's pid.
    ServidorPrincipal servidor(config.caminhoSocket());
    std::atomic<bool> parar{false};
    // The server runs on its own thread because verificaLiberacao blocks this one while it waits
    // for an answer.
    std::thread t([&] {
        servidor.atende(
            [&](quint32 handle, const QByteArray& bloco, pid_t pid) -> std::optional<QByteArray> {
                visto = lePedido(*cifra, bloco);
                handleQuadro = handle;
                pidCliente = pid;
                // Setting parar ends atende's loop after the first request so the thread can be
                // joined; returning no block leaves the client without a reply.
                parar = true;
                return std::nullopt;
            },
            parar);
    });
    // With no reply coming, the client gives up after 300 ms; its result is not checked, only what
    // it sent.
    config.esperaMs = 300;
    verificaLiberacao({"/usr/lib/zorv/VIRER"}, config);
    t.join();
    ASSERT_TRUE(visto);
    const QString pid = QString::number(::getpid());
    // The handle is this process's id as decimal text, and the identification is the configured
    // text with the same id appended.
    EXPECT_EQ(visto->handle, pid);
    EXPECT_EQ(visto->identificacao, "FABRICANTE DA SUIT" + pid);
    // The module number comes from the executable's name: both "VIRER" here and "virer.exe" below
    // give "21".
    EXPECT_EQ(visto->numeroModulo, "21");
    EXPECT_EQ(handleQuadro, static_cast<quint32>(::getpid()));
    EXPECT_EQ(pidCliente, ::getpid());

    EXPECT_EQ(config.numeroDoExecutavel("/x/virer.exe"), "21");
    EXPECT_EQ(config.numeroDoExecutavel("/x/outro"), "");
    // For a name that gives no number, numeroModulo from the settings is returned.
    config.numeroModulo = "7";
    EXPECT_EQ(config.numeroDoExecutavel("/x/outro"), "7");
}

// The settings come from zorv.ini, the environment wins; the key has a default.
TEST(ModuloLiberado, ConfiguracaoDoZorvIniEAmbiente)
{
    QTemporaryDir pasta;
    QFile ini(pasta.filePath("zorv.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // Lines end in CRLF; the values are still read without the carriage return.
    ini.write("[ZORV]\r\nChaveModulo=K123\r\nIdentificacaoModulo=OUTRA EMPRESA LTDA\r\nEsperaPrincipal=1500\r\n");
    ini.close();
    // Cleared first so a value in the runner's environment cannot override the file's key.
    qunsetenv("VIRER_CHAVE_MODULO");
    ConfigLiberacao c = ConfigLiberacao::le(ini.fileName());
    EXPECT_EQ(c.chave, "K123");
    EXPECT_EQ(c.identificacao, "OUTRA EMPRESA LTDA");
    EXPECT_EQ(c.esperaMs, 1500);
    qputenv("VIRER_CHAVE_MODULO", "Q9");
    EXPECT_EQ(ConfigLiberacao::le(ini.fileName()).chave, "Q9");
    qunsetenv("VIRER_CHAVE_MODULO");
    // A missing file still gives a non-empty key and the default socket name.
    EXPECT_FALSE(ConfigLiberacao::le(pasta.filePath("nada.ini")).chave.isEmpty());
    EXPECT_TRUE(ConfigLiberacao::le(pasta.filePath("nada.ini")).caminhoSocket().endsWith("/TFrmPrincipalZORV8"));
}

// A socket file nobody listens on (a main module that died) is "not running"; the stand-in
// replaces it, and a second stand-in on a live socket is refused.
TEST(CanalPrincipal, SoqueteAbandonadoELigado)
{
    QTemporaryDir pasta;
    const ConfigLiberacao config = configEm(pasta);
    {
        // Binds a Unix socket and closes it without listening, which leaves the socket file on
        // disk with nobody accepting connections.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un e{};
        e.sun_family = AF_UNIX;
        const QByteArray caminho = QFile::encodeName(config.caminhoSocket());
        // e is zero-filled, so copying the path without its terminator still leaves sun_path
        // terminated while the path is shorter than the array.
        std::memcpy(e.sun_path, caminho.constData(), static_cast<size_t>(caminho.size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&e), sizeof e), 0);
        ::close(fd);
    }
    // A connection to the leftover file fails, and the send reports SemPrincipal rather than an
    // error.
    EXPECT_EQ(enviaAoPrincipal(config.caminhoSocket(), 1, "x", 300).estado, EstadoEnvio::SemPrincipal);
    ComportamentoPrincipal comportamento{usuario("T", "T"), false, false};
    // This server is started over the leftover file and replaces it; the check then reaches it and
    // is released.
    SubstitutoPrincipal principal(config, comportamento);
    EXPECT_TRUE(verificaLiberacao({"virer"}, config).liberado);
    // A second server on a path someone listens on throws ErroCanal instead of taking the socket
    // over.
    EXPECT_THROW(ServidorPrincipal outro(config.caminhoSocket()), ErroCanal);
}
