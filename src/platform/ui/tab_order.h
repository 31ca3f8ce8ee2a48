#pragma once
// The keyboard's way through a window built in code, where the order the controls were made in
// serves another purpose; into and out of its grids and between its tabs; and into a box whose
// value the user is to replace.
class QGridLayout;
class QLineEdit;
class QTabWidget;
class QTableView;

namespace ui {

// Tab walks the controls of a table of controls as a bookkeeper reads the table: along a row, left
// to right, then the next row, whatever order they were made in (a column at a time, say, for the
// order of a settings file).
void tabAlongRows(const QGridLayout* table);

// Tab and Shift+Tab go from cell to cell of the grid, and from its last cell and its first cell
// on to the controls after and before it, also from a cell being edited, whose value is stored
// first. Without this a grid that moves by Tab keeps the keyboard for good.
void leaveAtEdges(QTableView& grid);

// Ctrl+Tab and Ctrl+PgDn show the next tab, Ctrl+Shift+Tab and Ctrl+PgUp the one before, from
// anywhere in the window, a grid's cell included; past the last tab comes the first.
void switchTabsByKeys(QTabWidget& tabs);

// Tab goes from `before` to the tab strip and from the strip to `after`. The tab widget itself
// gives the keyboard to its strip and stays where it was made in the Tab order, where it would take
// Tab round to the strip again from there, past every control between (the window's boxes).
void placeStrip(QTabWidget& tabs, QWidget* before, QWidget* after);

// The program puts the user into a box whose value is to be typed anew (the next invoice's
// amount, a value refused): the box takes the focus with its value selected, so that what is
// typed replaces the value instead of being added to it.
void focusToReplace(QLineEdit* box);

}  // namespace ui
