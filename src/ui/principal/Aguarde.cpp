/*
 * Builds a small frameless, always-on-top wait window that the caller shows while it works. It
 * holds an icon and the text "Aguarde...", a progress bar that stays hidden until a non-zero tag
 * is set, and an optional footer. The footer has a progress line and a "Cancelar" button and
 * appears only after defineCancelar. Its click handler disables the button, writes "Cancelando..."
 * through defineDetalhe and calls the caller's callback.
 */
#include "ui/principal/Aguarde.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace virer::ui {

Tfrmaguarde::Tfrmaguarde(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), barra_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("Tfrmaguarde"));
    setWindowTitle(QStringLiteral("Aguarde..."));
    setAccessibleName(QStringLiteral("Aguarde..."));
    // The size is fixed so the centring below can rely on it; defineCancelar later grows only the
    // height.
    setFixedSize(400, 100);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::WindowText, QColor(40, 40, 40));
    setPalette(p);
    setWindowOpacity(220.0 / 255.0);

    auto* figura = new QLabel(this);
    figura->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(48, 48));
    figura->setAccessibleName(QStringLiteral("Figura de espera"));
    auto* texto = new QLabel(QStringLiteral("Aguarde..."), this);
    QFont f = texto->font();
    f.setPointSize(18);
    f.setBold(true);
    texto->setFont(f);
    texto->setAccessibleName(QStringLiteral("Aguarde..."));

    barra_->setObjectName(QStringLiteral("barra"));
    barra_->setAccessibleName(QStringLiteral("Progresso"));
    barra_->setTextVisible(false);
    barra_->setFixedHeight(12);
    // Hidden until defineTagBarra gets a non-zero tag.
    barra_->setVisible(false);

    auto* linha = new QHBoxLayout;
    linha->addStretch();
    linha->addWidget(figura);
    linha->addSpacing(16);
    linha->addWidget(texto);
    linha->addStretch();
    detalhe_ = new QLabel(this);
    detalhe_->setObjectName(QStringLiteral("lblDetalhe"));
    detalhe_->setAccessibleName(QStringLiteral("Andamento"));
    detalhe_->setVisible(false);
    cancelar_ = new QPushButton(QStringLiteral("Cancelar"), this);
    cancelar_->setObjectName(QStringLiteral("btnCancelar"));
    cancelar_->setAccessibleName(QStringLiteral("Cancelar"));
    cancelar_->setVisible(false);
    auto* rodape = new QHBoxLayout;
    rodape->addWidget(detalhe_, 1);
    rodape->addWidget(cancelar_);

    auto* coluna = new QVBoxLayout(this);
    coluna->setContentsMargins(8, 8, 8, 4);
    coluna->addLayout(linha, 1);
    coluna->addLayout(rodape);
    coluna->addWidget(barra_);

    // Centres on the primary screen. For example, a 1920x1080 screen has centre (959,539) and a
    // 400x100 window has centre (199,49), so the window moves to (760,490).
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center() - rect().center());
}

void Tfrmaguarde::defineTagBarra(int tag)
{
    tag_ = tag;
    // Visibility follows the tag alone: zero hides the bar, and any other value, negative
    // included, shows it.
    barra_->setVisible(tag != 0);
}

}  // namespace virer::ui

namespace virer::ui {

void Tfrmaguarde::defineCancelar(std::function<void()> cancelar)
{
    // Adds 36 pixels of height for the footer row. The window is re-centred because the resize
    // moved its centre.
    setFixedSize(400, 136);
    if (QScreen* tela = QGuiApplication::primaryScreen())
        move(tela->geometry().center() - rect().center());
    detalhe_->setVisible(true);
    cancelar_->setVisible(true);
    // Each call connects one more handler, so every callback given so far runs on a click.
    connect(cancelar_, &QPushButton::clicked, this, [this, cancelar = std::move(cancelar)] {
        // Disabling first means one click calls the callback once, while the caller works on
        // toward its next boundary.
        cancelar_->setEnabled(false);
        defineDetalhe(QStringLiteral("Cancelando..."));
        // An empty std::function is skipped, so the button then only shows "Cancelando...".
        if (cancelar)
            cancelar();
    });
}

void Tfrmaguarde::defineDetalhe(const QString& texto)
{
    detalhe_->setText(texto);
}

}  // namespace virer::ui
