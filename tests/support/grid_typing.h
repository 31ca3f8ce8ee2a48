#pragma once
// Typing into a grid's cell as a user does: the cell's editor opened by F2, text typed, Enter.
#include <QModelIndex>
#include <QString>

#include <functional>

class QLineEdit;
class QTableView;

// The line edit the grid has open on a cell; none when no editor is open.
QLineEdit* openCellEditor(const QTableView& grid);

// Opens the cell's editor with F2, runs `meanwhile` while it is open, paints the grid anew so that
// its lines show the rows as they are now, then types the text and presses Enter. What the grid
// opens on the cell again once the store has run: the text left in the editor, or an empty text
// when no editor is open.
QString typeIntoCell(QTableView& grid, const QModelIndex& cell, const QString& text,
                     const std::function<void()>& meanwhile = {});

// Enter in the editor open on the grid; what `typeIntoCell` gives.
QString storeOpenEditor(QTableView& grid);
