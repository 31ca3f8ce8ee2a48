#include "platform/ui/column_widths.h"

#include <QHeaderView>
#include <QMap>
#include <QTableView>

#include <algorithm>

namespace ui {

namespace {

// What each column needs to show its title and the rows the view has laid out, in twips.
QMap<int, double> widthsNeeded(const QTableView* view, const QList<int>& columns)
{
    const double twipsPerPixel = 1440.0 / view->logicalDpiX();
    const auto* items = static_cast<const QAbstractItemView*>(view);
    QMap<int, double> needs;
    for (const int column : columns)
        needs.insert(column,
                     qMax(view->horizontalHeader()->sectionSizeHint(column), items->sizeHintForColumn(column)) *
                         twipsPerPixel);
    return needs;
}

}  // namespace

void shareWidthByNeed(Grid grid, const QList<int>& columns, double twips)
{
    if (columns.isEmpty()) return;
    QMap<int, double> needs = widthsNeeded(grid.view(), columns);
    const double even = twips / double(columns.size());
    QMap<int, double> widths;
    for (const int column : columns) widths.insert(column, even);
    if (*std::max_element(needs.cbegin(), needs.cend()) > even) {
        // Columns that need no more than an even share of what is left take what they need, until
        // every column left needs more; those share the rest. When all have what they need, the
        // rest is spread over them all.
        double left = twips;
        for (bool settled = true; settled && !needs.isEmpty();) {
            settled = false;
            const double share = left / double(needs.size());
            for (auto need = needs.begin(); need != needs.end();) {
                if (need.value() > share) {
                    ++need;
                    continue;
                }
                settled = true;
                left -= need.value();
                widths[need.key()] = need.value();
                need = needs.erase(need);
            }
        }
        if (needs.isEmpty())
            for (double& width : widths) width += left / double(widths.size());
        for (auto need = needs.cbegin(); need != needs.cend(); ++need) widths[need.key()] = left / double(needs.size());
    }
    for (auto width = widths.cbegin(); width != widths.cend(); ++width) grid.setColumnWidth(width.key(), width.value());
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
