#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace virer::db {

// Told of the work a session sends, in order: a benchmark records a run this way and replays
// the same statements alone. Each statement is named by a number unique in its session.
// Calls come after the work succeeded; with no listener set the session pays one test per call.
class EscutaSessao {
public:
    virtual ~EscutaSessao() = default;
    virtual void preparado(quint64 comando, const QString& sql) = 0;
    // abre() (`cursor`) or executa() with the parameter values it sent.
    virtual void executado(quint64 comando, const std::vector<QVariant>& parametros, bool cursor) = 0;
    // One fetch on an open result: `linha` false when it found the end.
    virtual void buscado(quint64 comando, bool linha) = 0;
    virtual void liberado(quint64 comando) = 0;
    virtual void fimTransacao(bool commit) = 0;
};

}  // namespace virer::db
