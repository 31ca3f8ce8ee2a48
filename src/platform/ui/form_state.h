#pragma once
// A window's controls as the settings routines see them: the value controls in control order,
// their kinds, names, control-array indexes and values, the window's grids and its placement.
// The handles keep this header free of widgets, so that logic can save and restore a window
// without depending on QtWidgets.
//
// Control order is creation order, walked depth first; a control is a named child widget (Qt's
// own helper widgets are unnamed or named "qt_…" and are passed over, and so are child windows).
// Sizes and places are in twips: 1440 per logical inch of the widget's screen.
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QWidget;
class QTableView;

namespace ui {

enum class ControlKind {
    Other,  // labels, buttons, frames and everything else that holds no value to save
    TextBox,  // QLineEdit (single line), QPlainTextEdit or QTextEdit (multi-line)
    CheckBox,  // QCheckBox
    OptionButton,  // QRadioButton
    ComboBox,  // QComboBox, editable or a drop-down list
    ListBox,  // QListWidget
    DataGrid,  // QTableView of the data-bound kind (the default for a table view)
    TrueDBGrid,  // QTableView marked as the standard grid kind with setGridKind
};

class Control {
public:
    Control(QWidget* widget);  // NOLINT: implicit, so that a window passes its control as it is

    QWidget* widget() const { return widget_; }
    ControlKind kind() const;
    // The control's name; for a member of a control array the array's name.
    QString name() const;
    // The index within its control array; nullopt when the control is no array member.
    std::optional<int> arrayIndex() const;
    bool isMultiLine() const;
    // A combo box that takes no typed text.
    bool isDropDownList() const;
    QStringList items() const;

    // A text box's text (a multi-line box's lines joined by CR LF), a combo box's text, a list
    // box's selected item (empty when none). Setting a list box's text selects the first item
    // that equals it regardless of case, or clears the selection when none does.
    QString text() const;
    void setText(const QString& text);
    // Check box state: 0 clear, 1 ticked, 2 greyed.
    int checkState() const;
    void setCheckState(int state);
    // Option button.
    bool isSelected() const;
    void setSelected(bool selected);
    // Combo box or list box.
    void setCurrentIndex(int index);

    // The text of the dynamic property "Tag"; empty when the control has none.
    QString tag() const;
    // The back colour as the old colour numbers: an explicit colour as blue-green-red
    // (0x00BBGGRR), the palette's own as the system window colour (a negative number). Setting a
    // negative number gives the control its palette's own colour back.
    int backColour() const;
    void setBackColour(int colour);

    // Setters go through the widgets' own setters, so that their change signals fire as on the
    // user's input (not the signals reserved for the user, such as textEdited or clicked).

private:
    QWidget* widget_;
};

class Grid {
public:
    Grid(QTableView* view);  // NOLINT: implicit, so that a window passes its view as it is

    QTableView* view() const { return view_; }
    int columnCount() const;
    // A hidden column keeps its width. A width set here is given back exactly for as long as the
    // column keeps the pixel width it was given; after the user resizes it, its pixels count, in
    // whole twips.
    double columnWidth(int column) const;
    void setColumnWidth(int column, double twips);
    bool isColumnHidden(int column) const;
    void setColumnHidden(int column, bool hidden);
    // The width the column's title needs to show whole.
    double titleWidth(int column) const;
    // Widens each shown column that was given no width of its own to its title.
    void widenUngivenToTitles();

private:
    std::optional<double> givenWidth(int column) const;
    QTableView* view_;
};

// A window's state, size and place in twips (for a child window of the frame, within the frame).
struct Placement {
    int state = 0;  // 0 normal, 1 minimised, 2 maximised
    int height = 0;
    int left = 0;
    int top = 0;
    int width = 0;
};

class Window {
public:
    Window(QWidget* window);  // NOLINT: implicit, so that a window passes `this`

    QWidget* widget() const { return window_; }
    QString name() const;
    std::vector<Control> controls() const;
    // The first grid in control order: of the given kind, or of either kind.
    std::optional<Grid> firstGrid(std::optional<ControlKind> kind = std::nullopt) const;
    Placement placement() const;
    // The parts of the placement one at a time, as the position files set them: sizes and
    // places in twips, of the child window's frame for a child of the frame window.
    void setState(int state);
    void setHeight(int twips);
    void setLeft(int twips);
    void setTop(int twips);
    void setWidth(int twips);
    // Brings the window back within its room (the screen it stands on, or for a child window the
    // frame's area) after a place was set from a file: no larger than the room and not smaller
    // than a usable size, its top left corner in the room with a usable part of it showing.
    void keepInRoom();

private:
    QWidget* placed() const;
    QWidget* window_;
};

// Whenever the grid gets its columns, those given no width of their own show their titles whole.
void keepTitlesWhole(QTableView* view);

// The system window colour's number in the old colour numbering.
constexpr int systemWindowColour = -2147483643;

// Makes the widget element `index` of the control array `name`: objectName "name_index".
void setArrayMember(QWidget* widget, const QString& name, int index);
// Marks a table view as one of the two grid kinds.
void setGridKind(QTableView* view, ControlKind kind);

}  // namespace ui
