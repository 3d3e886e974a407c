#pragma once

// Modal windows over a dimmed backdrop. Five backdrops exist, so a window opened from a
// modal window gets a backdrop of its own; up to five levels stack.

#include <QDialog>

class QTimer;

namespace virer::ui {

inline constexpr int kNiveisFundo = 5;

// The backdrop: borderless, no caption, over the screen's work area, dark grey
// (83, 83, 83) at 200 of 255 opacity.
class TfrmFundo : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFundo(int nivel, QDialog* janela);
    int nivel() const { return nivel_; }
    QDialog* janela() const { return janela_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void mostraJanela();

    int nivel_;
    QDialog* janela_;
    QTimer* relogio_;
    bool mostrada_ = false;
};

// Shows `janela` modally over the first free backdrop and returns its modal result
// (QDialog::Accepted is 1, as "OK"). When all five backdrops are in use nothing is shown and
// the result is 0. The caller keeps `janela` and destroys it.
int AbreModal(QDialog* janela);

// How many backdrops are in use now.
int fundosEmUso();

}  // namespace virer::ui
