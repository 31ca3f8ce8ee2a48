/*
 * Tests the layer that lets program code treat Qt widgets as named controls with kinds, array
 * indexes, text and check states. Widgets are built under a plain QWidget, then read and changed
 * through ui::Window, ui::Control and ui::Grid, and the results are compared on both sides. The
 * grid tests share a fixture and deal with column widths kept in twips while Qt holds pixels. No
 * window is shown.
 */
#include "platform/ui/form_state.h"
#include "platform/ui/window_helpers.h"

#include <gtest/gtest.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Joins the names in walking order, so that one string comparison checks both the selection and
// the order.
std::string names(const std::vector<ui::Control>& controls)
{
    QStringList result;
    for (const ui::Control& control : controls) result << control.name();
    return result.join(u' ').toStdString();
}

// The walker lists named controls depth first in creation order, and leaves out the parts
// that compound widgets are made of and the windows that the window owns.
TEST(FormState, ControlsInCreationOrderWithoutInnerParts)
{
    QWidget window;
    auto* frame = ui::control<QGroupBox>(&window, QStringLiteral("fraYla"), QStringLiteral("&Ylä"));
    ui::control<QLineEdit>(frame, QStringLiteral("txtEka"));
    auto* combo = ui::control<QComboBox>(frame, QStringLiteral("cboMuokattava"));
    // An editable combo box creates a line edit of its own inside, which must not be listed.
    combo->setEditable(true);
    ui::control<QSpinBox>(&window, QStringLiteral("spnMaara"));
    auto* tabs = ui::control<QTabWidget>(&window, QStringLiteral("tabSivut"));
    // The page has no parent until addTab places it inside the tab widget, so its check box is
    // reached only through the tabs.
    auto* page = new QWidget;
    ui::control<QCheckBox>(page, QStringLiteral("chkSivulla"));
    tabs->addTab(page, QStringLiteral("Sivu"));
    auto* scroll = ui::control<QScrollArea>(&window, QStringLiteral("scrKentat"));
    auto* inner = new QWidget;
    ui::arrayControl<QLineEdit>(inner, QStringLiteral("txtKentta"), 0);
    ui::arrayControl<QLineEdit>(inner, QStringLiteral("txtKentta"), 1);
    scroll->setWidget(inner);
    // A dialog is a window even when it has a parent, so neither it nor the field inside it may
    // appear in the list.
    auto* dialog = ui::control<QDialog>(&window, QStringLiteral("dlgOma"));
    ui::control<QLineEdit>(dialog, QStringLiteral("txtDialogissa"));
    ui::control<QLineEdit>(&window, QString());  // an unnamed helper widget

    // Both array members read as txtKentta, because name() leaves out the index.
    EXPECT_EQ(names(ui::Window(&window).controls()),
              "fraYla txtEka cboMuokattava spnMaara tabSivut chkSivulla scrKentat txtKentta txtKentta");
}

TEST(FormState, KindsIndexesAndValues)
{
    QWidget window;
    auto* plain = ui::control<QPlainTextEdit>(&window, QStringLiteral("txtMuistio"));
    auto* check = ui::control<QCheckBox>(&window, QStringLiteral("chkValinta"));
    auto* list = ui::control<QListWidget>(&window, QStringLiteral("lstNimet"));
    auto* combo = ui::control<QComboBox>(&window, QStringLiteral("cboLista"));
    auto* member = ui::arrayControl<QLineEdit>(&window, QStringLiteral("txtIBAN"), 3);
    list->addItems({"Alfa", "Beta"});
    combo->addItems({"yksi", "kaksi"});

    const std::vector<ui::Control> controls = ui::Window(&window).controls();
    // The checks below pick controls by position, which follows creation order, so a wrong count
    // must stop the test here.
    ASSERT_EQ(controls.size(), 5u);
    ui::Control text = controls[0];
    EXPECT_EQ(text.kind(), ui::ControlKind::TextBox);
    EXPECT_TRUE(text.isMultiLine());
    // Control text uses CR LF line ends while the Qt widget holds a bare LF; the conversion runs
    // both ways.
    text.setText(QStringLiteral("a\r\nb"));
    EXPECT_EQ(plain->toPlainText(), QStringLiteral("a\nb"));
    EXPECT_EQ(text.text(), QStringLiteral("a\r\nb"));

    ui::Control box = controls[1];
    // The value 2 stands for the partially checked state.
    box.setCheckState(2);
    EXPECT_EQ(check->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(box.checkState(), 2);

    ui::Control listBox = controls[2];
    EXPECT_EQ(listBox.kind(), ui::ControlKind::ListBox);
    // The match ignores case, and the text read back is the item's own spelling.
    listBox.setText(QStringLiteral("beta"));
    EXPECT_EQ(listBox.text(), QStringLiteral("Beta"));
    // A text that matches no item clears the selection instead of keeping Beta.
    listBox.setText(QStringLiteral("Gamma"));
    EXPECT_EQ(listBox.text(), QString());

    EXPECT_TRUE(controls[3].isDropDownList());
    EXPECT_EQ(controls[3].items(), QStringList({"yksi", "kaksi"}));

    // The index is part of the object name, and the control splits txtIBAN_3 into the name txtIBAN
    // and index 3.
    EXPECT_EQ(member->objectName(), QStringLiteral("txtIBAN_3"));
    EXPECT_EQ(controls[4].name(), QStringLiteral("txtIBAN"));
    EXPECT_EQ(controls[4].arrayIndex(), 3);
    EXPECT_EQ(controls[0].arrayIndex(), std::nullopt);
}

// Qt ignores setChecked(false) on the checked button of an exclusive group, so clearing needs a
// way round that. Selecting the second and then the first button shows that exclusivity still
// works afterwards.
TEST(FormState, OptionButtonOfAGroupCanBeCleared)
{
    QWidget window;
    auto* first = ui::control<QRadioButton>(&window, QStringLiteral("optA"));
    auto* second = ui::control<QRadioButton>(&window, QStringLiteral("optB"));
    first->setChecked(true);

    ui::Control(first).setSelected(false);
    EXPECT_FALSE(first->isChecked());
    ui::Control(second).setSelected(true);
    ui::Control(first).setSelected(true);
    EXPECT_FALSE(second->isChecked());  // still one group
}

// The view is a child of the window, which deletes it.
class GridWidths : public ::testing::Test {
protected:
    void SetUp() override
    {
        view = new QTableView(&window);
        model.setColumnCount(3);
        view->setModel(&model);
    }
    QWidget window;
    QStandardItemModel model;
    QTableView* view = nullptr;
};

// Widths the program sets come back exactly, though a pixel holds 15 twips at 96 dpi; a width
// the user has dragged reads from the pixels.
TEST_F(GridWidths, GivenTwipsComeBackUntilTheUserResizes)
{
    // The expected numbers hold only at 96 dpi, where 1440 / 96 gives 15 twips a pixel.
    ASSERT_EQ(view->logicalDpiX(), 96);
    ui::Grid grid(view);
    grid.setColumnWidth(0, 40);
    grid.setColumnWidth(1, 9);
    // 40 twips are 2.67 pixels, rounded to 3, and 9 are 0.6, rounded to 1. Read back from pixels
    // they would be 45 and 15, so the given values must be remembered.
    EXPECT_EQ(view->columnWidth(0), 3);
    EXPECT_EQ(view->columnWidth(1), 1);
    EXPECT_EQ(grid.columnWidth(0), 40);
    EXPECT_EQ(grid.columnWidth(1), 9);

    // Resizing the header section stands for the user's drag: the remembered 40 no longer applies,
    // and 100 pixels read as 1500 twips.
    view->horizontalHeader()->resizeSection(0, 100);
    EXPECT_EQ(grid.columnWidth(0), 1500);
}

TEST_F(GridWidths, HiddenColumnKeepsItsWidth)
{
    ui::Grid grid(view);
    grid.setColumnWidth(2, 1200);
    grid.setColumnHidden(2, true);
    // Qt reports a hidden column as 0 pixels wide, so the width has to come from elsewhere.
    EXPECT_EQ(grid.columnWidth(2), 1200);
    // A width set while the column is hidden takes effect when it is shown again: 900 twips become
    // 60 pixels.
    grid.setColumnWidth(2, 900);
    grid.setColumnHidden(2, false);
    EXPECT_EQ(view->columnWidth(2), 60);
    EXPECT_EQ(grid.columnWidth(2), 900);
}

TEST_F(GridWidths, FirstGridOfAKind)
{
    auto* second = new QTableView(&window);
    ui::setGridKind(second, ui::ControlKind::TrueDBGrid);
    view->setObjectName(QStringLiteral("grdData"));
    second->setObjectName(QStringLiteral("grdTrue"));
    const ui::Window form(&window);
    EXPECT_EQ(form.firstGrid()->view(), view);
    EXPECT_EQ(form.firstGrid(ui::ControlKind::TrueDBGrid)->view(), second);
    // The first view was never given a kind, yet it counts as a DataGrid.
    EXPECT_EQ(form.firstGrid(ui::ControlKind::DataGrid)->view(), view);
}

TEST(WindowHelpers, LabelledRowGivesTheMnemonicToItsField)
{
    QWidget window;
    auto* form = new QFormLayout(&window);
    auto* field = ui::control<QLineEdit>(&window, QStringLiteral("txtNimi"));
    QLabel* label = ui::addLabelledRow(form, QStringLiteral("lblNimi"), QStringLiteral("&Nimi"), field);
    EXPECT_EQ(label->objectName(), QStringLiteral("lblNimi"));
    EXPECT_EQ(label->buddy(), field);
    // The caption keeps its ampersand, which marks the mnemonic key; the buddy link is what sends
    // that key's focus to the field.
    EXPECT_EQ(ui::caption(label), QStringLiteral("&Nimi"));
}

}  // namespace
