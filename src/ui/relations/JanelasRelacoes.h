#pragma once

// Registers the windows of the code relationships and adjustments with the main window.

#include <functional>

namespace virer {
class Tdm;
}

namespace virer::ui {

class TFrmPrincipalPB2011;

// `dm` gives the data module when a window is opened (none yet: nothing opens).
void registraJanelasRelacoes(TFrmPrincipalPB2011& principal, std::function<Tdm*()> dm);

}  // namespace virer::ui
