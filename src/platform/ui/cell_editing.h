#pragma once
// Editing in a grid's cells as in every grid a bookkeeper knows: a cell reached by the keyboard
// takes what is typed in place of its value, also when its editor was opened by Tab from the cell
// before and the grid then showed its rows anew; F2 or a double click edits within the value, the
// cursor at its end.
class QTableView;

namespace ui {

// Gives the grid its cell editing; call before connecting to the grid's item delegate.
void editCellsAsTyped(QTableView& grid);

}  // namespace ui
