#pragma once

// SIGTERM and SIGINT (the session's logout, an administrator's stop, Ctrl-C in a terminal) end
// the program as the clerk would: open dialogs dismissed, the main window closed, a run in
// progress stopped at its file boundary first. The engine's client library traps both signals
// for itself and would otherwise leave the program running.

class QWidget;

namespace virer::ui {

// Before any other thread starts (a static initialiser of the program): from then on a signal
// is kept until the main window can hear it.
void preparaSaidaPorSinal();

// The signals (the ones kept since preparaSaidaPorSinal() too) reach `principal` on the GUI thread.
void instalaSaidaPorSinal(QWidget* principal);

// What a signal does: dismisses the modal windows and closes `principal`, again every quarter
// of a second while it stays open (a run finishing its file, a box the stop brought up).
void encerraPorSinal(QWidget* principal);

}  // namespace virer::ui
