/*
 * Drives the on-screen journal window with real button clicks, then reads back its grid, the
 * clipboard and the gPeruttu flag. The fixture fills a small table in a temporary Jet database and
 * binds a recordset of it to the window. Since exec() blocks, what to do with the dialog is handed
 * to modal::answer first and runs while the dialog is shown. The last test builds a wider table
 * and compares the column widths of a window bound directly with those of the one se_RsRuudullePvk
 * opens.
 */
#include "common/frmruudullepvk.h"

#include "common/euro.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/recordset_model.h"
#include "support/modal.h"
#include "support/testenv.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class FrmRuudullePvk : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        db = jet::Database::create(rootPath(QStringLiteral("pvk.tmp")));
        db.execute(
            QStringLiteral("CREATE TABLE Pvk (Tosite LONG, Selite TEXT (30), Summa DOUBLE, Tunniste TEXT (10))"));
        db.execute(QStringLiteral("INSERT INTO Pvk VALUES (1, 'Lasku', 100.5, 'x1')"));
        db.execute(QStringLiteral("INSERT INTO Pvk VALUES (2, 'Maksu', -100.5, 'x2')"));
        window.sido(db.openRecordset(QStringLiteral("Pvk")));
    }

    // Shows the window modally as the journal routine does and clicks the button.
    void showAndClick(const char* button)
    {
        // Preset to true, so the false after cmdPaperille must come from that click, while the
        // true after cmdPoistu shows that nothing cleared the flag.
        gPeruttu = true;
        modal::answer([button](QDialog& shown) {
            QTest::mouseClick(shown.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
        });
        window.exec();
    }

    // Declared before the window, so it is destroyed after it: the window is bound to a recordset
    // opened from this database.
    jet::Database db;
    frmRuudullePvk window;
};

}  // namespace

TEST_F(FrmRuudullePvk, OnlyPaperilleLeadsToPrinting)
{
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Päiväkirja ruudulle"));
    EXPECT_EQ(window.grdRuudulle()->model()->rowCount(), 2);

    showAndClick("cmdPaperille");
    EXPECT_FALSE(gPeruttu);
    showAndClick("cmdPoistu");
    EXPECT_TRUE(gPeruttu);

    gPeruttu = true;
    modal::answer([](QDialog& shown) { shown.close(); });
    window.exec();
    EXPECT_TRUE(gPeruttu);
}

TEST_F(FrmRuudullePvk, CopyLeavesOutTheLastFieldAndKeepsTheWindowOpen)
{
    bool open = false;
    modal::answer([&](QDialog& shown) {
        QTest::mouseClick(shown.findChild<QPushButton*>(QStringLiteral("cmdLeikepoydalle")), Qt::LeftButton);
        // Read inside the handler, right after the click: a copy that closed the dialog would
        // leave this false, and so would a handler that never ran.
        open = shown.isVisible();
    });
    window.exec();

    EXPECT_TRUE(open);
    // Tunniste ('x1', 'x2') is the last field and is missing here. Tabs part the fields, each row
    // ends in CR LF, the last one too, and 100.5 is written with a decimal comma.
    EXPECT_EQ(ui::clipboard().text(), QStringLiteral("1\tLasku\t100,5\r\n2\tMaksu\t-100,5\r\n"));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("cmdLeikepoydalle"))->text(),
              QStringLiteral("&Leikepoydälle"));
}

TEST_F(FrmRuudullePvk, EveryTitleAndTextShowsWholeWithinTheJournalsWidth)
{
    db.execute(QStringLiteral("CREATE TABLE Kirja (Tositenumero LONG, Paivamaara TEXT (11), Tositelaji TEXT (8), "
                              "Kustannuspaikka TEXT (8), Laskunnumero TEXT (8), Selite1 TEXT (30), Selite2 TEXT (30), "
                              "Debet TEXT (8), Kredit TEXT (8), Summa DOUBLE, Tunniste TEXT(1))"));
    db.execute(QStringLiteral("INSERT INTO Kirja VALUES (1, '1.2.2024', 'OL', 'KP1', '2024-117', "
                              "'Sähkö ja vesi, tammikuu', 'Äyräpää Oy', '4000', '2871', 100.5, 'x')"));
    // The room the columns are given: their widths as bound, the type column's halved.
    frmRuudullePvk bound;
    bound.sido(db.openRecordset(QStringLiteral("Kirja")));
    // Starting at minus half of column 2 counts that column at half: a width of 80 starts the sum
    // at -40, and the loop's 80 brings it to 40. Columns 0 to 9 are summed; the eleventh field,
    // Tunniste, is left out.
    int given = -bound.grdRuudulle()->columnWidth(2) / 2;
    for (int c = 0; c < 10; ++c) given += bound.grdRuudulle()->columnWidth(c);
    bool shown = false;
    modal::answer([&](QDialog& dialog) {
        shown = true;
        const auto* grid = dialog.findChild<QTableView*>(QStringLiteral("grdRuudulle"));
        const QHeaderView* header = grid->horizontalHeader();
        // QTableView makes sizeHintForColumn protected, while QAbstractItemView has it public, so
        // the call goes through the base class.
        const auto* cells = static_cast<const QAbstractItemView*>(grid);
        int total = 0;
        for (int c = 0; c < 10; ++c) {
            EXPECT_GE(header->sectionSize(c), header->sectionSizeHint(c)) << c;
            EXPECT_GE(header->sectionSize(c), cells->sizeHintForColumn(c)) << c;
            total += header->sectionSize(c);
        }
        EXPECT_NEAR(total, given, 6);
        dialog.close();
    });
    se_RsRuudullePvk(db.openRecordset(QStringLiteral("Kirja")), true);
    // Without this, a window that never opened would pass, as the width checks sit in the handler.
    EXPECT_TRUE(shown);
}
