/*
 * Writes several editable tables in one database transaction. Deletions walk the tables in reverse
 * and inserts and updates walk them forward. An optional joint step runs only while no row has
 * failed, and the gathered result decides between commit and rollback.
 */
#include "core/GravacaoConjunta.h"

#include "core/db/Transacao.h"

namespace virer {

ResultadoGravacao salvaJuntas(db::Sessao& sessao, const std::vector<TabelaEditavel*>& tabelas)
{
    return salvaJuntas(sessao, tabelas, {});
}

ResultadoGravacao salvaJuntas(db::Sessao& sessao, const std::vector<TabelaEditavel*>& tabelas, const TrabalhoJunto& junto)
{
    if (sessao.emTransacao() && !sessao.transacaoIniciada())
        sessao.commit();
    ResultadoGravacao r;
    {
        // Never waits on a row another user is saving: the row is named and stays pending.
        db::Transacao transacao(sessao, db::Travas::NaoEspera);
        for (auto t = tabelas.rbegin(); t != tabelas.rend(); ++t)
            (*t)->aplica(sessao, TabelaEditavel::Fase::Exclusoes, r);
        for (TabelaEditavel* t : tabelas)
            t->aplica(sessao, TabelaEditavel::Fase::InclusoesEAlteracoes, r);
        if (r.ok() && junto)
            junto(sessao, r);
        if (!r.ok()) {
            transacao.rollback();
            return r;
        }
        transacao.commit();
    }
    // Tables drop their pending state only after the commit; a rollback or a thrown error leaves
    // every change pending for another try.
    for (TabelaEditavel* t : tabelas)
        t->confirma();
    return r;
}

}  // namespace virer
