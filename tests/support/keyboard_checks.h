#pragma once
// Every window a test shows (installed by the shared test environment) keeps the keyboard's rules
// (platform/ui/keyboard_rules.h), so that a window that breaks one fails whichever test shows it:
// - a dialog shown again gets the focus where it first got it the first time (unless the program
//   put it elsewhere while the dialog was hidden), a box's value selected there;
// - a click of a clearing or saving-and-going-on button ("T&yhjennä", "&Tallenna, jatka") that
//   changed a grid leaves that grid on the cell it started on when first shown;
// - a child window of a frame that closes, hides or is minimised while active gives the frame
//   back to the child that was active before it and is not minimised;
// - no key goes to a control of a minimised child window;
// - a button pressed by its access key has the keyboard, which has left the box it was in;
// - every multi-line box moves the focus on with Tab, except a plain-text editor's, which types it.
class QObject;

namespace keyboard_checks {

// The checks, from now on; `parent` owns them.
void install(QObject* parent);

}  // namespace keyboard_checks
