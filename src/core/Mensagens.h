#pragma once

#include <QString>
#include <functional>

namespace virer {

// Every message the clerk sees goes through this one seam: the window shows a box,
// the command line prints, a test answers.
enum class Icone { Informacao, Aviso, Erro, Pergunta };

enum class Resposta { Ok, Sim, Nao, Cancelar };

struct Mensagem {
    QString texto;    // line breaks are "\r" as the boxes show them
    QString titulo;   // caption, e.g. "Atenção"
    Icone icone = Icone::Informacao;
    bool pergunta = false;  // Sim/Não box instead of a plain OK
};

using CanalMensagens = std::function<Resposta(const Mensagem&)>;

// Installs the channel and returns the previous one. The default channel prints to stderr
// and answers Ok (Sim for questions).
CanalMensagens defineCanalMensagens(CanalMensagens canal);

// Shows a message through the installed channel.
Resposta mostraMensagem(const Mensagem& m);
Resposta mostraMensagem(const QString& texto, const QString& titulo, Icone icone);

// Restores the previous channel when it goes out of scope (tests).
class CanalTemporario {
public:
    explicit CanalTemporario(CanalMensagens canal) : anterior_(defineCanalMensagens(std::move(canal))) {}
    ~CanalTemporario() { defineCanalMensagens(std::move(anterior_)); }
    CanalTemporario(const CanalTemporario&) = delete;
    CanalTemporario& operator=(const CanalTemporario&) = delete;

private:
    CanalMensagens anterior_;
};

}  // namespace virer
