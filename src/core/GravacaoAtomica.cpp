#include "core/GravacaoAtomica.h"

#include "core/ErroSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace virer {

namespace {

// A file that is there but that this account may not change: whose it is and what to do, since
// "permissão negada" alone leaves the clerk with nowhere to go (a file left by an administrator
// who ran the program as root is the usual case).
QString motivoProtegido(int numero, const struct stat& info)
{
    if (numero == EROFS)
        return motivoErroSistema(numero);
    const uid_t eu = ::geteuid();
    if (info.st_uid != eu)
        return QStringLiteral("o arquivo pertence à conta %1 e esta conta (%2) não tem permissão para alterá-lo; "
                              "peça ao administrador que devolva o arquivo a esta conta ou que o apague")
            .arg(contaNaFrase(info.st_uid), contaNaFrase(eu));
    if (numero == EACCES || numero == EPERM)
        return QStringLiteral("o arquivo está protegido contra gravação (somente leitura); "
                              "retire essa proteção e tente de novo");
    return motivoErroSistema(numero);
}

[[noreturn]] void falha(const QString& caminho, const QString& motivo)
{
    throw ErroGravacao(falhaDeArquivo(QStringLiteral("gravar"), caminho, motivo), motivo);
}

// The file a link points to is the one the clerk means; a missing one is created by its name.
QString alvoDe(const QString& caminho)
{
    const QFileInfo info(caminho);
    if (info.isSymLink()) {
        const QString real = info.canonicalFilePath();
        if (!real.isEmpty())
            return real;
    }
    return info.absoluteFilePath();
}

// The temporary file: beside the target (a rename never crosses disks), a name no one can
// guess, created here and now and never through a link.
int criaTemporario(const QString& alvo, bool existe, QByteArray& nome)
{
    const QFileInfo info(alvo);
    const QByteArray base = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName());
    for (int tentativa = 0; tentativa < 16; ++tentativa) {
        nome = base + '.' + QByteArray::number(QRandomGenerator::system()->generate64(), 36) + ".tmp";
        // A new file gets the usual bits under the umask; an old one's bits are copied after.
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              existe ? 0600 : 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

bool escreveTudo(int fd, const QByteArray& dados)
{
    const char* p = dados.constData();
    qsizetype resta = dados.size();
    while (resta > 0) {
        const ssize_t n = ::write(fd, p, static_cast<size_t>(resta));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        p += n;
        resta -= n;
    }
    return true;
}

}  // namespace

void gravaArquivoInteiro(const QString& caminho, const QByteArray& dados)
{
    const QString alvo = alvoDe(caminho);
    const QByteArray alvoNativo = QFile::encodeName(alvo);

    struct stat antigo {};
    const bool existe = ::stat(alvoNativo.constData(), &antigo) == 0;
    if (existe) {
        if (S_ISDIR(antigo.st_mode))
            falha(caminho, motivoErroSistema(EISDIR));
        if (::faccessat(AT_FDCWD, alvoNativo.constData(), W_OK, AT_EACCESS) != 0)
            falha(caminho, motivoProtegido(errno, antigo));
    }

    QByteArray temporario;
    const int fd = criaTemporario(alvo, existe, temporario);
    if (fd < 0) {
        const int numero = errno;
        const QString pasta = QDir::toNativeSeparators(QFileInfo(alvo).absolutePath());
        if (numero == EACCES || numero == EPERM)
            falha(caminho, QStringLiteral("esta conta não tem permissão para criar arquivos na pasta %1").arg(pasta));
        falha(caminho, motivoErroSistema(numero));
    }

    auto desiste = [&](int numero, bool fdAberto) {
        if (fdAberto)
            ::close(fd);
        ::unlink(temporario.constData());
        QString motivo = motivoErroSistema(numero);
        if (existe)
            motivo += QStringLiteral("; o arquivo anterior continua como estava");
        falha(caminho, motivo);
    };

    if (existe) {
        // Whoever replaces the file, it stays its owner's (root saving for a clerk gives it
        // back); an account that cannot give it keeps it as its own, which is what it asked.
        (void)::fchown(fd, antigo.st_uid, antigo.st_gid);
        if (::fchmod(fd, antigo.st_mode & 07777) != 0)
            desiste(errno, true);
    }
    if (!escreveTudo(fd, dados))
        desiste(errno, true);
    // The system may accept the bytes and refuse them only when they reach the disk.
    if (::fsync(fd) != 0)
        desiste(errno, true);
    if (::close(fd) != 0)
        desiste(errno, false);
    if (std::rename(temporario.constData(), alvoNativo.constData()) != 0)
        desiste(errno, false);

    // The new name on the disk too; the file is already whole, so a failure here changes nothing.
    const int pasta = ::open(QFile::encodeName(QFileInfo(alvo).absolutePath()).constData(),
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (pasta >= 0) {
        (void)::fsync(pasta);
        ::close(pasta);
    }
}

}  // namespace virer
