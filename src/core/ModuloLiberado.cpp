/*
 * Runs the launch handshake with the main module and judges its reply. ConfigLiberacao::le gathers
 * key, identification, module number, wait and socket folder from section ZORV of zorv.ini, with
 * environment variables winning over it and over the defaults. verificaLiberacao builds a Pedido,
 * enciphers each value with CifraSuite and packs it into a fixed-size block of length-prefixed
 * slots, sends the block over the socket, then deciphers the reply slot by slot and checks echo,
 * login and permission in that order. Both block directions share one cipher and slot layout, so
 * each montaX/leX pair undoes the other under the same key.
 */
#include "core/ModuloLiberado.h"

#include "core/CanalPrincipal.h"
#include "core/Configuracao.h"
#include "core/Ini.h"
#include "core/Texto.h"

#include <QDir>
#include <QFileInfo>

#include <cctype>
#include <stdexcept>
#include <unistd.h>

namespace virer {

namespace {

// The suite's defaults; a deployment with another main module sets its own values.
const char* const kChavePadrao = "Zv8k";
const char* const kIdentificacaoPadrao = "ZORV SISTEMAS LTDA";
// The suite's executables and their module numbers.
const std::pair<const char*, const char*> kModulosPadrao[] = {
    {"VIRER.EXE", "21"},
    {"VIRER", "21"},
};

// The text cipher: each byte, mixed with the key and chained to the previous enciphered byte,
// becomes two hexadecimal digits. The chain makes equal texts under different prefixes differ.
class CifraSuite : public Cifra {
public:
    // An empty key becomes one zero byte, so chaveEm never divides by zero. The seed is the key's
    // bytes summed modulo 256 (bytes 1, 2, 3 give 6) and starts the chain in both directions.
    explicit CifraSuite(const QString& chave) : chave_(paraWin1252(chave))
    {
        if (chave_.isEmpty())
            chave_ = QByteArray(1, '\0');
        for (char c : chave_)
            semente_ = static_cast<quint8>(semente_ + static_cast<quint8>(c));
    }

    QByteArray cifra(const QString& texto) const override
    {
        const QByteArray claro = paraWin1252(texto);
        QByteArray saida;
        saida.reserve(claro.size());
        quint8 anterior = semente_;
        for (qsizetype i = 0; i < claro.size(); ++i) {
            // Each plain byte is XORed with the key byte at its position, then the previous cipher
            // byte is added modulo 256. For example, plain 0x41 with key byte 0x01 and previous
            // 0x10 gives 0x40 + 0x10 = 0x50, which becomes the next previous.
            const quint8 c = static_cast<quint8>((static_cast<quint8>(claro[i]) ^ chaveEm(i)) + anterior);
            saida.append(static_cast<char>(c));
            anterior = c;
        }
        // Upper-case hex, so an n-byte text fills 2n bytes of its slot.
        return saida.toHex().toUpper();
    }

    std::optional<QString> decifra(const QByteArray& hex) const override
    {
        // Odd lengths and non-hex characters are refused here, because QByteArray::fromHex skips
        // invalid characters instead of failing.
        if (hex.size() % 2 != 0)
            return std::nullopt;
        for (char c : hex) {
            if (!std::isxdigit(static_cast<unsigned char>(c)))
                return std::nullopt;
        }
        const QByteArray bytes = QByteArray::fromHex(hex);
        QByteArray claro;
        claro.reserve(bytes.size());
        quint8 anterior = semente_;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const quint8 c = static_cast<quint8>(bytes[i]);
            // This undoes cifra: it subtracts the previous cipher byte (not the recovered plain
            // byte) and XORs with the same key byte. With the example above, 0x50 minus 0x10 gives
            // 0x40, and XOR 0x01 gives 0x41.
            claro.append(static_cast<char>(static_cast<quint8>(c - anterior) ^ chaveEm(i)));
            anterior = c;
        }
        return deWin1252(claro);
    }

private:
    // The key repeats by position: with a 4-byte key, byte 5 uses key byte 1.
    quint8 chaveEm(qsizetype i) const { return static_cast<quint8>(chave_[i % chave_.size()]); }

    QByteArray chave_;
    quint8 semente_ = 0;
};

// A length byte at posicao followed by up to capacidade enciphered bytes; mantido caps the
// characters kept after deciphering.
struct Vaga {
    int posicao;
    int capacidade;
    int mantido;  // kept length after deciphering
};

// Each slot takes 101 bytes (length byte plus 100), at offsets 0, 101 and 202, which fills the 303
// bytes of kTamanhoPedido exactly.
constexpr Vaga kVagasPedido[] = {{0, 100, 100}, {101, 100, 100}, {202, 100, 100}};
// These slots also abut, each offset being the previous one plus its capacity plus one, and they
// end at byte 960, which is kTamanhoResposta. Since the hex takes two bytes per text byte, a
// 100-byte slot holds at most 50 bytes of text.
constexpr Vaga kVagasResposta[] = {
    {0, 120, 120},   // user name
    {121, 100, 100}, {222, 120, 120}, {343, 100, 100}, {444, 100, 3}, {545, 100, 100},  // user data
    {646, 100, 100}, // echo
    {747, 111, 10},  // login state
    {859, 100, 30},  // permission
};

// Throws instead of truncating. The length byte holds the value's byte count, which every capacity
// (at most 120) keeps below 256.
void poeVaga(QByteArray& bloco, const Vaga& vaga, const QByteArray& valor)
{
    if (valor.size() > vaga.capacidade)
        throw std::invalid_argument("valor maior que a vaga do bloco");
    bloco[vaga.posicao] = static_cast<char>(valor.size());
    for (qsizetype i = 0; i < valor.size(); ++i)
        bloco[vaga.posicao + 1 + i] = valor[i];
}

std::optional<QString> leVaga(const QByteArray& bloco, const Vaga& vaga, const Cifra& cifra)
{
    // The length is read unsigned. A length beyond the capacity fails the read, as does a slot
    // whose content does not decipher.
    const int tamanho = static_cast<quint8>(bloco[vaga.posicao]);
    if (tamanho > vaga.capacidade)
        return std::nullopt;
    const std::optional<QString> claro = cifra.decifra(bloco.mid(vaga.posicao + 1, tamanho));
    if (!claro)
        return std::nullopt;
    // An empty slot deciphers to an empty text. Only the first mantido characters are kept, so the
    // slot at 444 yields at most 3 characters.
    return claro->left(vaga.mantido);
}

// An empty variable counts as unset, so the file's value or the default stays.
QString ambienteOu(const char* variavel, const QString& valor)
{
    const QString ambiente = qEnvironmentVariable(variavel);
    return ambiente.isEmpty() ? valor : ambiente;
}

Mensagem atencao(const char* texto)
{
    return Mensagem{QString::fromUtf8(texto), QStringLiteral("Atenção"), Icone::Aviso, false};
}

}  // namespace

std::unique_ptr<Cifra> cifraDaSuite(const QString& chave)
{
    return std::make_unique<CifraSuite>(chave);
}

QString pastaSocketPadrao()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir())
        return runtime;
    // Keyed by effective uid, so each user looks in a separate folder.
    return QStringLiteral("/tmp/zorv-%1").arg(::geteuid());
}

ConfigLiberacao ConfigLiberacao::le()
{
    return le(caminhoZorvIni());
}

ConfigLiberacao ConfigLiberacao::le(const QString& zorvIni)
{
    SecaoIni zorv;
    try {
        zorv = ArquivoIni(zorvIni).leSecao(QStringLiteral("ZORV"));
    } catch (const ErroLeituraIni&) {
        // The suite's defaults; the database's opening then tells the clerk what is wrong
        // with the file.
    }
    ConfigLiberacao c;
    c.chave = ambienteOu("VIRER_CHAVE_MODULO", zorv.valor(QStringLiteral("ChaveModulo"), QString::fromLatin1(kChavePadrao)));
    c.identificacao = ambienteOu("VIRER_IDENTIFICACAO_MODULO",
                                 zorv.valor(QStringLiteral("IdentificacaoModulo"), QString::fromLatin1(kIdentificacaoPadrao)));
    // The executable table is always the built-in one. Only NumeroModulo can override it; no key
    // of zorv.ini adds entries.
    for (const auto& [exe, numero] : kModulosPadrao)
        c.modulos.insert(QString::fromLatin1(exe), QString::fromLatin1(numero));
    c.numeroModulo = ambienteOu("VIRER_NUMERO_MODULO", zorv.valor(QStringLiteral("NumeroModulo")));
    bool ok = false;
    // The value must parse as a positive integer; anything else keeps the 5000 ms default.
    const int espera = ambienteOu("VIRER_ESPERA_PRINCIPAL", zorv.valor(QStringLiteral("EsperaPrincipal"))).toInt(&ok);
    if (ok && espera > 0)
        c.esperaMs = espera;
    c.pastaSocket = ambienteOu("VIRER_PASTA_PRINCIPAL", pastaSocketPadrao());
    return c;
}

QString ConfigLiberacao::caminhoSocket() const
{
    return QDir(pastaSocket).filePath(QString::fromLatin1(kClassePrincipal));
}

QString ConfigLiberacao::numeroDoExecutavel(const QString& nomeExecutavel) const
{
    if (!numeroModulo.isEmpty())
        return numeroModulo;
    // Only the file-name part is looked up, upper-cased, so both /opt/x/virer and VIRER.EXE find
    // the VIRER entries.
    return modulos.value(QFileInfo(nomeExecutavel).fileName().toUpper());
}

// ---- Blocks ---------------------------------------------------------------------------------

QByteArray montaPedido(const Cifra& cifra, const Pedido& pedido)
{
    QByteArray bloco(kTamanhoPedido, '\0');
    poeVaga(bloco, kVagasPedido[0], cifra.cifra(pedido.handle));
    poeVaga(bloco, kVagasPedido[1], cifra.cifra(pedido.identificacao));
    poeVaga(bloco, kVagasPedido[2], cifra.cifra(pedido.numeroModulo));
    return bloco;
}

std::optional<Pedido> lePedido(const Cifra& cifra, const QByteArray& bloco)
{
    if (bloco.size() != kTamanhoPedido)
        return std::nullopt;
    const auto handle = leVaga(bloco, kVagasPedido[0], cifra);
    const auto identificacao = leVaga(bloco, kVagasPedido[1], cifra);
    const auto numero = leVaga(bloco, kVagasPedido[2], cifra);
    // One slot that fails to decipher rejects the whole request.
    if (!handle || !identificacao || !numero)
        return std::nullopt;
    return Pedido{*handle, *identificacao, *numero};
}

QByteArray montaResposta(const Cifra& cifra, const RespostaUsuario& r)
{
    QByteArray bloco(kTamanhoResposta, '\0');
    // The order must match kVagasResposta; leResposta maps the indices back in the same order.
    const QString valores[] = {r.nome, r.dados[0], r.dados[1], r.dados[2], r.dados[3], r.dados[4],
                               r.eco, r.login, r.permissao};
    for (size_t i = 0; i < std::size(kVagasResposta); ++i)
        poeVaga(bloco, kVagasResposta[i], cifra.cifra(valores[i]));
    return bloco;
}

std::optional<RespostaUsuario> leResposta(const Cifra& cifra, const QByteArray& bloco)
{
    if (bloco.size() != kTamanhoResposta)
        return std::nullopt;
    QString valores[std::size(kVagasResposta)];
    for (size_t i = 0; i < std::size(kVagasResposta); ++i) {
        const std::optional<QString> v = leVaga(bloco, kVagasResposta[i], cifra);
        if (!v)
            return std::nullopt;
        valores[i] = *v;
    }
    RespostaUsuario r;
    r.nome = valores[0];
    for (int i = 0; i < 5; ++i)
        r.dados[static_cast<size_t>(i)] = valores[i + 1];
    r.eco = valores[6];
    r.login = valores[7];
    r.permissao = valores[8];
    return r;
}

// ---- The check ------------------------------------------------------------------------------

Mensagem mensagemSemPrincipal()
{
    return atencao("Este Módulo só poderá ser aberto pelo Módulo Principal!!!\rOperação Cancelada!!!");
}

Mensagem mensagemSemLogin()
{
    return atencao("Entre com o Usuário e Senha no Módulo Principal!!!\rOperação Cancelada!!!");
}

Mensagem mensagemSemPermissao()
{
    return atencao("Usuário não tem permissão para abrir o Módulo!!!");
}

Mensagem mensagemVersaoPrincipal()
{
    return atencao("Efetue a atualização do Módulo Principal para a Versão 8.21.14.418 ou superior!!!");
}

ResultadoLiberacao verificaLiberacao(const QStringList& argumentos, const ConfigLiberacao& config)
{
    ResultadoLiberacao r;
    // The switch is checked before anything is built. verificado stays false, which tells callers
    // that no exchange took place.
    if (argumentos.size() > 1 && argumentos.at(1) == QLatin1String(kChaveVitral)) {
        r.liberado = true;
        return r;
    }
    r.verificado = true;
    try {
        const std::unique_ptr<Cifra> cifra = cifraDaSuite(config.chave);
        // The handshake window's handle of the other platform: here, this process.
        const quint32 handle = static_cast<quint32>(::getpid());
        Pedido pedido;
        pedido.handle = QString::number(handle);
        // The pid is appended to the identification, so each launch expects a different echo.
        pedido.identificacao = config.identificacao + pedido.handle;
        pedido.numeroModulo = config.numeroDoExecutavel(argumentos.value(0));
        const QByteArray bloco = montaPedido(*cifra, pedido);

        const RespostaCanal canal = enviaAoPrincipal(config.caminhoSocket(), handle, bloco, config.esperaMs);
        // SemResposta gets the update message. Any other state except Respondido is treated as no
        // main module.
        if (canal.estado == EstadoEnvio::SemResposta) {
            r.mensagem = mensagemVersaoPrincipal();
            return r;
        }
        if (canal.estado != EstadoEnvio::Respondido) {
            r.mensagem = mensagemSemPrincipal();
            return r;
        }
        // The echo is compared with at most the first 100 characters, matching what its slot
        // keeps.
        const std::optional<RespostaUsuario> resposta = leResposta(*cifra, canal.bloco);
        // The echo proves the main module: only it can decipher and re-encipher our request.
        if (!resposta || resposta->eco != pedido.identificacao.left(100)) {
            r.mensagem = mensagemSemPrincipal();
            return r;
        }
        // Login fails only on exactly "F", while permission passes only on exactly "T". Any other
        // login value passes; any other permission value is refused.
        if (resposta->login == QLatin1String("F")) {
            r.mensagem = mensagemSemLogin();
            return r;
        }
        // The user is stored before the permission check, so a refused result still says who
        // asked.
        r.usuario = *resposta;
        if (resposta->permissao != QLatin1String("T")) {
            r.mensagem = mensagemSemPermissao();
            return r;
        }
        r.liberado = true;
    } catch (const std::exception&) {
        // Any exception, including poeVaga's when an enciphered value outgrows its slot, ends with
        // the no-main-module message.
        r.mensagem = mensagemSemPrincipal();
    }
    return r;
}

bool MODULO_LIBERADO(const QStringList& argumentos, const ConfigLiberacao& config, RespostaUsuario* usuario)
{
    const ResultadoLiberacao r = verificaLiberacao(argumentos, config);
    if (r.mensagem)
        mostraMensagem(*r.mensagem);
    // The user is filled in even on refusal. It stays empty on the switch and on failures before
    // the login check.
    if (usuario)
        *usuario = r.usuario;
    return r.liberado;
}

}  // namespace virer
