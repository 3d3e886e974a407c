#include "core/db/Cliente.h"

#include "core/GravacaoAtomica.h"
#include "core/db/PastaDeTravas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace virer::db::detail {

namespace {

// Set once, before the engine first reads its configuration: the lock folder the engine is given,
// or why none is safe (then no embedded database is opened).
QString& recusaDasTravas()
{
    static QString recusa;
    return recusa;
}

// The Debian packages give /tmp/firebird to the firebird group, shared with a server on this
// machine; anyone else gets a private folder.
void preparaPastaDeTravas()
{
    const QString sistema = QStringLiteral("/tmp/firebird");
    const EscolhaDeTravas escolha = escolhePastaDeTravas(
        qEnvironmentVariable("FIREBIRD_LOCK"), sistema,
        QDir::tempPath() + QStringLiteral("/virer-firebird-%1").arg(::getuid()));
    recusaDasTravas() = escolha.recusa;
    // The system's folder is the engine's own default: left unset, so a program started from
    // here by another account does not inherit it.
    if (!escolha.pasta.isEmpty() && escolha.pasta != sistema)
        qputenv("FIREBIRD_LOCK", QFile::encodeName(escolha.pasta));
}

// The engine's root folder as the linked client library finds it when FIREBIRD is not set:
// the folder that holds its engine plugin, looked for beside the library (Debian keeps it in
// <libdir>/firebird/3.0, a tarball install in <prefix>/lib/..).
QString raizDoMotor(const QString& propria)
{
    // A program started by one of ours inherits FIREBIRD pointing at our root: the installed
    // root is then found as if it were not set.
    const QString definida = qEnvironmentVariable("FIREBIRD");
    if (!definida.isEmpty() && QFileInfo(definida).canonicalFilePath() != QFileInfo(propria).canonicalFilePath())
        return QFileInfo(definida).canonicalFilePath();
    Dl_info info {};
    if (::dladdr(reinterpret_cast<void*>(&Firebird::fb_get_master_interface), &info) == 0 || !info.dli_fname)
        return {};
    const QDir pastaBiblioteca = QFileInfo(QFile::decodeName(info.dli_fname)).absoluteDir();
    for (const QString& candidata : {pastaBiblioteca.filePath(QStringLiteral("firebird/3.0")),
                                     pastaBiblioteca.filePath(QStringLiteral("..")),
                                     QStringLiteral("/opt/firebird"), QStringLiteral("/usr/lib/firebird")}) {
        // The real path: the engine compares the folders of the modules it loads with its own
        // (and /lib is often a link to /usr/lib).
        if (QFileInfo::exists(candidata + QStringLiteral("/plugins/libEngine12.so")))
            return QFileInfo(candidata).canonicalFilePath();
    }
    return {};
}

// A folder of ours alone: created with mode 0700, or already there as a real folder of this
// user that nobody else can write (the engine loads plugins from it).
bool pastaPropria(const QByteArray& caminho)
{
    if (::mkdir(caminho.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    struct stat info {};
    return ::lstat(caminho.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::getuid()
        && (info.st_mode & 0077) == 0;
}

// `link` pointing to `alvo`, replacing a link that points elsewhere.
void ligaEm(const QString& alvo, const QString& link)
{
    const QByteArray l = QFile::encodeName(link);
    const QByteArray a = QFile::encodeName(alvo);
    if (::symlink(a.constData(), l.constData()) != 0 && errno == EEXIST) {
        char atual[4096];
        const ssize_t n = ::readlink(l.constData(), atual, sizeof atual);
        if (n < 0 || QByteArray(atual, n) != a) {
            ::unlink(l.constData());
            (void)::symlink(a.constData(), l.constData());
        }
    }
}

// The files of `origem` in the folder `destino` of ours: regular files copied (again when
// their size changed), the rest linked. Copies are written aside and renamed into place.
bool copiaPasta(const QDir& origem, const QString& destino)
{
    if (QFileInfo(destino).isSymLink())
        QFile::remove(destino);
    if (!pastaPropria(QFile::encodeName(destino)))
        return false;
    for (const QFileInfo& info : origem.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        const QString final = destino + QLatin1Char('/') + info.fileName();
        if (info.isSymLink() || !info.isFile()) {
            ligaEm(info.absoluteFilePath(), final);
            continue;
        }
        const QFileInfo atual(final);
        if (atual.isFile() && !atual.isSymLink() && atual.size() == info.size())
            continue;
        const QString temporario = final + QStringLiteral(".%1").arg(::getpid());
        QFile::remove(temporario);
        if (!QFile::copy(info.absoluteFilePath(), temporario)
            || std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(final).constData()) != 0) {
            QFile::remove(temporario);
            return false;
        }
    }
    return true;
}

// In its default mode the embedded engine locks a database for one process, so a second
// program on the same installation (the suite's main module, another virer-cli) is refused.
// The engine's Classic mode shares the file between processes through the lock manager; the
// mode is read only from the engine's own firebird.conf, so the engine is given a root of
// ours: the installed root's files linked in (the character sets copied), and a firebird.conf
// that sets the mode first
// (the first setting of a key wins) followed by the installed file's own settings.
void preparaModoClassico()
{
    if (qEnvironmentVariableIsSet("VIRER_SEM_MODO_CLASSICO"))
        return;
    const QString raiz = QDir::tempPath() + QStringLiteral("/virer-firebird-raiz-%1").arg(::getuid());
    const QString origem = raizDoMotor(raiz);
    if (origem.isEmpty() || !pastaPropria(QFile::encodeName(raiz)))
        return;  // the engine keeps its default mode
    const QDir dirOrigem(origem);
    for (const QString& nome : dirOrigem.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
        if (nome == QLatin1String("firebird.conf"))
            continue;
        if (nome == QLatin1String("intl")) {
            // The engine refuses a character-set module reached through a link: copied.
            if (!copiaPasta(QDir(dirOrigem.filePath(nome)), raiz + QStringLiteral("/intl")))
                return;
            continue;
        }
        ligaEm(dirOrigem.absoluteFilePath(nome), raiz + QLatin1Char('/') + nome);
    }
    QByteArray conf = "# Written by VIR-ER at each start: the embedded engine shares databases between processes.\n"
                      "ServerMode = Classic\n\n";
    QFile instalado(dirOrigem.filePath(QStringLiteral("firebird.conf")));
    if (instalado.open(QIODevice::ReadOnly))
        conf += instalado.readAll();
    // Replaced whole, so a program starting at the same moment reads a whole file.
    try {
        gravaArquivoInteiro(raiz + QStringLiteral("/firebird.conf"), conf);
    } catch (const ErroGravacao&) {
        return;  // the engine keeps its default mode
    }
    qputenv("FIREBIRD", QFile::encodeName(raiz));
}

Cliente carrega(const QString& biblioteca)
{
    Cliente c;
    // A Windows installation file names gds32.dll or fbclient.dll; here that means the
    // system's own client library.
    if (biblioteca.trimmed().isEmpty() || biblioteca.trimmed().endsWith(QLatin1String(".dll"), Qt::CaseInsensitive)) {
        c.mestre = Firebird::fb_get_master_interface();
        c.sqlcode = &isc_sqlcode;
    } else {
        void* lib = ::dlopen(QFile::encodeName(biblioteca.trimmed()).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!lib)
            throw ErroBanco(QStringLiteral("Não foi possível carregar a biblioteca do banco de dados %1: %2")
                                .arg(biblioteca, QString::fromLocal8Bit(::dlerror())));
        // Never unloaded: the client library keeps threads and handlers of its own.
        using Mestre = Firebird::IMaster* (*)();
        auto fn = reinterpret_cast<Mestre>(::dlsym(lib, "fb_get_master_interface"));
        c.sqlcode = reinterpret_cast<ISC_LONG (*)(const ISC_STATUS*)>(::dlsym(lib, "isc_sqlcode"));
        if (!fn)
            throw ErroBanco(QStringLiteral("A biblioteca %1 não é um cliente Firebird 3 (falta fb_get_master_interface).")
                                .arg(biblioteca));
        c.mestre = fn();
    }
    c.util = c.mestre->getUtilInterface();
    return c;
}

}  // namespace

const Cliente& cliente(const QString& biblioteca)
{
    static QHash<QString, Cliente> carregados;
    // Both before the engine first reads its configuration.
    static const bool travas = (preparaPastaDeTravas(), preparaModoClassico(), true);
    (void)travas;
    auto it = carregados.constFind(biblioteca);
    if (it == carregados.constEnd())
        it = carregados.insert(biblioteca, carrega(biblioteca));
    return it.value();
}

const QString& recusaDaPastaDeTravas()
{
    return recusaDasTravas();
}

}  // namespace virer::db::detail
