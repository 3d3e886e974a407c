#pragma once

// A drop-down list named by its label. On Linux Qt names a combo box by its current value, so
// a screen reader said "2 - Decreto" and never "Tipo de Ato Juridico:"; a combo given a name
// here is read by that name, its value as the value, and an editable one's text field by the
// same name.

#include <QString>

class QComboBox;

namespace virer::ui {

void nomeiaCombo(QComboBox* combo, const QString& nome);

}  // namespace virer::ui
