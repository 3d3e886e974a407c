#pragma once

// The text editor the generation window uses to show a generated file (BLOCO_NOTAS of
// "TCEPBPARAM.INI").

#include "ui/principal/JanelaModal.h"

class QLineEdit;
class QPushButton;
class QToolButton;

namespace virer::ui {

class TfrmCaminhoNotas : public JanelaModal {
    Q_OBJECT
public:
    explicit TfrmCaminhoNotas(QWidget* parent = nullptr);

    QLineEdit* edCaminho() const { return edCaminho_; }

    // Writes the edit box to BLOCO_NOTAS and says so.
    void btnSalvarClick();
    // Opens the file chooser over executable files; the chosen file goes into the edit box.
    void btnProcurarClick();

private:
    void FormShow() override;

    QLineEdit* edCaminho_;
    QToolButton* btnProcurar_;
    QPushButton* btnSalvar_;
};

}  // namespace virer::ui
