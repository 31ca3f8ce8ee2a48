#include "platform/ui/cell_editing.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

namespace ui {

namespace {

// The view opens every editor with its text selected, so that the first key typed replaces it.
// This delegate keeps it so when the rows are shown anew under an open editor, leaves alone what
// the user has typed there, and takes the selection away when the user asked to edit within the
// value.
class CellDelegate : public QStyledItemDelegate {
public:
    explicit CellDelegate(QTableView& grid) : QStyledItemDelegate(&grid), grid_(grid), viewport_(grid.viewport())
    {
        grid.installEventFilter(this);
        grid.viewport()->installEventFilter(this);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (editor) editor->installEventFilter(const_cast<CellDelegate*>(this));
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && line->isModified()) return;  // what the user typed stays until it is stored
        const bool wholeSelected = line && line->selectedText() == line->text();
        QStyledItemDelegate::setEditorData(editor, index);
        if (wholeSelected) line->selectAll();
    }

    // An editor left as it was opened stores nothing: Tab from the last cell opens one on the line
    // for a new row, and its empty text stored when the focus leaves would add an empty row.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        if (line && !line->isModified()) return;
        QStyledItemDelegate::setModelData(editor, model, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (object == &grid_) {
            if (event->type() == QEvent::KeyPress) within_ = static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2;
            return false;
        }
        if (object == viewport_) {
            if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
                within_ = true;
            return false;
        }
        if (event->type() == QEvent::FocusIn && within_) {
            if (auto* line = qobject_cast<QLineEdit*>(object)) {
                within_ = false;
                line->deselect();
                line->end(false);
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    QTableView& grid_;
    // Kept rather than asked of the grid: events still arrive while the grid is being destroyed.
    const QObject* viewport_;
    bool within_ = false;  // the next editor opened edits within its value
};

}  // namespace

void editCellsAsTyped(QTableView& grid)
{
    grid.setItemDelegate(new CellDelegate(grid));
    grid.setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                         | QAbstractItemView::DoubleClicked);
}

}  // namespace ui
