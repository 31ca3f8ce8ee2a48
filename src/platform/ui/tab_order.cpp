#include "platform/ui/tab_order.h"

#include "platform/ui/window_helpers.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSet>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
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

namespace {

// Watches the grid, and each cell editor as it takes the focus from the grid: an editor's keys
// come here before they reach the grid's delegate, which would move on to the next cell.
class EdgeExit : public QObject {
public:
    explicit EdgeExit(QTableView& grid) : QObject(&grid), grid_(grid) { grid.installEventFilter(this); }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == &grid_ && event->type() == QEvent::FocusOut) {
            QWidget* editor = QApplication::focusWidget();
            if (editor && grid_.viewport()->isAncestorOf(editor)) editor->installEventFilter(this);
            return false;
        }
        if (event->type() != QEvent::KeyPress || !grid_.tabKeyNavigation()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return false;
        const bool back = key->key() == Qt::Key_Backtab
            || (key->key() == Qt::Key_Tab && (key->modifiers() & Qt::ShiftModifier));
        if ((key->key() != Qt::Key_Tab && !back) || !atEdge(back)) return false;
        leave(back);
        return true;
    }

private:
    // On the first cell going back, on the last going on, or on no cell at all.
    bool atEdge(bool back) const
    {
        const QModelIndex current = grid_.currentIndex();
        if (!current.isValid()) return true;
        if (back) return current.row() == 0 && current.column() == firstVisibleColumn(grid_);
        return current.row() == grid_.model()->rowCount() - 1 && current.column() == lastVisibleColumn(grid_);
    }

    // The grid takes the focus back from its editor, which then stores its value and closes; Tab
    // without the grid's own cell moves then takes the focus on as from any other control.
    void leave(bool back)
    {
        if (!grid_.hasFocus()) grid_.setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        grid_.setTabKeyNavigation(false);
        QKeyEvent tab(QEvent::KeyPress, back ? Qt::Key_Backtab : Qt::Key_Tab,
                      back ? Qt::ShiftModifier : Qt::NoModifier);
        QCoreApplication::sendEvent(&grid_, &tab);
        grid_.setTabKeyNavigation(true);
    }

    QTableView& grid_;
};

void showTab(QTabWidget& tabs, int step)
{
    if (tabs.count() > 0) tabs.setCurrentIndex((tabs.currentIndex() + step + tabs.count()) % tabs.count());
}

}  // namespace

void leaveAtEdges(QTableView& grid)
{
    new EdgeExit(grid);
}

void switchTabsByKeys(QTabWidget& tabs)
{
    const std::pair<QKeyCombination, int> keys[] = {
        {Qt::CTRL | Qt::Key_Tab, 1},
        {Qt::CTRL | Qt::Key_PageDown, 1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Tab, -1},
        {Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab, -1},
        {Qt::CTRL | Qt::Key_PageUp, -1},
    };
    for (const auto& [key, step] : keys) {
        auto* shortcut = new QShortcut(QKeySequence(key), &tabs);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, &tabs, [&tabs, step = step] { showTab(tabs, step); });
    }
}

void placeStrip(QTabWidget& tabs, QWidget* before, QWidget* after)
{
    QTabBar* strip = tabs.tabBar();
    tabs.setFocusProxy(nullptr);
    tabs.setFocusPolicy(Qt::NoFocus);
    QWidget::setTabOrder(before, strip);
    QWidget::setTabOrder(strip, after);
}

void focusToReplace(QLineEdit* box)
{
    box->setFocus();
    box->selectAll();
    // While another box is losing the focus (a refused value taken back), that box's own
    // handling of the loss, which comes after, clears the selection: it is made again once the
    // focus has settled.
    QMetaObject::invokeMethod(box, &QLineEdit::selectAll, Qt::QueuedConnection);
}

}  // namespace ui
