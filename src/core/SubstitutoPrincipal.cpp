/*
 * Answers the main module's launch handshake as a ComportamentoPrincipal says.
 * respostaDoSubstituto decodes one request with the cipher, fills the echo from the request's
 * identification and encrypts the configured reply. SubstitutoPrincipal runs that function on its
 * own thread from construction, counting each request, and its destructor raises parar_ and joins
 * the thread.
 */
#include "core/SubstitutoPrincipal.h"

namespace virer {

std::optional<QByteArray> respostaDoSubstituto(const Cifra& cifra, const QByteArray& pedido,
                                               const ComportamentoPrincipal& comportamento)
{
    if (comportamento.silencioso)
        return std::nullopt;
    const std::optional<Pedido> lido = lePedido(cifra, pedido);
    if (!lido)
        return std::nullopt;
    RespostaUsuario r = comportamento.usuario;
    // With ecoErrado the echo gets a "0" appended, so "ab" comes back as "ab0" and cannot equal
    // the request's identification.
    r.eco = comportamento.ecoErrado ? lido->identificacao + QStringLiteral("0") : lido->identificacao;
    return montaResposta(cifra, r);
}

SubstitutoPrincipal::SubstitutoPrincipal(const ConfigLiberacao& config, ComportamentoPrincipal comportamento)
    : cifra_(cifraDaSuite(config.chave)), comportamento_(std::move(comportamento)), servidor_(config.caminhoSocket())
{
    escuta_ = std::thread([this] {
        servidor_.atende(
            [this](quint32, const QByteArray& pedido, pid_t) {
                ++pedidos_;
                return respostaDoSubstituto(*cifra_, pedido, comportamento_);
            },
            parar_);
    });
}

SubstitutoPrincipal::~SubstitutoPrincipal()
{
    parar_ = true;
    escuta_.join();
}

}  // namespace virer
