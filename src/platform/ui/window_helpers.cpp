/*
 * Helpers for building windows in code: captions, rows and frames of controls, grids, and boxes
 * kept under grid columns. The column placement works in two layers: one overload turns column
 * positions into coordinates of each box's parent, the other spreads the boxes so that they do not
 * overlap. whenColumnsMove() supplies the moments to do it again. Clicks and grid resizes are
 * caught by event filters that are children of the widget they watch and so live as long as it
 * does.
 */
#include "platform/ui/window_helpers.h"

#include "platform/ui/handler_trap.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace ui {
namespace {

class ClickFilter : public QObject {
public:
    ClickFilter(QWidget* widget, std::function<void()> handler) : QObject(widget), handler_(std::move(handler))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only the release of the left button counts as a click; other events, the press included,
        // go on to the widget.
        if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return QObject::eventFilter(watched, event);
        runTrapped(watched, watched->objectName() + QStringLiteral("_Click"), handler_);
        // The release ends here: the widget's own handling of it does not run.
        return true;
    }

private:
    std::function<void()> handler_;
};

// Calls place_ whenever the grid's viewport is resized, which covers changes that neither a column
// nor the scroll bar signals. The event itself goes on to the viewport.
class GridLayoutWatch : public QObject {
public:
    GridLayoutWatch(QTableView* grid, std::function<void()> place) : QObject(grid), place_(std::move(place))
    {
        grid->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize) place_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> place_;
};

}  // namespace

// Sets whichever text the kind of widget shows; a widget that is no button, label or group box
// gets a window title. caption() tests the same kinds, so a new kind must be added to both.
void setCaption(QWidget* widget, const QString& caption)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget))
        button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(widget))
        label->setText(caption);
    else if (auto* frame = qobject_cast<QGroupBox*>(widget))
        frame->setTitle(caption);
    else
        widget->setWindowTitle(caption);
}

QString caption(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) return frame->title();
    return widget->windowTitle();
}

QLabel* addLabelledRow(QFormLayout* form, const QString& labelName, const QString& caption, QWidget* field)
{
    // The label is made in the field's parent, so the field must already have one. As its buddy,
    // the field takes the focus when the label's mnemonic key is pressed.
    auto* label = control<QLabel>(field->parentWidget(), labelName, caption);
    label->setBuddy(field);
    form->addRow(label, field);
    return label;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    // The stretch comes first and pushes the buttons to the right end of the row.
    row->addStretch();
    for (QWidget* button : buttons) row->addWidget(button);
    return row;
}

QGroupBox* framedColumn(QWidget* parent, const QString& name, const QString& caption,
                        std::initializer_list<QWidget*> widgets)
{
    auto* frame = control<QGroupBox>(parent, name, caption);
    auto* column = new QVBoxLayout(frame);
    for (QWidget* widget : widgets) column->addWidget(widget);
    return frame;
}

void tabOrder(std::initializer_list<QWidget*> controls)
{
    QWidget* previous = nullptr;
    for (QWidget* control : controls) {
        // Links neighbouring pairs from first to last, as Qt requires: a to b, then b to c.
        // Linking them in another order can break a chain already made.
        if (previous) QWidget::setTabOrder(previous, control);
        previous = control;
    }
}

QTableView* gridFillingPanel(QFrame* panel, const QString& gridName, int margin)
{
    auto* grid = control<QTableView>(panel, gridName);
    keepTitlesWhole(grid);
    auto* fill = new QVBoxLayout(panel);
    fill->setContentsMargins(margin, margin, margin, margin);
    fill->addWidget(grid);
    return grid;
}

void fitToText(QLineEdit* box, const QString& sample)
{
    // The box's own size hint is 17 x's wide with its frame and margins.
    const QFontMetrics metrics = box->fontMetrics();
    // What is left after the 17 x's is the frame and margins. With an x 6 wide and a hint of 114,
    // that is 114 - 102 = 12, so a sample 80 wide gives a minimum of 92. A larger minimum already
    // set is kept.
    const int around = box->sizeHint().width() - 17 * metrics.horizontalAdvance(QLatin1Char('x'));
    box->setMinimumWidth(qMax(box->minimumWidth(), metrics.horizontalAdvance(sample) + around));
}

QLabel* totalPanel(QWidget* parent, const QString& name)
{
    auto* panel = control<QLabel>(parent, name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setIndent(4);
    panel->resize(panel->width(), panel->fontMetrics().height() + 8);
    return panel;
}

// Lays the boxes of one parent in a row at height y, each right-aligned with its column and never
// narrower than its size hint. `right` is the first x beyond the usable space; a negative value
// means the parent's width.
void placeUnderColumns(QList<UnderColumn> boxes, int y, int right)
{
    if (boxes.isEmpty()) return;
    std::sort(boxes.begin(), boxes.end(), [](const UnderColumn& a, const UnderColumn& b) { return a.left < b.left; });
    if (right < 0) right = boxes.constFirst().box->parentWidget()->width();
    QList<QRect> places;
    int taken = 0;
    for (const UnderColumn& under : boxes) {
        const int width = qMax(under.width, under.box->sizeHint().width());
        // A box wider than its column grows to the left, but not over the box before it or past
        // the parent's left edge.
        const int left = qMax(under.left + under.width - width, taken);
        places << QRect(left, y, width, under.box->height());
        taken = left + width;
    }
    // Going back from the right, boxes that stick out are pushed left, and they push their
    // neighbours. Take columns 50 wide at 50 and 100, boxes 60 wide and a parent 150 wide: the
    // first pass puts the boxes at 40 and 100, this one moves them to 30 and 90.
    for (qsizetype i = places.size() - 1; i >= 0; --i) {
        if (places[i].right() >= right) places[i].moveRight(right - 1);
        // QRect::right() is the last pixel inside, so the next box must end at one less than this
        // left edge.
        right = places[i].left();
    }
    for (qsizetype i = 0; i < boxes.size(); ++i) boxes[i].box->setGeometry(places[i]);
}

void placeUnderColumns(const QList<QPair<QWidget*, int>>& boxesAndColumns, const QTableView* grid, int y)
{
    const QHeaderView* header = grid->horizontalHeader();
    QWidget* window = grid->window();
    QMap<QWidget*, QList<UnderColumn>> rows;  // by the boxes' parents
    for (const auto& [box, column] : boxesAndColumns) {
        const int left = header->sectionViewportPosition(column);
        // A column whose left edge is scrolled out of view loses its box, even if part of the
        // column still shows.
        const bool shown = !header->isSectionHidden(column) && left >= 0 && left < grid->viewport()->width();
        box->setVisible(shown);
        if (!shown) continue;
        // The grid and the box may sit in different panels, so the position goes through the
        // window they share. Boxes are grouped by parent because the resulting x holds only within
        // that parent.
        const QPoint inWindow = grid->viewport()->mapTo(window, QPoint(left, 0));
        rows[box->parentWidget()] << UnderColumn{box, box->parentWidget()->mapFrom(window, inWindow).x(),
                                                 header->sectionSize(column)};
    }
    for (const QList<UnderColumn>& row : std::as_const(rows)) placeUnderColumns(row, y);
}

// Runs `place` after a column is resized, the grid is scrolled sideways or its viewport changes
// size, but not at once: the first placing is the caller's. Each of the three holds its own copy
// of the function, so state it must share has to be held by reference or pointer.
void whenColumnsMove(QTableView* grid, std::function<void()> place)
{
    QObject::connect(grid->horizontalHeader(), &QHeaderView::sectionResized, grid, place);
    QObject::connect(grid->horizontalScrollBar(), &QScrollBar::valueChanged, grid, place);
    new GridLayoutWatch(grid, std::move(place));
}

void onClick(QWidget* widget, std::function<void()> handler)
{
    new ClickFilter(widget, std::move(handler));
}

// Gives -1 when every column is hidden or the model has none; the grid must have a model.
int firstVisibleColumn(const QTableView& grid)
{
    for (int column = 0; column < grid.model()->columnCount(); ++column)
        if (!grid.isColumnHidden(column)) return column;
    return -1;
}

int lastVisibleColumn(const QTableView& grid)
{
    for (int column = grid.model()->columnCount() - 1; column >= 0; --column)
        if (!grid.isColumnHidden(column)) return column;
    return -1;
}

// False means nothing was moved: there is no current cell, it is not in the last visible column,
// or it is on the last row. The caller can then let the key act as usual.
bool wrapToNextRow(QTableView& grid)
{
    const QModelIndex current = grid.currentIndex();
    if (!current.isValid() || current.column() != lastVisibleColumn(grid)) return false;
    const int next = current.row() + 1;
    if (next >= grid.model()->rowCount()) return false;
    grid.setCurrentIndex(grid.model()->index(next, firstVisibleColumn(grid)));
    return true;
}

void sizeSubWindowToContent(QMdiSubWindow* subWindow, QSize contentSize)
{
    // A maximised sub-window given a size stays marked maximised but no longer fills the area.
    const bool maximised = subWindow->isMaximized();
    if (maximised) subWindow->showNormal();
    // The difference between the two sizes is the frame and title bar. A sub-window of 410 x 330
    // around a widget of 400 x 300, given content of 500 x 350, becomes 510 x 380.
    subWindow->resize(subWindow->size() - subWindow->widget()->size() + contentSize);
    if (maximised) subWindow->showMaximized();
}

// Blocks until the window is destroyed. Hiding it does not end the loop, so the window must be one
// that is deleted when it closes.
void showModalUntilClosed(QWidget* window)
{
    // Becomes null if the window is destroyed during show(). The quit() sent then would come
    // before exec() and be lost, and the loop would never end.
    const QPointer<QWidget> open(window);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // Showing may already have closed it.
    if (open) loop.exec();
}

}  // namespace ui
