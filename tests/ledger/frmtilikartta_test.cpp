/*
 * Tests the chart of accounts editor against a chart file on disk. A test writes a chart, opens
 * the editor in the frame, then edits cells or triggers menu actions, and compares the grid with
 * the rows stored in the file. Another workstation changes the chart behind the grid in one test,
 * to show that deleting goes by the stored row and not by the one displayed.
 */
#include "tilikartta_fixture.h"

#include "ledger/frmtilikartta.h"
#include "platform/jet/errors.h"
#include "platform/ui/clipboard.h"
#include "shell/frmmdi.h"
#include "support/workstations.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableView>

namespace {

class Tilikarttaikkuna : public TilikarttaTesti {
protected:
    // The frame must be loaded first, as the editor opens inside it. The result is null when the
    // chart could not be opened, which the last test relies on.
    frmTilikartta* avaa()
    {
        frmMDI::lataa()->show();
        frmTilikartta::nayta();
        return frmTilikartta::ladattu();
    }

    // The grid's rows, its columns joined by "|".
    static QStringList ruudukko(frmTilikartta* ikkuna)
    {
        QStringList rivit;
        const QAbstractItemModel* malli = ikkuna->grd()->model();
        for (int r = 0; r < malli->rowCount(); ++r) {
            QStringList rivi;
            for (int c = 0; c < malli->columnCount(); ++c) rivi << malli->index(r, c).data().toString();
            rivit << rivi.join(u'|');
        }
        return rivit;
    }

    // The menu actions work on the grid's current row, so this comes before an insert or a delete.
    static void riville(frmTilikartta* ikkuna, int rivi)
    {
        ikkuna->grd()->setCurrentIndex(ikkuna->grd()->model()->index(rivi, 0));
    }

    static void valitse(frmTilikartta* ikkuna, const char* kohta)
    {
        QAction* action = ikkuna->findChild<QAction*>(QString::fromLatin1(kohta));
        // ASSERT_NE needs a void function and leaves only this helper, so after a missing action
        // the calling test runs on, already marked as failed.
        ASSERT_NE(action, nullptr) << kohta;
        action->trigger();
    }
};

// One account for each kind of balance: Null in both fields, a credit of 12.5, and zero in both.
// Only the middle one counts as having balances when a row is deleted.
const QList<Tili> saldolliset = {
    {QStringLiteral("100"), QStringLiteral("Perustamismenot"), {}, QVariant(), QVariant()},
    {QStringLiteral("1000"), QStringLiteral("Kassa"), {}, 0.0, 12.5},
    {QStringLiteral("101"), QStringLiteral("Tutkimusmenot"), {}, 0.0, 0.0},
};

}  // namespace

TEST_F(Tilikarttaikkuna, ShowsTheChartSortedAsTextAndStoresEdits)
{
    expectProblemReports();
    tilikartta();
    frmTilikartta* ikkuna = avaa();
    ASSERT_NE(ikkuna, nullptr);
    EXPECT_EQ(ikkuna->windowTitle(), QStringLiteral("Tilikartta(") + kartta + u')');
    EXPECT_TRUE(ikkuna->isVisible());
    const QStringList rivit = ruudukko(ikkuna);
    ASSERT_EQ(rivit.size(), perustili.size()) << "no line for a new account";
    // Numbers sort as text: "1000" comes right after its own beginning "100", and before "101"
    // because its third character is smaller. Sorted by value, 101 would come second.
    EXPECT_EQ(rivit.mid(0, 4),
              (QStringList{"100||Perustamismenot", "1000||Kassa", "101||Tutkimusmenot", "2939|MA24|Alv-velka"}));

    QAbstractItemModel* malli = ikkuna->grd()->model();
    ASSERT_TRUE(malli->setData(malli->index(1, 2), QStringLiteral("Kassa ja pankki")));
    ASSERT_TRUE(malli->setData(malli->index(1, 1), QStringLiteral("RHV24")));
    // The query reads the file itself, so it shows that setData stores a cell at once, without
    // leaving the row.
    EXPECT_EQ(
        databaseRows(kartta, QStringLiteral("SELECT Tilinnimi, ALVtunnus FROM Tilikartta WHERE Tilinumero = '1000'")),
        QStringList{"Kassa ja pankki|RHV24"});

    frmTilikartta::nayta();
    EXPECT_EQ(frmMDI::ladattu()->mdiAlue()->subWindowList().size(), 1) << "one editor at a time";
    EXPECT_TRUE(prompts.problems.isEmpty());

    prompts.answerProblem(true);
    // The refused value must leave the cell as it was, so RHV24 is expected again below, and the
    // failure comes as one report instead of a message.
    EXPECT_FALSE(malli->setData(malli->index(1, 1), QStringLiteral("ALV-TUNNUS PITKÄ")));
    EXPECT_EQ(prompts.problems.size(), 1) << "a value the chart refuses is reported";
    EXPECT_EQ(malli->index(1, 1).data().toString(), QStringLiteral("RHV24"));
}

TEST_F(Tilikarttaikkuna, InsertBeforeShiftsTheRowsAndZeroesTheNewBalances)
{
    tilikartta(saldolliset);
    frmTilikartta* ikkuna = avaa();
    riville(ikkuna, 1);
    valitse(ikkuna, "mnuMuokkaaLisaa");

    EXPECT_EQ(ruudukko(ikkuna), (QStringList{"100||Perustamismenot", "||", "1000||Kassa", "101||Tutkimusmenot"}));
    EXPECT_EQ(ikkuna->grd()->currentIndex().row(), 1) << "the grid stands on the inserted row";
    // The new row has balances of 0, not Null like account 100. It is listed first here because it
    // has no number yet, while the grid keeps it where it was inserted.
    EXPECT_EQ(kartanRivit(),
              (QStringList{"<null>|<null>|0|0", "100|<null>|<null>|<null>", "1000|<null>|0|12.5", "101|<null>|0|0"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tilikarttaikkuna, InsertBeforeOnAnEmptyChartChangesNothing)
{
    tilikartta({});
    frmTilikartta* ikkuna = avaa();
    // With no current row both actions must end quietly, without a prompt or a stored row.
    valitse(ikkuna, "mnuMuokkaaLisaa");
    valitse(ikkuna, "mnuMuokkaaPoista");
    EXPECT_TRUE(kartanRivit().isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Tilikarttaikkuna, DeleteRefusesAnAccountWithBalancesAndDeletesOthersAtOnce)
{
    tilikartta(saldolliset);
    frmTilikartta* ikkuna = avaa();
    riville(ikkuna, 1);
    valitse(ikkuna, "mnuMuokkaaPoista");
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Tilillä saldoja, en voi poistaa."});
    EXPECT_EQ(kartanRivit().size(), 3);

    riville(ikkuna, 0);  // balances Null
    valitse(ikkuna, "mnuMuokkaaPoista");
    EXPECT_EQ(prompts.messages.size(), 1) << "no question before deleting";
    EXPECT_EQ(ruudukko(ikkuna), (QStringList{"1000||Kassa", "101||Tutkimusmenot"}));
    EXPECT_EQ(ikkuna->grd()->currentIndex().row(), 0) << "the next row becomes current";

    // Account 101 has moved up to row 1, because 100 was deleted above it.
    riville(ikkuna, 1);  // balances 0
    valitse(ikkuna, "mnuMuokkaaPoista");
    EXPECT_EQ(kartanRivit(), QStringList{"1000|<null>|0|12.5"});
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Another workstation changes the chart after the grid showed it: "Poista" judges the balances as
// they are now, deletes only the account as shown, else says why, and the grid then shows the
// chart as it is now.
TEST_F(Tilikarttaikkuna, DeleteTakesTheAccountAsItIsNowOrSaysWhyNot)
{
    const QString eiPoistettu = QStringLiteral("\n\nRiviä ei poistettu.");
    // Each case has one statement run by the other workstation, the messages "Poista" must then
    // give, and the rows the grid must show. In the last case the account itself is untouched, so
    // the delete goes through and the added account 102 appears.
    const struct {
        const char* what;
        const char* other;
        QStringList messages;
        QStringList shown;
    } cases[] = {
        {"balance posted",
         "UPDATE Tilikartta SET Saldodebet = 5 WHERE Tilinumero = '100'",
         {"Tilillä saldoja, en voi poistaa."},
         {"100||Perustamismenot", "1000||Kassa", "101||Tutkimusmenot"}},
        {"renamed",
         "UPDATE Tilikartta SET Tilinnimi = 'Uusi' WHERE Tilinumero = '100'",
         {jet::errorMessage(jet::errChangedByAnother) + eiPoistettu},
         {"100||Uusi", "1000||Kassa", "101||Tutkimusmenot"}},
        {"deleted",
         "DELETE * FROM Tilikartta WHERE Tilinumero = '100'",
         {jet::errorMessage(jet::errRecordDeleted) + eiPoistettu},
         {"1000||Kassa", "101||Tutkimusmenot"}},
        {"another added",
         "INSERT INTO Tilikartta VALUES ('102', 'Uusi tili', Null, 0, 0)",
         {},
         {"1000||Kassa", "101||Tutkimusmenot", "102||Uusi tili"}},
    };
    int tapaus = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The editor of the previous case is taken down before the chart's path changes, and each
        // case gets a file of its own, so that no rows carry over.
        frmTilikartta::pura();
        kartta = rootPath(QStringLiteral("kartta%1.qnp").arg(++tapaus));
        tilikartta(saldolliset);
        frmTilikartta* ikkuna = avaa();
        ASSERT_EQ(ruudukko(ikkuna).size(), 3);
        prompts.messages.clear();
        StartedWorkstation other;
        // The path and the statement are captured by value, so the work has its own copies
        // wherever it is run.
        other.start([polku = kartta, lause = QString::fromUtf8(c.other)] {
            jet::Database::open(onTestsDataRoot(polku)).execute(lause);
            return true;
        });
        // The other's change must be in the file before "Poista" is chosen, or the case would test
        // an ordinary delete.
        ASSERT_TRUE(other.endedWell());

        riville(ikkuna, 0);
        valitse(ikkuna, "mnuMuokkaaPoista");

        EXPECT_EQ(prompts.messageTexts(), c.messages);
        EXPECT_EQ(ruudukko(ikkuna), c.shown);
        EXPECT_TRUE(prompts.problems.isEmpty());
    }
}

TEST_F(Tilikarttaikkuna, CopiesTheWholeChartToTheClipboard)
{
    tilikartta(saldolliset);
    frmTilikartta* ikkuna = avaa();
    riville(ikkuna, 2);
    valitse(ikkuna, "mnuMuokkaaKopioi");
    EXPECT_EQ(ui::clipboard().text(),
              QStringLiteral("100\tPerustamismenot\t\t\t\r\n1000\tKassa\t\t0\t12,5\r\n101\tTutkimusmenot\t\t0\t0\r\n"));
    // Copying goes through the whole chart, but the user's place on row 2 must not move.
    EXPECT_EQ(ikkuna->grd()->currentIndex().row(), 2);
}

TEST_F(Tilikarttaikkuna, AChartThatCannotBeFoundIsToldAndNoEditorStays)
{
    asetaKartta(rootPath(QStringLiteral("puuttuu.qnp")));
    EXPECT_EQ(avaa(), nullptr);

    // The setting names files by a pattern: one matches, but no file has that name.
    luoTilikartta(kartta);
    // The pattern does find the chart just created, yet it can't be opened under that name, so a
    // different message tells the user to correct the setting.
    asetaKartta(rootPath(QStringLiteral("oy1*.qnp")));
    EXPECT_EQ(avaa(), nullptr);

    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{
                  "Tilikarttaa ei löydy. Tarkista, mitä olet määritellyt valinnalla Määritä|Perustiedot, "
                  "Tiliöinti-välilehden kohdassa Tilikartta.",
                  "Tilikarttaa ei löydy. Korjaa valinnan Määritä|Perustiedot Tiliöinti-välilehden Tilikartta-tieto."}));
    EXPECT_TRUE(frmMDI::ladattu()->mdiAlue()->subWindowList().isEmpty());
    EXPECT_TRUE(prompts.problems.isEmpty());
}
