#include "export/Arquivos.h"

namespace virer::exporta {

std::vector<ParteArquivo> arquivosPrevisao()
{
    return {};
}

}  // namespace virer::exporta
