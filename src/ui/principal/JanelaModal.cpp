#include "ui/principal/JanelaModal.h"

namespace virer::ui {

// Runs FormShow once, after the base handling of the first show; later shows skip it.
void JanelaModal::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!mostrada_) {
        mostrada_ = true;
        FormShow();
    }
}

}  // namespace virer::ui
