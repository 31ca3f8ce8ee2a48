#pragma once
// Rules of the keyboard that hold in every window of the program, so that the same keys do the
// same thing the second time:
// - A dialog shown again starts as it did the first time: the focus where it stood when the dialog
//   was first shown (where it first went when the dialog showed without one, which is where the
//   window's activation put it), with the box's value selected, so that what is typed replaces it,
//   unless the program put the focus elsewhere while the dialog was hidden. The boxes keep their
//   values.
// - An access key (Alt with a letter or digit) that no shown, enabled control or menu of the
//   window takes types nothing; the program beeps.
// - An access key of a button, a click of it and Enter on a window's default button act as one:
//   the keyboard goes to the button first, so that the box it leaves does its work on leaving
//   (filling other boxes, checking its value, asking whether to keep it) before the button's; the
//   button is then pressed, a question answered on the way or not, unless that work kept the
//   keyboard in the box (a value refused). A question takes the release of a mouse press with
//   it: once answered, the press is the button's click. A button that takes no keyboard by a click
//   (the data control's record buttons) is pressed alike where the press would take the keyboard
//   from the box all the same (a frame's child window takes it), and the keyboard then stays in
//   the box.
// - A button the program takes away (disables or hides) while it has the keyboard, as a save does
//   with its own button, gives the keyboard back to the box the user was last in, not to the next
//   control in the Tab order: that may be a button the same work enabled, a delete button.
// - In a frame's child window the child's own menus and controls take their access keys before the
//   frame's.
// - Ctrl+F4 closes the frame's active child window. A child window that closes or hides while it
//   is the current one gives the frame back to the child current before it, with the keyboard
//   where it was in that child, and filling the work area when the one that went filled it;
//   not to whichever child Qt finds next. A child minimised goes as one closed does, and one
//   minimised is never gone back to.
// - A minimised child window never takes the keyboard: its controls are out of sight, and what
//   is typed would change what nobody sees. Made active, it keeps the keyboard on its icon.
// - Tab in a multi-line box moves the focus on, as from any other control; neither Tab nor
//   Ctrl+Tab types a tab character into it. A plain-text editor (typeTabs) takes Tab as a tab
//   character instead, and Ctrl+Tab and Ctrl+Shift+Tab move on from it.
// - A window started over for its next entry (startOver) has every grid on the cell it started on.
#include <QChar>
#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <optional>

class QAbstractButton;
class QKeyEvent;
class QPlainTextEdit;

namespace ui {

// From now on the rules hold in every window.
void keepKeyboardRules();

// The editor takes Tab as a tab character: a plain-text editor of files that hold tabs.
void typeTabs(QPlainTextEdit* editor);
bool typesTabs(const QWidget* box);

// Gives the keyboard to the button as its press does, so that the box it leaves does its leaving
// work first. False when that work kept the keyboard (a value refused) or took the button away:
// the button is not to be pressed.
bool leaveForButton(QAbstractButton* button, Qt::FocusReason reason);

// A key that changes what a box holds as it reaches it: a character, Backspace or Delete, or the
// keys that cut, paste, undo and redo; not one that moves on, moves the cursor or copies.
bool typesIntoBox(const QKeyEvent& key);

// The letter or digit of an access-key press (Alt, with Shift or without, and no Ctrl), lower
// case; null for any other key.
QChar accessKey(const QKeyEvent& key);
// The access key a caption gives ("&&" is a plain "&"), lower case; null for none.
QChar mnemonic(const QString& caption);

// Makes the child the frame's active one, restored first when it is minimised, as the platform's
// window list does.
void activateChild(QMdiSubWindow* child);

// The minimised child window of a frame whose content holds the control; none when the control
// is in no such window.
QMdiSubWindow* minimisedChildHolding(QWidget* control);

// The window's grids back on the cells they stood on when each was first shown (on the first cell
// the grid shows when it had none then), so that the keys that went through the window's first
// entry go through the next one the same way. A grid not shown yet starts as it would have.
void startOver(QWidget* window);

// A frame's current child window going: hidden, itself or its content (a window unloaded by code
// hides its content only), or taken out of the frame's work area as it closes. The frame goes
// back to the child current before it once the going is done.
class ChildGoing {
public:
    // For the hide of the widget, or the removal of a child from a frame's work area; none when it
    // is not the frame's current child or when no other child is shown.
    static std::optional<ChildGoing> onHide(QObject* widget);
    static std::optional<ChildGoing> onRemoval(QObject* workArea, const QObject* removed);

    QMdiArea* area() const { return area_; }
    // The child the frame goes back to: the one current before, among those shown then.
    QMdiSubWindow* previous() const;
    // The child going filled the work area.
    bool filled() const { return filled_; }
    // Once the going is done: the frame is to go back. Not when the child is back (a child hides
    // for a moment as it is maximised or restored), nor when a child shown since is the current
    // one; a minimised one Qt made current is passed over.
    bool stillGoing() const;

private:
    static std::optional<ChildGoing> of(QMdiArea* area, const QObject* child);

    QPointer<QMdiArea> area_;
    QPointer<QMdiSubWindow> child_;
    QList<QPointer<QMdiSubWindow>> shown_;
    bool filled_ = false;
};

}  // namespace ui
