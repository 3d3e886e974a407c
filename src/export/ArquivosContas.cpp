#include "export/Arquivos.h"

namespace virer::exporta {

std::vector<ParteArquivo> arquivosContas()
{
    return {};
}

}  // namespace virer::exporta
