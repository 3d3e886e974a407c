/*
 * ErroComMensagem passes its message's text to Erro before moving the message into its own field.
 */
#include "core/Erro.h"

namespace virer {

Erro::Erro(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}

ErroComMensagem::ErroComMensagem(Mensagem mensagem) : Erro(mensagem.texto), mensagem_(std::move(mensagem)) {}

}  // namespace virer
