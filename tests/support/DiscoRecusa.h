#pragma once

// A disk that refuses bytes, for the tests of the file writers: the system's real refusal,
// never a stand-in. Two kinds:
//  - a full disk: a small file system (tmpfs) of the test's own, mounted when this machine
//    lets the test do it (root, and a kernel that allows the mount), then filled up;
//  - a size limit: RLIMIT_FSIZE with SIGXFSZ ignored, so a write past the limit fails with
//    EFBIG instead of ending the process; works everywhere, in this process or in a child.

#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace virer::teste {

class DiscoRecusa {
public:
    enum class Tipo { DiscoCheio, LimiteDeTamanho };

    // Kinds this machine offers: the size limit always, the full disk when it can be mounted.
    // `limite` is the size limit in bytes: files written in one go up to it still go through;
    // `tamanhoDisco` the small disk's size, room for what the test puts there first.
    static std::vector<std::unique_ptr<DiscoRecusa>> disponiveis(long limite = 1024, long tamanhoDisco = 256 * 1024);

    ~DiscoRecusa();
    DiscoRecusa(const DiscoRecusa&) = delete;
    DiscoRecusa& operator=(const DiscoRecusa&) = delete;

    Tipo tipo() const { return tipo_; }
    const char* nome() const;
    // Where the test puts its files (the small disk, or a temporary folder).
    QString pasta() const;
    // The cause the clerk must read.
    QString motivo() const;

    // From now on the disk takes no more bytes: fills the small disk; for the size limit,
    // sets it in this process until desativa() (or the end).
    void ativa();
    void desativa();
    // For a child process (QProcess::setChildProcessModifier): the size limit there; nothing
    // for the full disk (ativa() already filled it).
    std::function<void()> noFilho() const;

private:
    DiscoRecusa(Tipo tipo, long limite) : tipo_(tipo), limite_(limite) {}

    Tipo tipo_;
    long limite_;
    QTemporaryDir dir_;
    QString ponto_;             // the small disk's mount point
    bool montado_ = false;
    bool limitado_ = false;
    rlimit anterior_{};
    void (*tratadorAnterior_)(int) = nullptr;
};

}  // namespace virer::teste
