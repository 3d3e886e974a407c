#include "export/SaidaArquivo.h"

#include "core/ErroSistema.h"

#include <QDir>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace virer::exporta {

SaidaArquivo::SaidaArquivo(const QString& caminho, bool adiada)
    : caminho_(caminho), arquivo_(caminho + QStringLiteral(".parcial"))
{
    if (!adiada)
        apagaAnterior(caminho);
    errno = 0;
    if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        falha(QStringLiteral("criar"), errno);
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
    publica(arquivo_.fileName(), caminho_);
    concluido_ = true;
}

QString SaidaArquivo::guarda()
{
    fecha();
    concluido_ = true;
    return arquivo_.fileName();
}

void SaidaArquivo::apagaAnterior(const QString& caminho)
{
    if (std::remove(QFile::encodeName(caminho).constData()) != 0 && errno != ENOENT)
        throw std::runtime_error(falhaDeArquivo(QStringLiteral("apagar"), caminho, motivoErroSistema(errno)).toStdString());
}

void SaidaArquivo::publica(const QString& temporario, const QString& caminho)
{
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
    arquivo_.close();
    arquivo_.remove();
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
