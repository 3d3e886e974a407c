#include "export/TravaGeracao.h"

#include "core/ErroSistema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QThread>

#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace virer::exporta {

namespace {

QByteArray descricaoDestaExecucao()
{
    const QString texto = QStringLiteral("processo=%1\nusuario=%2\nmaquina=%3\ninicio=%4\n")
                              .arg(QString::number(::getpid()), nomeDaConta(::geteuid()), QSysInfo::machineHostName(),
                                   QDateTime::currentDateTime().toString(Qt::ISODate));
    return texto.toUtf8();
}

QString leDescricao(int fd)
{
    QByteArray dados;
    char bloco[512];
    ssize_t n;
    off_t posicao = 0;
    while ((n = ::pread(fd, bloco, sizeof bloco, posicao)) > 0 && dados.size() < 4096) {
        dados.append(bloco, n);
        posicao += n;
    }
    return QString::fromUtf8(dados);
}

QString valorDe(const QString& descricao, const QString& chave)
{
    for (const QString& linha : descricao.split(QLatin1Char('\n'))) {
        if (linha.startsWith(chave + QLatin1Char('=')))
            return linha.mid(chave.size() + 1).trimmed();
    }
    return {};
}

QString recusa(const QString& descricao, const QString& mesAno, const QString& pasta)
{
    const QString processo = valorDe(descricao, QStringLiteral("processo"));
    QString quem;
    if (!processo.isEmpty()) {
        const QDateTime inicio = QDateTime::fromString(valorDe(descricao, QStringLiteral("inicio")), Qt::ISODate);
        quem = QStringLiteral(" (processo %1 do usuário %2 em %3, iniciada em %4)")
                   .arg(processo, valorDe(descricao, QStringLiteral("usuario")),
                        valorDe(descricao, QStringLiteral("maquina")),
                        inicio.isValid() ? inicio.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : QStringLiteral("?"));
    }
    return QStringLiteral("Outra geração dos arquivos de %1 já está gravando na pasta %2%3.\n"
                          "Aguarde o fim dela, ou cancele-a, antes de gerar os arquivos de novo.")
        .arg(mesAno, QDir::toNativeSeparators(pasta), quem);
}

[[noreturn]] void falhaTrava(const QString& caminho, int numero)
{
    throw std::runtime_error(falhaDeArquivo(QStringLiteral("criar"), caminho, motivoErroSistema(numero)).toStdString());
}

}  // namespace

QString TravaGeracao::caminhoDe(const QString& pasta, const QString& prefixo)
{
    return pasta + prefixo + QStringLiteral(".trava");
}

std::optional<QString> TravaGeracao::toma(const QString& caminho, const QString& mesAno)
{
    solta();
    const QByteArray nome = QFile::encodeName(caminho);
    for (int tentativa = 0;; ++tentativa) {
        // A new file, or the one a run left behind; a link under the name is never followed.
        bool gravavel = true;
        int fd = ::open(nome.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno == EEXIST) {
            fd = ::open(nome.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
            if (fd < 0 && errno == EACCES) {  // another account's: locking needs no write access
                fd = ::open(nome.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
                gravavel = false;
            }
        }
        if (fd < 0) {
            if (errno == ENOENT && tentativa < 10)  // gone between the two opens
                continue;
            falhaTrava(caminho, errno);
        }
        struct stat aberto;
        if (::fstat(fd, &aberto) != 0 || !S_ISREG(aberto.st_mode)) {
            ::close(fd);
            throw std::runtime_error(falhaDeArquivo(QStringLiteral("criar"), caminho,
                                                    QStringLiteral("o nome já é usado por algo que não é um arquivo comum"))
                                         .toStdString());
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int numero = errno;
            if (numero != EWOULDBLOCK) {
                ::close(fd);
                falhaTrava(caminho, numero);
            }
            // The other run writes its description right after locking.
            QString descricao = leDescricao(fd);
            for (int i = 0; i < 20 && descricao.isEmpty(); ++i) {
                QThread::msleep(25);
                descricao = leDescricao(fd);
            }
            ::close(fd);
            return recusa(descricao, mesAno, QFileInfo(caminho).absolutePath());
        }
        // The run before may have removed the name after this one opened it: the lock only
        // counts on the file that still has the name.
        struct stat peloNome;
        if (::lstat(nome.constData(), &peloNome) != 0 || peloNome.st_ino != aberto.st_ino
            || peloNome.st_dev != aberto.st_dev) {
            ::close(fd);
            if (tentativa < 10)
                continue;
            falhaTrava(caminho, EBUSY);
        }
        if (gravavel) {
            const QByteArray descricao = descricaoDestaExecucao();
            if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, descricao.constData(), descricao.size(), 0) != descricao.size()) {
                const int numero = errno;
                // A full disk takes the name but not the description: no empty lock is left
                // behind for the clerk to wonder about (it is ours, locked, as in solta()).
                ::unlink(nome.constData());
                ::close(fd);
                falhaTrava(caminho, numero);
            }
        }
        caminho_ = nome;
        fd_ = fd;
        return std::nullopt;
    }
}

void TravaGeracao::solta() noexcept
{
    if (fd_ < 0)
        return;
    // Removed while still locked, so no other run ever locks a file without a name.
    ::unlink(caminho_.constData());
    ::close(fd_);
    fd_ = -1;
    caminho_.clear();
}

}  // namespace virer::exporta
