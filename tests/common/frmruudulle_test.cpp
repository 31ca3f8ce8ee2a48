/*
 * Tests the window that shows a report's recordset as a grid with totals under its Double columns.
 * The fixture fills a small table and opens the main frame; a test passes a recordset to
 * se_RsRuudulle and then fetches the window through frmRuudulle::ladattu, which is null if none
 * was opened. Layout is checked in pixels against measures given in twips, converted by px, so the
 * expectations follow the screen's resolution.
 */
#include "common/frmruudulle.h"

#include "common/ruudulle.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/form_state.h"
#include "platform/ui/recordset_model.h"
#include "shell/frmmdi.h"
#include "support/captions.h"
#include "support/testenv.h"

#include <QApplication>
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FrmRuudulle : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        db = jet::Database::create(rootPath(QStringLiteral("raportti.tmp")));
        db.execute(
            QStringLiteral("CREATE TABLE Raportti (Nimi TEXT (30), Summa DOUBLE, Avoinna DOUBLE, "
                           "Lkm LONG, Pvm DATETIME)"));
        auto rs = db.openRecordset(QStringLiteral("Raportti"));
        // An empty {} is an invalid QVariant and marks a field to be left Null. Avoinna is Null in
        // all the rows, which gives the tests a Double column with nothing to sum.
        const QVariantList rows[] = {
            {QStringLiteral("Ääninen Oy"), 1234.5, {}, 1, QDateTime(QDate(2024, 3, 1), QTime())},
            {QStringLiteral("Böle Ab"), 0.25, {}, 2, {}},
            {QStringLiteral("Citta Ky"), {}, {}, 3, {}},
        };
        for (const QVariantList& row : rows) {
            rs->addNew();
            // Invalid values are skipped, so those fields are never set and stay Null.
            for (int i = 0; i < row.size(); ++i)
                if (row[i].isValid()) rs->setValue(i, row[i]);
            rs->update();
        }
        frame = frmMDI::lataa();
        // The window is placed by the frame's inner size, so the frame gets a fixed size instead
        // of whatever the desktop offers.
        frame->showNormal();
        frame->resize(1100, 760);
    }

    // Takes a table name or a SELECT statement; both go to openRecordset as they are.
    std::shared_ptr<jet::Recordset> report(const QString& sql = QStringLiteral("Raportti"))
    {
        return db.openRecordset(sql);
    }

    static QLabel* box(frmRuudulle* window, int i) { return window->lblSumma(i); }
    // Reads the text the grid displays, with the column's format applied, not the stored value.
    static QString cell(frmRuudulle* window, int row, int column)
    {
        const QAbstractItemModel* model = window->grdRuudulle()->model();
        return model->data(model->index(row, column)).toString();
    }
    // There are 1440 twips to an inch: at 96 dots per inch 1500 twips are 100 pixels, and 320 are
    // 21.3, rounded to 21.
    static int px(double twips)
    {
        return qRound(twips * QApplication::primaryScreen()->logicalDotsPerInchX() / 1440.0);
    }

    jet::Database db;
    frmMDI* frame = nullptr;
};

}  // namespace

TEST_F(FrmRuudulle, ShowsEveryFieldWithDoubleSumsUnderTheirColumns)
{
    auto rs = report();
    se_RsRuudulle(rs);
    frmRuudulle* window = frmRuudulle::ladattu();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Tuloste ruudulle"));
    EXPECT_EQ(frame->mdiAlue()->subWindowList().size(), 1);
    EXPECT_EQ(window->datRuudulle()->recordset(), rs);  // the caller's recordset, not a copy
    // Summing the columns must leave the caller's recordset on its first row.
    EXPECT_EQ(rs->absolutePosition(), 0);

    const QAbstractItemModel* model = window->grdRuudulle()->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c) titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Nimi", "Summa", "Avoinna", "Lkm", "Pvm"}));
    // Double columns show two decimals and a decimal comma, so 1234.5 reads 1234,50; the LONG
    // column stays as it is.
    EXPECT_EQ(cell(window, 0, 1), QStringLiteral("1234,50"));
    EXPECT_EQ(cell(window, 1, 1), QStringLiteral("0,25"));
    EXPECT_EQ(cell(window, 0, 3), QStringLiteral("1"));
    EXPECT_EQ(cell(window, 0, 4), QStringLiteral("1.3.2024"));

    // Only Double columns get a box; a column of Nulls sums to zero.
    const bool shown[] = {false, true, true, false, false};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(box(window, c)->isVisible(), shown[c]) << c;
    // 1234.5 + 0.25, with the third row's Null adding nothing. Unlike the cells, the total has its
    // thousands apart.
    EXPECT_EQ(box(window, 1)->text(), QStringLiteral(" 1 234,75"));
    EXPECT_EQ(box(window, 2)->text(), QStringLiteral("  0,00"));

    // Equal widths from the outer width less at least 1500 twips, which leave room for the copy
    // button; each box under its column from 320 twips on.
    const ui::Grid grid(window->grdRuudulle());
    // The first column's width serves as the measure for the rest; one unit of difference is
    // allowed for rounding.
    const double width = grid.columnWidth(0);
    for (int c = 0; c < 5; ++c) EXPECT_NEAR(grid.columnWidth(c), width, 1.0) << c;
    EXPECT_LE(5 * width, ui::Window(window).placement().width - 1500);
    EXPECT_LT(box(window, 4)->geometry().right(), window->cmdLeikepoydalle()->x());
    // A box starts after the 320 twips and the columns before it: one width for column 1, two for
    // column 2.
    EXPECT_EQ(box(window, 1)->x(), px(320 + width));
    EXPECT_EQ(box(window, 2)->x(), px(320 + 2 * width));
    EXPECT_EQ(box(window, 1)->y(), px(window->sisakorkeus() - 350));
    const QHeaderView* header = window->grdRuudulle()->horizontalHeader();
    // Checks the same place from the grid's side: the header's position is counted in the viewport
    // and has to be mapped to the window before it can be compared.
    EXPECT_NEAR(window->grdRuudulle()->viewport()->mapTo(window, QPoint(header->sectionViewportPosition(1), 0)).x(),
                box(window, 1)->x(), 2);

    // Placed by the frame's inner size, the top margin taken from the width.
    const QSize inner = frame->mdiAlue()->viewport()->size();
    // With an inner area of 1000 by 700 this is 100, 100, 800, 560: the top is a tenth of the
    // width, not 70.
    const QRect placed = frame->mdiAlue()->subWindowList()[0]->geometry();
    EXPECT_EQ(placed,
              QRect(qRound(0.1 * inner.width()), qRound(0.1 * inner.width()), qRound(0.8 * inner.width()),
                    qRound(0.8 * inner.height())));

    // Under KUVAT the window and the frame are saved there as pictures to look at.
    const QString kuvat = qEnvironmentVariable("KUVAT");
    if (kuvat.isEmpty()) return;
    window->grab().save(kuvat + QStringLiteral("/frmruudulle.png"));
    frame->grab().save(kuvat + QStringLiteral("/frmruudulle_kehys.png"));
}

TEST_F(FrmRuudulle, NextReportReplacesTheWindowAndItsCaptionSetsThePrintMenu)
{
    // In debug mode the window's name and version follow the caption, which the title checks below
    // rely on.
    gDebug = true;
    se_RsRuudulle(report(), QStringLiteral("Avoimet ostolaskut per pvm 31.12.2024"));
    frmRuudulle* first = frmRuudulle::ladattu();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(
        first->windowTitle().startsWith(QStringLiteral("Avoimet ostolaskut per pvm 31.12.2024 - frmRuudulle (ver:")));
    // The name must be added to the title once, not again by a later step.
    EXPECT_EQ(first->windowTitle().count(QStringLiteral("frmRuudulle")), 1);
    EXPECT_TRUE(frame->mnuTulosta()->menuAction()->isVisible());

    se_RsRuudulle(report());
    // Delivers the pending deferred deletes, so that the replaced window is really gone when the
    // subwindows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmRuudulle* second = frmRuudulle::ladattu();
    ASSERT_NE(second, nullptr);
    // first may be deleted by now; only its address is compared.
    EXPECT_NE(second, first);
    EXPECT_EQ(frame->mdiAlue()->subWindowList().size(), 1);
    // A report without a caption hides the print menu that the one before it had brought up, and
    // the next caption shows it again.
    EXPECT_FALSE(frame->mnuTulosta()->menuAction()->isVisible());

    se_RsRuudulle(report(), QStringLiteral("Maksetut ostolaskut"));
    EXPECT_TRUE(frame->mnuTulosta()->menuAction()->isVisible());
}

TEST_F(FrmRuudulle, EmptyReportGivesAMessageAndNoWindow)
{
    // Lkm runs from 1 to 3 in the fixture, so no row matches.
    se_RsRuudulle(report(QStringLiteral("SELECT * FROM Raportti WHERE Lkm > 10")));
    EXPECT_EQ(frmRuudulle::ladattu(), nullptr);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Ei tulostettavia rivejä."));
    EXPECT_EQ(prompts.messages[0].icon(), ui::vbInformation);
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Tulostus ruudulle"));
}

TEST_F(FrmRuudulle, ReportWithoutDoublesHasNoSumsOrFormats)
{
    se_RsRuudulle(report(QStringLiteral("SELECT Nimi, Lkm FROM Raportti")));
    frmRuudulle* window = frmRuudulle::ladattu();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(box(window, 0)->isVisible());
    EXPECT_FALSE(box(window, 1)->isVisible());
    // Formats are set only for Double columns, and this query has none.
    for (const ui::GridColumn& column : window->datRuudulle()->columns()) EXPECT_TRUE(column.format.isEmpty());
}

TEST_F(FrmRuudulle, CopyButtonPutsTheRowsWithoutTitlesOnTheClipboard)
{
    auto rs = report();
    se_RsRuudulle(rs);
    frmRuudulle* window = frmRuudulle::ladattu();
    ASSERT_NE(window, nullptr);
    QTest::mouseClick(window->cmdLeikepoydalle(), Qt::LeftButton);
    // The clipboard gets the values without the grid's format, 1234,5 and not 1234,50. Nulls leave
    // nothing between their tabs, so the columns still line up when pasted, and the last row ends
    // in a line break too.
    EXPECT_EQ(ui::clipboard().text(),
              QStringLiteral("Ääninen Oy\t1234,5\t\t1\t1.3.2024\r\n"
                             "Böle Ab\t0,25\t\t2\t\r\n"
                             "Citta Ky\t\t\t3\t\r\n"));
    EXPECT_EQ(rs->absolutePosition(), 0);  // the copy walked a clone
}

TEST_F(FrmRuudulle, LayoutFollowsHiddenColumnsAndTheWindowSize)
{
    se_RsRuudulle(report());
    frmRuudulle* window = frmRuudulle::ladattu();
    ASSERT_NE(window, nullptr);
    // The user resizes the MDI frame around the form, so the sizes below are set on that and not
    // on the form.
    auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    ASSERT_NE(sub, nullptr);

    // A caller hides a column and renames a header; the boxes close up.
    window->grdRuudulle()->setColumnHidden(0, true);
    window->grdRuudulle()->model()->setHeaderData(1, Qt::Horizontal, QStringLiteral("Laskutettu"));
    // Hiding a column does not place the boxes by itself here; the caller asks for it. The renamed
    // header has to survive that new layout.
    se_RsRuudulleAsetaSummaluukut();
    EXPECT_EQ(window->grdRuudulle()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Laskutettu"));
    EXPECT_FALSE(box(window, 0)->isVisible());
    // Column 1 is now the first visible one, so its box starts where that of column 0 did.
    EXPECT_EQ(box(window, 1)->x(), px(320));

    // Wider than 32768 twips: the panel stops there.
    sub->resize(px(36000), sub->height());
    EXPECT_EQ(window->SSPanel1()->width(), px(32768));

    // No wider than 1500 twips outside: the widths stay; no higher than 400 inside: the panel stays.
    const ui::Grid grid(window->grdRuudulle());
    const double before = grid.columnWidth(2);
    const QRect panel = window->SSPanel1()->geometry();
    // The height of the title bar and borders is the difference between outer and inner height.
    // Adding 380 twips to it leaves the inside just under the limit of 400.
    sub->resize(px(1400), sub->height() - window->height() + px(380));
    EXPECT_EQ(grid.columnWidth(2), before);
    EXPECT_EQ(window->SSPanel1()->geometry(), panel);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(FrmRuudulle, EveryTotalShowsWholeUnderItsColumnAndClearOfTheButton)
{
    db.execute(QStringLiteral("CREATE TABLE Avoimet (Myyjä TEXT (30), Lasku TEXT (20), Avoinna DOUBLE)"));
    auto rs = db.openRecordset(QStringLiteral("Avoimet"));
    // 1254.9 + 999.9 = 2254.8: the total is longer than either amount in the column, so a width
    // fitted to the rows alone would not be proof that it fits.
    for (const double avoinna : {1254.9, 999.9}) {
        rs->addNew();
        rs->setValue(0, QStringLiteral("Myyjä"));
        rs->setValue(2, avoinna);
        rs->update();
    }
    se_RsRuudulle(report(QStringLiteral("Avoimet")));
    frmRuudulle* window = frmRuudulle::ladattu();
    ASSERT_NE(window, nullptr);
    const QRect button = window->cmdLeikepoydalle()->geometry();
    const QHeaderView* header = window->grdRuudulle()->horizontalHeader();

    QLabel* total = box(window, 2);
    ASSERT_TRUE(total->isVisible());
    EXPECT_EQ(total->text().trimmed(), QStringLiteral("2 254,80"));
    // The size hint is the room the label needs to show its text uncut.
    EXPECT_GE(total->width(), total->sizeHint().width());
    EXPECT_FALSE(total->geometry().intersects(button));
    // The column's left edge is mapped from the grid's viewport to the window, where the box has
    // its coordinates.
    const int columnLeft =
        window->grdRuudulle()->viewport()->mapTo(window, QPoint(header->sectionViewportPosition(2), 0)).x();
    EXPECT_NEAR(total->x(), columnLeft, 2);
    EXPECT_NEAR(total->width(), header->sectionSize(2), 2);
    EXPECT_TRUE(window->rect().contains(button));
}

TEST_F(FrmRuudulle, ALongTextTakesTheRoomItNeedsFromTheShortColumnsWithinTheSameWidth)
{
    db.execute(QStringLiteral("CREATE TABLE Pitka (Laskuntunniste TEXT (10), Selite TEXT (200), A DOUBLE, "
                              "B DOUBLE, C DOUBLE, D DOUBLE, E DOUBLE, F DOUBLE)"));
    // One long text stands among six one-digit amounts, so equal widths would cut it while the
    // other columns had room to spare.
    db.execute(QStringLiteral("INSERT INTO Pitka VALUES ('1', 'Sähkö ja vesi, huoneisto 12 B, tammi-maaliskuu', "
                              "1, 2, 3, 4, 5, 6)"));
    se_RsRuudulle(report(QStringLiteral("Pitka")));
    frmRuudulle* window = frmRuudulle::ladattu();
    ASSERT_NE(window, nullptr);
    QTableView* view = window->grdRuudulle();
    const QHeaderView* header = view->horizontalHeader();
    // The text and the titles show whole, and the columns still fit in the window.
    const auto* items = static_cast<const QAbstractItemView*>(view);
    // Called through the base class, since QTableView makes sizeHintForColumn protected while
    // QAbstractItemView has it public.
    EXPECT_GE(header->sectionSize(1), items->sizeHintForColumn(1));
    EXPECT_GT(header->sectionSize(1), view->fontMetrics().horizontalAdvance(cell(window, 0, 1)));
    // The header's own hint covers the title, so the columns that give up room may not shrink
    // below theirs.
    for (int c = 0; c < 8; ++c) EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c;
    // No longer than the viewport means no sideways scrolling.
    EXPECT_LE(header->length(), view->viewport()->width());
}

// The open-at-a-date list's seventeen columns with a ledger's millions: the window of its default
// size shows every total whole, one beside the other and clear of the button, also after the user
// narrows a column below its total.
TEST_F(FrmRuudulle, TotalsOfMillionsShowWholeInTheDefaultSizeAndUnderANarrowedColumn)
{
    db.execute(QStringLiteral(
        "CREATE TABLE Perpvm (Laskuntunniste TEXT (255), Reskontratunniste TEXT (255), Tila TEXT (255), "
        "Tositenumero TEXT (255), [Myyjän nimi] TEXT (255), [Tavaran selostus] TEXT (255), Laskunnumero TEXT (255), "
        "[Laskun pvm] DATETIME, Summa DOUBLE, Kassasumma DOUBLE, Kassapäivä DATETIME, Avoinna DOUBLE, "
        "Eräpäivä DATETIME, Suorituspäivä DATETIME, Alennus DOUBLE, Suoritus DOUBLE, Mukaan TEXT (1))"));
    // With a single row the totals equal its amounts, so the expected texts can be read straight
    // from here.
    db.execute(
        QStringLiteral("INSERT INTO Perpvm (Laskuntunniste, [Myyjän nimi], Summa, Kassasumma, Avoinna, "
                       "Alennus, Suoritus) VALUES ('1', 'Rautakauppa Oy', 2006865.78, 1784114.60, "
                       "2028790.81, 542634.14, 2006865.78)"));
    se_RsRuudulle(report(QStringLiteral("Perpvm")), QStringLiteral("Avoimet ostolaskut per pvm 31.12.2024"));
    frmRuudulle* window = frmRuudulle::ladattu();
    ASSERT_NE(window, nullptr);
    // The positions of the five Double columns among the seventeen, counted from zero and in
    // rising order.
    const QList<int> summed{8, 9, 11, 14, 15};
    EXPECT_EQ(box(window, 8)->text().trimmed(), QStringLiteral("2 006 865,78"));
    EXPECT_EQ(box(window, 9)->text().trimmed(), QStringLiteral("1 784 114,60"));

    auto expectWholeAndApart = [&] {
        // Starts as an empty rectangle, which intersects nothing, so the first box passes. After
        // that each box is compared with its left neighbour.
        QRect before;
        for (const int c : summed) {
            expectShownWholeInWindow(box(window, c), window);
            EXPECT_FALSE(box(window, c)->geometry().intersects(before)) << c;
            EXPECT_FALSE(box(window, c)->geometry().intersects(window->cmdLeikepoydalle()->geometry())) << c;
            before = box(window, c)->geometry();
        }
    };
    expectWholeAndApart();
    // Where the room allows, each total ends where its column ends.
    const QHeaderView* header = window->grdRuudulle()->horizontalHeader();
    // The column's left edge in window coordinates plus its width gives the point just after the
    // column.
    const int columnRight =
        window->grdRuudulle()->viewport()->mapTo(window, QPoint(header->sectionViewportPosition(11), 0)).x()
        + header->sectionSize(11);
    // QRect::right() is the last pixel inside, hence the + 1 before comparing with the column's
    // end.
    EXPECT_NEAR(box(window, 11)->geometry().right() + 1, columnRight, 2);

    // 20 pixels is far too narrow for a total in the millions, so the box of column 11 has to
    // reach past its column without covering its neighbours.
    window->grdRuudulle()->setColumnWidth(11, 20);
    expectWholeAndApart();
}
