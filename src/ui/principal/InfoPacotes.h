#pragma once

// The developer's package-information dialog ("vitral"): the program's units grouped by
// package. A diagnostic aid only.

#include <QDialog>

class QTreeWidget;

namespace virer::ui {

class TfrmInfoPacotes : public QDialog {
    Q_OBJECT
public:
    // `unidades`: "package:unit,unit,...|package:..." as the build lists them; the first
    // package is the program itself.
    explicit TfrmInfoPacotes(const QString& unidades, QWidget* parent = nullptr);
    QTreeWidget* arvore() const { return arvore_; }

private:
    QTreeWidget* arvore_;
};

}  // namespace virer::ui
