#pragma once

// The errors the clerk reads. Each carries its text in Portuguese as the program's text;
// what() gives the same text in UTF-8 for code that only knows std::exception.

#include "core/Mensagens.h"

#include <QString>

#include <stdexcept>

namespace virer {

class Erro : public std::runtime_error {
public:
    explicit Erro(const QString& texto);
    QString texto() const { return texto_; }

private:
    QString texto_;
};

// An error whose box is already composed: caption and icon travel with the text.
class ErroComMensagem : public Erro {
public:
    explicit ErroComMensagem(Mensagem mensagem);
    const Mensagem& mensagem() const { return mensagem_; }

private:
    Mensagem mensagem_;
};

}  // namespace virer
