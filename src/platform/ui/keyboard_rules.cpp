#include "platform/ui/keyboard_rules.h"

#include "platform/ui/window_helpers.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHash>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcutEvent>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace ui {
namespace {

const char* const typesTabsProperty = "ui_typesTabs";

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

void pressByAccessKey(QAbstractButton* button)
{
    if (leaveForButton(button, Qt::ShortcutFocusReason)) button->animateClick();
}

// Does what the key does for its owner, as Qt's own access keys do.
void activate(const Owner& owner)
{
    if (owner.menu) {
        static_cast<QMenuBar*>(owner.control)->setActiveAction(owner.menu);
    } else if (owner.tab >= 0) {
        static_cast<QTabBar*>(owner.control)->setCurrentIndex(owner.tab);
    } else if (auto* button = qobject_cast<QAbstractButton*>(owner.control)) {
        pressByAccessKey(button);
    } else {
        auto* label = qobject_cast<QLabel*>(owner.control);
        QWidget* target = label ? label->buddy() : owner.control;
        if (auto* button = qobject_cast<QAbstractButton*>(target))
            pressByAccessKey(button);
        else
            target->setFocus(Qt::ShortcutFocusReason);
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

// What is typed into the control replaces its value.
void selectValue(QWidget* control)
{
    if (auto* box = qobject_cast<QLineEdit*>(control))
        box->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
    else if (auto* list = qobject_cast<QComboBox*>(control); list && list->lineEdit())
        list->lineEdit()->selectAll();
}

// Where a grid's current cell stood when the grid was first shown (column, row; -1, -1 for none).
const char* const firstCellProperty = "ui_firstCell";

void rememberFirstCell(QTableView* grid)
{
    if (grid->property(firstCellProperty).isValid()) return;
    const QModelIndex cell = grid->currentIndex();
    grid->setProperty(firstCellProperty, cell.isValid() ? QPoint(cell.column(), cell.row()) : QPoint(-1, -1));
}

// A frame's child window was maximised when it was minimised, and is minimised still: Qt takes
// the maximised state away before the child has gone, as it shades it.
const char* const filledAsMinimisedProperty = "ui_filledAsMinimised";

void rememberFilling(QObject* watched, const QWindowStateChangeEvent& change)
{
    auto* child = qobject_cast<QMdiSubWindow*>(watched);
    if (!child) return;
    if (!child->isMinimized())
        child->setProperty(filledAsMinimisedProperty, false);
    else if (child->isMaximized() || change.oldState() & Qt::WindowMaximized)
        child->setProperty(filledAsMinimisedProperty, true);
}

// Where the keyboard last was in a frame's child window.
const char* const keyboardProperty = "ui_keyboard";
// The last control that had the keyboard in a window or a frame's child window, and the last one
// other than a button.
const char* const lastControlProperty = "ui_lastControl";
const char* const lastBoxProperty = "ui_lastBox";

// The window whose keyboard the control has: its frame's child window or its own window.
QWidget* keyboardWindowOf(QWidget* control)
{
    QMdiSubWindow* child = childWindowOf(control);
    return child ? child : control->window();
}

QWidget* remembered(QWidget* control, const char* property)
{
    return keyboardWindowOf(control)->property(property).value<QPointer<QWidget>>();
}

void rememberKeyboard(QWidget* control)
{
    QWidget* window = keyboardWindowOf(control);
    const QVariant kept = QVariant::fromValue(QPointer<QWidget>(control));
    window->setProperty(lastControlProperty, kept);
    if (!qobject_cast<QAbstractButton*>(control)) window->setProperty(lastBoxProperty, kept);
}

QWidget* lastBox(QWidget* control)
{
    QWidget* box = remembered(control, lastBoxProperty);
    return box && box->isVisible() && box->isEnabled() && keyboardWindowOf(box) == keyboardWindowOf(control) ? box
                                                                                                         : nullptr;
}

// The button itself disabled or hidden (not for a parent of it).
bool takenAway(const QAbstractButton* button)
{
    return button->parentWidget() && (!button->isEnabledTo(button->parentWidget()) || button->isHidden());
}

// Where Qt's handling of a press on the control puts the keyboard: on the control or the first of
// its parents that takes it by a click; none when one on the way has it already or none takes it.
QWidget* keyboardTakenByPress(QWidget* control)
{
    for (QWidget* widget = control; widget; widget = widget->parentWidget()) {
        QWidget* proxy = widget->focusProxy() ? widget->focusProxy() : widget;
        if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus
            && (proxy->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus)
            return widget;
        if (widget->isWindow() || proxy->hasFocus()) return nullptr;
    }
    return nullptr;
}

QPointer<QWidget> lastFocused(const QMdiSubWindow* child)
{
    return child->property(keyboardProperty).value<QPointer<QWidget>>();
}

// The frame's child window the widget is, or whose content it is.
QMdiSubWindow* childWindowShowing(QObject* widget)
{
    auto* child = qobject_cast<QMdiSubWindow*>(widget);
    if (!child && widget->isWidgetType()) {
        child = qobject_cast<QMdiSubWindow*>(static_cast<QWidget*>(widget)->parentWidget());
        if (child && child->widget() != widget) child = nullptr;
    }
    return child && child->mdiArea() ? child : nullptr;
}

// Once the child has gone, the frame goes back to the one current before it: Qt would activate
// whichever child comes next in its list or takes the focus as the child hides.
void goBack(const ChildGoing& going)
{
    QTimer::singleShot(0, going.previous(), [going, keyboard = lastFocused(going.previous())] {
        if (!going.stillGoing()) return;
        QMdiSubWindow* previous = going.previous();
        if (going.area()->currentSubWindow() != previous) going.area()->setActiveSubWindow(previous);
        // The area stays as it was: a child that filled it is followed by one that fills it.
        if (going.filled() && !previous->isMaximized()) previous->showMaximized();
        // The keyboard where it was in the child, not on the control Qt gave it to as the other hid.
        if (keyboard && keyboard->isVisible() && keyboard->isEnabled())
            keyboard->setFocus(Qt::OtherFocusReason);
        else if (!previous->isAncestorOf(QApplication::focusWidget()))
            previous->setFocus(Qt::OtherFocusReason);
    });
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
        case QEvent::Shortcut: return !pressedByShortcut(watched, static_cast<QShortcutEvent*>(event));
        case QEvent::MouseButtonPress: return pressedWithMouse(watched, *static_cast<QMouseEvent*>(event));
        case QEvent::Polish: polished(watched); return false;
        case QEvent::WindowStateChange:
            rememberFilling(watched, *static_cast<QWindowStateChangeEvent*>(event));
            return false;
        case QEvent::FocusIn: focused(watched); return false;
        case QEvent::FocusOut: left(watched, *static_cast<QFocusEvent*>(event)); return false;
        case QEvent::EnabledChange: buttonTakenAway(watched); return false;
        case QEvent::Show:
        case QEvent::Hide:
            if (!event->spontaneous()) shownOrHidden(watched, event->type() == QEvent::Show);
            if (event->type() == QEvent::Show && isModalWindow(watched)) ++modalsShown_;
            if (event->type() == QEvent::Hide && watched->isWidgetType()) hiding(static_cast<QWidget*>(watched));
            if (event->type() == QEvent::Hide && !event->spontaneous()) buttonTakenAway(watched);
            return false;
        case QEvent::ChildRemoved:
            // Before the frame, which would activate the child next in the order they were made.
            if (const auto going = ChildGoing::onRemoval(watched, static_cast<QChildEvent*>(event)->child()))
                goBack(*going);
            return false;
        default: return false;
        }
    }

private:
    struct FirstFocus {
        QPointer<QWidget> first;  // where the focus stood when the dialog was first shown
        QPointer<QWidget> atHide;  // and when it was last hidden
        bool hidden = false;
        bool learning = false;  // the dialog was first shown without it: it is where the focus first goes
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
        if (leaveTabTypingEditor(watched, *key)) return true;
        const bool closing =
            key->key() == Qt::Key_F4 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
        if (closing && closeChildWindow(static_cast<QWidget*>(watched))) return true;
        if (accessKey(*key).isNull()) return false;
        if (!std::exchange(takenHere_, false)) QApplication::beep();
        key->accept();
        return true;
    }

    // Qt presses a button by its access key without the keyboard leaving the box it is in. False
    // when the button is not to be pressed.
    static bool pressedByShortcut(QObject* watched, const QShortcutEvent* shortcut)
    {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        return !button || shortcut->isAmbiguous() || leaveForButton(button, Qt::ShortcutFocusReason);
    }

    static bool isModalWindow(const QObject* watched)
    {
        return watched->isWidgetType() && static_cast<const QWidget*>(watched)->isWindow()
            && static_cast<const QWidget*>(watched)->isModal();
    }

    // A press of the mouse as it comes to a window, before Qt gives the keyboard to the button
    // under it: the box left does its leaving work first, and a value it refuses keeps the press
    // from the button. A question asked on the way took the press's release: once it is
    // answered, the press is the button's click.
    bool pressedWithMouse(QObject* watched, const QMouseEvent& press)
    {
        auto* window = qobject_cast<QWindow*>(watched);
        if (!window || press.button() != Qt::LeftButton || QApplication::activePopupWidget()) return false;
        QAbstractButton* button = buttonAt(*window, press.position().toPoint());
        if (!button || !button->isEnabled() || button->hasFocus()) return false;
        if (!(button->focusPolicy() & Qt::ClickFocus)) return pressedKeepingKeyboard(button);
        const int asked = modalsShown_;
        if (!leaveForButton(button, Qt::MouseFocusReason)) return true;
        if (modalsShown_ == asked) return false;
        button->click();
        return true;
    }

    // A button that takes no keyboard by a click, pressed where Qt would give the keyboard to the
    // child window around it for a moment: the box would do its leaving work on the way, and a
    // question then would take the release. The box does it first, keeps the keyboard, and the
    // press is the button's click, unless the box refused its value.
    static bool pressedKeepingKeyboard(QAbstractButton* button)
    {
        const QPointer<QWidget> box = QApplication::focusWidget();
        if (!box || box->window() != button->window() || !(button->focusPolicy() & Qt::TabFocus)
            || !keyboardTakenByPress(button))
            return false;
        if (!leaveForButton(button, Qt::MouseFocusReason)) return true;
        if (box && box->isVisible() && box->isEnabled()) box->setFocus(Qt::MouseFocusReason);
        button->click();
        return true;
    }

    static QAbstractButton* buttonAt(const QWindow& window, QPoint place)
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->windowHandle() == &window) return qobject_cast<QAbstractButton*>(top->childAt(place));
        return nullptr;
    }

    // From an editor that types tabs, Ctrl+Tab moves on as Tab moves on from any other box.
    static bool leaveTabTypingEditor(QObject* watched, const QKeyEvent& key)
    {
        auto* editor = qobject_cast<QPlainTextEdit*>(watched);
        const bool tab = key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab;
        if (!editor || !typesTabs(editor) || !tab || !(key.modifiers() & Qt::ControlModifier)) return false;
        QKeyEvent plain(QEvent::KeyPress, key.key(), key.modifiers() & ~Qt::ControlModifier);
        editor->setTabChangesFocus(true);
        QCoreApplication::sendEvent(editor, &plain);
        editor->setTabChangesFocus(false);
        return true;
    }

    static void polished(QObject* watched)
    {
        if (auto* box = qobject_cast<QPlainTextEdit*>(watched))
            box->setTabChangesFocus(!typesTabs(box));
        else if (auto* text = qobject_cast<QTextEdit*>(watched))
            text->setTabChangesFocus(true);
    }

    void shownOrHidden(QObject* watched, bool showing)
    {
        if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow())
            showing ? shown(dialog) : hidden(dialog);
        else if (auto* grid = qobject_cast<QTableView*>(watched); grid && showing)
            rememberFirstCell(grid);
        else if (auto* child = qobject_cast<QMdiSubWindow*>(watched); child && showing)
            keyboardBackInto(child);
        else if (const auto going = showing ? std::nullopt : ChildGoing::onHide(watched))
            goBack(*going);
    }

    // Qt hides a child for a moment as it is maximised or restored (by "Limittäin" too), and the
    // keyboard moves on to the next control as it hides: shown again, the current child has it
    // back where it was.
    static void keyboardBackInto(QMdiSubWindow* child)
    {
        const QPointer<QWidget> keyboard = lastFocused(child);
        QWidget* focus = QApplication::focusWidget();
        if (!child->mdiArea() || child->mdiArea()->activeSubWindow() != child || !child->isAncestorOf(focus)) return;
        if (keyboard && keyboard != focus && keyboard->isVisible() && keyboard->isEnabled())
            keyboard->setFocus(Qt::OtherFocusReason);
    }

    void hiding(QWidget* widget)
    {
        QWidget* focus = QApplication::focusWidget();
        if (focus && (focus == widget || widget->isAncestorOf(focus))) {
            focusLeavesHidden_ = true;
            QTimer::singleShot(0, this, [this] { focusLeavesHidden_ = false; });
        }
    }

    void focused(QObject* watched)
    {
        // The window itself takes the focus for a moment as it is activated.
        if (!watched->isWidgetType() || static_cast<QWidget*>(watched)->isWindow()) return;
        auto* control = static_cast<QWidget*>(watched);
        // Qt gives the focus to a control out of sight too (a minimised child's grid).
        if (QMdiSubWindow* minimised = minimisedChildHolding(control)) {
            minimised->setFocus(Qt::OtherFocusReason);
            return;
        }
        // Not where Qt puts the focus as the control that had it hides: the next control of any child.
        if (!std::exchange(focusLeavesHidden_, false))
            if (QMdiSubWindow* child = childWindowOf(control))
                child->setProperty(keyboardProperty, QVariant::fromValue(QPointer<QWidget>(control)));
        rememberKeyboard(control);
        learnFirstFocus(control);
    }

    // Qt gives the keyboard of a button taken away to the next control in the Tab order, a button
    // the same work may have enabled; it goes back to the box the user was in.
    void left(QObject* watched, const QFocusEvent& leaving)
    {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && leaving.reason() == Qt::TabFocusReason && takenAway(button)) giveBackKeyboard(button);
    }

    // In a window that is not active (a question was answered and the window system has not
    // activated it again) Qt moves its keyboard from the button without telling: the button was the
    // last to have it.
    void buttonTakenAway(QObject* watched)
    {
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button && takenAway(button) && !button->isActiveWindow() && remembered(button, lastControlProperty) == button)
            giveBackKeyboard(button);
    }

    void giveBackKeyboard(QAbstractButton* button)
    {
        QWidget* box = lastBox(button);
        if (!box || box == QApplication::focusWidget()) return;
        focusLeavesHidden_ = false;
        box->setFocus(Qt::OtherFocusReason);
    }

    void learnFirstFocus(QWidget* control)
    {
        auto record = firstFocus_.find(qobject_cast<QDialog*>(control->window()));
        if (record == firstFocus_.end() || !record->learning || record->hidden) return;
        record->first = control;
        record->learning = false;
    }

    void shown(QDialog* dialog)
    {
        auto record = firstFocus_.find(dialog);
        if (record == firstFocus_.end()) {
            QWidget* first = dialog->focusWidget();
            firstFocus_.insert(dialog, {first, {}, false, !first});
            connect(dialog, &QObject::destroyed, this, [this, dialog] { firstFocus_.remove(dialog); });
            return;
        }
        // The program put the focus somewhere else while the dialog was hidden: it stays there.
        if (record->hidden && dialog->focusWidget() == record->atHide) {
            if (record->first) {
                record->first->setFocus();
                selectValue(record->first);
            } else if (QWidget* focused = dialog->focusWidget()) {
                focused->clearFocus();
            }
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
    int modalsShown_ = 0;
    // The control that had the focus is hiding: Qt gives the focus to the next one.
    bool focusLeavesHidden_ = false;
};

}  // namespace

std::optional<ChildGoing> ChildGoing::onHide(QObject* widget)
{
    QMdiSubWindow* child = childWindowShowing(widget);
    return child ? of(child->mdiArea(), child) : std::nullopt;
}

std::optional<ChildGoing> ChildGoing::onRemoval(QObject* workArea, const QObject* removed)
{
    auto* area = qobject_cast<QMdiArea*>(workArea->parent());
    return area && area->viewport() == workArea ? of(area, removed) : std::nullopt;
}

std::optional<ChildGoing> ChildGoing::of(QMdiArea* area, const QObject* child)
{
    QList<QMdiSubWindow*> history = area->subWindowList(QMdiArea::ActivationHistoryOrder);
    if (history.isEmpty() || history.last() != child) return std::nullopt;
    ChildGoing going;
    going.area_ = area;
    going.child_ = history.takeLast();
    going.filled_ = going.child_->isMaximized() || going.child_->property(filledAsMinimisedProperty).toBool();
    for (QMdiSubWindow* other : std::as_const(history))
        if (other->isVisible() && !other->isMinimized()) going.shown_ << other;
    if (going.shown_.isEmpty()) return std::nullopt;
    return going;
}

QMdiSubWindow* ChildGoing::previous() const
{
    return shown_.last();
}

bool ChildGoing::stillGoing() const
{
    if (!area_ || !previous() || !previous()->isVisible()) return false;
    const bool back = child_ && child_->isVisible() && child_->widget() && child_->widget()->isVisible();
    // Qt makes the next child in its history current, a minimised one too.
    QMdiSubWindow* current = area_->currentSubWindow();
    return !back && (!current || current == child_ || current->isMinimized() || shown_.contains(current));
}

bool leaveForButton(QAbstractButton* button, Qt::FocusReason reason)
{
    if (button->focusPolicy() == Qt::NoFocus || button->hasFocus()) return true;
    button->setFocus(reason);
    // A question the box asks on leaving has the keyboard while it is shown, and it may be given
    // back to the window later: where the window's keyboard stands tells whether the box let go.
    if (button->window()->focusWidget() != button) return false;
    // The button has the keyboard though the question kept it from being told.
    rememberKeyboard(button);
    return button->isVisible() && button->isEnabled();
}

void keepKeyboardRules()
{
    qApp->installEventFilter(new KeyboardRules(qApp));
}

void typeTabs(QPlainTextEdit* editor)
{
    editor->setProperty(typesTabsProperty, true);
    editor->setTabChangesFocus(false);
}

bool typesTabs(const QWidget* box)
{
    return box->property(typesTabsProperty).toBool();
}

bool typesIntoBox(const QKeyEvent& key)
{
    for (const QKeySequence::StandardKey change :
         {QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
        if (key.matches(change)) return true;
    if (key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete) return true;
    const Qt::KeyboardModifiers held =
        key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier | Qt::GroupSwitchModifier);
    return held == Qt::NoModifier && !key.text().isEmpty() && key.text().at(0).isPrint();
}

QChar accessKey(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers held = key.modifiers() & ~Qt::KeypadModifier;
    if (!(held & Qt::AltModifier) || (held & (Qt::ControlModifier | Qt::MetaModifier))) return {};
    if (key.key() <= 0 || key.key() > 0xff) return {};
    const QChar letter(key.key());
    return letter.isLetterOrNumber() ? letter.toLower() : QChar();
}

QChar mnemonic(const QString& caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&') continue;
        if (caption[i + 1] != u'&') return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

void activateChild(QMdiSubWindow* child)
{
    if (child->isMinimized()) child->showNormal();
    child->mdiArea()->setActiveSubWindow(child);
}

QMdiSubWindow* minimisedChildHolding(QWidget* control)
{
    QMdiSubWindow* child = childWindowOf(control);
    return child && child != control && child->isMinimized() ? child : nullptr;
}

void startOver(QWidget* window)
{
    for (QTableView* grid : window->findChildren<QTableView*>()) {
        const QVariant first = grid->property(firstCellProperty);
        if (!first.isValid() || !grid->model() || grid->model()->rowCount() == 0) continue;
        const QPoint cell = first.toPoint();
        const QModelIndex index = grid->model()->index(std::min(std::max(cell.y(), 0), grid->model()->rowCount() - 1),
                                                       cell.x() >= 0 ? cell.x() : firstVisibleColumn(*grid));
        grid->clearSelection();
        grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
        grid->scrollTo(index);
    }
}

}  // namespace ui
