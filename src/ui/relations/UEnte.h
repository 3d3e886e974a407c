/*
 * Declares TFrmEnte, the dialog that reads and saves the module's transfer and licitação
 * parameters; its accessors expose the four fields and the save step to code outside the dialog.
 */
#pragma once

// The transfer parameters of the module ("TCEPBPARAM.INI", section PCEPB).

#include "ui/principal/JanelaModal.h"

class QCheckBox;
class QLineEdit;

namespace virer::ui {

class TFrmEnte : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmEnte(QWidget* parent = nullptr);

    QLineEdit* edEnte() const { return edEnte_; }
    QLineEdit* edReceita() const { return edReceita_; }
    QLineEdit* edDespesa() const { return edDespesa_; }
    QCheckBox* chLicita() const { return chLicita_; }
    void btnOKClick();

private:
    void FormShow() override;

    QLineEdit* edEnte_;
    QCheckBox* chLicita_;
    QLineEdit* edReceita_;
    QLineEdit* edDespesa_;
};

}  // namespace virer::ui
