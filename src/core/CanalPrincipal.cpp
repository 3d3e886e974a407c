#include "core/CanalPrincipal.h"

#include <QDir>
#include <QFile>
#include <QElapsedTimer>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace virer {

namespace {

constexpr int kCabecalho = 12;
constexpr quint32 kMaiorBloco = 4096;

class Descritor {
public:
    explicit Descritor(int fd = -1) : fd_(fd) {}
    ~Descritor() { if (fd_ >= 0) ::close(fd_); }
    Descritor(const Descritor&) = delete;
    Descritor& operator=(const Descritor&) = delete;
    int fd() const { return fd_; }
    int solta() { const int f = fd_; fd_ = -1; return f; }

private:
    int fd_;
};

bool enderecoDe(const QString& caminho, sockaddr_un& endereco)
{
    const QByteArray nativo = QFile::encodeName(caminho);
    std::memset(&endereco, 0, sizeof endereco);
    endereco.sun_family = AF_UNIX;
    if (nativo.size() >= static_cast<qsizetype>(sizeof endereco.sun_path))
        return false;
    std::memcpy(endereco.sun_path, nativo.constData(), static_cast<size_t>(nativo.size()));
    return true;
}

void poeU32(QByteArray& destino, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        destino.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

quint32 tiraU32(const char* p)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

QByteArray quadro(quint32 handle, const QByteArray& bloco)
{
    QByteArray q;
    poeU32(q, 0);  // the message's own tag: always 0
    poeU32(q, handle);
    poeU32(q, static_cast<quint32>(bloco.size()));
    q.append(bloco);
    return q;
}

int restante(const QElapsedTimer& relogio, int esperaMs)
{
    const qint64 r = esperaMs - relogio.elapsed();
    return r > 0 ? static_cast<int>(r) : 0;
}

// Writes everything before the deadline.
bool escreveTudo(int fd, const QByteArray& dados, const QElapsedTimer& relogio, int esperaMs)
{
    qsizetype feito = 0;
    while (feito < dados.size()) {
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, restante(relogio, esperaMs));
        if (r <= 0)
            return false;
        const ssize_t n = ::send(fd, dados.constData() + feito, static_cast<size_t>(dados.size() - feito), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return false;
        }
        feito += n;
    }
    return true;
}

enum class Leitura { Ok, Tempo, Fim };

// Reads exactly `tamanho` bytes before the deadline.
Leitura leExato(int fd, qsizetype tamanho, QByteArray& destino, const QElapsedTimer& relogio, int esperaMs)
{
    destino.clear();
    while (destino.size() < tamanho) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, restante(relogio, esperaMs));
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return Leitura::Tempo;
        char buf[1024];
        const size_t quer = static_cast<size_t>(std::min<qsizetype>(tamanho - destino.size(), sizeof buf));
        const ssize_t n = ::recv(fd, buf, quer, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            return Leitura::Fim;
        destino.append(buf, n);
    }
    return Leitura::Ok;
}

struct Quadro {
    quint32 handle = 0;
    QByteArray bloco;
};

// One frame; nullopt with `leitura` saying why.
std::optional<Quadro> leQuadro(int fd, const QElapsedTimer& relogio, int esperaMs, Leitura& leitura)
{
    QByteArray cab;
    leitura = leExato(fd, kCabecalho, cab, relogio, esperaMs);
    if (leitura != Leitura::Ok)
        return std::nullopt;
    const quint32 tamanho = tiraU32(cab.constData() + 8);
    if (tiraU32(cab.constData()) != 0 || tamanho > kMaiorBloco) {
        leitura = Leitura::Fim;
        return std::nullopt;
    }
    Quadro q;
    q.handle = tiraU32(cab.constData() + 4);
    leitura = leExato(fd, tamanho, q.bloco, relogio, esperaMs);
    if (leitura != Leitura::Ok)
        return std::nullopt;
    return q;
}

std::optional<ucred> credenciais(int fd)
{
    ucred cred{};
    socklen_t tamanho = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &tamanho) != 0)
        return std::nullopt;
    return cred;
}

}  // namespace

RespostaCanal enviaAoPrincipal(const QString& caminho, quint32 handle, const QByteArray& bloco, int esperaMs)
{
    QElapsedTimer relogio;
    relogio.start();
    RespostaCanal resposta;
    sockaddr_un endereco;
    if (!enderecoDe(caminho, endereco))
        return resposta;
    Descritor s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (s.fd() < 0)
        return resposta;
    if (::connect(s.fd(), reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) != 0) {
        // No socket file, or a file nobody listens on: the main module is not running.
        if (errno == ENOENT || errno == ECONNREFUSED || errno == ENOTDIR)
            resposta.estado = EstadoEnvio::SemPrincipal;
        return resposta;
    }
    // Only a process of this user may speak for the main module.
    const std::optional<ucred> cred = credenciais(s.fd());
    if (!cred)
        return resposta;
    if (cred->uid != ::geteuid()) {
        resposta.estado = EstadoEnvio::OutroUsuario;
        return resposta;
    }
    if (!escreveTudo(s.fd(), quadro(handle, bloco), relogio, esperaMs)) {
        resposta.estado = EstadoEnvio::SemResposta;
        return resposta;
    }
    Leitura leitura;
    std::optional<Quadro> q = leQuadro(s.fd(), relogio, esperaMs, leitura);
    if (!q) {
        // Silence until the deadline, or a main module that hangs up without a word: both
        // are a main module that does not know this exchange.
        resposta.estado = EstadoEnvio::SemResposta;
        return resposta;
    }
    resposta.estado = EstadoEnvio::Respondido;
    resposta.bloco = std::move(q->bloco);
    return resposta;
}

// ---- ServidorPrincipal -------------------------------------------------------------------------

ServidorPrincipal::ServidorPrincipal(const QString& caminho) : caminho_(caminho)
{
    const QString pasta = QFileInfo(caminho).absolutePath();
    const QByteArray pastaNativa = QFile::encodeName(pasta);
    if (::mkdir(pastaNativa.constData(), 0700) != 0 && errno != EEXIST)
        throw ErroCanal(QStringLiteral("Não é possível criar a pasta %1: %2").arg(pasta, QString::fromLocal8Bit(std::strerror(errno))));
    struct stat st{};
    if (::lstat(pastaNativa.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        throw ErroCanal(QStringLiteral("A pasta %1 não pertence a este usuário.").arg(pasta));

    sockaddr_un endereco;
    if (!enderecoDe(caminho, endereco))
        throw ErroCanal(QStringLiteral("Caminho longo demais para o soquete: %1").arg(caminho));
    // A socket left by a main module that died is replaced; a live one is not.
    {
        Descritor teste(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (::connect(teste.fd(), reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco) == 0)
            throw ErroCanal(QStringLiteral("O Módulo Principal já está aberto (%1).").arg(caminho));
    }
    ::unlink(endereco.sun_path);
    Descritor s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const mode_t mascara = ::umask(0077);
    const int ligou = ::bind(s.fd(), reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco);
    ::umask(mascara);
    if (ligou != 0 || ::listen(s.fd(), 8) != 0)
        throw ErroCanal(QStringLiteral("Não é possível escutar em %1: %2").arg(caminho, QString::fromLocal8Bit(std::strerror(errno))));
    fd_ = s.solta();
}

ServidorPrincipal::~ServidorPrincipal()
{
    for (int fd : silenciosas_)
        ::close(fd);
    if (fd_ >= 0) {
        ::close(fd_);
        ::unlink(QFile::encodeName(caminho_).constData());
    }
}

void ServidorPrincipal::atende(const Atende& atende, const std::atomic<bool>& parar)
{
    while (!parar.load()) {
        pollfd p{fd_, POLLIN, 0};
        const int r = ::poll(&p, 1, 100);
        if (r <= 0)
            continue;
        const int cliente = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (cliente >= 0)
            atendeConexao(cliente, atende);
    }
}

void ServidorPrincipal::atendeConexao(int fd, const Atende& atende)
{
    Descritor c(fd);
    QElapsedTimer relogio;
    relogio.start();
    Leitura leitura;
    const std::optional<Quadro> q = leQuadro(c.fd(), relogio, 2000, leitura);
    if (!q)
        return;
    const std::optional<ucred> cred = credenciais(c.fd());
    const std::optional<QByteArray> resposta = atende(q->handle, q->bloco, cred ? cred->pid : 0);
    if (!resposta) {
        silenciosas_.push_back(c.solta());
        return;
    }
    escreveTudo(c.fd(), quadro(static_cast<quint32>(::getpid()), *resposta), relogio, 2000);
}

}  // namespace virer
