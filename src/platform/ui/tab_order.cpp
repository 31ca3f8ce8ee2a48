#include "platform/ui/tab_order.h"

#include <QGridLayout>
#include <QSet>
#include <QWidget>

namespace ui {

void tabAlongRows(const QGridLayout* table)
{
    QSet<QWidget*> placed;
    QWidget* previous = nullptr;
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QLayoutItem* item = table->itemAtPosition(row, column);
            QWidget* control = item ? item->widget() : nullptr;
            if (!control || !(control->focusPolicy() & Qt::TabFocus) || placed.contains(control)) continue;
            if (previous) QWidget::setTabOrder(previous, control);
            placed.insert(control);
            previous = control;
        }
    }
}

}  // namespace ui
