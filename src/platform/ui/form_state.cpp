/*
 * Reads and writes the state of Qt widgets through thin handles that hold just a pointer, so a
 * handle is cheap to make and must not outlive its widget. What has to be remembered between calls
 * (array name and index, grid kind, given column widths) sits in dynamic properties on the widget,
 * where a later handle finds it again. Window walks the widget tree into Control handles and picks
 * its grids from that list by kind. The setters for size and place share one path: find the widget
 * that is really placed, read its outer rectangle in pixels, change one value converted from
 * twips, and write it back.
 */
#include "platform/ui/form_state.h"

#include "platform/ui/column_widths.h"

#include <QAbstractSpinBox>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTableView>
#include <QTextEdit>

namespace ui {
namespace {

const char* const arrayNameProperty = "controlArrayName";
const char* const arrayIndexProperty = "controlArrayIndex";
// Holds a ControlKind as an int; a table view without it counts as a DataGrid.
const char* const gridKindProperty = "gridKind";
// Column widths in twips as last set through Grid, by column number.
const char* const givenWidthsProperty = "columnTwips";

double twipsPerPixelX(const QWidget* widget)
{
    // At 96 logical dots per inch a pixel is 15 twips, at 120 it is 12.
    return 1440.0 / widget->logicalDpiX();
}

double twipsPerPixelY(const QWidget* widget)
{
    return 1440.0 / widget->logicalDpiY();
}

bool isNamedControl(const QWidget* widget)
{
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

// Widgets whose children are their own parts, not controls of the window.
bool isCompound(QWidget* widget)
{
    // Frames and group boxes have kind Other, so the walk goes on into them. Spin boxes, item
    // views and tab bars have that kind too unless they are a list box or a grid, so they are
    // named here to keep their inner editors and buttons out of the list.
    return Control(widget).kind() != ControlKind::Other || qobject_cast<QAbstractSpinBox*>(widget)
        || qobject_cast<QAbstractItemView*>(widget) || qobject_cast<QTabBar*>(widget);
}

void collectControls(const QWidget* parent, std::vector<Control>& out)
{
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow()) continue;
        // A container without a name is left out itself, but its children are still visited below.
        if (isNamedControl(widget)) out.emplace_back(widget);
        if (!isCompound(widget)) collectControls(widget, out);
    }
}

QString toCrLf(QString text)
{
    // Expects bare LF line ends, as toPlainText gives them; a CR LF passed in would come out as CR
    // CR LF.
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

QString toLf(QString text)
{
    // The pairs go first: were single CRs replaced before them, each CR LF would turn into two
    // line ends.
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

QString selectedItemText(const QListWidget* list)
{
    // With several items selected, the topmost one counts.
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->isSelected()) return list->item(row)->text();
    return {};
}

void selectItemByText(QListWidget* list, const QString& text)
{
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().compare(text, Qt::CaseInsensitive) == 0) {
            list->setCurrentRow(row);
            return;
        }
    }
    // Clearing the selection leaves the current item in place, so that is taken away as well.
    list->clearSelection();
    list->setCurrentItem(nullptr);
}

// An editable box takes any text; a drop-down list only selects an item that has it.
void setComboText(QComboBox* combo, const QString& text)
{
    // A text that no item has leaves a drop-down list on its present item, whereas
    // selectItemByText clears a list box in that case.
    if (combo->isEditable())
        combo->setEditText(text);
    else
        combo->setCurrentText(text);
}

// An option button of an exclusive group cannot be cleared directly; the group is made
// non-exclusive for the moment.
void clearOptionButton(QRadioButton* button)
{
    QButtonGroup* group = button->group();
    // Both kinds of exclusiveness are read before they are switched off, so that each goes back to
    // what it was and a group that was not exclusive stays so. While either is in force, Qt
    // ignores setChecked(false) on the checked button.
    const bool groupExclusive = group && group->exclusive();
    const bool autoExclusive = button->autoExclusive();
    if (groupExclusive) group->setExclusive(false);
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(autoExclusive);
    if (groupExclusive) group->setExclusive(true);
}

}  // namespace

Control::Control(QWidget* widget) : widget_(widget) {}

ControlKind Control::kind() const
{
    // The casts also accept derived classes, so a QTableWidget, for example, is found as a table
    // view further down.
    if (qobject_cast<QLineEdit*>(widget_) || qobject_cast<QPlainTextEdit*>(widget_)
        || qobject_cast<QTextEdit*>(widget_))
        return ControlKind::TextBox;
    if (qobject_cast<QCheckBox*>(widget_)) return ControlKind::CheckBox;
    if (qobject_cast<QRadioButton*>(widget_)) return ControlKind::OptionButton;
    if (qobject_cast<QComboBox*>(widget_)) return ControlKind::ComboBox;
    if (qobject_cast<QListWidget*>(widget_)) return ControlKind::ListBox;
    if (qobject_cast<QTableView*>(widget_)) {
        const QVariant kind = widget_->property(gridKindProperty);
        return kind.isValid() ? static_cast<ControlKind>(kind.toInt()) : ControlKind::DataGrid;
    }
    return ControlKind::Other;
}

QString Control::name() const
{
    // The object name of an array member carries its index as well, so the bare array name is read
    // from the property.
    const QVariant arrayName = widget_->property(arrayNameProperty);
    return arrayName.isValid() ? arrayName.toString() : widget_->objectName();
}

std::optional<int> Control::arrayIndex() const
{
    const QVariant index = widget_->property(arrayIndexProperty);
    if (!index.isValid()) return std::nullopt;
    return index.toInt();
}

bool Control::isMultiLine() const
{
    return qobject_cast<QPlainTextEdit*>(widget_) || qobject_cast<QTextEdit*>(widget_);
}

bool Control::isDropDownList() const
{
    const auto* combo = qobject_cast<QComboBox*>(widget_);
    return combo && !combo->isEditable();
}

QStringList Control::items() const
{
    QStringList result;
    if (const auto* combo = qobject_cast<QComboBox*>(widget_))
        for (int i = 0; i < combo->count(); ++i) result << combo->itemText(i);
    if (const auto* list = qobject_cast<QListWidget*>(widget_))
        for (int i = 0; i < list->count(); ++i) result << list->item(i)->text();
    return result;
}

QString Control::text() const
{
    if (const auto* line = qobject_cast<QLineEdit*>(widget_)) return line->text();
    if (const auto* plain = qobject_cast<QPlainTextEdit*>(widget_)) return toCrLf(plain->toPlainText());
    if (const auto* rich = qobject_cast<QTextEdit*>(widget_)) return toCrLf(rich->toPlainText());
    if (const auto* combo = qobject_cast<QComboBox*>(widget_)) return combo->currentText();
    if (const auto* list = qobject_cast<QListWidget*>(widget_)) return selectedItemText(list);
    return {};
}

void Control::setText(const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(widget_))
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget_))
        plain->setPlainText(toLf(text));
    else if (auto* rich = qobject_cast<QTextEdit*>(widget_))
        rich->setPlainText(toLf(text));
    else if (auto* combo = qobject_cast<QComboBox*>(widget_))
        setComboText(combo, text);
    else if (auto* list = qobject_cast<QListWidget*>(widget_))
        selectItemByText(list, text);
}

int Control::checkState() const
{
    const auto* box = qobject_cast<QCheckBox*>(widget_);
    if (!box) return 0;
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    default: return 0;
    }
}

void Control::setCheckState(int state)
{
    auto* box = qobject_cast<QCheckBox*>(widget_);
    if (!box) return;
    // Numbers other than 1 and 2 clear the box. Setting the greyed state also makes Qt turn the
    // box into a three-state one, so the user's later clicks pass through grey too.
    box->setCheckState(state == 1 ? Qt::Checked : state == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

bool Control::isSelected() const
{
    const auto* button = qobject_cast<QRadioButton*>(widget_);
    return button && button->isChecked();
}

void Control::setSelected(bool selected)
{
    auto* button = qobject_cast<QRadioButton*>(widget_);
    if (!button) return;
    // A button that is already clear is left alone, which spares its group the switch to
    // non-exclusive and back.
    if (selected)
        button->setChecked(true);
    else if (button->isChecked())
        clearOptionButton(button);
}

void Control::setCurrentIndex(int index)
{
    if (auto* combo = qobject_cast<QComboBox*>(widget_))
        combo->setCurrentIndex(index);
    else if (auto* list = qobject_cast<QListWidget*>(widget_))
        list->setCurrentRow(index);
}

QString Control::tag() const
{
    return widget_->property("Tag").toString();
}

int Control::backColour() const
{
    const QPalette::ColorRole role = widget_->backgroundRole();
    const QPalette& palette = widget_->palette();
    // Only a colour set explicitly for the role is given as a number of its own; otherwise the
    // result is the negative system colour, which setBackColour understands as a reset.
    if (!palette.isBrushSet(QPalette::Active, role)) return systemWindowColour;
    const QColor colour = palette.color(QPalette::Active, role);
    // Red is the lowest byte: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023.
    return colour.red() | colour.green() << 8 | colour.blue() << 16;
}

void Control::setBackColour(int colour)
{
    if (colour < 0) {
        // An empty palette drops all colours set on the widget itself, not just the background.
        widget_->setPalette(QPalette());
        return;
    }
    QPalette palette = widget_->palette();
    palette.setColor(widget_->backgroundRole(), QColor(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF));
    widget_->setPalette(palette);
}

Grid::Grid(QTableView* view) : view_(view) {}

int Grid::columnCount() const
{
    // The header can have sections before the view has its model; until then the count is 0.
    return view_->model() ? view_->horizontalHeader()->count() : 0;
}

std::optional<double> Grid::givenWidth(int column) const
{
    const QVariantList widths = view_->property(givenWidthsProperty).toList();
    // The list reaches only as far as the highest column ever given a width, and columns skipped
    // on the way hold invalid entries; both cases mean no given width.
    if (column >= widths.size() || !widths.at(column).isValid()) return std::nullopt;
    return widths.at(column).toDouble();
}

double Grid::columnWidth(int column) const
{
    const double twipsPerPixel = twipsPerPixelX(view_);
    const std::optional<double> given = givenWidth(column);
    const QHeaderView* header = view_->horizontalHeader();
    // Qt keeps a hidden column's width to itself; a width we never gave reads as the default.
    if (header->isSectionHidden(column)) return given.value_or(qRound(header->defaultSectionSize() * twipsPerPixel));
    const int pixels = header->sectionSize(column);
    // At 15 twips per pixel a given width of 1000 becomes 67 pixels. As long as the column has 67
    // pixels, 1000 is returned and not 67 * 15 = 1005, so saving and restoring does not make
    // widths drift. Once the user drags it to 80 pixels, the result is 1200.
    if (given && qRound(*given / twipsPerPixel) == pixels) return *given;
    return qRound(pixels * twipsPerPixel);
}

void Grid::setColumnWidth(int column, double twips)
{
    twips = qMax(0.0, twips);
    // The property yields a copy of the list, so it has to be stored again after the change.
    QVariantList widths = view_->property(givenWidthsProperty).toList();
    while (widths.size() <= column) widths << QVariant();
    widths[column] = twips;
    view_->setProperty(givenWidthsProperty, widths);

    const int pixels = qRound(twips / twipsPerPixelX(view_));
    // The header would silently widen a column narrower than its minimum.
    QHeaderView* header = view_->horizontalHeader();
    // The minimum belongs to the whole header and stays lowered, so the user can then drag other
    // columns just as narrow.
    if (pixels < header->minimumSectionSize()) header->setMinimumSectionSize(pixels);
    view_->setColumnWidth(column, pixels);
}

bool Grid::isColumnHidden(int column) const
{
    return view_->isColumnHidden(column);
}

void Grid::setColumnHidden(int column, bool hidden)
{
    // The width is recorded before hiding because a hidden section reports size 0, and columnWidth
    // then has only the given width to go by. The column counts as given from here on, so
    // widenUngivenToTitles leaves it alone when it is shown again.
    if (hidden && !isColumnHidden(column)) setColumnWidth(column, columnWidth(column));
    view_->setColumnHidden(column, hidden);
}

double Grid::titleWidth(int column) const
{
    return qRound(titlePixels(*view_->horizontalHeader(), column) * twipsPerPixelX(view_));
}

void Grid::widenUngivenToTitles()
{
    // The header has its columns before the view has the model.
    const QHeaderView* header = view_->horizontalHeader();
    // Counts the header's sections, since columnCount still returns 0 at this point.
    for (int column = 0; column < header->count(); ++column) {
        // Tests whether a width was given, not its value: a column set to 0 stays at 0.
        if (givenWidth(column) || header->isSectionHidden(column)) continue;
        const int title = titlePixels(*header, column);
        // Goes to the view directly and not through Grid::setColumnWidth, which would record the
        // title's width as given and keep the column from being widened for later, longer titles.
        if (header->sectionSize(column) < title) view_->setColumnWidth(column, title);
    }
}

void keepTitlesWhole(QTableView* view)
{
    // The view is the connection's context object, so the captured pointer is not used after the
    // view is gone. Columns already present are not widened until their number changes.
    QObject::connect(view->horizontalHeader(), &QHeaderView::sectionCountChanged, view,
                     [view] { Grid(view).widenUngivenToTitles(); });
}

Window::Window(QWidget* window) : window_(window) {}

QString Window::name() const
{
    return window_->objectName();
}

std::vector<Control> Window::controls() const
{
    std::vector<Control> result;
    collectControls(window_, result);
    return result;
}

std::optional<Grid> Window::firstGrid(std::optional<ControlKind> kind) const
{
    for (const Control& control : controls()) {
        const ControlKind found = control.kind();
        const bool isGrid = found == ControlKind::DataGrid || found == ControlKind::TrueDBGrid;
        // The cast holds because kind() returns the grid kinds only for a QTableView, provided
        // setGridKind is the one to set the property.
        if (isGrid && (!kind || found == *kind)) return Grid(static_cast<QTableView*>(control.widget()));
    }
    return std::nullopt;
}

QWidget* Window::placed() const
{
    // The content of an MDI child window fills its QMdiSubWindow, and it is that outer widget
    // which has a place and a state within the area.
    if (auto* subWindow = qobject_cast<QMdiSubWindow*>(window_->parentWidget())) return subWindow;
    return window_;
}

Placement Window::placement() const
{
    QWidget* frame = placed();
    const QRect rect = frame->isWindow() ? frame->frameGeometry() : frame->geometry();
    const double x = twipsPerPixelX(frame);
    const double y = twipsPerPixelY(frame);
    Placement placement;
    // Minimised is asked first, so a window that is both minimised and maximised gives 1. The
    // sizes below are those of the present state: a maximised window reports its maximised size.
    placement.state = frame->isMinimized() ? 1 : frame->isMaximized() ? 2 : 0;
    placement.height = qRound(rect.height() * y);
    placement.left = qRound(rect.left() * x);
    placement.top = qRound(rect.top() * y);
    placement.width = qRound(rect.width() * x);
    return placement;
}

void Window::setState(int state)
{
    QWidget* frame = placed();
    switch (state) {
    case 1: frame->showMinimized(); break;
    case 2: frame->showMaximized(); break;
    // Besides 0, unknown numbers also restore the window.
    default: frame->showNormal(); break;
    }
}

namespace {

// A top-level window is placed by its frame's corner and sized by its frame, as it reports them.
QRect outerGeometry(const QWidget* frame)
{
    return frame->isWindow() ? frame->frameGeometry() : frame->geometry();
}

void setOuterGeometry(QWidget* frame, const QRect& outer)
{
    if (!frame->isWindow()) {
        frame->setGeometry(outer);
        return;
    }
    // move() takes the corner of the frame but resize() the size without it, so the frame's share
    // is subtracted. With a frame 816 wide around 800 of content, an outer width of 1016 asks for
    // 1016 - 16 = 1000.
    const QRect current = frame->frameGeometry();
    const QRect inner = frame->geometry();
    frame->move(outer.topLeft());
    frame->resize(outer.width() - (current.width() - inner.width()), outer.height() - (current.height() - inner.height()));
}

// The change receives the outer rectangle in pixels to alter in place, then the twips per pixel
// across and down.
template <class Change>
void changeGeometry(QWidget* frame, Change&& change)
{
    QRect outer = outerGeometry(frame);
    change(outer, twipsPerPixelX(frame), twipsPerPixelY(frame));
    setOuterGeometry(frame, outer);
}

}  // namespace

void Window::setHeight(int twips)
{
    changeGeometry(placed(), [&](QRect& outer, double, double y) { outer.setHeight(qRound(twips / y)); });
}

void Window::setLeft(int twips)
{
    // moveLeft shifts the rectangle with its width kept; QRect::setLeft would move the left edge
    // alone and so change the width.
    changeGeometry(placed(), [&](QRect& outer, double x, double) { outer.moveLeft(qRound(twips / x)); });
}

void Window::setTop(int twips)
{
    changeGeometry(placed(), [&](QRect& outer, double, double y) { outer.moveTop(qRound(twips / y)); });
}

void Window::setWidth(int twips)
{
    changeGeometry(placed(), [&](QRect& outer, double x, double) { outer.setWidth(qRound(twips / x)); });
}

namespace {

// The room a window may take: the available part of its screen for a window of its own, the
// parent's area for a child.
QRect room(const QWidget* frame, const QRect& outer)
{
    // The parent's rect() is in the same coordinates as the child's geometry(), so the two can be
    // compared directly.
    if (!frame->isWindow()) return frame->parentWidget() ? frame->parentWidget()->rect() : QRect();
    const QScreen* screen = QGuiApplication::screenAt(outer.center());
    // The centre lies on no screen when, for instance, the place was saved with a monitor that is
    // no longer connected.
    if (!screen) screen = frame->screen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace

void Window::keepInRoom()
{
    QWidget* frame = placed();
    QRect outer = outerGeometry(frame);
    const QRect space = room(frame, outer);
    // Without a parent or screen, or with a parent that has no size yet, there is nothing to fit
    // into and the window stays where it is.
    if (space.isEmpty()) return;
    // Bounded by the room, so that in a room narrower than 160 the upper limit passed to qBound
    // below does not fall under the lower one.
    const QSize usable = QSize(160, 100).boundedTo(space.size());
    // Growing comes before shrinking, so the room has the last word: 100 x 3000 in a room of 1920
    // x 1080 becomes 160 x 1080.
    outer.setSize(outer.size().expandedTo(usable).boundedTo(space.size()));
    // QRect::right() is left + width - 1, hence the + 1. In a room from 0 to 1919 the left edge
    // may be at most 1920 - 160 = 1760, so a window saved at 2500 comes to 1760 and may still
    // reach past the right edge.
    outer.moveLeft(qBound(space.left(), outer.left(), space.right() + 1 - usable.width()));
    outer.moveTop(qBound(space.top(), outer.top(), space.bottom() + 1 - usable.height()));
    setOuterGeometry(frame, outer);
}

void setArrayMember(QWidget* widget, const QString& name, int index)
{
    widget->setObjectName(name + QLatin1Char('_') + QString::number(index));
    // Name and index are kept apart as properties, so nobody has to split the object name, where
    // the array's own name may contain an underscore.
    widget->setProperty(arrayNameProperty, name);
    widget->setProperty(arrayIndexProperty, index);
}

void setGridKind(QTableView* view, ControlKind kind)
{
    // Control::kind() returns this number unchecked, and firstGrid finds the view only if it is
    // one of the two grid kinds.
    view->setProperty(gridKindProperty, static_cast<int>(kind));
}

}  // namespace ui
