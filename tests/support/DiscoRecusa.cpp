/*
 * Makes writes fail for real in one of two ways. disponiveis always offers the size-limit kind,
 * and the full-disk kind only for root when a tmpfs mounts. ativa either fills the tmpfs or lowers
 * RLIMIT_FSIZE with SIGXFSZ ignored. desativa and the destructor undo the limit, and the
 * destructor also detaches the mount. noFilho carries the same limit into a child process.
 */
#include "support/DiscoRecusa.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace virer::teste {

std::vector<std::unique_ptr<DiscoRecusa>> DiscoRecusa::disponiveis(long limite, long tamanhoDisco)
{
    std::vector<std::unique_ptr<DiscoRecusa>> r;
    r.push_back(std::unique_ptr<DiscoRecusa>(new DiscoRecusa(Tipo::LimiteDeTamanho, limite)));
    // Mounting needs root; if the temporary folder, the mount point or the mount fails, the
    // full-disk kind is left out.
    if (::geteuid() == 0) {
        std::unique_ptr<DiscoRecusa> cheio(new DiscoRecusa(Tipo::DiscoCheio, limite));
        cheio->ponto_ = cheio->dir_.filePath(QStringLiteral("disco"));
        const QByteArray opcoes = "size=" + QByteArray::number(tamanhoDisco) + ",mode=0777";
        if (cheio->dir_.isValid() && QDir().mkdir(cheio->ponto_)
            && ::mount("tmpfs", QFile::encodeName(cheio->ponto_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                       opcoes.constData())
                == 0) {
            cheio->montado_ = true;
            r.push_back(std::move(cheio));
        }
    }
    return r;
}

DiscoRecusa::~DiscoRecusa()
{
    desativa();
    // MNT_DETACH unmounts lazily, so files still open on the tmpfs do not make the unmount fail.
    if (montado_)
        ::umount2(QFile::encodeName(ponto_).constData(), MNT_DETACH);
}

const char* DiscoRecusa::nome() const
{
    return tipo_ == Tipo::DiscoCheio ? "disco cheio (tmpfs)" : "limite de tamanho (RLIMIT_FSIZE)";
}

QString DiscoRecusa::pasta() const
{
    return tipo_ == Tipo::DiscoCheio ? ponto_ : dir_.path();
}

QString DiscoRecusa::motivo() const
{
    return tipo_ == Tipo::DiscoCheio ? QStringLiteral("sem espaço em disco")
                                     : QStringLiteral("arquivo grande demais para o disco");
}

void DiscoRecusa::ativa()
{
    if (tipo_ == Tipo::DiscoCheio) {
        // Bytes until the system says no: the next write of anyone finds the disk full.
        const QByteArray nome = QFile::encodeName(ponto_ + QStringLiteral("/enchimento"));
        // With O_EXCL, a second ativa fails to open the file and returns, leaving the disk as full
        // as before.
        const int fd = ::open(nome.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        const QByteArray bloco(4096, 'x');
        while (::write(fd, bloco.constData(), bloco.size()) > 0) {
        }
        // Whole-block writes stop short of the last partial block; single-byte writes then take
        // what remains.
        while (::write(fd, bloco.constData(), 1) > 0) {
        }
        ::close(fd);
        return;
    }
    // Repeated calls keep the limit and saved state from the first call.
    if (limitado_)
        return;
    ::getrlimit(RLIMIT_FSIZE, &anterior_);
    // The earlier limit and signal handler are saved so that desativa can restore both.
    tratadorAnterior_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit novo = anterior_;
    novo.rlim_cur = static_cast<rlim_t>(limite_);
    ::setrlimit(RLIMIT_FSIZE, &novo);
    limitado_ = true;
}

void DiscoRecusa::desativa()
{
    if (!limitado_)
        return;
    ::setrlimit(RLIMIT_FSIZE, &anterior_);
    std::signal(SIGXFSZ, tratadorAnterior_);
    limitado_ = false;
}

std::function<void()> DiscoRecusa::noFilho() const
{
    if (tipo_ == Tipo::DiscoCheio)
        return {};
    const rlim_t limite = static_cast<rlim_t>(limite_);
    return [limite] {
        // After fork, before exec: an ignored signal stays ignored in the new program.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r {};
        ::getrlimit(RLIMIT_FSIZE, &r);
        r.rlim_cur = limite;
        ::setrlimit(RLIMIT_FSIZE, &r);
    };
}

}  // namespace virer::teste
