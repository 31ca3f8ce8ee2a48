#pragma once
// Enter in a dialog presses only the button the window names as its default. Qt makes every push
// button of a dialog an "auto default" one: a dialog shown without a default button makes its
// first such button the default, and a button that had the focus stays the default after the
// focus has left it, so that Enter in a text box would press a button the window never named
// (such as a browse button beside the box). The program's own buttons (the named ones; Qt's own
// dialogs keep their ways) are no auto defaults; Enter while one has the focus still presses it,
// as a focused button of a dialog is pressed, in every window.
//
// A window that is no dialog (a frame's child window, a window of its own) takes Enter and Esc as
// a dialog does, which Qt leaves to dialogs: Enter that no control took presses the default
// button the window names, Esc its cancel button. In every window Enter presses the default
// button as its click does: the box left first (keyboard_rules.h).
class QPushButton;

namespace ui {

// From now on, for every button of the program as it is readied to be shown.
void pressOnlyNamedDefaults();

// Esc presses the button in a window that is no dialog (a dialog's Esc rejects it).
void setCancelButton(QPushButton* button);

}  // namespace ui
