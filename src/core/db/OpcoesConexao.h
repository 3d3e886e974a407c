#pragma once

#include <QString>

namespace virer::db {

struct OpcoesConexao {
    QString servidor;          // empty: embedded engine opens `caminho` directly
    QString caminho;           // database file as the server (or this machine) sees it
    QString usuario;
    QString senha;             // never logged or shown
    QString papel;             // SQL role, may be empty
    QString bibliotecaCliente; // client library to load at run time; empty: system libfbclient
    int tempoLimiteSegundos = 15;  // connect time-out (the installation's TempoLimiteConexao)
    // Longest wait for one call on the database (a statement's execution, one fetch, a commit)
    // before it is interrupted (the installation's TempoLimiteComando); 0: no limit.
    int tempoLimiteComandoSegundos = 0;
};

}  // namespace virer::db
