#pragma once
// Column widths of report grids that show text of any length within a width set for them.
#include "platform/ui/form_state.h"

#include <QHash>
#include <QList>

class QHeaderView;
class QTableView;

namespace ui {

// Shares the width among the grid's given columns by what each column's title and the rows it
// shows need (platform::shareByNeed), and what `alsoNeeded` gives a column (twips by column: the
// total shown under it).
void shareWidthByNeed(Grid grid, const QList<int>& columns, double twips, const QHash<int, double>& alsoNeeded = {});

// The same, except where that would cut a figure (an amount, a date, a number): then the figures
// take what their values need first and the texts share what is left. Where the figures alone do
// not fit, every column shares alike.
void shareWidthFiguresFirst(Grid grid, const QList<int>& figures, const QList<int>& texts, double twips,
                            const QHash<int, double>& alsoNeeded = {});

// The same as shareWidthByNeed, sharing what the given columns now take together.
void reshareByNeed(Grid grid, const QList<int>& columns);

// Widens each of the given columns (figures: amounts, dates, numbers) that is narrower than the
// values it shows need, so that none shows cut; its title may stay cut.
void widenToValues(Grid grid, const QList<int>& columns);

// Widens the given columns that show less than their title and rows need into the room the grid
// leaves free beside its columns, by what each lacks; no column is narrowed, and none grows past
// its need.
void widenIntoFreeRoom(Grid grid, const QList<int>& columns);

// The pixels the column's title needs in bold, as the header shows the titles of the columns a
// selected row runs through.
int titlePixels(const QHeaderView& header, int column);

// The pixels the grid needs to show its columns whole as they are now: their sections, beside its
// frame, its row titles and a vertical scroll bar.
int widthForColumns(const QTableView& view);

// The grid's columns that are not hidden.
QList<int> shownColumns(Grid grid);

}  // namespace ui
