#pragma once

#include "core/Texto.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

namespace virer::exporta {

// Writes a court file under a temporary name in the output folder and renames it into place
// only when complete, so a failure never leaves a half-written file under the court's name and
// the earlier file of that name stays until the new one replaces it. The temporary file is
// always a new one: whatever had its name (a link another account left in a shared folder
// included) is removed first, never written through.
// No flush to the disk per file (QSaveFile syncs each one, which costs more than writing most
// of the 44 files): the rename alone keeps every file whole. Most files are a few lines, so the
// calls to the file system are kept to the few each needs. Failures throw std::runtime_error
// naming the file and saying, in Portuguese, what the system refused (no space left, read-only,
// permission denied, missing folder).
// What the clerk reads when a temporary file left in the output folder cannot be removed.
QString temporarioNaoRemovido(const QString& temporario, int numero);

class SaidaArquivo {
public:
    explicit SaidaArquivo(const QString& caminho);
    ~SaidaArquivo();
    SaidaArquivo(const SaidaArquivo&) = delete;
    SaidaArquivo& operator=(const SaidaArquivo&) = delete;

    // One line in Windows-1252, followed by CR LF.
    void linha(const QString& texto)
    {
        acrescentaWin1252(buffer_, texto);
        buffer_ += "\r\n";
        ++linhas_;
        if (buffer_.size() >= kBuffer)
            descarrega();
    }

    // The file's modification time once complete: the run's start, the same for every file of a
    // run, so the self-check tells files of different runs apart.
    void marcaData(const QDateTime& data) { marca_ = data; }

    // Closes the file and puts it in place.
    void conclui();
    // Leaves the complete file under its temporary name and returns that name.
    QString guarda();

    // Puts a complete file in the place of the earlier one in a single rename; on failure the
    // temporary file goes and the earlier one stays.
    static void publica(const QString& temporario, const QString& caminho);

    qint64 linhas() const { return linhas_; }
    qint64 bytes() const { return bytes_; }

private:
    static constexpr qsizetype kBuffer = 1 << 16;

    void fecha();
    void descarrega();
    void descarta() noexcept;
    [[noreturn]] void falha(const QString& acao, int numero);

    QString caminho_;
    QString temporario_;
    QFile arquivo_;
    QByteArray buffer_;
    qint64 linhas_ = 0;
    qint64 bytes_ = 0;
    bool concluido_ = false;
    QDateTime marca_;
};

}  // namespace virer::exporta
