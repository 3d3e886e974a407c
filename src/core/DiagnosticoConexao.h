#pragma once

// Why the year's database cannot be opened, in words a clerk (or the one who installed the
// suite) can act on: the installation file, the database file, the server.

#include "core/Configuracao.h"
#include "core/db/Sessao.h"

#include <QString>

#include <optional>

namespace virer {

// The path that failed and the cause in Portuguese.
struct FalhaConexao {
    QString caminho;  // the installation file, the database file, or "server:path"
    QString causa;    // e.g. "arquivo não encontrado", "o servidor não respondeu em 15 s (tempo esgotado)"
};

// What is wrong with the installation file itself (unreadable, missing, no year, a year that is not four
// digits, no database folder), before any connection is tried; nullopt when it can be used.
std::optional<FalhaConexao> confereInstalacao(const ConfigZorv& config);

// Whether the database server of `servidor` ("host", "host/port" or "host/service") accepts a
// connection within `segundos`: its cause in Portuguese when not (unknown name, refused,
// unreachable, time-out); empty when it answers. The engine's own wait for a host that never
// answers is the system's, two minutes or more.
QString confereServidor(const QString& servidor, int segundos);

// The cause of a failed attach in Portuguese, from the engine's error.
QString causaDaFalha(const db::ErroBanco& erro, int segundos);

// A database error met while working (a run, a read of the installation record), as the clerk
// reads it: what happened to which database and what to do. `base` names the database as the
// program opens it ("server:path" or the file). The engine's own text when there are no words of
// ours for it.
QString explicaErroBanco(const db::ErroBanco& erro, const QString& base);

// The database as the clerk reads its name: the file, or "server:path".
QString nomeDaBase(const db::OpcoesConexao& opcoes);

}  // namespace virer
