/*
 * Builds a read-only tree of the program's libraries from a "package:unit,unit|..." string. Each
 * package becomes a top node with three children. The first, "Contains", lists its units. The
 * second, "Requires", lists dependencies looked up by name in the fixed kPacotes table. The third
 * is a "Description" line from the same table. The dialog's only button is Fechar.
 */
#include "ui/principal/InfoPacotes.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace virer::ui {

namespace {

// One row of the fixed table: the library's name, its description and a ", "-separated list of
// what it requires. All three are string literals.
struct Pacote {
    const char* nome;
    const char* descricao;
    const char* requer;
};

// What each library of the program is; the units come from the build.
const Pacote kPacotes[] = {
    {"virer", "Programa VIR-ER: janela principal e início", "virer_ui"},
    {"virer_ui", "Janelas e auxiliares de tela", "virer_export, Qt6Widgets"},
    {"virer_export", "Primitivas, geração e leiautes dos arquivos do SAGRES", "virer_core"},
    {"virer_core", "Configuração, sessão do banco, módulo de dados, liberação", "Qt6Core, fbclient"},
};

// Linear search by exact name. A package missing from the table gives an empty description and
// clears the requer out-parameter.
QString descricaoDe(const QString& pacote, QString& requer)
{
    for (const Pacote& p : kPacotes) {
        if (pacote == QLatin1String(p.nome)) {
            requer = QString::fromUtf8(p.requer);
            return QString::fromUtf8(p.descricao);
        }
    }
    requer.clear();
    return {};
}

}  // namespace

TfrmInfoPacotes::TfrmInfoPacotes(const QString& unidades, QWidget* parent)
    : QDialog(parent), arvore_(new QTreeWidget(this))
{
    setObjectName(QStringLiteral("TfrmInfoPacotes"));
    setWindowTitle(QStringLiteral("Informações dos Pacotes"));
    resize(680, 480);
    arvore_->setObjectName(QStringLiteral("tvPacotes"));
    arvore_->setAccessibleName(QStringLiteral("Pacotes e unidades"));
    arvore_->setHeaderLabels({QStringLiteral("Pacote / Unidade"), QStringLiteral("Tipo")});
    arvore_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    arvore_->header()->setStretchLastSection(false);
    arvore_->header()->resizeSection(1, 120);

    // Empty segments are skipped, so "a:x||b:y" gives two packages, and an empty string gives an
    // empty tree.
    const QStringList pacotes = unidades.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    for (int i = 0; i < pacotes.size(); ++i) {
        // section splits at the first ':' only, so "virer:main,janelas" yields the name "virer"
        // and the list "main,janelas". Text without ':' becomes a package with no units.
        const QString nome = pacotes[i].section(QLatin1Char(':'), 0, 0);
        const QStringList lista = pacotes[i].section(QLatin1Char(':'), 1).split(QLatin1Char(','), Qt::SkipEmptyParts);
        auto* pacote = new QTreeWidgetItem(arvore_, {nome});
        QString requer;
        const QString descricao = descricaoDe(nome, requer);
        auto* contem = new QTreeWidgetItem(pacote, {QStringLiteral("Contains")});
        for (const QString& u : lista) {
            // Only a unit named "main" in the first package is marked as the main unit; a "main"
            // in any later package is a package unit.
            const bool principal = i == 0 && u == QLatin1String("main");
            new QTreeWidgetItem(contem, {u, principal ? QStringLiteral("Main Unit") : QStringLiteral("Package Unit")});
        }
        auto* requerItem = new QTreeWidgetItem(pacote, {QStringLiteral("Requires")});
        // The separator is ", " including the space, as written in the table. A package missing
        // from the table gets an empty "Requires" node.
        for (const QString& r : requer.split(QStringLiteral(", "), Qt::SkipEmptyParts))
            new QTreeWidgetItem(requerItem, {r, QStringLiteral("Weak Unit")});
        new QTreeWidgetItem(pacote, {QStringLiteral("Description: ") + descricao});
        pacote->setExpanded(true);
        // Every package node stays expanded, but only the first package's unit list is open.
        contem->setExpanded(i == 0);
    }
    auto* botoes = new QDialogButtonBox(QDialogButtonBox::Close, this);
    botoes->button(QDialogButtonBox::Close)->setText(QStringLiteral("Fechar"));
    botoes->button(QDialogButtonBox::Close)->setAccessibleName(QStringLiteral("Fechar"));
    // The Close button emits rejected, so closing ends the dialog with reject.
    connect(botoes, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* coluna = new QVBoxLayout(this);
    coluna->addWidget(arvore_);
    coluna->addWidget(botoes);
}

}  // namespace virer::ui
