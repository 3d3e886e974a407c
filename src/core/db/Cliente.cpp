#include "core/db/Cliente.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace virer::db::detail {

namespace {

// The embedded engine keeps its lock files in /tmp/firebird, a folder the Debian packages
// give to the firebird group. Anyone else gets a private folder, or the first embedded
// attach fails with "operating system directive access failed".
void preparaPastaDeTravas()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return;
    const char* padrao = "/tmp/firebird";
    if (::access(padrao, W_OK | X_OK) == 0)
        return;
    struct stat info {};
    if (::stat(padrao, &info) != 0 && errno == ENOENT && ::access("/tmp", W_OK | X_OK) == 0)
        return;  // the engine creates it
    const QString pasta = QDir::tempPath() + QStringLiteral("/virer-firebird-%1").arg(::getuid());
    const QByteArray caminho = QFile::encodeName(pasta);
    ::mkdir(caminho.constData(), 0700);
    qputenv("FIREBIRD_LOCK", caminho);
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
    static const bool travas = (preparaPastaDeTravas(), true);
    (void)travas;
    auto it = carregados.constFind(biblioteca);
    if (it == carregados.constEnd())
        it = carregados.insert(biblioteca, carrega(biblioteca));
    return it.value();
}

}  // namespace virer::db::detail
