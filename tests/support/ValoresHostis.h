#pragma once

// The one table of hostile values typed into every input of the program: quotes, a statement's
// tail, LIKE's wildcards and escape, a control character, a long text, characters outside
// Windows-1252, a line break, an option and a path that climbs. Each input must store or search
// them as plain text, refuse them in words, or turn what the code page cannot hold into "?".

#include <QString>

#include <vector>

namespace virer::teste {

struct ValorHostil {
    const char* nome;  // how a failure names the case
    QString texto;
};

const std::vector<ValorHostil>& valoresHostis();

// The text as the database (and the parameter file) hold it: one Windows-1252 byte per
// UTF-16 unit, "?" for a unit the code page has no byte for.
QString comoGravado(const QString& texto);

// True when `texto` is what the database engine says, not what the program says: a box must
// never show the engine's own words ("arithmetic exception, numeric overflow...").
bool textoDoMotor(const QString& texto);

}  // namespace virer::teste
