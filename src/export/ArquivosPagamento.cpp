#include "export/Arquivos.h"

namespace virer::exporta {

std::vector<ParteArquivo> arquivosPagamento()
{
    return {};
}

}  // namespace virer::exporta
