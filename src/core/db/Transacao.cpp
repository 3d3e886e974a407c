#include "core/db/Transacao.h"

namespace virer::db {

Transacao::Transacao(Sessao& sessao, Travas travas) : sessao_(sessao)
{
    sessao_.inicia(travas);
}

Transacao::~Transacao()
{
    if (!ativa_)
        return;
    try {
        sessao_.rollback();
    } catch (const ErroBanco&) {
        // Leaving a scope on an error: that error is the one to report, and a lost
        // connection has already dropped the work.
    }
}

void Transacao::commit()
{
    ativa_ = false;
    sessao_.commit();
}

void Transacao::rollback()
{
    ativa_ = false;
    sessao_.rollback();
}

}  // namespace virer::db
