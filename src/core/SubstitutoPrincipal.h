#pragma once

// A stand-in for the suite's main module: it listens where the main module listens and
// answers the launch handshake as told. The program virer-principal, the window pictures
// and the tests use it.

#include "core/CanalPrincipal.h"
#include "core/ModuloLiberado.h"

#include <atomic>
#include <memory>
#include <thread>

namespace virer {

struct ComportamentoPrincipal {
    RespostaUsuario usuario;   // name, user data, login state, permission; the echo is filled in
    bool ecoErrado = false;    // answers with an echo that is not the request's
    bool silencioso = false;   // takes the request and says nothing
};

// The answer of the stand-in to one request block; nullopt to keep silent.
std::optional<QByteArray> respostaDoSubstituto(const Cifra& cifra, const QByteArray& pedido,
                                               const ComportamentoPrincipal& comportamento);

// Listens at config.caminhoSocket() on a thread of its own until destroyed.
class SubstitutoPrincipal {
public:
    SubstitutoPrincipal(const ConfigLiberacao& config, ComportamentoPrincipal comportamento);
    ~SubstitutoPrincipal();
    SubstitutoPrincipal(const SubstitutoPrincipal&) = delete;
    SubstitutoPrincipal& operator=(const SubstitutoPrincipal&) = delete;

    int pedidos() const { return pedidos_.load(); }

private:
    std::unique_ptr<Cifra> cifra_;
    ComportamentoPrincipal comportamento_;
    ServidorPrincipal servidor_;
    std::atomic<bool> parar_{false};
    std::atomic<int> pedidos_{0};
    std::thread escuta_;
};

}  // namespace virer
