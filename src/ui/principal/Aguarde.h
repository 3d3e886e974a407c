#pragma once

// The wait window: "Aguarde..." while a caller works. Callers create it, show it without
// waiting, repaint it, work, and destroy it.

#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace virer::ui {

class Tfrmaguarde : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmaguarde(QWidget* parent = nullptr);

    QProgressBar* barra() const { return barra_; }
    // The bar shows only when its tag is not zero.
    void defineTagBarra(int tag);
    int tagBarra() const { return tag_; }

    // Long work that may be abandoned: a line saying how far it went and the button
    // "Cancelar", which calls `cancelar` (the caller stops at its next boundary).
    void defineCancelar(std::function<void()> cancelar);
    void defineDetalhe(const QString& texto);
    QPushButton* btnCancelar() const { return cancelar_; }
    QLabel* lblDetalhe() const { return detalhe_; }

private:
    QProgressBar* barra_;
    QLabel* detalhe_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    int tag_ = 0;
};

}  // namespace virer::ui
