#pragma once
// Column widths of report grids that show text of any length within a width set for them.
#include "platform/ui/form_state.h"

#include <QList>

namespace ui {

// Shares the width among the grid's given columns by what each column's title and the rows it
// shows need (platform::shareByNeed).
void shareWidthByNeed(Grid grid, const QList<int>& columns, double twips);

// The same, sharing what the given columns now take together.
void reshareByNeed(Grid grid, const QList<int>& columns);

// The grid's columns that are not hidden.
QList<int> shownColumns(Grid grid);

}  // namespace ui
