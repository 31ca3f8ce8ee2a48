#pragma once
// The keyboard's way through a window built in code, where the order the controls were made in
// serves another purpose.
class QGridLayout;

namespace ui {

// Tab walks the controls of a table of controls as a bookkeeper reads the table: along a row, left
// to right, then the next row, whatever order they were made in (a column at a time, say, for the
// order of a settings file).
void tabAlongRows(const QGridLayout* table);

}  // namespace ui
