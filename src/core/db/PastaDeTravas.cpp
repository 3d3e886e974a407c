/*
 * Picks and vets the folder the embedded engine gets for its lock files. escolhePastaDeTravas uses
 * the environment's folder alone when one is given; otherwise it tries the system folder, then a
 * private one it creates. Every candidate goes through motivoPastaInsegura, which rejects links,
 * non-folders, foreign owners, world-writable folders and group-writable folders of this account.
 * A refusal comes back as a sentence for the clerk rather than as an exception, and the caller
 * then does not open the database.
 */
#include "core/db/PastaDeTravas.h"

#include "core/ErroSistema.h"

#include <QDir>
#include <QFile>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace virer::db {

namespace {

// Falls back to the numeric id when the group has no entry, so the message always names something.
QString nomeDoGrupo(gid_t gid)
{
    if (const group* g = ::getgrgid(gid))
        return QString::fromLocal8Bit(g->gr_name);
    return QString::number(gid);
}

// Root and the account the Firebird packages run their server as.
bool contaDoSistema(uid_t uid)
{
    if (uid == 0)
        return true;
    // Looked up by name on each call; on a system without that account, only root counts as a
    // system account.
    const passwd* p = ::getpwnam("firebird");
    return p && p->pw_uid == uid;
}

QString recusa(const QString& pasta, const QString& motivo, const QString& oQueFazer)
{
    return QStringLiteral("A pasta de travas do banco de dados \"%1\" não é segura: %2. "
                          "A base de dados não foi aberta, para que outra conta não altere arquivos seus por ela. %3")
        .arg(QDir::toNativeSeparators(pasta), motivo, oQueFazer);
}

const QString kApague = QStringLiteral(
    "Peça ao administrador do computador que apague essa pasta e abra o programa de novo.");

// Created when missing, with this account's rights alone; an existing one is left for the check.
QString criaSeFaltar(const QString& pasta)
{
    const QByteArray caminho = QFile::encodeName(pasta);
    // mkdir applies the umask, which can only narrow 0700. EEXIST is not an error here: whatever
    // already sits at that path, folder or not, is vetted next by motivoPastaInsegura.
    if (::mkdir(caminho.constData(), 0700) != 0 && errno != EEXIST)
        return QStringLiteral("não pôde ser criada (%1)").arg(motivoErroSistema(errno));
    return {};
}

}  // namespace

QString motivoPastaInsegura(const QString& pasta)
{
    struct stat info {};
    // lstat, not stat, so a link is seen as a link rather than as the folder it points to.
    if (::lstat(QFile::encodeName(pasta).constData(), &info) != 0)
        return errno == ENOENT ? QStringLiteral("não existe") : motivoErroSistema(errno);
    if (S_ISLNK(info.st_mode))
        return QStringLiteral("é um link simbólico, não uma pasta");
    if (!S_ISDIR(info.st_mode))
        return QStringLiteral("não é uma pasta");
    const bool propria = info.st_uid == ::getuid();
    if (!propria && !contaDoSistema(info.st_uid))
        return QStringLiteral("pertence à conta %1").arg(contaNaFrase(info.st_uid));
    // World write is refused whoever owns the folder, root and the Firebird account included.
    if (info.st_mode & S_IWOTH)
        return QStringLiteral("qualquer conta pode gravar nela");
    // Group write is refused only on this account's own folder; a system account's folder may let
    // its group write.
    if (propria && (info.st_mode & S_IWGRP))
        return QStringLiteral("as contas do grupo \"%1\" podem gravar nela").arg(nomeDoGrupo(info.st_gid));
    return {};
}

EscolhaDeTravas escolhePastaDeTravas(const QString& definida, const QString& sistema, const QString& privada)
{
    if (!definida.isEmpty()) {
        QString motivo = criaSeFaltar(definida);
        if (motivo.isEmpty())
            motivo = motivoPastaInsegura(definida);
        // Owner and mode alone don't show that this account can use the folder (a root-owned 0755
        // one, say), so access() checks write and search rights once the folder has passed the
        // safety check.
        if (motivo.isEmpty() && ::access(QFile::encodeName(definida).constData(), W_OK | X_OK) != 0)
            motivo = QStringLiteral("esta conta não pode gravar nela");
        if (!motivo.isEmpty())
            return {{}, recusa(definida, motivo,
                               QStringLiteral("Ela vem da variável de ambiente FIREBIRD_LOCK: aponte-a para uma pasta "
                                              "sua que só você possa alterar, ou retire-a."))};
        return {definida, {}};
    }
    // An unsafe or unwritable system folder is skipped silently rather than refused, because the
    // private folder is still to be tried.
    if (!sistema.isEmpty() && motivoPastaInsegura(sistema).isEmpty()
        && ::access(QFile::encodeName(sistema).constData(), W_OK | X_OK) == 0)
        return {sistema, {}};
    // The last resort: its refusal tells the clerk to have it deleted, since no other folder
    // remains.
    QString motivo = criaSeFaltar(privada);
    if (motivo.isEmpty())
        motivo = motivoPastaInsegura(privada);
    if (!motivo.isEmpty())
        return {{}, recusa(privada, motivo, kApague)};
    return {privada, {}};
}

}  // namespace virer::db
