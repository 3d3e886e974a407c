#pragma once

// A modal window that fills itself the first time it is shown, not when it is created: the
// backdrop and the empty window are painted before the first statement runs.

#include <QDialog>

namespace virer::ui {

class JanelaModal : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

protected:
    // Runs once, on the first show.
    virtual void FormShow() = 0;
    void showEvent(QShowEvent* e) override;

private:
    bool mostrada_ = false;
};

}  // namespace virer::ui
