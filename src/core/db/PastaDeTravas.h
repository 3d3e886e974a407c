#pragma once

// Where the embedded engine keeps its lock, memory and trace files. The engine opens them with
// the program's rights and writes its shared memory through them: a folder another account can
// write lets that account plant a link named like one of those files and have the clerk's next
// run overwrite any file the clerk owns. So the folder is used only when it is a real folder
// (not a link) that belongs to this account, or to root or the system's Firebird account, and
// that no one else can write.

#include <QString>

namespace virer::db {

struct EscolhaDeTravas {
    QString pasta;   // the folder the engine is given; empty when refused
    QString recusa;  // why no folder is safe, in the clerk's words; empty when one is
};

// `definida`: the folder the environment names (FIREBIRD_LOCK), checked as it is and never
// replaced by another. Otherwise `sistema` (the Firebird packages' own folder, shared with a
// server on this machine) when it is safe and this account may write it; otherwise `privada`,
// created with mode 0700 when missing and checked after creating it.
EscolhaDeTravas escolhePastaDeTravas(const QString& definida, const QString& sistema, const QString& privada);

// Why `pasta` is no safe lock folder, or empty when it is. A folder of the system's accounts
// may let its group write (the Debian packages give it to the firebird group).
QString motivoPastaInsegura(const QString& pasta);

}  // namespace virer::db
