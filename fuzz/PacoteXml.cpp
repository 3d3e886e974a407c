// The data packet reader on any text; a packet it accepts writes back to one it reads the same.
#include "Apoio.h"

#include "core/PacoteXml.h"

using namespace virer;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray xml(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    PacoteXml p;
    try {
        p = PacoteXml::deXml(xml);
    } catch (const ErroPacoteXml&) {
        return 0;
    }
    for (std::size_t i = 0; i < p.linhas.size(); ++i)
        for (const CampoPacote& c : p.campos)
            p.valor(i, c.nome);
    PacoteXml de;
    try {
        de = PacoteXml::deXml(p.paraXml());
    } catch (const ErroPacoteXml& e) {
        fuzz::falha("o pacote escrito não se lê", e.texto());
    }
    FUZZ_EXIGE(de.campos.size() == p.campos.size() && de.linhas == p.linhas, QString::fromUtf8(p.paraXml()));
    return 0;
}
