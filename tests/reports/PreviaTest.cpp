// The screen preview: navigation, zoom at the screen's size, saving as PDF, accessible names.

#include "ui/reports/PreviaRelatorio.h"

#include "core/Mensagens.h"
#include "export/LogErros.h"
#include "reports/RelatorioErros.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace virer::relatorios;

namespace {

// Sixty entries whose kind changes every 20 (i / 20 gives TIPO 0 to 2), enough for the test's
// demand of at least three pages.
ModeloPaginas modeloDeTresPaginas()
{
    virer::exporta::LogErros log;
    for (int i = 0; i < 60; ++i)
        log.escreve(i, QStringLiteral("TIPO %1").arg(i / 20), QString::number(i), QStringLiteral("Erro %1").arg(i),
                    QStringLiteral("Solução %1").arg(i));
    return compoeErros(log, {QStringLiteral("MUNICÍPIO"), QStringLiteral("RUA"), QStringLiteral("1"), QStringLiteral("2011")});
}

// Buttons are found by accessible name; nullptr when none matches, which the caller asserts
// against.
QPushButton* botao(QWidget& w, const QString& nome)
{
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->accessibleName() == nome)
            return b;
    return nullptr;
}

TEST(PreviaRelatorio, NavegaAmpliaESalva)
{
    PreviaRelatorio previa(modeloDeTresPaginas());
    const int n = previa.modelo().quantasPaginas();
    ASSERT_GE(n, 3);
    // A fixed window size gives the zoom and "Página inteira" checks a known viewport.
    previa.resize(1200, 900);
    previa.show();
    // Waits until the window is shown, so widget sizes are real before they are measured.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&previa));

    EXPECT_EQ(previa.paginaAtual(), 1);
    EXPECT_DOUBLE_EQ(previa.zoom(), 1.0);
    // At 100 % an A4 page is as wide on the screen as on paper.
    auto* folha = previa.findChild<QScrollArea*>()->widget();
    // 210 mm of A4 width becomes pixels as mm × dpi / 25.4. At 96 dpi that is about 793.7 px,
    // within 1 px.
    EXPECT_NEAR(folha->width(), 210.0 * folha->logicalDpiX() / 25.4, 1.0);

    QPushButton* anterior = botao(previa, QStringLiteral("Página anterior"));
    QPushButton* proxima = botao(previa, QStringLiteral("Próxima página"));
    QPushButton* ultima = botao(previa, QStringLiteral("Última página"));
    ASSERT_TRUE(anterior && proxima && ultima);
    // On the first page "previous" is disabled; after jumping to the last page, "next" is disabled
    // and "previous" enabled.
    EXPECT_FALSE(anterior->isEnabled());
    QTest::mouseClick(proxima, Qt::LeftButton);
    EXPECT_EQ(previa.paginaAtual(), 2);
    QTest::mouseClick(ultima, Qt::LeftButton);
    EXPECT_EQ(previa.paginaAtual(), n);
    EXPECT_FALSE(proxima->isEnabled());
    EXPECT_TRUE(anterior->isEnabled());
    // The spin box moves to a page just as the buttons do.
    previa.findChild<QSpinBox*>()->setValue(2);
    EXPECT_EQ(previa.paginaAtual(), 2);

    auto* zoom = previa.findChild<QComboBox*>();
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("200 %")));
    EXPECT_DOUBLE_EQ(previa.zoom(), 2.0);
    zoom->setCurrentIndex(zoom->findText(QStringLiteral("Página inteira")));
    // "Página inteira" shrinks the sheet until its height fits the viewport.
    EXPECT_LE(folha->height(), previa.findChild<QScrollArea*>()->viewport()->height());

    // Saves a screenshot to the path in VIRER_CAPTURA only when that variable is set.
    if (qEnvironmentVariableIsSet("VIRER_CAPTURA"))
        previa.grab().save(qEnvironmentVariable("VIRER_CAPTURA"));

    QTemporaryDir dir;
    EXPECT_TRUE(previa.salvaPdfEm(dir.filePath(QStringLiteral("previa.pdf"))));
    // More than 1000 bytes shows real content was written, not an empty file.
    EXPECT_GT(QFileInfo(dir.filePath(QStringLiteral("previa.pdf"))).size(), 1000);
    // A path that cannot be written is told to the clerk, not thrown.
    QStringList mensagens;
    // Each message shown while this channel exists is collected and answered Ok, so the failure is
    // recorded instead of waiting on a dialog.
    virer::CanalTemporario canal([&](const virer::Mensagem& m) {
        mensagens << m.texto;
        return virer::Resposta::Ok;
    });
    EXPECT_FALSE(previa.salvaPdfEm(dir.filePath(QStringLiteral("nao/existe.pdf"))));
    // Exactly one message, and it names the path that failed.
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains(QStringLiteral("nao/existe.pdf")));
}

TEST(PreviaRelatorio, ControlesTemNomeAcessivelIgualAoTexto)
{
    PreviaRelatorio previa(modeloDeTresPaginas());
    for (QWidget* w : previa.findChildren<QWidget*>()) {
        // Only the preview's direct children are checked; widgets nested deeper are skipped.
        if (w->parentWidget() != &previa)
            continue;
        EXPECT_FALSE(w->accessibleName().isEmpty()) << w->metaObject()->className();
        // Only buttons whose text starts with a letter must have a name equal to it; buttons with
        // other text need only a non-empty name.
        if (auto* b = qobject_cast<QPushButton*>(w); b && b->text().at(0).isLetter()) {
            EXPECT_EQ(b->accessibleName(), b->text());
        }
    }
}

}  // namespace
