/*
 * Routes every message through one channel held in a static function object and guarded by a
 * mutex. The default channel prints to stderr. defineCanalMensagens swaps the channel and returns
 * the old one.
 */
#include "core/Mensagens.h"

#include <QTextStream>
#include <mutex>

namespace virer {

namespace {

Resposta imprimeNoTerminal(const Mensagem& m)
{
    QString texto = m.texto;
    // Messages break lines with "\r" for the boxes; the terminal needs "\n".
    texto.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextStream err(stderr);
    if (!m.titulo.isEmpty())
        err << m.titulo << ": ";
    err << texto << '\n';
    return m.pergunta ? Resposta::Sim : Resposta::Ok;
}

std::mutex& trava()
{
    static std::mutex m;
    return m;
}

CanalMensagens& canalAtual()
{
    static CanalMensagens canal = imprimeNoTerminal;
    return canal;
}

}  // namespace

CanalMensagens defineCanalMensagens(CanalMensagens canal)
{
    std::lock_guard lock(trava());
    CanalMensagens anterior = std::move(canalAtual());
    // An empty channel puts the default printer back, so no call ever finds a channel that cannot
    // be called.
    canalAtual() = canal ? std::move(canal) : CanalMensagens(imprimeNoTerminal);
    return anterior;
}

Resposta mostraMensagem(const Mensagem& m)
{
    CanalMensagens canal;
    {
        std::lock_guard lock(trava());
        // The channel is copied under the lock and called outside it, so a channel may itself
        // install another channel without deadlocking.
        canal = canalAtual();
    }
    return canal(m);
}

Resposta mostraMensagem(const QString& texto, const QString& titulo, Icone icone)
{
    return mostraMensagem(Mensagem{texto, titulo, icone, false});
}

}  // namespace virer
