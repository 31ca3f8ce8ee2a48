#include "platform/ui/keyboard_rules.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTabBar>

#include <utility>

namespace ui {
namespace {

// The letter or digit of an access-key press (Alt, with Shift or without, and no Ctrl), lower
// case; null for any other key.
QChar accessKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    if (!(held & Qt::AltModifier) || (held & (Qt::ControlModifier | Qt::MetaModifier))) return {};
    if (key.key() <= 0 || key.key() > 0xff) return {};
    const QChar letter(key.key());
    return letter.isLetterOrNumber() ? letter.toLower() : QChar();
}

// The access key a caption gives ("&&" is a plain "&"), lower case.
QChar mnemonic(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

bool isMenu(const QObject* object)
{
    for (; object; object = object->parent())
        if (qobject_cast<const QMenu*>(object) || qobject_cast<const QMenuBar*>(object)) return true;
    return false;
}

QMdiSubWindow* childWindowOf(QWidget* widget)
{
    for (; widget && !widget->isWindow(); widget = widget->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(widget)) return child;
    return nullptr;
}

// What an access key leads to: a control, a tab of a tab bar or a menu of a menu bar.
struct Owner {
    QWidget* control;
    int tab = -1;
    QAction* menu = nullptr;
};

void addOwners(QWidget* control, QChar key, QList<Owner>& owners)
{
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        if (mnemonic(button->text()) == key) owners << Owner{button};
    } else if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->buddy() && mnemonic(label->text()) == key) owners << Owner{label};
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        if (mnemonic(box->title()) == key) owners << Owner{box};
    } else if (auto* tabs = qobject_cast<QTabBar*>(control)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabEnabled(i) && tabs->isTabVisible(i) && mnemonic(tabs->tabText(i)) == key)
                owners << Owner{tabs, i};
    } else if (auto* bar = qobject_cast<QMenuBar*>(control)) {
        for (QAction* menu : bar->actions())
            if (menu->isVisible() && menu->isEnabled() && mnemonic(menu->text()) == key) owners << Owner{bar, -1, menu};
    }
}

// The shown, enabled owners of the key within `scope`; with `outsideChildWindows`, not those
// inside a frame's child windows.
QList<Owner> ownersOf(QChar key, QWidget* scope, bool outsideChildWindows)
{
    QList<Owner> owners;
    for (QWidget* control : scope->findChildren<QWidget*>()) {
        if (!control->isVisible() || !control->isEnabled()) continue;
        if (outsideChildWindows && childWindowOf(control)) continue;
        addOwners(control, key, owners);
    }
    return owners;
}

// Does what the key does for its owner, as Qt's own access keys do.
void activate(const Owner& owner)
{
    if (owner.menu) {
        static_cast<QMenuBar*>(owner.control)->setActiveAction(owner.menu);
    } else if (owner.tab >= 0) {
        static_cast<QTabBar*>(owner.control)->setCurrentIndex(owner.tab);
    } else if (auto* button = qobject_cast<QAbstractButton*>(owner.control)) {
        button->animateClick();
    } else {
        auto* label = qobject_cast<QLabel*>(owner.control);
        QWidget* target = label ? label->buddy() : owner.control;
        target->setFocus(Qt::ShortcutFocusReason);
        if (auto* button = qobject_cast<QAbstractButton*>(target)) button->animateClick();
    }
}

// In a frame's child window, a key both the child and the frame take goes to the child's first
// owner; Qt would take turns between them.
bool takenByChildWindow(QWidget* focus, QChar key)
{
    QMdiSubWindow* child = childWindowOf(focus);
    if (!child || !child->widget()) return false;
    const QList<Owner> own = ownersOf(key, child->widget(), false);
    if (own.isEmpty() || ownersOf(key, child->window(), true).isEmpty()) return false;
    activate(own.first());
    return true;
}

// Closes the frame's child window the key was typed in (or the frame's active one).
bool closeChildWindow(QWidget* receiver)
{
    QMdiSubWindow* child = childWindowOf(receiver);
    if (!child)
        if (auto* area = receiver->window()->findChild<QMdiArea*>()) child = area->activeSubWindow();
    if (!child) return false;
    child->close();
    return true;
}

class KeyboardRules : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride: return shortcutOverride(watched, static_cast<QKeyEvent*>(event));
        case QEvent::KeyPress: return keyPress(watched, static_cast<QKeyEvent*>(event));
        case QEvent::Show:
        case QEvent::Hide:
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow() && !event->spontaneous())
                event->type() == QEvent::Show ? shown(dialog) : hidden(dialog);
            return false;
        default: return false;
        }
    }

private:
    struct FirstFocus {
        QPointer<QWidget> first;  // where the focus stood when the dialog was first shown
        QPointer<QWidget> atHide;  // and when it was last hidden
        bool hidden = false;
    };

    static bool keyForWindow(QObject* watched)
    {
        return watched->isWidgetType() && !QApplication::activePopupWidget() && !isMenu(watched);
    }

    // Taken here, the key is not offered to Qt's access keys; its press then comes to the control.
    bool shortcutOverride(QObject* watched, QKeyEvent* key)
    {
        const QChar letter = accessKey(*key);
        if (letter.isNull() || !keyForWindow(watched) || !takenByChildWindow(static_cast<QWidget*>(watched), letter))
            return false;
        takenHere_ = true;
        key->accept();
        return true;
    }

    // A key press that reaches a control with Alt held was taken by no access key (or was taken
    // above): it types nothing.
    bool keyPress(QObject* watched, QKeyEvent* key)
    {
        if (!keyForWindow(watched)) return false;
        const bool closing =
            key->key() == Qt::Key_F4 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (closing && closeChildWindow(static_cast<QWidget*>(watched))) return true;
        if (accessKey(*key).isNull()) return false;
        if (!std::exchange(takenHere_, false)) QApplication::beep();
        key->accept();
        return true;
    }

    void shown(QDialog* dialog)
    {
        auto record = firstFocus_.find(dialog);
        if (record == firstFocus_.end()) {
            firstFocus_.insert(dialog, {dialog->focusWidget(), {}, false});
            connect(dialog, &QObject::destroyed, this, [this, dialog] { firstFocus_.remove(dialog); });
            return;
        }
        // The program put the focus somewhere else while the dialog was hidden: it stays there.
        if (record->hidden && dialog->focusWidget() == record->atHide) {
            if (record->first) {
                record->first->setFocus();
                // What is typed replaces the value, as in a box the keyboard enters.
                if (auto* box = qobject_cast<QLineEdit*>(record->first.data())) box->selectAll();
            }
            else if (QWidget* focused = dialog->focusWidget())
                focused->clearFocus();
        }
        record->hidden = false;
    }

    void hidden(QDialog* dialog)
    {
        auto record = firstFocus_.find(dialog);
        if (record == firstFocus_.end()) return;
        record->atHide = dialog->focusWidget();
        record->hidden = true;
    }

    QHash<QDialog*, FirstFocus> firstFocus_;
    bool takenHere_ = false;
};

}  // namespace

void keepKeyboardRules()
{
    qApp->installEventFilter(new KeyboardRules(qApp));
}

}  // namespace ui
