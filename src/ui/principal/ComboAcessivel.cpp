/*
 * Gives a QComboBox an accessibility interface whose name is the combo's accessibleName and whose
 * value is its current text. nomeiaCombo marks the combo with a dynamic property. On its first
 * call it also installs a factory that builds ComboNomeado only for marked combos. Every other
 * object gets null from the factory and is left to Qt's usual interfaces.
 */
#include "ui/principal/ComboAcessivel.h"

#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace virer::ui {

namespace {

// Dynamic property that marks the combos this factory should handle.
constexpr const char* kNomeado = "virerComboNomeado";

class ComboNomeado : public QAccessibleWidget {
public:
    explicit ComboNomeado(QComboBox* combo) : QAccessibleWidget(combo, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        auto* c = static_cast<QComboBox*>(widget());
        switch (t) {
        case QAccessible::Name:
            return c->accessibleName();
        case QAccessible::Value:
            return c->currentText();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QStringList actionNames() const override
    {
        // The show-menu action is listed ahead of the base widget's actions; doAction below opens
        // the popup for it.
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& acao) override
    {
        if (acao == showMenuAction())
            static_cast<QComboBox*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(acao);
    }
};

QAccessibleInterface* fabrica(const QString& classe, QObject* objeto)
{
    // Returning null for anything unmarked leaves that object to Qt's other sources of interfaces.
    if (classe != QLatin1String("QComboBox") || !objeto || !objeto->property(kNomeado).toBool())
        return nullptr;
    return new ComboNomeado(static_cast<QComboBox*>(objeto));
}

}  // namespace

void nomeiaCombo(QComboBox* combo, const QString& nome)
{
    // A function-local static initialised by a lambda runs installFactory exactly once, on the
    // first call; C++ makes that initialisation thread-safe.
    static const bool instalada = [] {
        QAccessible::installFactory(fabrica);
        return true;
    }();
    (void)instalada;
    combo->setProperty(kNomeado, true);
    // Qt may have built the combo's interface already (its items emit events): drop it, so
    // the next reader gets this one.
    QAccessibleInterface* antiga = QAccessible::queryAccessibleInterface(combo);
    // An interface already of this class is kept. Any other kind is deleted by its id, so the next
    // query builds one through the factory.
    if (antiga && !dynamic_cast<ComboNomeado*>(antiga))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(antiga));
    combo->setAccessibleName(nome);
    // An editable combo's line edit gets the same name, so both parts are read alike.
    if (QLineEdit* texto = combo->lineEdit())
        texto->setAccessibleName(nome);
}

}  // namespace virer::ui
