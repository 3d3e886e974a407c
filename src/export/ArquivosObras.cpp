#include "export/Arquivos.h"

namespace virer::exporta {

std::vector<ParteArquivo> arquivosObras()
{
    return {};
}

}  // namespace virer::exporta
