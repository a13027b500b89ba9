/*
 * Supplies the accessible object for combo boxes: the factory at the end picks out the boxes, and
 * the adapter it returns answers name, value and action queries from the live widget, passing what
 * it doesn't handle to QAccessibleWidget.
 */
#include "app/comboaccessible.h"

#include <QAccessibleWidget>
#include <QComboBox>

namespace {

class NamedComboAccessible : public QAccessibleWidget {
public:
    explicit NamedComboAccessible(QComboBox *box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    // The cast needs no check because the constructor accepts nothing but a QComboBox.
    QComboBox *box() const { return static_cast<QComboBox *>(widget()); }

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return box()->accessibleName().isEmpty() ? box()->currentText() : box()->accessibleName();
            case QAccessible::Value:
                return box()->currentText();
            default:
                return QAccessibleWidget::text(t);
        }
    }
    QStringList actionNames() const override {
        // Both names listed here open the list in doAction, so the two methods and
        // keyBindingsForAction have to agree on them.
        return QStringList{showMenuAction(), pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString &action) override {
        if (action == showMenuAction() || action == pressAction())
            box()->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
    QStringList keyBindingsForAction(const QString &action) const override {
        if (action == showMenuAction() || action == pressAction())
            return {QStringLiteral("Alt+Down")};
        return QAccessibleWidget::keyBindingsForAction(action);
    }
};

}  // namespace

// The name must match exactly, so a subclass is served only when asked for under "QComboBox". Null
// means this function has no interface for the object.
QAccessibleInterface *namedComboAccessible(const QString &className, QObject *object) {
    auto *box = qobject_cast<QComboBox *>(object);
    if (className != QLatin1String("QComboBox") || !box)
        return nullptr;
    return new NamedComboAccessible(box);
}
