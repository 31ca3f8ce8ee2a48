#pragma once
// Building blocks for windows built in code, so that a window's constructor reads as the list of
// its controls: named controls with their captions ("&" marks the mnemonic letter), labelled
// rows whose label's mnemonic moves to the field, and rows of buttons.
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/tab_order.h"

#include <QDialog>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <type_traits>

class QFormLayout;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMdiSubWindow;
class QTableView;

namespace ui {

// The caption of a window, label, button, check box, option button or frame.
void setCaption(QWidget* widget, const QString& caption);
QString caption(const QWidget* widget);

// A new child control of the given type and object name, with its caption when given. A grid
// lets Tab out at its edges and tabs switch by Ctrl+Tab and Ctrl+PgUp/PgDn (tab_order.h), so
// that no grid or tab of a window keeps the keyboard.
template <class W>
W* control(QWidget* parent, const QString& name, const QString& caption = {})
{
    auto* widget = new W(parent);
    widget->setObjectName(name);
    if (!caption.isEmpty()) setCaption(widget, caption);
    if constexpr (std::is_base_of_v<QTableView, W>) leaveAtEdges(*widget);
    if constexpr (std::is_base_of_v<QTabWidget, W>) switchTabsByKeys(*widget);
    return widget;
}

// Element `index` of the control array `name`.
template <class W>
W* arrayControl(QWidget* parent, const QString& name, int index, const QString& caption = {})
{
    W* widget = control<W>(parent, QString(), caption);
    setArrayMember(widget, name, index);
    return widget;
}

// Adds "caption  field" as a row of the form; the label is named and is the field's buddy.
QLabel* addLabelledRow(QFormLayout* form, const QString& labelName, const QString& caption, QWidget* field);

// The buttons side by side, pushed to the right.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);
// A named frame with its caption, holding the widgets one under another.
QGroupBox* framedColumn(QWidget* parent, const QString& name, const QString& caption,
                        std::initializer_list<QWidget*> widgets);

// Tab walks the controls in this order (the order they were made in may serve another purpose,
// such as the order of a settings file).
void tabOrder(std::initializer_list<QWidget*> controls);

// A new grid that fills the panel, `margin` pixels from its frame; the titles of the columns it is
// given no width for show whole.
QTableView* gridFillingPanel(QFrame* panel, const QString& gridName, int margin = 0);

struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// The dialog's default button, which runs `onOk`, and its "&Peruuta" button, which rejects the
// dialog (as the close box and Esc do).
template <class D>
DialogButtons okCancelButtons(D* dialog, void (D::*onOk)(), const QString& okName = QStringLiteral("cmdOK"),
                              const QString& cancelName = QStringLiteral("cmdPeruuta"),
                              const QString& okCaption = QStringLiteral("&OK"))
{
    const DialogButtons buttons{control<QPushButton>(dialog, okName, okCaption),
                                control<QPushButton>(dialog, cancelName, QStringLiteral("&Peruuta"))};
    buttons.ok->setDefault(true);
    onClicked(buttons.ok, dialog, onOk);
    onClicked(buttons.cancel, dialog, &QDialog::reject);
    return buttons;
}

// Makes the box at least as wide as the sample (the longest value it is to show whole) needs.
void fitToText(QLineEdit* box, const QString& sample);

// A sunken box that shows a total, its text to the right.
QLabel* totalPanel(QWidget* parent, const QString& name);

// A box (a total, a button) and the place of the grid column it stands under: the column's left
// edge and width in the pixels of the box's parent.
struct UnderColumn {
    QWidget* box;
    int left;
    int width;
};
// Puts the boxes in a row at height y, each ending where its column ends and as wide as the
// column, or wider where its text needs more, so that no figure is shown cut: a box that would
// then cover the one before it moves right, and the row ends at `right` (the parent's width when
// negative) by moving the last boxes left.
void placeUnderColumns(QList<UnderColumn> boxes, int y, int right = -1);
// The same for boxes (children of any widget of the same window as the grid) under the grid's
// columns, following the grid's scrolling; a box is hidden while its column is hidden or scrolled
// out of view.
void placeUnderColumns(const QList<QPair<QWidget*, int>>& boxesAndColumns, const QTableView* grid, int y);
// Runs `place` whenever the grid's columns move: resized, scrolled, or the grid laid out anew
// (also when a window shows the grid for the first time).
void whenColumnsMove(QTableView* grid, std::function<void()> place);

// The first and the last column the grid shows; -1 when it shows none.
int firstVisibleColumn(const QTableView& grid);
int lastVisibleColumn(const QTableView& grid);
// From the last shown column to the first shown column of the next row, where there is one:
// what Enter and Right do there in the posting grids. True when the grid moved.
bool wrapToNextRow(QTableView& grid);

// Gives a frame's sub-window the size that shows its content at the given size. One the frame
// showed maximised (as it shows each new one while the active one is) goes on filling the work
// area and takes that size when restored.
void sizeSubWindowToContent(QMdiSubWindow* subWindow, QSize contentSize);

// Runs the handler when the widget (a label, which has no click of its own) is clicked with the
// left mouse button.
void onClick(QWidget* widget, std::function<void()> handler);

// Shows a window that deletes itself on close application-modal, and runs the events until it is
// gone: the modal showing of a window that is no dialog.
void showModalUntilClosed(QWidget* window);

}  // namespace ui
