/*
 * Tests the price label window as the row view and the subset window open it, and once directly
 * for its font buttons. Each menu test first registers what to do in the modal window, then
 * triggers the menu item, which returns once the window has closed. What the window did is then
 * read from the recorded print jobs, the settings files in the company folder and the sheet
 * description it builds from its controls. Settings written by one opening, or placed in the
 * folder by the test, show up in the next.
 */
#include "register/hintalaput_ikkunat.h"

#include "core/asetukset.h"
#include "platform/print/printers.h"
#include "register/frmrajattu.h"
#include "register/frmrivitila.h"
#include "register/hintalaput.h"
#include "register/kortisto_fixture.h"
#include "support/modal.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include <functional>

namespace {

// The static helpers take the window as a parameter, because the modal window exists only while
// the menu item is being handled.
class Hintalaputikkuna : public KortistoIkkunaTesti {
protected:
    void open(int sellers)
    {
        // Set before the label window opens, since the window puts the currency into its list of
        // formats, as in "0.00 EURO".
        gRahayksikko = QStringLiteral("EURO");
        openNumberedSellers(sellers);
        ASSERT_NE(frmRivitila::ladattu(), nullptr);
    }

    // The label window the menu item opens, looked at and filled by `fill`, then left with the button.
    static void answer(const QString& button, std::function<void(hintalaput*)> fill = {})
    {
        // Captures by copy, because the handler runs later, when the menu opens the window and
        // answer() has already returned. The click on the button comes last, as it ends the
        // window.
        modal::answer<hintalaput>([=](hintalaput& window) {
            if (fill) fill(&window);
            QTest::mouseClick(window.findChild<QPushButton*>(button), Qt::LeftButton);
        });
    }
    void menu(QWidget* window, const char* name) { window->findChild<QAction*>(QString::fromLatin1(name))->trigger(); }

    template <class W>
    static W* child(QWidget* window, const QString& name)
    {
        W* widget = window->findChild<W*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    static void type(QWidget* window, const QString& name, const QString& text)
    {
        // Takes a line edit if there is one by that name, otherwise the editable part of a combo
        // box. Text typed there need not be an item of the list, which is how a fixed text is
        // entered.
        if (auto* box = window->findChild<QLineEdit*>(name))
            box->setText(text);
        else
            child<QComboBox>(window, name)->setEditText(text);
    }
    static void choose(QWidget* window, const QString& name, const QString& item)
    {
        auto* list = child<QComboBox>(window, name);
        // An item that is not found gives index -1, which leaves nothing selected.
        list->setCurrentIndex(list->findText(item));
    }
};

// Opened from the row view on its current row in mode "mk": the window's defaults; a print saves
// "hlmk.oma" first and prints the current seller's labels; the printer font comes back.
TEST_F(Hintalaputikkuna, RowViewPrintsTheCurrentSellersLabelsAndSavesTheMode)
{
    open(3);
    gKortistoRs->moveFirst();
    // The second record becomes the current one, so "Myyjä 2" on the labels cannot come from
    // simply printing the first record.
    gKortistoRs->moveNext();
    // A font unlike the window's own Arial, so the check after printing shows that it was really
    // put back.
    print::current().setFontName(QStringLiteral("Courier New"));
    print::current().setFontSize(9);
    answer("cmdTulosta_0", [](hintalaput* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Hintalaput tuotteille- tarrat asiakkaille"));
        EXPECT_TRUE(child<QRadioButton>(w, "optSamaa")->isChecked());
        EXPECT_EQ(child<QLineEdit>(w, "txtTarranKorkeus")->text(), QStringLiteral("42,3"));
        EXPECT_EQ(child<QLineEdit>(w, "txtViivakoodinKorkeus")->text(), QStringLiteral("1.8"));
        EXPECT_EQ(child<QComboBox>(w, "cboViivaKoodi")->currentText(), QStringLiteral("Code3/9"));
        // The list has one entry ahead of the fields, hence the field's index plus one.
        EXPECT_EQ(child<QComboBox>(w, "cboViivakoodiinTieto")->itemText(gKortistoRs->fieldIndex("Numero") + 1),
                  QStringLiteral("Numero"));
        EXPECT_EQ(child<QComboBox>(w, "cboFontName_3")->currentText(), QStringLiteral("Arial"));
        EXPECT_EQ(child<QComboBox>(w, "cboMuoto_1")->count(), 6);
        EXPECT_EQ(child<QComboBox>(w, "cboMuoto_1")->itemText(3), QStringLiteral("0.00 EURO"));
        // The three labels follow from the printer's 600 dots per inch: 1440 twips / 600 = 2,4
        // twips per dot, and 1 / 600 = ,0016667 inch.
        EXPECT_EQ(child<QLabel>(w, "lblTwipsPerPixelX")->text(), QStringLiteral("TwipsPerPixelX:2,4"));
        EXPECT_EQ(child<QLabel>(w, "lblDPI")->text(), QStringLiteral("DPI:600"));
        EXPECT_EQ(child<QLabel>(w, "lblDOTinInches")->text(), QStringLiteral("DOT inch ,0016667"));
        choose(w, "cboRivi_1", "Nimi");
        type(w, "cboRivi_2", "TARJOUS");
        choose(w, "cboMuoto_2", "{   Oikea}");
    });
    menu(frmRivitila::ladattu(), "mnuTarratArkille");

    EXPECT_EQ(fe_LueAsetus(companyFile("hlmk.oma"), {}, "cboRivi(2)"), QStringLiteral("TARJOUS"));
    EXPECT_EQ(fe_LueAsetus(companyFile("hlmk.oma"), {}, "cboRivi(1)"), QStringLiteral("Nimi"));
    const QStringList texts = printers.lastJob().texts();
    // The name and the fixed text come out equally often, 18 times each, from the one current
    // record.
    EXPECT_EQ(texts.count(QStringLiteral("Myyjä 2")), 18);
    EXPECT_EQ(texts.count(QStringLiteral("TARJOUS")), 18);
    EXPECT_EQ(print::current().fontName(), QStringLiteral("Courier New"));
    EXPECT_EQ(print::current().fontSize(), 9);

    // The next opening brings the mode's settings back, the typed text as a fixed text.
    answer("cmdPeruuta", [](hintalaput* w) {
        // The sheet's lines count from 0 and the controls from 1, so rivit[1] is what cboRivi_2
        // holds. Its field is -1 because "TARJOUS" is no field name, while "Nimi" was found again
        // as a field.
        const TarraArkki a = w->arkki();
        EXPECT_EQ(a.rivit[0].kentta, gKortistoRs->fieldIndex("Nimi"));
        EXPECT_EQ(a.rivit[1].lahde, QStringLiteral("TARJOUS"));
        EXPECT_EQ(a.rivit[1].kentta, -1);
        EXPECT_EQ(a.rivit[1].muoto, 1);
        EXPECT_EQ(a.rivit[2].lahde, QString());
    });
    menu(frmRivitila::ladattu(), "mnuTarratArkille");
}

// "hintalap.oma" is read first and the mode's file wins; the subset window prints its own rows,
// each record its labels, and tells of an empty subset.
TEST_F(Hintalaputikkuna, SharedSettingsThenTheModesAndTheSubsetsRows)
{
    open(2);
    writeBytes(companyFile("hintalap.oma"), "txtRinnan = 2\r\ntxtAlekkain = 5\r\noptKutakin = True\r\n");
    // txtAlekkain stands in both files with 5 and 4, and the window must show 4. txtRinnan is only
    // in the shared file and keeps its 2.
    writeBytes(companyFile("hlmk.oma"), "txtAlekkain = 4\r\ncboRivi(1) = Nimi\r\n");
    // The subset is still empty here, so pressing print gives the message and starts no job.
    answer("cmdTulosta_0");
    menu(frmRajattu::ladattu(), "mnuTarratArkille");
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Ei tulostettavaa."});
    EXPECT_TRUE(printers.jobs.isEmpty());

    for (int i = 0; i < 2; ++i) {
        // Positions count from 0, and the subset takes the record that is current in the register,
        // so the position is set before each addition.
        gKortistoRs->setAbsolutePosition(i);
        frmRajattu::ladattu()->lisaaKortistonRivi();
    }
    answer("cmdTulosta_1", [](hintalaput* w) {
        EXPECT_EQ(child<QLineEdit>(w, "txtRinnan")->text(), QStringLiteral("2"));
        EXPECT_EQ(child<QLineEdit>(w, "txtAlekkain")->text(), QStringLiteral("4"));
        EXPECT_TRUE(child<QRadioButton>(w, "optKutakin")->isChecked());
        // With optKutakin each record gets this many labels: two records of two labels make the
        // four texts below, in record order.
        type(w, "txtTarraa", "2");
    });
    menu(frmRajattu::ladattu(), "mnuTarratArkille");
    EXPECT_EQ(printers.lastJob().texts(), (QStringList{"Myyjä 1", "Myyjä 1", "Myyjä 2", "Myyjä 2"}));
}

// The font buttons of all five lines open the font dialog from the line's font; a choice goes back
// into the line, cancelling changes nothing.
TEST_F(Hintalaputikkuna, FontDialogOfEveryLine)
{
    hintalaput w;
    w.setLblAction(QStringLiteral("mk"));
    type(&w, "txtFontSize_5", "12");
    child<QCheckBox>(&w, "optBold_5")->setChecked(true);
    // Queued before the click. The values are name, size, bold and italic, and they differ from
    // the line's Arial 12 bold in every part, so a value left behind would show.
    prompts.answerFont(ui::FontChoice{QStringLiteral("Times New Roman"), 14, false, true});
    QTest::mouseClick(child<QPushButton>(&w, "Command1_5"), Qt::LeftButton);
    ASSERT_EQ(prompts.fontDialogs.size(), 1);
    EXPECT_EQ(prompts.fontDialogs[0], (ui::FontChoice{QStringLiteral("Arial"), 12, true, false}));
    const TarraArkki a = w.arkki();
    EXPECT_EQ(a.rivit[4].fontti, (print::Font{QStringLiteral("Times New Roman"), 14, false, true}));

    // No answer is queued this time, so the font dialog counts as cancelled and the first line
    // keeps its default Arial 10.
    QTest::mouseClick(child<QPushButton>(&w, "valitsefontti_1"), Qt::LeftButton);
    EXPECT_EQ(prompts.fontDialogs.size(), 2);
    EXPECT_EQ(w.arkki().rivit[0].fontti, (print::Font{QStringLiteral("Arial"), 10, false, false}));
}

}  // namespace
