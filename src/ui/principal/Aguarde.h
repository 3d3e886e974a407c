#pragma once

// The wait window: "Aguarde..." while a caller works. Callers create it, show it without
// waiting, repaint it, work, and destroy it.

#include <QWidget>

class QProgressBar;

namespace virer::ui {

class Tfrmaguarde : public QWidget {
    Q_OBJECT
public:
    explicit Tfrmaguarde(QWidget* parent = nullptr);

    QProgressBar* barra() const { return barra_; }
    // The bar shows only when its tag is not zero.
    void defineTagBarra(int tag);
    int tagBarra() const { return tag_; }

private:
    QProgressBar* barra_;
    int tag_ = 0;
};

}  // namespace virer::ui
