/*
 * Counts how many times a file of the given name is put in place while a callback runs. It uses a
 * Linux inotify watch on the folder, then drains the queued events without blocking.
 */
#include "support/ContaSubstituicoes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace virer::teste {

int contaSubstituicoes(const QString& pasta, const QString& nome, const std::function<void()>& acao)
{
    const int fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd < 0) {
        ADD_FAILURE() << "inotify: " << std::strerror(errno);
        return -1;
    }
    if (::inotify_add_watch(fd, QFile::encodeName(pasta).constData(), IN_MOVED_TO | IN_CLOSE_WRITE) < 0) {
        ADD_FAILURE() << "inotify: " << std::strerror(errno);
        ::close(fd);
        return -1;
    }
    acao();
    // The events were queued by the calls themselves: all of them are there now.
    const QByteArray procurado = QFile::encodeName(nome);
    int n = 0;
    alignas(inotify_event) char bloco[64 * 1024];
    while (true) {
        const ssize_t lidos = ::read(fd, bloco, sizeof bloco);
        // The descriptor is non-blocking, so once the queue is empty read returns -1 instead of
        // waiting.
        if (lidos <= 0)
            break;
        for (ssize_t i = 0; i < lidos;) {
            const auto* ev = reinterpret_cast<const inotify_event*>(bloco + i);
            // Events are variable-length records: a header plus len bytes of name, with len zero
            // for events on the watched folder itself. A write to a temporary name followed by a
            // rename counts one, for the rename; a direct write to the name counts one close.
            if (ev->len > 0 && procurado == ev->name && (ev->mask & (IN_MOVED_TO | IN_CLOSE_WRITE)))
                ++n;
            i += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
        }
    }
    ::close(fd);
    return n;
}

}  // namespace virer::teste
