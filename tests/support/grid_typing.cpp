#include "support/grid_typing.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

QLineEdit* openCellEditor(const QTableView& grid)
{
    for (QLineEdit* editor : grid.viewport()->findChildren<QLineEdit*>())
        if (editor->isVisible()) return editor;
    return nullptr;
}

QString typeIntoCell(QTableView& grid, const QModelIndex& cell, const QString& text,
                     const std::function<void()>& meanwhile)
{
    grid.setFocus();
    grid.setCurrentIndex(cell);
    QTest::keyClick(&grid, Qt::Key_F2);
    // Run also where no editor opened: a second workstation started in `meanwhile` comes to its
    // role through the same steps of the test.
    if (meanwhile) meanwhile();
    grid.viewport()->repaint();
    QLineEdit* editor = openCellEditor(grid);
    if (!editor) return {};
    QTest::keyClicks(editor, text);
    return storeOpenEditor(grid);
}

QString storeOpenEditor(QTableView& grid)
{
    QLineEdit* editor = openCellEditor(grid);
    if (!editor) return {};
    // The delegate stores the cell once the key has reached the editor; a refused value comes back
    // in an editor opened anew after that.
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const QLineEdit* again = openCellEditor(grid);
    return again ? again->text() : QString();
}
