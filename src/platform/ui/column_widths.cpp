#include "platform/ui/column_widths.h"

#include "platform/share_by_need.h"

#include <QHeaderView>
#include <QTableView>

#include <numeric>

namespace ui {

namespace {

// What each column needs to show its title (unless left out) and the rows the view has laid out,
// in twips.
QList<double> widthsNeeded(const QTableView* view, const QList<int>& columns, const QHash<int, double>& alsoNeeded,
                           bool titles = true)
{
    const double twipsPerPixel = 1440.0 / view->logicalDpiX();
    const auto* items = static_cast<const QAbstractItemView*>(view);
    QList<double> needs;
    for (const int column : columns) {
        const int title = titles ? view->horizontalHeader()->sectionSizeHint(column) : 0;
        needs << qMax(qMax(title, items->sizeHintForColumn(column)) * twipsPerPixel, alsoNeeded.value(column));
    }
    return needs;
}

}  // namespace

void shareWidthByNeed(Grid grid, const QList<int>& columns, double twips, const QHash<int, double>& alsoNeeded)
{
    const QList<double> widths = platform::shareByNeed(widthsNeeded(grid.view(), columns, alsoNeeded), twips);
    for (qsizetype i = 0; i < columns.size(); ++i) grid.setColumnWidth(columns[i], widths[i]);
}

void shareWidthFiguresFirst(Grid grid, const QList<int>& figures, const QList<int>& texts, double twips,
                            const QHash<int, double>& alsoNeeded)
{
    const QList<int> columns = figures + texts;
    const QList<double> needs = widthsNeeded(grid.view(), columns, alsoNeeded);
    QList<double> widths = platform::shareByNeed(needs, twips);
    // A figure's title may be cut, the figure not.
    const QList<double> figureNeeds = widthsNeeded(grid.view(), figures, alsoNeeded, false);
    const double forFigures = std::accumulate(figureNeeds.cbegin(), figureNeeds.cend(), 0.0);
    bool figuresCut = false;
    for (qsizetype i = 0; i < figures.size(); ++i) figuresCut |= widths[i] < figureNeeds[i];
    if (figuresCut && forFigures <= twips) {
        const QList<double> forTexts = platform::shareByNeed(needs.sliced(figures.size()), twips - forFigures);
        widths = figureNeeds + forTexts;
    }
    for (qsizetype i = 0; i < columns.size(); ++i) grid.setColumnWidth(columns[i], widths[i]);
}

void reshareByNeed(Grid grid, const QList<int>& columns)
{
    double twips = 0;
    for (const int column : columns) twips += grid.columnWidth(column);
    shareWidthByNeed(grid, columns, twips);
}

void widenToValues(Grid grid, const QList<int>& columns)
{
    const QList<double> needs = widthsNeeded(grid.view(), columns, {}, false);
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (grid.columnWidth(columns[i]) < needs[i]) grid.setColumnWidth(columns[i], needs[i]);
}

void widenIntoFreeRoom(Grid grid, const QList<int>& columns)
{
    const QTableView* view = grid.view();
    const double twipsPerPixel = 1440.0 / view->logicalDpiX();
    // A pixel kept back, so that rounding never makes the grid scroll.
    const double free = (view->viewport()->width() - view->horizontalHeader()->length() - 1) * twipsPerPixel;
    if (free <= 0) return;
    const QList<double> needs = widthsNeeded(view, columns, {});
    QList<double> lacks;
    double lacking = 0;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        lacks << qMax(0.0, needs[i] - grid.columnWidth(columns[i]));
        lacking += lacks.last();
    }
    if (lacking <= 0) return;
    const QList<double> more = lacking <= free ? lacks : platform::shareByNeed(lacks, free);
    for (qsizetype i = 0; i < columns.size(); ++i)
        if (lacks[i] > 0) grid.setColumnWidth(columns[i], grid.columnWidth(columns[i]) + qMin(more[i], lacks[i]));
}

QList<int> shownColumns(Grid grid)
{
    QList<int> shown;
    for (int column = 0; column < grid.columnCount(); ++column)
        if (!grid.isColumnHidden(column)) shown << column;
    return shown;
}

}  // namespace ui
