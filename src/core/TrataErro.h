#pragma once

// Translation of the database's refusals into Portuguese boxes the clerk can act on.

#include "core/Mensagens.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace virer {

// Block state of the database, columns BLOQBANCO, BLOQNOME, BLOQMSG of CADCLI.
struct InfoBloqueio {
    QString bloqBanco;  // "S" when blocked for maintenance
    QString bloqNome;   // user who blocked it
    QString bloqMsg;    // that user's message
};

// Reads the block state through its own short-lived connection (the probe's parameters).
// Returns nullopt (or throws) when it could not be read; no box counts as shown then.
using ConsultaBloqueio = std::function<std::optional<InfoBloqueio>()>;

struct TraducaoErro {
    QList<Mensagem> caixas;  // in the order they are shown
    bool explicou = false;   // a recognised kind produced a box (the generic box does not count)
    bool finalizar = false;  // deadlock: the program ends after the boxes
};

// The boxes for one server message. Never throws; an empty `consulta` counts as a failed read.
TraducaoErro TraduzErro(const QString& mensagem, const ConsultaBloqueio& consulta = {});

// Shows the boxes through the message channel and, on a deadlock, asks the running
// application to quit (normal shutdown). Returns the translation; callers may ignore it.
TraducaoErro TrataErro(const QString& mensagem, const ConsultaBloqueio& consulta = {});

// A line feed, then `mensagem` from `posicao` up to and including the next '"' (or to the end).
QString FragmentoErro(const QString& mensagem, qsizetype posicao);

}  // namespace virer
