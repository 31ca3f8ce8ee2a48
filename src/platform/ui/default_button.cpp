#include "platform/ui/default_button.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

namespace {

// On the button itself, so that a window's own handling of the key comes first as before.
class EnterOnFocusedButton : public QObject {
public:
    // Recognised by its name: findChild cannot tell a class without a meta-object of its own from
    // any other child of the button.
    explicit EnterOnFocusedButton(QPushButton* button) : QObject(button) { setObjectName(name()); }
    static QString name() { return QStringLiteral("ui_EnterOnFocusedButton"); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) return false;
        auto* button = static_cast<QPushButton*>(watched);
        if (!qobject_cast<QDialog*>(button->window())) return false;
        button->click();
        return true;
    }
};

class NoAutoDefaults : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Polish) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || button->objectName().isEmpty()
            || button->findChild<QObject*>(EnterOnFocusedButton::name(), Qt::FindDirectChildrenOnly))
            return false;
        button->setAutoDefault(false);
        button->installEventFilter(new EnterOnFocusedButton(button));
        return false;
    }
};

}  // namespace

void pressOnlyNamedDefaults()
{
    qApp->installEventFilter(new NoAutoDefaults(qApp));
}

}  // namespace ui
