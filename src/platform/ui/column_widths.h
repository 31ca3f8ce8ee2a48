#pragma once
// Column widths of report grids that show text of any length within a width set for them.
#include "platform/ui/form_state.h"

#include <QList>

namespace ui {

// Shares the width among the grid's given columns. When each column's title and the rows it
// shows fit in an even share, every column gets the even share; otherwise a column that needs less
// gets what it needs, and the columns that need more share the rest evenly, so that a long text
// is not cut while a short one stands wide.
void shareWidthByNeed(Grid grid, const QList<int>& columns, double twips);

// The same, sharing what the given columns now take together.
void reshareByNeed(Grid grid, const QList<int>& columns);

// The grid's columns that are not hidden.
QList<int> shownColumns(Grid grid);

}  // namespace ui
