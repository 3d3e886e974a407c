#include "export/SaidaArquivo.h"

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
    if (!arquivo_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        falha(QStringLiteral("Não foi possível criar o arquivo "));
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
        throw std::runtime_error((QStringLiteral("Não foi possível apagar o arquivo ")
                                  + QDir::toNativeSeparators(caminho) + QStringLiteral(": ")
                                  + QString::fromLocal8Bit(std::strerror(errno)))
                                     .toStdString());
}

void SaidaArquivo::publica(const QString& temporario, const QString& caminho)
{
    if (std::rename(QFile::encodeName(temporario).constData(), QFile::encodeName(caminho).constData()) != 0) {
        const QString motivo = QString::fromLocal8Bit(std::strerror(errno));
        QFile::remove(temporario);
        throw std::runtime_error((QStringLiteral("Não foi possível gravar o arquivo ")
                                  + QDir::toNativeSeparators(caminho) + QStringLiteral(": ") + motivo)
                                     .toStdString());
    }
}

void SaidaArquivo::fecha()
{
    descarrega();
    arquivo_.close();
    if (arquivo_.error() != QFileDevice::NoError)
        falha(QStringLiteral("Não foi possível gravar o arquivo "));
}

void SaidaArquivo::descarrega()
{
    if (buffer_.isEmpty())
        return;
    if (arquivo_.write(buffer_) != buffer_.size())
        falha(QStringLiteral("Não foi possível gravar o arquivo "));
    bytes_ += buffer_.size();
    buffer_.clear();
}

void SaidaArquivo::descarta() noexcept
{
    arquivo_.close();
    arquivo_.remove();
}

void SaidaArquivo::falha(const QString& texto)
{
    const QString motivo = arquivo_.errorString();
    descarta();
    concluido_ = true;
    throw std::runtime_error((texto + QDir::toNativeSeparators(caminho_) + QStringLiteral(": ") + motivo)
                                 .toStdString());
}

}  // namespace virer::exporta
