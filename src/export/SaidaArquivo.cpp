#include "export/SaidaArquivo.h"

#include "core/ErroSistema.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace virer::exporta {

QString temporarioNaoRemovido(const QString& temporario, int numero)
{
    return QStringLiteral("Não foi possível apagar o arquivo temporário %1, que já estava na pasta de saída: %2. "
                          "Apague-o (ou peça a quem o criou que o apague) e gere os arquivos de novo.")
        .arg(QDir::toNativeSeparators(temporario), motivoErroSistema(numero));
}

SaidaArquivo::SaidaArquivo(const QString& caminho)
    : caminho_(caminho), temporario_(caminho + QStringLiteral(".parcial"))
{
    // unlink takes a link away, not what it points at; O_EXCL then refuses any name that came
    // back in between, a link included, so the court data only ever lands in a file made here.
    const QByteArray temporario = QFile::encodeName(temporario_);
    if (::unlink(temporario.constData()) != 0 && errno != ENOENT)
        throw std::runtime_error(temporarioNaoRemovido(temporario_, errno).toStdString());
    const int fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        throw std::runtime_error(falhaDeArquivo(QStringLiteral("criar"), caminho_, motivoErroSistema(errno)).toStdString());
    if (!arquivo_.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        falha(QStringLiteral("criar"), 0);
    }
    buffer_.reserve(kBuffer + 4096);
}

SaidaArquivo::~SaidaArquivo()
{
    if (!concluido_)
        descarta();
}

void SaidaArquivo::conclui()
{
    fecha();
    publica(temporario_, caminho_);
    concluido_ = true;
}

QString SaidaArquivo::guarda()
{
    fecha();
    concluido_ = true;
    return temporario_;
}

void SaidaArquivo::publica(const QString& temporario, const QString& caminho)
{
    // rename replaces the name itself, a link under it included, and never leaves the name empty.
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(caminho).constData()) != 0) {
        const QString motivo = motivoErroSistema(errno);
        QFile::remove(temporario);
        throw std::runtime_error(falhaDeArquivo(QStringLiteral("gravar"), caminho, motivo).toStdString());
    }
}

void SaidaArquivo::fecha()
{
    descarrega();
    // Flushed apart from closing: a full disk shows here, and close() would lose its reason.
    errno = 0;
    if (!arquivo_.flush())
        falha(QStringLiteral("gravar"), errno);
    if (marca_.isValid())
        arquivo_.setFileTime(marca_, QFileDevice::FileModificationTime);
    arquivo_.close();
    if (arquivo_.error() != QFileDevice::NoError)
        falha(QStringLiteral("gravar"), 0);
}

void SaidaArquivo::descarrega()
{
    if (buffer_.isEmpty())
        return;
    errno = 0;
    if (arquivo_.write(buffer_) != buffer_.size())
        falha(QStringLiteral("gravar"), errno);
    bytes_ += buffer_.size();
    buffer_.clear();
}

void SaidaArquivo::descarta() noexcept
{
    // By name: a QFile opened on a descriptor has none.
    arquivo_.close();
    QFile::remove(temporario_);
}

// `numero`: the errno of the failed call when known; otherwise the reason Qt kept.
void SaidaArquivo::falha(const QString& acao, int numero)
{
    const QString motivo = numero != 0 ? motivoErroSistema(numero) : motivoErroSistema(arquivo_.errorString());
    descarta();
    concluido_ = true;
    throw std::runtime_error(falhaDeArquivo(acao, caminho_, motivo).toStdString());
}

}  // namespace virer::exporta
