#pragma once

#include <QString>

#include <functional>

namespace virer::teste {

// How many times `acao` put a new `nome` in `pasta` where a reader could see it: each file
// renamed onto that name and each write of the file itself that ended (the kernel's own
// account, inotify). One means the file changed in one step.
int contaSubstituicoes(const QString& pasta, const QString& nome, const std::function<void()>& acao);

}  // namespace virer::teste
