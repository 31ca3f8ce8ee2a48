/*
 * Drives the CSV merge dialog through its named widgets, first standing alone and then opened from
 * the row view over a real seller register. The first fixture writes small files, holds the dialog
 * in a shared pointer and reads, fills and clicks its controls by name. The derived fixture opens
 * the dialog modally from the menu action and lends it to that same pointer, so the helpers work
 * in both settings. Answers to message boxes and file dialogs are queued before the click that
 * raises them, and the prompts recorded afterwards are checked by index.
 */
#include "register/frmyhdistacsv.h"

#include "platform/os/codepage.h"
#include "platform/ui/form_state.h"
#include "platform/ui/loaded_window.h"
#include "platform/ui/recordset_model.h"
#include "platform/ui/window_helpers.h"
#include "register/frmrivitila.h"
#include "register/kortisto_fixture.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableView>

namespace {

// Tests that call prepare() own the dialog and leave it to TearDown. The helpers below reach it
// through the pointer, so they work only after prepare() or inside merge().
class YhdistaCsv : public KortistoIkkunaTesti {
protected:
    void TearDown() override
    {
        // The dialog goes first, while the windows and the company folder of the base fixture
        // still exist. The pointer is null in tests that used merge(), and deleting null does
        // nothing.
        delete dialog;
        ui::unloadAllWindows();
        KortistoIkkunaTesti::TearDown();
    }

    QString csv(const QString& text, const QString& name = QStringLiteral("siirto.csv"))
    {
        const QString path = rootPath(name);
        // Windows-1252 stores letters such as Ä and ä as single bytes, so the expected samples
        // also prove that the dialog decodes that code page.
        writeBytes(path, os::encode(text, os::CodePage::Windows1252));
        return path;
    }

    // The dialog prepared for the first `fields` seller fields, shown without its own loop.
    void prepare(int fields = 37)
    {
        // Shown with show() instead of exec(), so control returns at once and the test clicks
        // directly. TearDown frees it, which is why a test prepares only one dialog.
        dialog = new frmYhdistaCSV;
        dialog->lisaaKenttarivit(sellerFieldNames(fields));
        dialog->show();
    }

    template <class W = QWidget>
    W* child(const QString& name) const
    {
        W* found = dialog->findChild<W*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return found;
    }
    QString text(const QString& name) const
    {
        QWidget* control = child(name);
        // A label's text is read straight from the widget. Line edits, combo boxes and text boxes
        // go through the common control wrapper.
        if (auto* label = qobject_cast<QLabel*>(control)) return label->text();
        return ui::Control(control).text();
    }
    void setText(const QString& name, const QString& value) const { child<QLineEdit>(name)->setText(value); }
    void click(const QString& name) const { QTest::mouseClick(child<QPushButton>(name), Qt::LeftButton); }

    frmYhdistaCSV* dialog = nullptr;
};

TEST_F(YhdistaCsv, RowsRunDownThreeColumnsFromTheDesignRow)
{
    // The field label's top of 1000 and the second box's 960 give the difference of 40 that has to
    // survive in every copied row.
    const CsvRivinPaikat design{{100, 1000, 50, 20}, {200, 960, 50, 20},  {300, 1000, 50, 20},
                                {400, 960, 50, 20},  {500, 1000, 50, 20}, {600, 1000, 50, 20}};
    const struct {
        int row;
        // A row lies 350 twips below the one before, 23 rows fill a column and columns are 4000
        // apart. Row 60 is the 14th of the third column, since 60 - 46 = 14, so it moves by 2 *
        // 4000 across and 14 * 350 = 4900 down.
        QPoint offset;
    } cases[] = {{1, {0, 350}},      {2, {0, 700}},     {23, {0, 8050}},   {24, {4000, 350}},
                 {46, {4000, 8050}}, {47, {8000, 350}}, {60, {8000, 4900}}};
    for (const auto& c : cases) {
        const CsvRivinPaikat row = csvRivinPaikat(design, c.row);
        EXPECT_EQ(row.kentta, design.kentta.translated(c.offset)) << c.row;
        EXPECT_EQ(row.liita, design.liita.translated(c.offset)) << c.row;
        EXPECT_EQ(row.liita2.top(), row.kentta.top() - 40) << c.row;
        EXPECT_EQ(row.malli2, design.malli2.translated(c.offset)) << c.row;
    }

    // In the dialog: 37 fields take rows 1 to 23 and 24 to 37, row 24 level with row 1, the
    // field list and the samples right of every mapping row, the design row hidden.
    prepare(37);
    EXPECT_EQ(text("lblFields"), "37");
    const auto geometry = [&](const char* name, int i) {
        return child(QStringLiteral("%1_%2").arg(name).arg(i))->geometry();
    };
    EXPECT_EQ(geometry("lblKentta", 24).top(), geometry("lblKentta", 1).top());
    // The distance is designed in twips and each position is rounded to whole pixels, so one pixel
    // of difference is allowed.
    EXPECT_NEAR(geometry("lblKentta", 24).left() - geometry("lblKentta", 1).left(), ui::twipsToPixels(4000), 1);
    // Row 37 is the 14th of the second column (37 - 23), hence level with row 14.
    EXPECT_EQ(geometry("txtLiita", 37).top(), geometry("txtLiita", 14).top());
    EXPECT_EQ(geometry("lblKentta", 23).left(), geometry("lblKentta", 1).left());
    EXPECT_GT(geometry("lblKentta", 2).top(), geometry("lblKentta", 1).top());
    EXPECT_EQ(text("lblKentta_24"), "Y-tunnus");
    // Each row starts out mapped to the column of its own number, with no second column to join.
    EXPECT_EQ(text("txtLiita_24"), "24");
    EXPECT_EQ(text("txtLiita2_24"), "");
    EXPECT_EQ(text("lblPlus_37"), "+");
    EXPECT_LT(geometry("txtLiita2", 37).right(), child("Line1")->geometry().left());
    EXPECT_LT(child("lblEsim")->geometry().right(), geometry("lblMalli", 1).left());
    EXPECT_LT(geometry("lblMalli2", 1).right(), geometry("lblMalli", 24).left());
    EXPECT_TRUE(dialog->rect().contains(geometry("lblMalli2", 37)));
    EXPECT_FALSE(child("lblKentta_0")->isVisible());
    EXPECT_FALSE(child("txtLiita_0")->isVisible());
    EXPECT_EQ(dialog->findChild<QWidget*>("lblKentta_38"), nullptr);
    EXPECT_TRUE(dialog->windowTitle().startsWith("Yhdistä siirtotiedosto (csv siirtotiedosto: "));
    EXPECT_EQ(text("cboErotin"), ";");
}

TEST_F(YhdistaCsv, TheTestReadShowsTheFirstLinesFieldsAndSamples)
{
    // The first line has a quoted field with doubled quotes and ends in CR LF. The second ends in
    // LF alone and has no fourth field. With the 58 lines added below the file has 60 lines, more
    // than the preview shows.
    QString lines = "Nimi;\"Katu \"\"A\"\"\";00100;HELSINKI\r\nÄijä Oy;Tie 2;00200\n";
    for (int i = 3; i <= 60; ++i) lines += QStringLiteral("rivi %1\r\n").arg(i);
    prepare(5);
    setText("txtTiedosto", csv(lines));
    setText("txtLiita_4", "3");
    setText("txtLiita2_4", "4");
    // Text that is no number and a column number past the end of the line must both read as
    // nothing instead of raising an error.
    setText("txtLiita_5", "ei numero");
    setText("txtLiita2_3", "99");
    click("cmdTestaa");

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    const QStringList preview = text("txtSisalto").split("\r\n");
    // The preview stops after 50 lines and ends each with CR LF, so splitting gives 50 texts and
    // an empty one at the end. The line that ended in LF alone is split off like the others.
    ASSERT_EQ(preview.size(), 51);
    EXPECT_EQ(preview[1], "Äijä Oy;Tie 2;00200");
    EXPECT_EQ(preview[49], "rivi 50");
    EXPECT_EQ(preview[50], "");
    const QStringList fields = text("lblEsim").split('\n');
    // The list has 40 numbered entries however few fields the line has; those past the fourth show
    // just their number.
    ASSERT_EQ(fields.size(), 40);
    EXPECT_EQ(fields.mid(0, 5), (QStringList{" 1:Nimi", " 2:Katu \"A\"", " 3:00100", " 4:HELSINKI", " 5:"}));
    EXPECT_EQ(fields[39], " 40:");
    const struct {
        int row;
        QString first;
        // A sample is the first column, a blank and the second column. Row 4 joins columns 3 and 4
        // into "00100 HELSINKI", but the second line has no column 4 and leaves "00200 " with the
        // blank. Row 5 has no valid column, so only the blank remains.
        QString second;
    } samples[] = {{1, "Nimi ", "Äijä Oy "},
                   {2, "Katu \"A\" ", "Tie 2 "},
                   {3, "00100 ", "00200 "},
                   {4, "00100 HELSINKI", "00200 "},
                   {5, " ", " "}};
    for (const auto& s : samples) {
        EXPECT_EQ(text(QStringLiteral("lblMalli_%1").arg(s.row)), s.first) << s.row;
        EXPECT_EQ(text(QStringLiteral("lblMalli2_%1").arg(s.row)), s.second) << s.row;
    }

    // A one-line file: every second-line sample is a single blank.
    setText("txtTiedosto", csv("Yksi;rivi", "yksi.csv"));
    click("cmdTestaa");
    EXPECT_EQ(text("lblMalli_2"), "rivi ");
    for (int row = 1; row <= 5; ++row) EXPECT_EQ(text(QStringLiteral("lblMalli2_%1").arg(row)), " ") << row;
    EXPECT_EQ(text("txtSisalto"), "Yksi;rivi\r\n");

    // A name that points to no file changes nothing.
    setText("txtTiedosto", rootPath("puuttuu.csv"));
    click("cmdTestaa");
    EXPECT_EQ(text("lblMalli_2"), "rivi ");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(YhdistaCsv, ChoosingAFileReadsItAtOnceAndTheTestReadHidesTheTip)
{
    prepare(3);
    auto* tip = child("SSPanel1");
    EXPECT_FALSE(tip->isVisible());
    click("cmdNaytaVinkki");
    EXPECT_TRUE(tip->isVisible());
    EXPECT_TRUE(child("lblVinkki")->isVisible());
    EXPECT_EQ(ui::caption(child("cmdNaytaVinkki")), "Piilota &vinkki");
    EXPECT_TRUE(text("lblVinkki").startsWith("TIETOJEN SIIRTÄMINEN MUISTA OHJELMISTA:\n\nMuiden ohjelmien"));
    EXPECT_TRUE(text("lblVinkki").endsWith("ja kenttä: [kentän numero, jossa on postitoimipaikka] "));

    // The answer must be queued before the click, because the file dialog is asked for inside the
    // click handler.
    prompts.answerFile(csv("A;B;C"));
    click("cmdValitse");
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, "Luetaan siirtotiedosto (csv erotintiedosto)");
    EXPECT_EQ(prompts.fileDialogs[0].filter, "csv erotintiedosto (*.csv)|*.csv||");
    EXPECT_EQ(text("txtTiedosto"), rootPath("siirto.csv"));
    // The sample is filled without a click on the test button, so choosing the file did the
    // reading. The same read hid the tip and turned the button's caption back.
    EXPECT_EQ(text("lblMalli_3"), "C ");
    EXPECT_FALSE(tip->isVisible());
    EXPECT_EQ(ui::caption(child("cmdNaytaVinkki")), "Näytä &vinkki");
    click("cmdNaytaVinkki");
    EXPECT_TRUE(tip->isVisible());
    click("cmdNaytaVinkki");
    EXPECT_FALSE(tip->isVisible());
}

TEST_F(YhdistaCsv, EmptyingAndTheLastRulesWorkOnEveryBox)
{
    prepare(3);
    // Starting without a file keeps the rules, says why and leaves the dialog open.
    setText("txtLiita2_3", "4");
    click("cmdAloita");
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Valitse ensin tiedosto"});
    EXPECT_EQ(prompts.messages[0].flags, ui::vbOKOnly);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->tag(), "");
    const QString rules = kansio + "csvmuu.oma";
    ASSERT_TRUE(QFile::exists(rules));
    // The file names a box by its control array index, txtLiita2(3), where the widget is called
    // txtLiita2_3.
    EXPECT_TRUE(readBytes(rules).contains("txtLiita2(3) = 4\r\n"));
    EXPECT_TRUE(readBytes(rules).contains("cboErotin = ;\r\n"));

    prompts.answer(ui::vbNo);
    click("cmdTyhjenna");
    EXPECT_EQ(text("txtLiita_1"), "1");
    prompts.answer(ui::vbYes);
    click("cmdTyhjenna");
    // Index 0 is the message about the lacking file and index 1 the question answered with No, so
    // the question answered with Yes is at 2.
    EXPECT_EQ(prompts.messages[2].text, "Tyhjennetäänkö allaolevat syöttöluukut");
    EXPECT_EQ(prompts.messages[2].title, "TYHJENNETÄÄN TUONTISÄÄNNÖT");
    EXPECT_EQ(prompts.messages[2].flags, ui::vbQuestion | ui::vbYesNo);
    for (int row = 1; row <= 3; ++row) {
        EXPECT_EQ(text(QStringLiteral("txtLiita_%1").arg(row)), "") << row;
        EXPECT_EQ(text(QStringLiteral("txtLiita2_%1").arg(row)), "") << row;
    }
    // Emptied rows still yield one rule each, with both columns 0.
    EXPECT_EQ(dialog->liitokset().size(), 3);
    for (const CsvLiitos& rule : dialog->liitokset()) EXPECT_EQ(rule.sarake1 + rule.sarake2, 0);

    // Reads back the rules that the refused start saved. They hold the 2 and the 4 from before the
    // emptying, so emptying the boxes leaves the file alone.
    click("Command1");
    EXPECT_EQ(text("txtLiita_2"), "2");
    EXPECT_EQ(text("txtLiita2_3"), "4");
    EXPECT_EQ(dialog->liitokset()[2].sarake2, 4);

    // Without a rules file the boxes stay as they are.
    QFile::remove(rules);
    setText("txtLiita_2", "7");
    click("Command1");
    EXPECT_EQ(text("txtLiita_2"), "7");
}

TEST_F(YhdistaCsv, ColumnNumbersReadAsWholeColumnsOrNone)
{
    const struct {
        QString typed;
        // Comma and point both work as the decimal sign, and halves go to the even number: 2,5
        // gives 2 and 3.5 gives 4. Column 0 stands for none, which is also the result for negative
        // numbers and for 40000.
        int column;
    } cases[] = {{"3", 3}, {" 12 ", 12}, {"2,5", 2}, {"3.5", 4}, {"", 0}, {"x", 0}, {"0", 0}, {"-2", 0}, {"40000", 0}};
    for (const auto& c : cases) EXPECT_EQ(csvSarake(c.typed), c.column) << c.typed.toStdString();
}

// Starts with one seller that has only a name, so its other fields read as <null> and an appended
// empty text can be told apart from them.
class YhdistaCsvRekisteriin : public YhdistaCsv {
protected:
    void SetUp() override
    {
        YhdistaCsv::SetUp();
        openSellerRegister({{{"Nimi", "Vanha"}}});
    }

    // The row view's "Yhdistä csv-tiedosto..." with the user's part done in the dialog.
    void merge(const std::function<void(frmYhdistaCSV*)>& user)
    {
        bool shown = false;
        // Triggering the action blocks while the modal dialog is open, so the user's part is
        // queued first and runs inside the dialog's own event loop. The captured locals stay alive
        // because merge() is still waiting in trigger().
        QTimer::singleShot(0, [&] {
            auto* modal = qobject_cast<frmYhdistaCSV*>(QApplication::activeModalWidget());
            if (!modal) return;
            shown = true;
            dialog = modal;
            user(modal);
            // Cleared so that TearDown does not delete a dialog that the fixture only borrowed.
            dialog = nullptr;
            // A step that leaves the dialog open would keep trigger() from returning, so it is
            // closed here as rejected.
            if (modal->isVisible()) modal->done(QDialog::Rejected);
        });
        QAction* action = frmRivitila::ladattu()->findChild<QAction*>("mnuYhdistaCsv");
        ASSERT_TRUE(action->isEnabled());
        action->trigger();
        EXPECT_TRUE(shown);
    }

    QStringList sellers() const { return databaseRows(gKortistoKanta, "SELECT Nimi, Osoite, Paikka FROM [Myyjät]"); }
};

TEST_F(YhdistaCsvRekisteriin, StartingWithYesAppendsTheLinesAsTheRowsSay)
{
    const QString file = csv("\"Ääni \"\"Oy\"\"\";Katu 1;00100;HELSINKI\r\nToinen;;00200;\r\n");
    merge([&](frmYhdistaCSV* d) {
        // The 37 mapping rows and the hidden design row 0 make 38. The anchored pattern keeps the
        // txtLiita2 boxes out of the count.
        EXPECT_EQ(d->findChildren<QLineEdit*>(QRegularExpression("^txtLiita_[0-9]+$")).size(), 38);
        setText("txtTiedosto", file);
        setText("txtLiita_3", "2");
        setText("txtLiita_4", "3");
        setText("txtLiita2_4", "4");
        // No leaves the dialog open with its rules, so the second start can be answered with Yes
        // in the same session.
        prompts.answer(ui::vbNo);
        click("cmdAloita");
        EXPECT_TRUE(d->isVisible());
        prompts.answer(ui::vbYes);
        click("cmdAloita");
        EXPECT_FALSE(d->isVisible());
        EXPECT_EQ(d->tag(), "aja");
    });
    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(prompts.messageTexts(), QStringList(2, "Liitetään CSV tiedosto perään jatkeeksi"));
    EXPECT_EQ(prompts.messages[1].title, "LIITETÄÄN JATKEEKSI");
    EXPECT_EQ(prompts.messages[1].flags, ui::vbQuestion | ui::vbYesNo);
    // The address comes from column 2 and the town from columns 3 and 4. The empty address is
    // stored as empty text, not null, and "00200" has no trailing blank, unlike its sample in the
    // dialog.
    EXPECT_EQ(sellers(), (QStringList{"Vanha|<null>|<null>", "Ääni \"Oy\"|Katu 1|00100 HELSINKI", "Toinen||00200"}));
    // The grid has one row more than the three sellers, so it already shows the appended ones.
    EXPECT_EQ(frmRivitila::ladattu()->findChild<QTableView*>("grdRivitila")->model()->rowCount(), 4);
}

TEST_F(YhdistaCsvRekisteriin, CancellingOrClosingMergesNothing)
{
    const QString file = csv("Uusi;Tie\r\n");
    merge([&](frmYhdistaCSV* d) {
        setText("txtTiedosto", file);
        click("cmdPeruuta");
        EXPECT_EQ(d->tag(), "exit");
    });
    // Closing the window must count as cancelling even with a file filled in; neither way may
    // raise the question.
    merge([&](frmYhdistaCSV* d) {
        setText("txtTiedosto", file);
        d->close();
    });
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(sellers(), QStringList{"Vanha|<null>|<null>"});
}

}  // namespace
