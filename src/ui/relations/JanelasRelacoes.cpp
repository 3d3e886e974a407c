/*
 * Maps each relations window name to a factory that the main window calls when the window is
 * opened. Every factory except TFrmEnte's asks the dm callback for the data module at that moment
 * and returns no dialog when it gets null.
 */
#include "ui/relations/JanelasRelacoes.h"

#include "ui/principal/Janelas.h"
#include "ui/principal/PrincipalPB.h"
#include "ui/relations/AcertaContas.h"
#include "ui/relations/UAcerto.h"
#include "ui/relations/UEnte.h"
#include "ui/relations/UM9.h"
#include "ui/relations/URelacionarFonte.h"
#include "ui/relations/USagreEntidade.h"
#include "ui/relations/USagresUnidade.h"

namespace virer::ui {

namespace {

// Captures the callback, not a module, so a module that becomes available after registration is
// still used.
template <class Janela>
TFrmPrincipalPB2011::FabricaModal comDm(std::function<Tdm*()> dm)
{
    return [dm](QWidget* dono) -> QDialog* {
        Tdm* d = dm();
        return d ? new Janela(*d, dono) : nullptr;
    };
}

}  // namespace

void registraJanelasRelacoes(TFrmPrincipalPB2011& principal, std::function<Tdm*()> dm)
{
    principal.registraJanela(QString::fromLatin1(janelas::TFrmEnte), [](QWidget* dono) { return new ui::TFrmEnte(dono); });
    principal.registraJanela(QString::fromLatin1(janelas::TFSagreEntidade), comDm<ui::TFSagreEntidade>(dm));
    principal.registraJanela(QString::fromLatin1(janelas::TFSagresUnidade), comDm<ui::TFSagresUnidade>(dm));
    principal.registraJanela(QString::fromLatin1(janelas::TfrmContaCorrentePI), comDm<ui::TfrmContaCorrentePI>(dm));
    principal.registraJanela(QString::fromLatin1(janelas::TfrmContaContabilPI), comDm<ui::TfrmContaContabilPI>(dm));
    principal.registraJanela(QString::fromLatin1(janelas::TfrmAcerto), comDm<ui::TfrmAcerto>(dm));
    principal.registraJanela(QString::fromLatin1(janelas::TFrmRelacionarFonte), comDm<ui::TFrmRelacionarFonte>(dm));
    // The relationship window also takes the mode chosen by the caller, so it has its own
    // registration instead of going through comDm.
    principal.registraRelacionamento([dm](QWidget* dono, relacoes::ModoRelacionamento modo) -> QDialog* {
        Tdm* d = dm();
        return d ? new ui::TFM9(*d, modo, dono) : nullptr;
    });
}

}  // namespace virer::ui
