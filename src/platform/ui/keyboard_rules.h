#pragma once
// Rules of the keyboard that hold in every window of the program, so that the same keys do the
// same thing the second time:
// - A dialog shown again starts as it did the first time: the focus where it stood when the dialog
//   was first shown (its first control when none had it; a box's value selected), unless the program put it elsewhere
//   while the dialog was hidden. The boxes keep their values.
// - An access key (Alt with a letter or digit) that no shown, enabled control or menu of the
//   window takes types nothing; the program beeps.
// - In a frame's child window the child's own menus and controls take their access keys before the
//   frame's.
// - Ctrl+F4 closes the frame's active child window.
namespace ui {

// From now on the rules hold in every window.
void keepKeyboardRules();

}  // namespace ui
