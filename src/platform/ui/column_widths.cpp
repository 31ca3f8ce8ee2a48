#include "platform/ui/column_widths.h"

#include "platform/share_by_need.h"

#include <QHeaderView>
#include <QTableView>

namespace ui {

namespace {

// What each column needs to show its title and the rows the view has laid out, in twips.
QList<double> widthsNeeded(const QTableView* view, const QList<int>& columns)
{
    const double twipsPerPixel = 1440.0 / view->logicalDpiX();
    const auto* items = static_cast<const QAbstractItemView*>(view);
    QList<double> needs;
    for (const int column : columns)
        needs << qMax(view->horizontalHeader()->sectionSizeHint(column), items->sizeHintForColumn(column))
                * twipsPerPixel;
    return needs;
}

}  // namespace

void shareWidthByNeed(Grid grid, const QList<int>& columns, double twips)
{
    const QList<double> widths = platform::shareByNeed(widthsNeeded(grid.view(), columns), twips);
    for (qsizetype i = 0; i < columns.size(); ++i) grid.setColumnWidth(columns[i], widths[i]);
}

void reshareByNeed(Grid grid, const QList<int>& columns)
{
    double twips = 0;
    for (const int column : columns) twips += grid.columnWidth(column);
    shareWidthByNeed(grid, columns, twips);
}

QList<int> shownColumns(Grid grid)
{
    QList<int> shown;
    for (int column = 0; column < grid.columnCount(); ++column)
        if (!grid.isColumnHidden(column)) shown << column;
    return shown;
}

}  // namespace ui
