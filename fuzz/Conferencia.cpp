// The self-check's line reader on any bytes against any file's layout: it reports, it never
// crashes, and it counts every problem it lists.
#include "Apoio.h"

#include "export/Conferencia.h"

using namespace virer::exporta;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    static const std::vector<DefinicaoArquivo>& tabela = tabelaArquivos();
    if (tamanho < 1)
        return 0;
    const DefinicaoArquivo& def = tabela[dados[0] % tabela.size()];
    const QByteArray bytes(reinterpret_cast<const char*>(dados + 1), static_cast<qsizetype>(tamanho - 1));
    ConferenciaArquivo resumo;
    std::vector<ProblemaConferencia> problemas;
    const int maximo = 5;
    confereConteudo(bytes, def, def.nome, resumo, problemas, maximo);
    FUZZ_EXIGE(static_cast<int>(problemas.size()) <= resumo.problemas, def.nome);
    FUZZ_EXIGE(problemas.size() <= static_cast<std::size_t>(maximo), def.nome);
    for (const ProblemaConferencia& p : problemas)
        FUZZ_EXIGE(!p.descricao.isEmpty() && p.linha >= 0 && p.linha <= resumo.linhas + 1, p.descricao);
    return 0;
}
