#include "export/Arquivos.h"

namespace virer::exporta {

std::vector<ParteArquivo> arquivosTesouraria()
{
    return {};
}

}  // namespace virer::exporta
