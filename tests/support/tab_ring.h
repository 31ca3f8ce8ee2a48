#pragma once
// The Tab ring of a window, as Qt's own walk of the focus chain goes, worked out without pressing
// a key (a key would set off the boxes' leaving work): where Tab and Shift+Tab take the keyboard
// from each control.
#include <QList>
#include <QStringList>

class QWidget;

namespace tab_ring {

// Where Tab (forward) or Shift+Tab takes the keyboard from the control within the window (a
// frame's child window: its content); none when it stays.
QWidget* next(QWidget* window, QWidget* from, bool forward);

// The controls Tab (or Shift+Tab) goes through from the control until it comes back to it; when it
// never does, the walk up to where it starts going round without it, with the control it goes
// round to last.
QList<QWidget*> walk(QWidget* window, QWidget* start, bool forward);

// The boxes of the window the user types into or chooses in: its named, shown and enabled text
// boxes, combo boxes and lists that take Tab, outside its child windows.
QList<QWidget*> boxes(QWidget* window);

// What is wrong with the window's ring: a box Tab never reaches from the first box, Tab that does
// not come back to the first box, or Shift+Tab that goes another way round than Tab. Empty when
// the ring is whole.
QStringList faults(QWidget* window);

}  // namespace tab_ring
