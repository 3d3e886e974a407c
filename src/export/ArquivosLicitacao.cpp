#include "export/Arquivos.h"

namespace virer::exporta {

std::vector<ParteArquivo> arquivosLicitacao()
{
    return {};
}

}  // namespace virer::exporta
