#pragma once

// The one way this program replaces a file of its own (parameter and installation files, the
// error log, data packets, reports): whole or not at all. The bytes go to a new file beside the
// target, each write checked, flushed to the disk and closed before the rename; a full disk, a
// size limit or a disk error is seen before the old file is touched, which then stays as it
// was. The court files have their own writer (export/SaidaArquivo).

#include "core/Erro.h"

#include <QByteArray>
#include <QString>

namespace virer {

// Why a file could not be written, naming it: "Não foi possível gravar o arquivo <caminho>:
// <motivo>." in the clerk's words, with what to do when there is something to do.
class ErroGravacao : public Erro {
public:
    ErroGravacao(const QString& texto, QString motivo) : Erro(texto), motivo_(std::move(motivo)) {}
    // The cause alone, without the file's name.
    const QString& motivo() const { return motivo_; }

private:
    QString motivo_;
};

// Makes `dados` the contents of `caminho`. The new file keeps the old one's permission bits
// (and its owner, when this account may give it); a link is followed, so the file it points to
// is the one replaced. A file this account may not change is refused, not replaced behind its
// owner's back. Throws ErroGravacao; the old file, if any, is then untouched and no temporary
// file is left.
void gravaArquivoInteiro(const QString& caminho, const QByteArray& dados);

}  // namespace virer
