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
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QTableView>
#include <QVBoxLayout>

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
        if (event->type() != QEvent::MouseButtonRelease || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return QObject::eventFilter(watched, event);
        runTrapped(watched, watched->objectName() + QStringLiteral("_Click"), handler_);
        return true;
    }

private:
    std::function<void()> handler_;
};

}  // namespace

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
    auto* label = control<QLabel>(field->parentWidget(), labelName, caption);
    label->setBuddy(field);
    form->addRow(label, field);
    return label;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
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

QLabel* totalPanel(QWidget* parent, const QString& name)
{
    auto* panel = control<QLabel>(parent, name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    panel->setIndent(4);
    panel->resize(panel->width(), panel->fontMetrics().height() + 8);
    return panel;
}

void placeUnderColumn(QWidget* widget, const QTableView* grid, int column, int y)
{
    const QHeaderView* header = grid->horizontalHeader();
    const int left = header->sectionViewportPosition(column);
    widget->setVisible(!header->isSectionHidden(column) && left >= 0 && left < grid->viewport()->width());
    QWidget* window = grid->window();
    const QPoint inWindow = grid->viewport()->mapTo(window, QPoint(left, 0));
    const int x = widget->parentWidget()->mapFrom(window, inWindow).x();
    widget->setGeometry(x, y, header->sectionSize(column), widget->height());
}

void onClick(QWidget* widget, std::function<void()> handler)
{
    new ClickFilter(widget, std::move(handler));
}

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
    subWindow->resize(subWindow->size() - subWindow->widget()->size() + contentSize);
    if (maximised) subWindow->showMaximized();
}

void showModalUntilClosed(QWidget* window)
{
    const QPointer<QWidget> open(window);
    QEventLoop loop;
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    // Showing may already have closed it.
    if (open) loop.exec();
}

}  // namespace ui
