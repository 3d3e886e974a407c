#pragma once

#include "core/db/Sessao.h"

namespace virer::db {

// One unit of work on a session: begun at construction, undone at destruction unless
// committed. The session's earlier work must be ended first (Sessao::inicia).
//
//     Transacao t(sessao);
//     sessao.executa(...);
//     t.commit();
class Transacao {
public:
    explicit Transacao(Sessao& sessao, Travas travas = Travas::Espera);
    ~Transacao();
    Transacao(const Transacao&) = delete;
    Transacao& operator=(const Transacao&) = delete;

    void commit();
    void rollback();
    bool ativa() const { return ativa_; }

private:
    Sessao& sessao_;
    bool ativa_ = true;
};

}  // namespace virer::db
