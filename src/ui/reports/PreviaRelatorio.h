#pragma once

// The screen preview of a laid-out report: opens maximised at 100 %, pages one at a time,
// zoom, print and save as PDF. It draws the same page model as the printer and the PDF.

#include "reports/ModeloPaginas.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace virer::relatorios {

class FolhaPrevia;

class PreviaRelatorio : public QWidget {
    Q_OBJECT
public:
    explicit PreviaRelatorio(ModeloPaginas modelo, QWidget* pai = nullptr);
    ~PreviaRelatorio() override;

    int paginaAtual() const;  // 1-based
    double zoom() const;      // 1.0 is 100 %
    const ModeloPaginas& modelo() const { return modelo_; }

public slots:
    void mostraPagina(int pagina);
    void defineZoom(double zoom);
    // Saves the report as PDF under `caminho`; a failure is shown through the message seam.
    bool salvaPdfEm(const QString& caminho);
    void imprimeComDialogo();
    void salvaPdfComDialogo();

private:
    void atualizaControles();

    ModeloPaginas modelo_;
    FolhaPrevia* folha_ = nullptr;
    QScrollArea* rolagem_ = nullptr;
    QPushButton* primeira_ = nullptr;
    QPushButton* anterior_ = nullptr;
    QSpinBox* pagina_ = nullptr;
    QLabel* total_ = nullptr;
    QPushButton* proxima_ = nullptr;
    QPushButton* ultima_ = nullptr;
    QComboBox* zoom_ = nullptr;
    QPushButton* imprimir_ = nullptr;
    QPushButton* salvar_ = nullptr;
    QPushButton* fechar_ = nullptr;
};

// Creates the preview of `modelo`, shown maximised; it deletes itself when closed.
PreviaRelatorio* mostraPrevia(ModeloPaginas modelo, QWidget* pai = nullptr);

}  // namespace virer::relatorios
