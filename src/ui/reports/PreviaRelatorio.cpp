/*
 * Builds the report preview: a toolbar for navigation, zoom, print, PDF and close, above a scroll
 * area holding one FolhaPrevia that paints the current page. Page moves go through mostraPagina,
 * which clamps the number and sets the spin box. The spin box's valueChanged calls mostraPagina
 * back, and only then do the sheet and the button states change. Zoom choices end in defineZoom,
 * which clamps the factor and resizes the sheet. Printing and PDF saving hand the preview's own
 * page model to imprime and salvaPdf.
 */
#include "ui/reports/PreviaRelatorio.h"

#include "core/Mensagens.h"
#include "reports/Composicao.h"
#include "reports/Pintor.h"
#include "ui/reports/ImpressaoRelatorio.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QVBoxLayout>

namespace virer::relatorios {

// One page on a white sheet, at the zoom's size on this screen.
class FolhaPrevia : public QWidget {
public:
    // Keeps only a reference to the model, so the model must outlive the sheet. The preview passes
    // its own member for this.
    FolhaPrevia(const ModeloPaginas& modelo, QWidget* pai) : QWidget(pai), modelo_(modelo)
    {
        setAccessibleName(QStringLiteral("Página do relatório"));
        ajustaTamanho();
    }

    void definePagina(int indice)
    {
        indice_ = indice;
        update();
    }
    void defineZoom(double zoom)
    {
        zoom_ = zoom;
        ajustaTamanho();
        update();
    }
    // Screen pixels per millimetre: the zoom times logical dots per inch, divided by 25.4 mm per
    // inch. At 96 dpi and 100 % this is about 3.78.
    double pixelsPorMm() const { return zoom_ * logicalDpiX() / 25.4; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Turns pixels per millimetre into pixels per model unit, so the page paints at its
        // printed size times the zoom.
        const double escala = pixelsPorMm() / kUnidadesPorMm;
        p.scale(escala, escala);
        pintaPagina(p, modelo_, indice_);
    }

private:
    void ajustaTamanho()
    {
        // The model's width and height are in millimetres here, and adding 0.5 rounds to the
        // nearest pixel. For example, 210 mm at 3.7795 px/mm is 793.7, which gives 794.
        setFixedSize(static_cast<int>(modelo_.largura * pixelsPorMm() + 0.5),
                     static_cast<int>(modelo_.altura * pixelsPorMm() + 0.5));
    }

    const ModeloPaginas& modelo_;
    int indice_ = 0;
    double zoom_ = 1.0;
};

namespace {

// Pairs a short visible label with a separate accessible name, since several toolbar labels are
// only symbols such as "|<".
QPushButton* botao(const QString& texto, const QString& nome, QWidget* pai)
{
    auto* b = new QPushButton(texto, pai);
    b->setAccessibleName(nome);
    return b;
}

}  // namespace

PreviaRelatorio::PreviaRelatorio(ModeloPaginas modelo, QWidget* pai) : QWidget(pai), modelo_(std::move(modelo))
{
    setWindowTitle(modelo_.titulo.isEmpty() ? QStringLiteral("Visualizar Impressão") : modelo_.titulo);
    setAccessibleName(windowTitle());

    primeira_ = botao(QStringLiteral("|<"), QStringLiteral("Primeira página"), this);
    anterior_ = botao(QStringLiteral("<"), QStringLiteral("Página anterior"), this);
    pagina_ = new QSpinBox(this);
    pagina_->setAccessibleName(QStringLiteral("Página"));
    // The minimum of 1 keeps a valid range even when the model has no pages; the label then reads
    // "de 0".
    pagina_->setRange(1, std::max(1, modelo_.quantasPaginas()));
    total_ = new QLabel(QStringLiteral("de %1").arg(modelo_.quantasPaginas()), this);
    total_->setAccessibleName(total_->text());
    proxima_ = botao(QStringLiteral(">"), QStringLiteral("Próxima página"), this);
    ultima_ = botao(QStringLiteral(">|"), QStringLiteral("Última página"), this);
    zoom_ = new QComboBox(this);
    zoom_->setAccessibleName(QStringLiteral("Zoom"));
    // Each item's data is its zoom factor. The two negative values mark the fit modes, which the
    // currentIndexChanged handler reads back.
    for (int z : {50, 75, 100, 125, 150, 200})
        zoom_->addItem(QStringLiteral("%1 %").arg(z), z / 100.0);
    zoom_->addItem(QStringLiteral("Largura da página"), -1.0);
    zoom_->addItem(QStringLiteral("Página inteira"), -2.0);
    // Index 2 is 100 %. It is set before the handler is connected, so it fires nothing, and the
    // sheet already starts at zoom 1.0.
    zoom_->setCurrentIndex(2);
    imprimir_ = botao(QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), this);
    salvar_ = botao(QStringLiteral("Salvar PDF"), QStringLiteral("Salvar PDF"), this);
    fechar_ = botao(QStringLiteral("Fechar"), QStringLiteral("Fechar"), this);

    auto* barra = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{primeira_, anterior_, pagina_, total_, proxima_, ultima_, zoom_})
        barra->addWidget(w);
    barra->addStretch();
    barra->addWidget(imprimir_);
    barra->addWidget(salvar_);
    barra->addWidget(fechar_);

    // The sheet refers to modelo_, which is why the model is moved into the member before this
    // line.
    folha_ = new FolhaPrevia(modelo_, this);
    rolagem_ = new QScrollArea(this);
    rolagem_->setAccessibleName(QStringLiteral("Páginas"));
    rolagem_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    rolagem_->setBackgroundRole(QPalette::Dark);
    rolagem_->setWidget(folha_);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(barra);
    layout->addWidget(rolagem_, 1);

    connect(primeira_, &QPushButton::clicked, this, [this] { mostraPagina(1); });
    connect(anterior_, &QPushButton::clicked, this, [this] { mostraPagina(paginaAtual() - 1); });
    connect(proxima_, &QPushButton::clicked, this, [this] { mostraPagina(paginaAtual() + 1); });
    connect(ultima_, &QPushButton::clicked, this, [this] { mostraPagina(modelo_.quantasPaginas()); });
    // Both user edits and the setValue inside mostraPagina arrive here.
    connect(pagina_, &QSpinBox::valueChanged, this, [this](int p) { mostraPagina(p); });
    connect(zoom_, &QComboBox::currentIndexChanged, this, [this] {
        const double z = zoom_->currentData().toDouble();
        if (z > 0) {
            defineZoom(z);
            return;
        }
        // Fit the width (or the whole page) in the visible area.
        const QSize area = rolagem_->viewport()->size();
        const double porMm = logicalDpiX() / 25.4;
        // 16 pixels are left free around the page. For example, an 800-pixel viewport and a 210 mm
        // page at 3.78 px/mm give (800 - 16) / 793.8 ≈ 0.99.
        const double largura = (area.width() - 16) / (modelo_.largura * porMm);
        const double altura = (area.height() - 16) / (modelo_.altura * porMm);
        // -2 (whole page) takes the smaller of the two fits, and -1 (width) takes the width fit
        // only. The value -1.5 lies between them.
        defineZoom(z < -1.5 ? std::min(largura, altura) : largura);
    });
    connect(imprimir_, &QPushButton::clicked, this, &PreviaRelatorio::imprimeComDialogo);
    connect(salvar_, &QPushButton::clicked, this, &PreviaRelatorio::salvaPdfComDialogo);
    connect(fechar_, &QPushButton::clicked, this, &QWidget::close);
    atualizaControles();
}

PreviaRelatorio::~PreviaRelatorio() = default;

int PreviaRelatorio::paginaAtual() const
{
    return pagina_->value();
}

double PreviaRelatorio::zoom() const
{
    // Reads the zoom back from the sheet by dividing out the screen density, so it reports the
    // clamped value actually in use.
    return folha_->pixelsPorMm() / (logicalDpiX() / 25.4);
}

void PreviaRelatorio::mostraPagina(int pagina)
{
    // Clamping absorbs steps past either end, and a "last page" request on an empty model becomes
    // page 1.
    pagina = std::clamp(pagina, 1, std::max(1, modelo_.quantasPaginas()));
    // Only the pass in which the spin box already shows the page reaches the sheet, so each move
    // repaints and updates the buttons once.
    if (pagina_->value() != pagina) {
        pagina_->setValue(pagina);  // comes back here through valueChanged
        return;
    }
    // The sheet counts pages from 0.
    folha_->definePagina(pagina - 1);
    atualizaControles();
}

void PreviaRelatorio::defineZoom(double zoom)
{
    // Limits the zoom to 10 %–800 %, which also keeps a fit computed from a tiny viewport, even a
    // negative one, usable.
    folha_->defineZoom(std::clamp(zoom, 0.1, 8.0));
}

void PreviaRelatorio::atualizaControles()
{
    const int p = paginaAtual();
    const int n = modelo_.quantasPaginas();
    primeira_->setEnabled(p > 1);
    anterior_->setEnabled(p > 1);
    // On an empty model n is 0 and p is 1, so all four navigation buttons are off.
    proxima_->setEnabled(p < n);
    ultima_->setEnabled(p < n);
}

bool PreviaRelatorio::salvaPdfEm(const QString& caminho)
{
    try {
        salvaPdf(modelo_, caminho);
        return true;
    } catch (const ErroRelatorio& e) {
        mostraMensagem(QString::fromStdString(e.what()), QStringLiteral("Atenção"), Icone::Aviso);
        return false;
    }
}

void PreviaRelatorio::salvaPdfComDialogo()
{
    const QString caminho = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar PDF"), QString(),
                                                         QStringLiteral("Documentos PDF (*.pdf)"));
    if (!caminho.isEmpty())
        salvaPdfEm(caminho.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) ? caminho : caminho + QStringLiteral(".pdf"));
}

void PreviaRelatorio::imprimeComDialogo()
{
    QPrinter impressora(QPrinter::HighResolution);
    preparaImpressora(modelo_, impressora);
    // Preselects the full range and bounds the dialog to the model's pages, so any range imprime
    // receives starts within them.
    impressora.setFromTo(1, modelo_.quantasPaginas());
    QPrintDialog dialogo(&impressora, this);
    dialogo.setOption(QAbstractPrintDialog::PrintPageRange);
    dialogo.setMinMax(1, modelo_.quantasPaginas());
    if (dialogo.exec() != QDialog::Accepted)
        return;
    if (!imprime(modelo_, impressora))
        mostraMensagem(QStringLiteral("Não foi possível imprimir o relatório."), QStringLiteral("Atenção"), Icone::Aviso);
}

PreviaRelatorio* mostraPrevia(ModeloPaginas modelo, QWidget* pai)
{
    auto* previa = new PreviaRelatorio(std::move(modelo), pai);
    // Qt::Window makes the widget a top-level window while pai stays its parent. WA_DeleteOnClose
    // frees it on close, after which the returned pointer must not be used.
    previa->setWindowFlag(Qt::Window);
    previa->setAttribute(Qt::WA_DeleteOnClose);
    previa->showMaximized();
    return previa;
}

}  // namespace virer::relatorios
