#pragma once

// A save caught half-way: runs `acao` once, right after the session's `n`-th write (a statement
// that is not a query), its transaction still open. Set it as the session's listener; it must
// outlive the statements it hears.

#include "core/db/EscutaSessao.h"

#include <functional>
#include <utility>

namespace virer::teste {

struct AposEscrita : db::EscutaSessao {
    int n = 1;
    std::function<void()> acao;
    int escritas = 0;

    void preparado(quint64, const QString&) override {}
    void executado(quint64, const std::vector<QVariant>&, bool cursor) override
    {
        if (cursor || !acao || ++escritas != n)
            return;
        auto a = std::move(acao);
        acao = nullptr;
        a();
    }
    void buscado(quint64, bool) override {}
    void liberado(quint64) override {}
    void fimTransacao(bool) override {}
};

}  // namespace virer::teste
