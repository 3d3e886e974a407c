// The handshake's blocks as they come off the socket: any bytes, and blocks of the exact size
// whose slots hold anything. A reply it accepts is rebuilt into one that reads the same.
#include "Apoio.h"

#include "core/ModuloLiberado.h"

using namespace virer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static const std::unique_ptr<Cifra> cifra = cifraDaSuite(QStringLiteral("CHAVEFUZZ"));
    FuzzedDataProvider d(dados, tamanho);
    const bool tamanhoCerto = d.ConsumeBool();
    const bool resposta = d.ConsumeBool();
    std::vector<uint8_t> resto = d.ConsumeRemainingBytes<uint8_t>();
    QByteArray bloco(reinterpret_cast<const char*>(resto.data()), static_cast<qsizetype>(resto.size()));
    if (tamanhoCerto)
        bloco = bloco.leftJustified(resposta ? kTamanhoResposta : kTamanhoPedido, '\0', true);

    cifra->decifra(bloco);
    if (!resposta) {
        if (const std::optional<Pedido> p = lePedido(*cifra, bloco)) {
            const std::optional<Pedido> de = lePedido(*cifra, montaPedido(*cifra, *p));
            FUZZ_EXIGE(de && de->handle == p->handle && de->identificacao == p->identificacao && de->numeroModulo == p->numeroModulo, p->identificacao);
        }
        return 0;
    }
    const std::optional<RespostaUsuario> r = leResposta(*cifra, bloco);
    if (!r)
        return 0;
    const std::optional<RespostaUsuario> de = leResposta(*cifra, montaResposta(*cifra, *r));
    FUZZ_EXIGE(de && de->nome == r->nome && de->dados == r->dados && de->eco == r->eco && de->login == r->login && de->permissao == r->permissao, r->nome);
    return 0;
}
