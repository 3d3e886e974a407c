/*
 * Registers a factory for the procurement window under its name. The data module is fetched at
 * each opening, and no window is made while it is null.
 */
#include "ui/procurement/JanelasLicitacao.h"

#include "ui/principal/Janelas.h"
#include "ui/principal/PrincipalPB.h"
#include "ui/procurement/UTCELicitacao.h"

namespace virer::ui {

void registraJanelasLicitacao(TFrmPrincipalPB2011& principal, std::function<Tdm*()> dm)
{
    principal.registraJanela(QString::fromLatin1(janelas::TFrmLicitacao), [dm](QWidget* dono) -> QDialog* {
        Tdm* d = dm();
        return d ? new TFrmLicitacao(*d, dono) : nullptr;
    });
}

}  // namespace virer::ui
