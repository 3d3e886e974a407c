#include "export/Arquivos.h"

namespace virer::exporta {

std::vector<ParteArquivo> arquivosContratos()
{
    return {};
}

}  // namespace virer::exporta
