#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace virer::exporta {

// A run's hold on one month of one output folder: the file "<prefix>.trava" beside the court
// files, locked with flock(2) while the run lasts and naming the run (process, user, machine,
// start) for a second run to show. Two runs writing the same files at once would remove each
// other's temporary files. A run that dies loses the lock with its process: the file it leaves
// blocks nobody and is taken over by the next run.
class TravaGeracao {
public:
    TravaGeracao() = default;
    ~TravaGeracao() { solta(); }
    TravaGeracao(const TravaGeracao&) = delete;
    TravaGeracao& operator=(const TravaGeracao&) = delete;

    // Takes the folder's month for this run. Empty when taken; otherwise the refusal the clerk
    // reads, naming the other run. Throws std::runtime_error (in Portuguese) when the lock file
    // cannot be created or opened.
    std::optional<QString> toma(const QString& caminho, const QString& mesAno);
    // Removes the lock file and lets it go; a run that never took it does nothing.
    void solta() noexcept;

    // "<prefix>.trava" for the files `pasta + prefixo + name`.
    static QString caminhoDe(const QString& pasta, const QString& prefixo);

private:
    QByteArray caminho_;
    int fd_ = -1;
};

}  // namespace virer::exporta
