#include "export/Arquivos.h"

namespace virer::exporta {

std::vector<ParteArquivo> arquivosEmpenho()
{
    return {};
}

}  // namespace virer::exporta
