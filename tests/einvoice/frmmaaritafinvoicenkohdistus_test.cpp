// The dialog that keeps the open company's routing identifiers.
#include "support/modal.h"
#include "support/testenv.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "einvoice/finvoicekohdistus.h"
#include "einvoice/frmmaaritafinvoicenkohdistus.h"
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "support/workstations.h"

#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Each test works on a freshly opened company whose perus.oma holds the business id that the
// dialog displays. Tests change the data through the open dialog and then read the stored rows
// back from the database file, so they check what was saved and not what the grid shows.
class MaaritaKohdistus : public TestEnv {
protected:
    void SetUp() override
    {
        // The base class goes first, because opening a company and writing to its folder need the
        // environment it sets up.
        TestEnv::SetUp();
        openCompany();
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "txtLYtunnus = 7654321-2\r\n");
    }

    // Shows the dialog and runs the steps on it while it is open.
    void avaa(const std::function<void(QDialog&)>& askeleet)
    {
        // Queued before nayta(), which does not return until the dialog has been closed; the steps
        // must therefore close it themselves.
        modal::answer(askeleet);
        frmMaaritaFinvoicenKohdistus::nayta(nullptr);
    }

    static void kirjoita(QDialog& d, const char* ruudukko, int rivi, const QStringList& arvot)
    {
        // Cells are set through the model, from column 0 on, so two values fill columns 0 and 1 of
        // the row. Writing to the line after the last stored row adds a row: in an empty grid row
        // 0 comes first, and only then is there a row 1.
        QAbstractItemModel* malli = d.findChild<QTableView*>(QString::fromLatin1(ruudukko))->model();
        for (int sarake = 0; sarake < arvot.size(); ++sarake)
            ASSERT_TRUE(malli->setData(malli->index(rivi, sarake), arvot[sarake])) << ruudukko << rivi;
    }

    QStringList rivit(const QString& taulu) const
    {
        // The brackets are needed because one of the table names contains a space. Columns of a
        // row come back joined with "|", as in "1234567-8|asiakas 42".
        return databaseRows(finkohdbOma(gYrityksenHakemisto), QStringLiteral("SELECT * FROM [") + taulu + u']');
    }
};

}  // namespace

TEST_F(MaaritaKohdistus, ShowsTheBusinessIdAndKeepsTheOvtIdAndTheEditedRows)
{
    avaa([this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Määritä yrityksen tunnisteet Finvoicen sisäänlukua varten"));
        EXPECT_EQ(d.findChild<QLabel*>(QStringLiteral("pnlYtunnus"))->text(), QStringLiteral("7654321-2"));
        // The database file is already there while the dialog is open, before OK is pressed.
        EXPECT_TRUE(QFile::exists(finkohdbOma(gYrityksenHakemisto)));
        d.findChild<QLineEdit*>(QStringLiteral("txtOVTtunnus"))->setText(QStringLiteral("003776543212"));
        kirjoita(d, "grdVakiotunniste", 0, {QStringLiteral("ABC-1")});
        kirjoita(d, "grdVakiotunniste", 1, {QStringLiteral("ABC-2")});
        kirjoita(d, "grdMyyjakohtainenTunniste", 0, {QStringLiteral("1234567-8"), QStringLiteral("asiakas 42")});
        d.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    // The OVT id is kept as a setting in finvkohd.oma, while the rows of the two grids go to
    // tables in the database.
    EXPECT_EQ(fe_LueAsetus(gYrityksenHakemisto + QStringLiteral("finvkohd.oma"), {}, QStringLiteral("txtOVTtunnus")),
              QStringLiteral("003776543212"));
    EXPECT_EQ(rivit(QStringLiteral("Vakiotunnisteet")),
              (QStringList{QStringLiteral("ABC-1"), QStringLiteral("ABC-2")}));
    EXPECT_EQ(rivit(QStringLiteral("Myyjäkohtaiset tunnisteet")), QStringList{QStringLiteral("1234567-8|asiakas 42")});

    // Reopened: the stored values come back; a row is changed and another deleted with Delete.
    avaa([](QDialog& d) {
        EXPECT_EQ(d.findChild<QLineEdit*>(QStringLiteral("txtOVTtunnus"))->text(), QStringLiteral("003776543212"));
        auto* grid = d.findChild<QTableView*>(QStringLiteral("grdVakiotunniste"));
        ASSERT_EQ(grid->model()->rowCount(), 3);  // two rows and the new-row line
        // Row 1 is changed before row 0 is deleted, because the deletion moves the later rows up.
        // ABC-2 becomes ABC-3, ABC-1 goes, and ABC-3 alone is left.
        kirjoita(d, "grdVakiotunniste", 1, {QStringLiteral("ABC-3")});
        grid->setCurrentIndex(grid->model()->index(0, 0));
        QTest::keyClick(grid, Qt::Key_Delete);
        // Closed without OK, and the check below still finds both changes: edits and deletions in
        // the grid do not wait for the button.
        d.close();
    });
    EXPECT_EQ(rivit(QStringLiteral("Vakiotunnisteet")), QStringList{QStringLiteral("ABC-3")});
}

// Another workstation deletes one of the rows chosen after the dialog showed them: Delete deletes
// none of them and says so.
TEST_F(MaaritaKohdistus, DeleteOfChosenRowsOneOfThemDeletedElsewhereDeletesNoneAndSaysSo)
{
    luoKohdistustietokanta(gYrityksenHakemisto);
    {
        jet::Database kanta = jet::Database::open(finkohdbOma(gYrityksenHakemisto));
        for (const char* tunniste : {"A", "B", "C"})
            kanta.execute(QStringLiteral("INSERT INTO Vakiotunnisteet (Vakiotunniste) VALUES (?)"),
                          {QString::fromLatin1(tunniste)});
    }
    StartedWorkstation toinen;
    toinen.start([&toinen] {
        // The other workstation waits here until the dialog's handler reaches its own meet(), so
        // row A disappears only after the grid has shown it and it has been chosen.
        toinen.meet();
        jet::Database(jet::Database::open(finkohdbOma(gYrityksenHakemisto)))
            .execute(QStringLiteral("DELETE * FROM Vakiotunnisteet WHERE Vakiotunniste = 'A'"));
        return true;
    });
    avaa([&toinen](QDialog& d) {
        auto* grid = d.findChild<QTableView*>(QStringLiteral("grdVakiotunniste"));
        // Three stored rows and the new-row line.
        ASSERT_EQ(grid->model()->rowCount(), 4);
        grid->selectRow(0);
        // Select without Clear adds row 1 to the selection that selectRow(0) made, so A and B are
        // both chosen.
        grid->selectionModel()->select(grid->model()->index(1, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        toinen.meet();
        // The deletion of A has to be finished before the key is pressed, or the outcome would
        // depend on timing.
        EXPECT_TRUE(toinen.endedWell());
        QTest::keyClick(grid, Qt::Key_Delete);
        d.close();
    });
    // A is missing because the other workstation deleted it. B was chosen too and could have been
    // deleted, but it stays, since the deletion is all or nothing.
    EXPECT_EQ(rivit(QStringLiteral("Vakiotunnisteet")), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{jet::errorMessage(jet::errRecordDeleted)
                          + QStringLiteral("\n\nYhtään valituista riveistä ei poistettu.")});
    // The failure is told to the user as a message and is not recorded as a program problem.
    EXPECT_TRUE(prompts.problems.isEmpty());
}
