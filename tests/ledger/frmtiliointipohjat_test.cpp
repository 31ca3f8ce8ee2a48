/*
 * Tests the editor of posting templates, a grid that shows the database table in stored order with
 * a blank line at the end for a new row. A test stores its rows, opens the window and edits
 * through the model, the keyboard or the menu, then compares the table with the expected rows
 * joined by "|". Further tests change the table from another workstation while the grid is open,
 * and check how the window's menus join those of the frame.
 */
#include "ledger/ledger_fixture.h"

#include "ledger/frmtiliointipohjat.h"
#include "platform/jet/errors.h"
#include "platform/ui/clipboard.h"
#include "shell/frmmdi.h"
#include "shell/frmyritykset.h"
#include "support/qt_warnings.h"
#include "support/workstations.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTest>

#include <functional>

namespace {

class Tiliointipohjat : public KirjanpitoTesti {
protected:
    // Each text holds eight fields split by "|", one for each parameter of the insert. An empty
    // field is stored as Null, and the rows are stored in the order given.
    void pohjat(const QStringList& pohjarivit)
    {
        jet::Database kanta = jet::Database::open(gOstoreskontraKanta);
        for (const QString& rivi : pohjarivit) {
            QVariantList arvot;
            for (const QString& arvo : rivi.split(u'|')) arvot << (arvo.isEmpty() ? QVariant() : QVariant(arvo));
            kanta.execute(QStringLiteral("INSERT INTO [Tiliöintipohjat] VALUES (?, ?, ?, ?, ?, ?, ?, ?)"), arvot);
        }
    }

    // The table in stored order, fields joined by "|".
    QStringList taulu() const
    {
        // There is no ORDER BY, as the stored order is itself what several tests check.
        return databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT * FROM [Tiliöintipohjat]"));
    }

    frmTiliointipohjat* avaa()
    {
        frmMDI::lataa()->show();
        frmTiliointipohjat::nayta();
        // The window is kept in a member because the helpers below work on it; a test must call
        // this before them.
        ikkuna = frmTiliointipohjat::ladattu();
        return ikkuna;
    }

    void solu(int rivi, int sarake) { ikkuna->grd()->setCurrentIndex(ikkuna->grd()->model()->index(rivi, sarake)); }
    // Writes through the model as the grid's editor does. The result is false when the value was
    // refused.
    bool kirjoita(int rivi, int sarake, const QString& teksti)
    {
        return ikkuna->grd()->model()->setData(ikkuna->grd()->model()->index(rivi, sarake), teksti);
    }
    void valitse(const char* kohta)
    {
        QAction* action = ikkuna->findChild<QAction*>(QString::fromLatin1(kohta));
        // A missing action ends only this helper, not the test that called it.
        ASSERT_NE(action, nullptr) << kohta;
        action->trigger();
    }

    frmTiliointipohjat* ikkuna = nullptr;
};

// The third row has an empty Selite2, which reads back from the table as <null>.
const QStringList kolmeRivia = {"Vuokra|1|10|Vuokra|tammi|4000|****|100", "Vuokra|1|10|Alv|tammi|2939|****|24",
                                "Sähkö|2|20|Sähkö||4010|****|50"};

}  // namespace

TEST_F(Tiliointipohjat, ShowsEveryFieldInStoredOrderAndStoresEditsInPlace)
{
    pohjat(kolmeRivia);
    ASSERT_NE(avaa(), nullptr);
    EXPECT_EQ(ikkuna->windowTitle(), QStringLiteral("Tiliöintipohjat"));
    const QAbstractItemModel* malli = ikkuna->grd()->model();
    ASSERT_EQ(malli->columnCount(), 8);
    EXPECT_EQ(malli->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ostor kp"));
    EXPECT_EQ(malli->index(2, 0).data().toString(), QStringLiteral("Sähkö")) << "stored order, not sorted";
    // Three stored rows and the blank line make four, so row 3 is where a new template is typed.
    EXPECT_EQ(malli->rowCount(), 4) << "a line for a new row";

    EXPECT_TRUE(kirjoita(0, 3, QStringLiteral("Toimitilavuokra")));
    // Writing one cell of the blank line stores a whole record, with Null in its other seven
    // fields.
    EXPECT_TRUE(kirjoita(3, 0, QStringLiteral("Puhelin")));
    EXPECT_EQ(taulu().mid(0, 1), QStringList{"Vuokra|1|10|Toimitilavuokra|tammi|4000|****|100"});
    EXPECT_EQ(taulu().last(), QStringLiteral("Puhelin|<null>|<null>|<null>|<null>|<null>|<null>|<null>"));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tiliointipohjat, DittoRepeatsTheRowAboveAndSummaIsANumberOrZero)
{
    pohjat(kolmeRivia);
    avaa();
    // Debet changes from 2939 to 4000, the value on row 0.
    EXPECT_TRUE(kirjoita(1, 5, QStringLiteral(".")));
    // Only the first character counts: a comma followed by other text repeats the row above just
    // as a point does, so Sähkö becomes Alv.
    EXPECT_TRUE(kirjoita(2, 3, QStringLiteral(",x")));
    EXPECT_TRUE(kirjoita(0, 4, QStringLiteral(".")));  // the first row only loses the text
    EXPECT_TRUE(kirjoita(3, 6, QStringLiteral(".")));  // a new row takes the last row's value
    // In the Summa column a point is not a ditto but a text that is no number, so it gives 0.
    // Comma and point both work as the decimal sign and spaces around the number are dropped.
    const struct {
        const char* teksti;
        const char* tallennettu;
    } summat[] = {{"12,5", "12.5"}, {" 7.25 ", "7.25"}, {"-3", "-3"}, {"abc", "0"},
                  {"", "0"},        {"1.2.3", "0"},     {".", "0"}};
    for (const auto& s : summat) {
        EXPECT_TRUE(kirjoita(2, 7, QString::fromUtf8(s.teksti)));
        // Field 7 is Summa, the last one, so the section runs to the end of the row.
        EXPECT_EQ(taulu()[2].section(u'|', 7), QString::fromLatin1(s.tallennettu)) << s.teksti;
    }
    // The third row ends with 0 because the last amount tried was a single point. The fourth
    // exists only because the ditto was typed on the blank line.
    EXPECT_EQ(
        taulu(),
        (QStringList{"Vuokra|1|10|Vuokra|<null>|4000|****|100", "Vuokra|1|10|Alv|tammi|4000|****|24",
                     "Sähkö|2|20|Alv|<null>|4010|****|0", "<null>|<null>|<null>|<null>|<null>|<null>|****|<null>"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Another workstation changes or deletes templates after the grid showed them: a typed cell is
// not written over the other's change, the ditto key repeats the row above as it is now, "Poista"
// deletes only the row as shown; a refusal says so and the grid shows the templates as they are.
TEST_F(Tiliointipohjat, EditsAndDeletesTakeTheTemplatesAsTheyAreNow)
{
    const QString eiTallennettu = QStringLiteral("\n\nMuutosta ei tallennettu.");
    // Each case runs the other's statement first and then its own edit. The edits are functions
    // because they use the window opened for their case, which does not exist yet when the table
    // is built.
    const struct {
        const char* what;
        const char* other;
        std::function<void()> edit;
        QStringList messages;
        QStringList stored;
    } cases[] = {
        {"a cell of a row changed elsewhere",
         "UPDATE [Tiliöintipohjat] SET Selite = 'Toinen' WHERE Selite = 'Vuokra'",
         [this] { EXPECT_FALSE(kirjoita(0, 3, QStringLiteral("Oma"))); },
         {jet::errorMessage(jet::errChangedByAnother) + eiTallennettu},
         {"Vuokra|1|10|Toinen|tammi|4000|****|100", "Vuokra|1|10|Alv|tammi|2939|****|24",
          "Sähkö|2|20|Sähkö|<null>|4010|****|50"}},
        {"ditto under a row changed elsewhere",
         "UPDATE [Tiliöintipohjat] SET Debet = '5000' WHERE Selite = 'Vuokra'",
         [this] { EXPECT_TRUE(kirjoita(1, 5, QStringLiteral("."))); },
         {},
         {"Vuokra|1|10|Vuokra|tammi|5000|****|100", "Vuokra|1|10|Alv|tammi|5000|****|24",
          "Sähkö|2|20|Sähkö|<null>|4010|****|50"}},
        {"delete of a row deleted elsewhere",
         "DELETE * FROM [Tiliöintipohjat] WHERE Selite = 'Sähkö'",
         [this] {
             solu(2, 0);
             // The question is answered with OK, so the second message comes from the delete
             // itself finding the row gone.
             prompts.answer(ui::vbOK);
             valitse("mnuMuokkaaPoista");
         },
         {QStringLiteral("Poistan tämän rivin."),
          jet::errorMessage(jet::errRecordDeleted) + QStringLiteral("\n\nRiviä ei poistettu.")},
         {"Vuokra|1|10|Vuokra|tammi|4000|****|100", "Vuokra|1|10|Alv|tammi|2939|****|24"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The old window goes before its rows are deleted, so that it can't act on the table being
        // refilled.
        frmTiliointipohjat::pura();
        jet::Database::open(gOstoreskontraKanta).execute(QStringLiteral("DELETE * FROM [Tiliöintipohjat]"));
        pohjat(kolmeRivia);
        ASSERT_NE(avaa(), nullptr);
        const QAbstractItemModel* malli = ikkuna->grd()->model();
        // Reads the cells of all three rows now, so that the model has handed out the old values
        // before the other workstation changes them.
        for (int rivi = 0; rivi < 3; ++rivi)
            for (int sarake = 0; sarake < malli->columnCount(); ++sarake) malli->index(rivi, sarake).data();
        // Messages pile up over the cases, so the list is emptied to compare only those of this
        // one.
        prompts.messages.clear();
        StartedWorkstation other;
        other.start([kanta = gOstoreskontraKanta, lause = QString::fromUtf8(c.other)] {
            jet::Database::open(onTestsDataRoot(kanta)).execute(lause);
            return true;
        });
        // Waits for the other's change to be complete; only then is the grid out of date, as the
        // case needs.
        ASSERT_TRUE(other.endedWell());

        c.edit();

        EXPECT_EQ(prompts.messageTexts(), c.messages);
        EXPECT_EQ(taulu(), c.stored);
        QStringList naytetyt;
        // The last row is the blank line for a new template, which has no counterpart in the
        // table.
        for (int rivi = 0; rivi < malli->rowCount() - 1; ++rivi) {
            QStringList kentat;
            for (int sarake = 0; sarake < malli->columnCount(); ++sarake) {
                const QString arvo = malli->index(rivi, sarake).data().toString();
                // The grid shows Null as empty text, while the stored rows spell it <null>, so the
                // two are brought to the same form.
                kentat << (arvo.isEmpty() ? QStringLiteral("<null>") : arvo);
            }
            naytetyt << kentat.join(u'|');
        }
        EXPECT_EQ(naytetyt, c.stored) << "the grid shows the templates as they are now";
        EXPECT_TRUE(prompts.problems.isEmpty());
    }
}

TEST_F(Tiliointipohjat, InsertBeforeTheFirstRowMovesEveryRowDown)
{
    pohjat(kolmeRivia);
    avaa();
    solu(0, 2);
    valitse("mnuMuokkaaLisaa");
    // Stored order is the only order there is, so the new row can come first only if the others
    // move down. All its fields are Null, Summa included.
    EXPECT_EQ(taulu(),
              (QStringList{"<null>|<null>|<null>|<null>|<null>|<null>|<null>|<null>",
                           "Vuokra|1|10|Vuokra|tammi|4000|****|100", "Vuokra|1|10|Alv|tammi|2939|****|24",
                           "Sähkö|2|20|Sähkö|<null>|4010|****|50"}));
    EXPECT_EQ(ikkuna->grd()->currentIndex().row(), 0);
    // Four stored rows and the blank line.
    EXPECT_EQ(ikkuna->grd()->model()->rowCount(), 5);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tiliointipohjat, InsertBeforeOnAnEmptyTableDoesNothing)
{
    avaa();
    // Only the blank line is there, and inserting before it must not store an empty record.
    valitse("mnuMuokkaaLisaa");
    EXPECT_TRUE(taulu().isEmpty());
}

TEST_F(Tiliointipohjat, DeleteAsksFirstAndCancelKeepsTheRow)
{
    pohjat(kolmeRivia);
    avaa();
    solu(1, 0);
    prompts.answer(ui::vbCancel);
    valitse("mnuMuokkaaPoista");
    EXPECT_EQ(taulu().size(), 3);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Poistan tämän rivin."));
    EXPECT_EQ(prompts.messages[0].buttons(), ui::vbOKCancel);

    // The row is not chosen again: after Cancel the grid must still stand on row 1 for this delete
    // to take the right one.
    prompts.answer(ui::vbOK);
    valitse("mnuMuokkaaPoista");
    EXPECT_EQ(taulu(), (QStringList{"Vuokra|1|10|Vuokra|tammi|4000|****|100", "Sähkö|2|20|Sähkö|<null>|4010|****|50"}));
    // The row number stays 1, but it now holds the Sähkö row that was third.
    EXPECT_EQ(ikkuna->grd()->currentIndex().row(), 1) << "the next row becomes current";
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tiliointipohjat, CopyAndPasteUseTabSeparatedRows)
{
    pohjat(kolmeRivia.mid(0, 1));
    avaa();
    valitse("mnuMuokkaaKopioi");
    // The titles are copied along with the rows, unlike in the text pasted below, which has rows
    // only.
    EXPECT_EQ(ui::clipboard().text(),
              QStringLiteral("tunniste\tOstor kp\tKirjanpidon kp\tSelite\tSelite2\tDebet\tKredit\tSumma\r\n"
                             "Vuokra\t1\t10\tVuokra\ttammi\t4000\t****\t100\r\n"));

    ui::clipboard().setText(QStringLiteral("Puhelin\t3\t30\tPuhelu\t\t4020\t****\t19,90\r\n"));
    prompts.answer(ui::vbYes);
    valitse("mnuMuokkaaLiita");
    EXPECT_EQ(prompts.messages.last().text,
              QStringLiteral("Haluatko tuoda leikepöydältä aineistoa kortiston jatkeeksi?"));
    // The pasted row goes to the end. Its empty Selite2 is stored as an empty text and not as
    // Null, which would read <null> here, and 19,90 becomes the number 19.9.
    EXPECT_EQ(taulu().last(), QStringLiteral("Puhelin|3|30|Puhelu||4020|****|19.9"));
    EXPECT_EQ(ikkuna->grd()->model()->rowCount(), 3);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tiliointipohjat, EnterOrRightInTheLastColumnGoesToTheNextRow)
{
    pohjat(kolmeRivia);
    avaa();
    solu(0, 7);
    // Column 7 is the last, so the move wraps to column 0 of the next row instead of stopping at
    // the edge.
    QTest::keyClick(ikkuna->grd(), Qt::Key_Right);
    EXPECT_EQ(ikkuna->grd()->currentIndex(), ikkuna->grd()->model()->index(1, 0));
    solu(1, 7);
    QTest::keyClick(ikkuna->grd(), Qt::Key_Return);
    EXPECT_EQ(ikkuna->grd()->currentIndex(), ikkuna->grd()->model()->index(2, 0));
    solu(2, 3);
    QTest::keyClick(ikkuna->grd(), Qt::Key_Right);
    EXPECT_EQ(ikkuna->grd()->currentIndex(), ikkuna->grd()->model()->index(2, 4)) << "other columns move as usual";

    solu(0, 7);
    ikkuna->grd()->edit(ikkuna->grd()->currentIndex());
    QWidget* editori = ikkuna->grd()->indexWidget(ikkuna->grd()->currentIndex());
    // If the view gives no widget for the cell, the one with the keyboard focus is taken as the
    // editor.
    if (!editori) editori = QApplication::focusWidget();
    ASSERT_NE(editori, nullptr);
    QTest::keyClicks(editori, QStringLiteral("5,5"));
    // Collects Qt's warnings from here on. Enter both stores the cell and moves on, and moving
    // before the editor has given up its value would make Qt warn.
    const QtWarnings varoitukset;
    QTest::keyClick(editori, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(varoitukset.text(), "") << "the editor was closed before it stored its cell";
    EXPECT_EQ(taulu()[0].section(u'|', 7), QStringLiteral("5.5"));
    EXPECT_EQ(ikkuna->grd()->currentIndex(), ikkuna->grd()->model()->index(1, 0)) << "Enter ends the edit and goes on";
}

TEST_F(Tiliointipohjat, TheFrameShowsTheWindowsMenusAmongTheChildWindowMenus)
{
    avaa();
    frmMDI* kehys = frmMDI::ladattu();
    // The frame shows the menus of the active child window, so the window is made active before
    // the menu bar is read.
    kehys->mdiAlue()->setActiveSubWindow(kehys->mdiAlue()->subWindowList().first());
    QStringList valikot;
    for (QAction* valikko : kehys->menuBar()->actions()) valikot << valikko->objectName();
    EXPECT_EQ(valikot, (QStringList{"mnuTiedosto", "mnuMuokkaa", "mnuTyovaihe", "mnuYritys", "mnuIkkuna", "mnuOhje"}));

    kehys->findChild<QAction*>(QStringLiteral("mnuVierekkain"))->trigger();
    // With a single child window, tiling must give it the full width of the area.
    EXPECT_EQ(ikkuna->parentWidget()->width(), kehys->mdiAlue()->viewport()->width());

    // The parent is the subwindow that the frame put around the form, and closing it closes both.
    ikkuna->parentWidget()->close();
    valikot.clear();
    for (QAction* valikko : kehys->menuBar()->actions()) valikot << valikko->objectName();
    EXPECT_EQ(valikot.mid(0, 2), (QStringList{"mnuTiedosto", "mnuTulosta"})) << "the frame's own menus again";
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tiliointipohjat, ChangingCompanyFromTheChildWindowMenusShowsTheCompanyList)
{
    avaa();
    frmMDI* kehys = frmMDI::ladattu();
    kehys->mdiAlue()->setActiveSubWindow(kehys->mdiAlue()->subWindowList().first());
    QMenu* yritys = nullptr;
    // The menu is looked up from the bar as it is now, since the bar's contents change with the
    // active window.
    for (QAction* valikko : kehys->menuBar()->actions())
        if (valikko->objectName() == QLatin1String("mnuYritys")) yritys = valikko->menu();
    ASSERT_NE(yritys, nullptr);
    yritys->findChild<QAction*>(QStringLiteral("mnuYritysVaihdaYritys"))->trigger();
    // Windows closed by the action may still wait for deletion, so that is carried out before
    // checking that neither of them is loaded any more.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmMDI::ladattu(), nullptr);
    EXPECT_EQ(frmTiliointipohjat::ladattu(), nullptr);
    // The company list must be there after the frame is gone, or the user would be left without a
    // window.
    ASSERT_NE(frmYritykset::ladattu(), nullptr);
    EXPECT_TRUE(frmYritykset::ladattu()->isVisible());
}
