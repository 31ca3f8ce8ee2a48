#include "platform/ui/column_widths.h"

#include <QFont>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

// A column is widened to what the grid itself measures for its cells, however many of them repeat
// one text: a cell like another in all but its font, or a long text among many short ones, counts.
TEST(ColumnWidths, AColumnIsWidenedToWhatItsCellsNeed)
{
    QFont bold;
    bold.setBold(true);
    const struct {
        const char* what;
        int longRow;  // the row with the long text, -1 for none
        int boldRow;  // the row shown in bold, -1 for none
    } cases[] = {{"a long text in the middle", 150, -1}, {"a bold row", -1, 7}, {"both", 299, 0}};
    for (const auto& c : cases) {
        QStandardItemModel model(300, 1);
        for (int row = 0; row < model.rowCount(); ++row) {
            model.setData(model.index(row, 0),
                          row == c.longRow ? QStringLiteral("1 234 567,89 kaikkiaan") : QStringLiteral("12,50"));
            if (row == c.boldRow) model.setData(model.index(row, 0), bold, Qt::FontRole);
        }
        QTableView grid;
        grid.setModel(&model);
        const int needed = static_cast<QAbstractItemView&>(grid).sizeHintForColumn(0);
        grid.setColumnWidth(0, 5);
        ui::widenToValues(&grid, {0});
        EXPECT_EQ(grid.columnWidth(0), needed) << c.what;
    }
}

// A column of figures is as wide as the grid itself measures it in a font that sets every digit
// alike, and in one that draws two ones nearer each other than two twos (where the system has it):
// there a row of ones measured first does not stand for the twos.
TEST(ColumnWidths, FiguresAreAsWideAsTheGridMeasuresThemInTheirFont)
{
    for (const char* family : {"DejaVu Sans", "Liberation Serif"}) {
        QStandardItemModel model(300, 1);
        for (int row = 0; row < model.rowCount(); ++row)
            model.setData(model.index(row, 0),
                          row == 0 ? QStringLiteral("11111,11") : QStringLiteral("2222%1,22").arg(row % 10));
        QTableView grid;
        grid.setFont(QFont(QString::fromLatin1(family), 9));
        grid.setModel(&model);
        const int needed = static_cast<QAbstractItemView&>(grid).sizeHintForColumn(0);
        grid.setColumnWidth(0, 5);
        ui::widenToValues(&grid, {0});
        EXPECT_EQ(grid.columnWidth(0), needed) << family;
    }
}
