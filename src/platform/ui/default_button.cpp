#include "platform/ui/default_button.h"

#include "platform/ui/keyboard_rules.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>

#include <algorithm>
#include <initializer_list>

namespace ui {

namespace {

const char* const cancelProperty = "ui_cancel";

bool isPlainKey(const QKeyEvent& key, std::initializer_list<int> keys)
{
    return (key.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && std::ranges::count(keys, key.key()) > 0;
}

bool isEnter(const QKeyEvent& key)
{
    return isPlainKey(key, {Qt::Key_Return, Qt::Key_Enter});
}

// The window the widget's keys belong to: a frame's child window (its content) or a window.
QWidget* keyWindowOf(QWidget* widget)
{
    for (; !widget->isWindow(); widget = widget->parentWidget())
        if (qobject_cast<QMdiSubWindow*>(widget->parentWidget())) return widget;
    return widget;
}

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
        if (event->type() != QEvent::KeyPress || !isEnter(*static_cast<QKeyEvent*>(event))) return false;
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
};

// The shown button of the window that Enter (the default) or Esc (the cancel button) presses.
QPushButton* buttonForKey(QWidget* window, bool enter)
{
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        const bool named = enter ? button->isDefault() : button->property(cancelProperty).toBool();
        if (named && button->isVisible() && keyWindowOf(button) == window) return button;
    }
    return nullptr;
}

class NoAutoDefaults : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) return keyLeftToWindow(watched, *static_cast<QKeyEvent*>(event));
        if (event->type() != QEvent::Polish) return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || button->objectName().isEmpty()
            || button->findChild<QObject*>(EnterOnFocusedButton::name(), Qt::FindDirectChildrenOnly))
            return false;
        button->setAutoDefault(false);
        button->installEventFilter(new EnterOnFocusedButton(button));
        return false;
    }

private:
    // A key no control of the window took comes to the window last, before its frame. Enter
    // presses the default button as a click does, the box it leaves first; a dialog's Esc is the
    // dialog's own.
    static bool keyLeftToWindow(QObject* watched, const QKeyEvent& key)
    {
        const bool enter = isEnter(key);
        if ((!enter && !isPlainKey(key, {Qt::Key_Escape})) || !watched->isWidgetType()) return false;
        auto* window = static_cast<QWidget*>(watched);
        if (keyWindowOf(window) != window || (!enter && qobject_cast<QDialog*>(window))) return false;
        QPushButton* button = buttonForKey(window, enter);
        if (!button) return false;
        if (button->isEnabled() && (!enter || leaveForButton(button, Qt::ShortcutFocusReason))) button->click();
        return true;
    }
};

}  // namespace

void pressOnlyNamedDefaults()
{
    qApp->installEventFilter(new NoAutoDefaults(qApp));
}

void setCancelButton(QPushButton* button)
{
    button->setProperty(cancelProperty, true);
}

}  // namespace ui
