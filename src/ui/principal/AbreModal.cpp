/*
 * Shows a dialog modally on top of a dimmed full-screen backdrop and keeps a static table of
 * backdrop slots, one per level. AbreModal takes the first free slot, builds a TfrmFundo on its
 * own stack and registers it there, then runs the backdrop's event loop. The backdrop's first show
 * starts a 100 ms single-shot timer. Its timeout reparents the dialog onto the backdrop, runs the
 * dialog's own exec, returns the dialog to its owner and closes the backdrop with the dialog's
 * result. The slot is cleared both on return and on an exception, so fundosEmUso counts only
 * backdrops whose exec is still running.
 */
#include "ui/principal/AbreModal.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <array>

namespace virer::ui {

namespace {

std::array<TfrmFundo*, kNiveisFundo>& fundos()
{
    // Function-local static, value-initialised to all null on first use; a null entry marks a free
    // level.
    static std::array<TfrmFundo*, kNiveisFundo> f{};
    return f;
}

QRect areaDeTrabalho()
{
    QScreen* tela = QGuiApplication::primaryScreen();
    if (!tela)
        return QRect(0, 0, 800, 600);
    const QRect area = tela->availableGeometry();
    return area.isValid() ? area : tela->geometry();
}

}  // namespace

TfrmFundo::TfrmFundo(int nivel, QDialog* janela)
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::Dialog), nivel_(nivel), janela_(janela),
      relogio_(new QTimer(this))
{
    setObjectName(QStringLiteral("TfrmFundo%1").arg(nivel + 1));
    setAccessibleName(QStringLiteral("Fundo"));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(83, 83, 83));
    setPalette(p);
    setWindowOpacity(200.0 / 255.0);
    const QRect area = areaDeTrabalho();
    setGeometry(area);
    relogio_->setSingleShot(true);
    relogio_->setInterval(100);
    connect(relogio_, &QTimer::timeout, this, &TfrmFundo::mostraJanela);
}

void TfrmFundo::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only the first show starts the timer, so a later re-show cannot run the dialog's exec a
    // second time.
    if (!mostrada_) {
        mostrada_ = true;
        relogio_->start();
    }
}

void TfrmFundo::mostraJanela()
{
    int resultado = 0;
    if (janela_) {
        // The window stands over its backdrop while it is shown, then goes back to its owner.
        const QPointer<QWidget> dono = janela_->parentWidget();
        const Qt::WindowFlags bandeiras = janela_->windowFlags();
        // The current flags are passed back in because setParent without them would reset the
        // dialog's window flags.
        janela_->setParent(this, bandeiras);
        resultado = janela_->exec();
        if (janela_)
            janela_->setParent(dono, bandeiras);
    }
    done(resultado);
}

int AbreModal(QDialog* janela)
{
    auto& f = fundos();
    int livre = -1;
    for (int i = 0; i < kNiveisFundo; ++i) {
        if (!f[static_cast<size_t>(i)]) {
            livre = i;
            break;
        }
    }
    if (livre < 0 || !janela)
        return 0;
    TfrmFundo fundo(livre, janela);
    f[static_cast<size_t>(livre)] = &fundo;
    int resultado = 0;
    try {
        resultado = fundo.exec();
    } catch (...) {
        // Frees the slot before rethrowing, because `fundo` lives on this stack frame and the
        // table must not keep pointing at it.
        f[static_cast<size_t>(livre)] = nullptr;
        throw;
    }
    f[static_cast<size_t>(livre)] = nullptr;
    return resultado;
}

int fundosEmUso()
{
    int n = 0;
    for (TfrmFundo* f : fundos())
        n += f ? 1 : 0;
    return n;
}

}  // namespace virer::ui
