#pragma once

// Registers the procurement register's window with the main window.

#include <functional>

namespace virer {
class Tdm;
}

namespace virer::ui {

class TFrmPrincipalPB2011;

// `dm` gives the data module when the window is opened.
void registraJanelasLicitacao(TFrmPrincipalPB2011& principal, std::function<Tdm*()> dm);

}  // namespace virer::ui
