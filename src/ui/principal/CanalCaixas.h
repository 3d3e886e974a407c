#pragma once

// The message seam's channel for the desktop program: every message becomes a QMessageBox
// with the seam's caption, icon and buttons.

#include "core/Mensagens.h"

#include <QString>

class QWidget;

namespace virer::ui {

// The boxes' line breaks are single carriage returns; the screen wants "\n".
QString textoNaTela(const QString& texto);

// Shows one message as a box (modal over the active window) and returns the answer.
Resposta mostraCaixa(const Mensagem& m);

// Installs mostraCaixa as the program's message channel; returns the previous channel.
CanalMensagens instalaCanalCaixas();

}  // namespace virer::ui
