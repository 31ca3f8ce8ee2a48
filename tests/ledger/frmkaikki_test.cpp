/*
 * Drives the window that lists all purchase ledger rows through its grid, menu and dialogs, and
 * checks the result both in the grid and in the database tables. A test normally fills the ledger
 * with kolmeLaskua, opens the window with avaa, moves or types through the small helpers, and then
 * compares grid cells with rows read straight from the tables. Questions put to the user are
 * collected in prompts, and an answer has to be queued there before the action that asks. Several
 * actions close the window and build a new one, so those tests deliver the deferred deletes and
 * fetch the window pointer again before using it.
 */
#include "ledger/avoimet_fixture.h"

#include "common/iban.h"
#include "common/tyotiedostot.h"
#include "core/hakukutsujat.h"
#include "core/hooks.h"
#include "core/tiedostot.h"
#include "ledger/frmavoimet.h"
#include "ledger/frmkaikki.h"
#include "ledger/frmlisaaostolasku.h"
#include "platform/jet/errors.h"
#include "shell/frmmdi.h"
#include "support/grid_typing.h"
#include "support/modal.h"
#include "support/workstations.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QItemSelectionModel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QHeaderView>
#include <QTableView>
#include <QTest>

namespace {

// Account number from which the expected IBAN and BIC are computed with fe_IBAN and fe_BIC, so the
// tests compare against the same conversion functions and not against a typed-in result.
const QString tili = QStringLiteral("123456-785");

// Fixture that adds ledger rows, the window under test and shorthand for its cells to the
// open-items fixture. Row numbers count from the top of the grid, while kirjanpito lists the table
// by ledger-entry id, so the two orders agree only while the seeded rows run the same way in both.
class Kaikki : public AvoimetIkkunaTesti {
protected:
    void TearDown() override
    {
        // The entry window can still be loaded when a test ends early, so it is unloaded first,
        // before the base class takes down what it set up.
        frmLisaaOstolasku::pura();
        AvoimetIkkunaTesti::TearDown();
    }

    // Three invoices: "10" open, "2" paid after a part payment (its history row and current row),
    // "1" with its postings.
    void kolmeLaskua()
    {
        // A null QTime gives midnight, which is why the expected texts later show the plain date
        // 1.1.2024.
        const QDateTime paiva(QDate(2024, 1, 1), QTime());
        lasku({{QStringLiteral("Laskuntunniste"), QStringLiteral("10")},
               {QStringLiteral("Tila"), QStringLiteral("1")},
               {QStringLiteral("Myyjän nimi"), QStringLiteral("Avoin")},
               {QStringLiteral("Summa"), 100.0},
               {QStringLiteral("Avoinna"), 100.0},
               {QStringLiteral("Laskun pvm"), paiva},
               {QStringLiteral("Eräpäivä"), paiva}});
        lasku({{QStringLiteral("Laskuntunniste"), QStringLiteral("2")},
               {QStringLiteral("Tila"), QStringLiteral("4")},
               {QStringLiteral("Myyjän nimi"), QStringLiteral("Maksettu")},
               {QStringLiteral("Summa"), 50.0},
               {QStringLiteral("Laskun pvm"), paiva},
               {QStringLiteral("Eräpäivä"), paiva}});
        lasku({{QStringLiteral("Laskuntunniste"), QStringLiteral("2")},
               {QStringLiteral("Tila"), QStringLiteral("3")},
               {QStringLiteral("Myyjän nimi"), QStringLiteral("Maksettu")},
               {QStringLiteral("Summa"), 50.0},
               {QStringLiteral("Laskun pvm"), paiva}});
        lasku({{QStringLiteral("Laskuntunniste"), QStringLiteral("1")},
               {QStringLiteral("Tila"), QStringLiteral("1")},
               {QStringLiteral("Myyjän nimi"), QStringLiteral("Vanha")},
               {QStringLiteral("Summa"), 7.0},
               {QStringLiteral("Avoinna"), 7.0},
               {QStringLiteral("Myyjän tili"), tili},
               {QStringLiteral("Eräpäivä"), paiva}});
        // Invoice "1" gets two postings, "2" gets one and "10" none. The three counts differ, so a
        // later count shows whose postings were removed: 3 means untouched, a single "2" means
        // that those of "1" are gone.
        jet::Database kanta = ostolaskut::avaaKirjanpito();
        for (const char* tunniste : {"1", "1", "2"})
            kanta.execute(QStringLiteral("INSERT INTO Tiliöintirivit (Laskuntunniste, Summa) VALUES (?, 1)"),
                          {QString::fromLatin1(tunniste)});
    }

    // Opens the window the way a user does: main window, open items, then the menu action. Returns
    // whatever is loaded afterwards, which is null if the action opened nothing, so callers that
    // depend on it assert on the result.
    frmKaikki* avaa()
    {
        frmMDI::lataa()->show();
        NaytaAvoimetLaskut();
        frmMDI::ladattu()->findChild<QAction*>(QStringLiteral("mnuIkkunaKaikki"))->trigger();
        ikkuna = frmKaikki::ladattu();
        return ikkuna;
    }

    QAbstractItemModel* malli() const { return ikkuna->grd()->model(); }
    int sarakeNimella(const char* kentta) const
    {
        // Relies on the grid having its columns in the order of kenttienNimet, which the first
        // test verifies from the headers. A name that is not in the list gives -1.
        return int(ostolaskut::kenttienNimet().indexOf(QString::fromUtf8(kentta)));
    }
    QString solu(int rivi, const char* kentta) const
    {
        return malli()->index(rivi, sarakeNimella(kentta)).data().toString();
    }
    QStringList sarakkeessa(const char* kentta) const
    {
        QStringList arvot;
        // Counts the records and not the model's rows, because the model has one line more, the
        // blank one for a new row.
        for (int rivi = 0; rivi < ikkuna->dat()->recordset()->recordCount(); ++rivi) arvot << solu(rivi, kentta);
        return arvot;
    }
    // Writes through the model without opening a cell editor. The result tells whether the value
    // was accepted, so a refused question shows up as false.
    bool kirjoita(int rivi, const char* kentta, const QString& teksti)
    {
        return malli()->setData(malli()->index(rivi, sarakeNimella(kentta)), teksti);
    }
    void seiso(int rivi, int sarake) { ikkuna->grd()->setCurrentIndex(malli()->index(rivi, sarake)); }
    // Looks the action up by object name and insists that it is enabled, since triggering a
    // disabled action does nothing. The ASSERT macros leave only this helper, so the calling test
    // carries on after such a failure.
    void valitse(const char* kohta)
    {
        QAction* action = ikkuna->findChild<QAction*>(QString::fromLatin1(kohta));
        ASSERT_NE(action, nullptr) << kohta;
        ASSERT_TRUE(action->isEnabled()) << kohta;
        action->trigger();
    }
    // The field list is pasted into the SQL as it stands, so names with spaces need their brackets
    // from the caller. Val sorts the text ids as numbers, putting 10 after 9, and each row comes
    // back as one string with | between fields and <null> for an empty one.
    QStringList kirjanpito(const char* kentat)
    {
        return databaseRows(
            gOstoreskontraKanta,
            QStringLiteral("SELECT %1 FROM Ostolaskut ORDER BY Val(Reskontratunniste)").arg(QString::fromUtf8(kentat)));
    }
    QStringList viennit()
    {
        return databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Laskuntunniste FROM Tiliöintirivit"));
    }

    // Borrowed pointer, set by avaa. It dangles once an action has closed the window and the
    // deferred delete has run, so it must be read again from frmKaikki::ladattu() before the
    // helpers are used.
    frmKaikki* ikkuna = nullptr;
};

}  // namespace

TEST_F(Kaikki, ListsEveryRowNewestInvoiceFirstInEveryFieldAndStoresEdits)
{
    kolmeLaskua();
    ASSERT_NE(avaa(), nullptr);
    EXPECT_EQ(ikkuna->windowTitle(), QStringLiteral("Kaikki reskontratapahtumat"));
    QStringList otsikot;
    for (int i = 0; i < malli()->columnCount(); ++i) otsikot << malli()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(otsikot, ostolaskut::kenttienNimet());
    for (int i = 0; i < otsikot.size(); ++i)
        EXPECT_GE(ikkuna->grd()->columnWidth(i), ikkuna->grd()->horizontalHeader()->sectionSizeHint(i))
            << otsikot[i].toStdString() << " shows whole";
    // Invoice numbers are ordered by value although they are given as text: 10 comes before 2,
    // where a descending text sort would put 2 first. The two rows of invoice 2 keep their entry
    // order, Tila 4 and then 3.
    EXPECT_EQ(sarakkeessa("Laskuntunniste"), (QStringList{"10", "2", "2", "1"}));
    EXPECT_EQ(sarakkeessa("Tila"), (QStringList{"1", "4", "3", "1"}));
    EXPECT_EQ(malli()->rowCount(), 5) << "a line for a new row";

    EXPECT_TRUE(kirjoita(1, "muistio", QStringLiteral("historia")));
    // Row 4 is the blank line below records 0 to 3, so this write adds a fifth record instead of
    // changing one. Having no id, it comes first in the ordered list below.
    EXPECT_TRUE(kirjoita(4, "Myyjän nimi", QStringLiteral("Uusi")));
    // The new row has no ledger-entry id: nothing is filled in for it.
    EXPECT_EQ(kirjanpito("[Myyjän nimi], muistio, Tila"),
              (QStringList{"Uusi|<null>|<null>", "Avoin|<null>|1", "Maksettu|historia|4", "Maksettu|<null>|3",
                           "Vanha|<null>|1"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kaikki, GridRulesAskAboutAnInvalidIbanStoreAnEmptiedDateAsNullAndRepeatTheRowAbove)
{
    kolmeLaskua();
    avaa();
    const QString huono = QStringLiteral("FI00 1234");
    // No answer has been queued, and the write comes back refused. The stored rows checked at the
    // end still show <null> as the IBAN of invoice 10.
    EXPECT_FALSE(kirjoita(0, "IBAN", huono));
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text,
              QStringLiteral("IBAN-tilinumerossa FI00 1234 voi olla näppäilyvirhe. Jatketaanko silti?"));
    // With vbDefaultButton2 on a Yes/No question, No is the default, so a stray Enter does not
    // accept the doubtful number.
    EXPECT_EQ(prompts.messages[0].flags, ui::vbYesNo | ui::vbDefaultButton2);
    prompts.answer(ui::vbYes);
    EXPECT_TRUE(kirjoita(1, "IBAN", huono));
    EXPECT_TRUE(kirjoita(2, "IBAN", fe_IBAN(tili, 1)));
    EXPECT_EQ(prompts.messages.size(), 2) << "a valid IBAN asks nothing";

    EXPECT_TRUE(kirjoita(0, "Eräpäivä", QString()));
    // A text of spaces only counts as empty too and is stored as null.
    EXPECT_TRUE(kirjoita(1, "Laskun pvm", QStringLiteral("  ")));
    EXPECT_TRUE(kirjoita(2, "Viitenumero", QStringLiteral("123")));
    // A lone full stop or comma copies the same field from the row above. Row 2 must therefore get
    // its 123 first; row 3 then takes 123 from it, and in the next line the date 1.1.2024, which
    // invoice 1 was seeded without.
    EXPECT_TRUE(kirjoita(3, "Viitenumero", QStringLiteral(".")));
    EXPECT_TRUE(kirjoita(3, "Laskun pvm", QStringLiteral(",")));
    // The top row has nothing above it to copy, so the field stays null and the comma itself is
    // not stored.
    EXPECT_TRUE(kirjoita(0, "Viitenumero", QStringLiteral(",")));
    EXPECT_EQ(kirjanpito("Laskuntunniste, IBAN, [Laskun pvm], Eräpäivä, Viitenumero"),
              (QStringList{"10|<null>|1.1.2024|<null>|<null>", "2|FI00 1234|<null>|1.1.2024|<null>",
                           "2|" + fe_IBAN(tili, 1) + "|1.1.2024|<null>|123", "1|<null>|1.1.2024|1.1.2024|123"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kaikki, EnterAndRightWrapAndTheDeleteKeyAsksBeforeDeletingTheSelectedRows)
{
    kolmeLaskua();
    avaa();
    const int viimeinen = malli()->columnCount() - 1;
    seiso(0, viimeinen);
    // From the last column, Right continues at the first column of the next row, here from row 0
    // to (1, 0). Return does the same below, from row 1 to (2, 0).
    QTest::keyClick(ikkuna->grd(), Qt::Key_Right);
    EXPECT_EQ(ikkuna->grd()->currentIndex(), malli()->index(1, 0));
    seiso(1, viimeinen);
    QTest::keyClick(ikkuna->grd(), Qt::Key_Return);
    EXPECT_EQ(ikkuna->grd()->currentIndex(), malli()->index(2, 0));

    // Selects both rows of invoice 2. The first press of Delete has no Yes queued and must leave
    // all four records; the second press works on the same selection, which the refusal has not
    // cleared.
    ikkuna->grd()->selectRow(1);
    ikkuna->grd()->selectionModel()->select(malli()->index(2, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(ikkuna->grd(), Qt::Key_Delete);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Haluatko poistaa rivin?"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("Rivin poisto"));
    EXPECT_EQ(prompts.messages[0].flags, ui::vbYesNo | ui::vbDefaultButton2);
    EXPECT_EQ(kirjanpito("Reskontratunniste").size(), 4);

    prompts.answer(ui::vbYes);
    QTest::keyClick(ikkuna->grd(), Qt::Key_Delete);
    EXPECT_EQ(kirjanpito("Laskuntunniste"), (QStringList{"10", "1"}));
    EXPECT_EQ(sarakkeessa("Laskuntunniste"), (QStringList{"10", "1"}));
    EXPECT_EQ(viennit().size(), 3) << "postings stay";
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kaikki, DeletingARowKeepsThePostingsAndDeletingTheWholeInvoiceTakesThemAll)
{
    kolmeLaskua();
    avaa();
    // Row 1 is the Tila 4 row of invoice 2. Only that row goes; the Tila 3 row of the same invoice
    // and all three postings remain.
    seiso(1, 3);
    prompts.answer(ui::vbOK);
    valitse("mnuMuokkaaPoista");
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Poistan tämän rivin."));
    EXPECT_EQ(kirjanpito("Laskuntunniste, Tila"), (QStringList{"10|1", "2|3", "1|1"}));
    EXPECT_EQ(viennit().size(), 3);
    EXPECT_EQ(ikkuna->grd()->currentIndex().row(), 1) << "the next row becomes current";

    // After the first deletion the grid holds invoices 10, 2 and 1, so row 2 is now the one from
    // Vanha for 7,00, whose name and sum the question quotes.
    seiso(2, 3);
    // A QPointer turns null when its object is destroyed, which lets the test tell a newly built
    // window from the old one reused.
    const QPointer<frmKaikki> vanha = ikkuna;
    prompts.answer(ui::vbYes);
    valitse("mnuMuokkaaPoistaKokoLasku");
    EXPECT_EQ(prompts.messages.last().text, QStringLiteral("Poistetaanko ostolasku: Vanha,   7,00"));
    EXPECT_EQ(kirjanpito("Laskuntunniste"), (QStringList{"10", "2"}));
    EXPECT_EQ(viennit(), QStringList{"2"});
    // Objects released with deleteLater are destroyed only when their event is delivered, and no
    // event loop runs here. Without this call the old window could still exist when the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    frmKaikki* uusi = frmKaikki::ladattu();
    ASSERT_NE(uusi, nullptr);
    EXPECT_TRUE(vanha.isNull()) << "shown afresh";
    EXPECT_EQ(uusi->dat()->recordset()->recordCount(), 2);
    EXPECT_EQ(gAvoimetRs->recordCount(), 1) << "the open items were reloaded";
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kaikki, SortsThroughTheOrderDialog)
{
    kolmeLaskua();
    avaa();
    // The reply is registered before the menu item is triggered, because the dialog is modal and
    // valitse does not return until it has been closed.
    modal::answer([](QDialog& dialogi) {
        EXPECT_EQ(dialogi.windowTitle(), QStringLiteral("Järjestä kaikkien reskontratapahtumien ikkuna"));
        auto* kentat = dialogi.findChild<QComboBox*>(QStringLiteral("lstKentta"));
        EXPECT_EQ(kentat->count(), 39);
        EXPECT_EQ(kentat->currentIndex(), 0);
        EXPECT_TRUE(dialogi.findChild<QRadioButton*>(QStringLiteral("optAscNumero"))->isChecked());
        kentat->setCurrentIndex(kentat->findText(QStringLiteral("Laskuntunniste")));
        dialogi.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    valitse("mnuMuokkaaJarjesta");
    EXPECT_FALSE(gPeruttu);
    // The ascending numeric option puts 10 last; sorted as text it would stand between 1 and 2.
    EXPECT_EQ(sarakkeessa("Laskuntunniste"), (QStringList{"1", "2", "2", "10"}));

    modal::answer([](QDialog& dialogi) {
        // Descending is chosen but the dialog is cancelled, so the choice must have no effect:
        // gPeruttu is set and the rows keep the order of the first sort.
        dialogi.findChild<QRadioButton*>(QStringLiteral("optDesc"))->setChecked(true);
        dialogi.findChild<QPushButton*>(QStringLiteral("cmdPeruuta"))->click();
    });
    valitse("mnuMuokkaaJarjesta");
    EXPECT_TRUE(gPeruttu);
    EXPECT_EQ(sarakkeessa("Laskuntunniste"), (QStringList{"1", "2", "2", "10"}));
}

TEST_F(Kaikki, FindsMissingDatesFillsIbansAndComparesAccountsFromTheMenu)
{
    kolmeLaskua();
    // A fifth record whose IBAN belongs to another account than its Myyjän tili. It is the one the
    // comparison has to report, and being invoice 0 it is the last row of the grid.
    lasku({{QStringLiteral("Laskuntunniste"), QStringLiteral("0")},
           {QStringLiteral("Myyjän tili"), tili},
           {QStringLiteral("IBAN"), QStringLiteral("FI49 5000 0120 2533 29")}});
    avaa();
    // Rows 2 and 4 have no Eräpäivä. From row 3 the search reaches row 4; from there it goes on to
    // row 0, although that row has its dates; the third search passes row 1, which has a due date,
    // and stops at row 2.
    seiso(3, 4);
    valitse("mnuEtsiNull");
    EXPECT_EQ(ikkuna->grd()->currentIndex(), malli()->index(4, 4));
    valitse("mnuEtsiNull");
    EXPECT_EQ(ikkuna->grd()->currentIndex(), malli()->index(0, 4)) << "from the last row to the first";
    valitse("mnuEtsiNull");
    EXPECT_EQ(ikkuna->grd()->currentIndex().row(), 2);

    valitse("mnuIbanJaBic");
    EXPECT_EQ(prompts.messages.last().text,
              QStringLiteral("Viedään IBAN- ja BIC-kenttiin tiedot perustuen Myyjän tili -kentän sisältöön"));
    EXPECT_EQ(prompts.messages.last().flags, ui::vbYesNo | ui::vbDefaultButton2);
    // Without a Yes nothing is written. Index 3 is the fourth seeded row, invoice 1, which has an
    // account but no IBAN.
    EXPECT_EQ(kirjanpito("IBAN").last(), QStringLiteral("FI49 5000 0120 2533 29"));
    EXPECT_EQ(kirjanpito("IBAN")[3], QStringLiteral("<null>"));
    prompts.answer(ui::vbYes);
    valitse("mnuIbanJaBic");
    EXPECT_EQ(kirjanpito("[Myyjän nimi], IBAN, BIC")[3], "Vanha|" + fe_IBAN(tili, 1) + "|" + fe_BIC(tili, 0));
    EXPECT_EQ(kirjanpito("IBAN").last(), QStringLiteral("FI49 5000 0120 2533 29")) << "an IBAN already there stays";
    EXPECT_EQ(solu(3, "IBAN"), fe_IBAN(tili, 1));
    // Filling in the fields leaves the user on the row where the last search ended.
    EXPECT_EQ(ikkuna->grd()->currentIndex().row(), 2);

    QStringList naytetyt;
    // Replaces the file viewer with one that only notes the path, so that nothing is opened on the
    // screen.
    asetaTiedostonNayttaja([&](const QString& tiedosto) { naytetyt << tiedosto; });
    valitse("mnuVertaaSuomitiliIBAN");
    EXPECT_EQ(naytetyt, QStringList{tyotiedosto(QStringLiteral("~veriba2.tmp"))});
    // The working database holds just the rows that disagree. Invoice 1 is absent because its IBAN
    // was derived from its own account a moment ago, and the others have no account number to
    // compare.
    EXPECT_EQ(databaseRows(tyotiedosto(QStringLiteral("~veriban.tmp")),
                           QStringLiteral("SELECT Laskuntunniste FROM Ostolaskut")),
              QStringList{"0"});
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kaikki, TheSearchDialogMovesThisWindowToTheChosenRow)
{
    kolmeLaskua();
    avaa();
    // Stands in for the search dialog. It uses only what a search gets to see: the target name,
    // the shared recordset and the caller looked up by that name. Moving the recordset does not by
    // itself move the grid; paivita is what brings it to the found row.
    core::hooks().showSearch = [this] {
        EXPECT_EQ(gHakuKohde, QStringLiteral("kaikkirstapahtumat"));
        EXPECT_EQ(gKortistoRs, ikkuna->dat()->recordset());
        const Hakukutsuja kutsuja = hakukutsuja(gHakuKohde);
        kutsuja.tietueet()->findFirst(QStringLiteral("[Myyjän nimi] = 'Vanha'"));
        kutsuja.paivita();
    };
    seiso(0, 5);
    valitse("mnuMuokkaaEtsi");
    // The row changes to that of Vanha, while the column stays the one the user stood in.
    EXPECT_EQ(ikkuna->grd()->currentIndex(), malli()->index(3, 5));
}

TEST_F(Kaikki, APostingsCorrectionStartedHereBringsBothListsBackAtTheirRows)
{
    kolmeLaskua();
    avaa();
    frmAvoimet* avoimet = frmAvoimet::ladattu();
    // Each list is put on a cell of its own, (1, 4) and (2, 6), so that the check after closing
    // can tell whether either was restored from the other's position.
    avoimet->grd()->setCurrentIndex(avoimet->grd()->model()->index(1, 4));
    seiso(2, 6);
    valitse("mnuMuokkaaKorjaaTiliointia");
    frmLisaaOstolasku* syotto = frmLisaaOstolasku::ladattu();
    ASSERT_NE(syotto, nullptr);
    EXPECT_EQ(syotto->windowTitle(), QStringLiteral("Korjaa tiliöintiä"));
    // Grid row 2 is the third record seeded, so its ledger-entry id is 3. The correction must
    // start from the chosen row and not from the first row of the same invoice.
    EXPECT_EQ(syotto->lahteenReskontratunniste(), QStringLiteral("3"));
    EXPECT_TRUE(gVainTiliointi);
    EXPECT_TRUE(gAvattuKaikista);

    syotto->folPoistu();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ikkuna = frmKaikki::ladattu();
    ASSERT_NE(ikkuna, nullptr);
    EXPECT_EQ(ikkuna->grd()->currentIndex(), malli()->index(2, 6));
    EXPECT_EQ(frmAvoimet::ladattu()->grd()->currentIndex(), frmAvoimet::ladattu()->grd()->model()->index(1, 4));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kaikki, AReloadOfTheOpenItemsClosesItAndItComesBackAtTheRowOrTheLastRow)
{
    kolmeLaskua();
    avaa();
    // Loading the open items again takes this window down with it. From here until it is fetched
    // again, ikkuna must not be used.
    NaytaAvoimetLaskut();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmKaikki::ladattu(), nullptr);

    ostolaskut::avaaKirjanpito().execute(
        QStringLiteral("DELETE * FROM Ostolaskut WHERE Laskuntunniste = '1' OR Tila = '4'"));
    // Two records are left, invoice 10 and the Tila 3 row of invoice 2, so the wanted row 3 no
    // longer exists. The position falls back to row 1, the last record and not the blank line
    // below it, and column 6 is kept.
    NaytaFrmKaikki({3, 6});
    ikkuna = frmKaikki::ladattu();
    ASSERT_NE(ikkuna, nullptr);
    EXPECT_EQ(ikkuna->grd()->currentIndex(), malli()->index(1, 6));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Another workstation changes, deletes or adds rows after the grid showed them. A delete from the
// grid is made only to the rows as shown, else refused with a message and nothing deleted; after
// its own delete the window reads the rows again, the other's included.
TEST_F(Kaikki, DeletesTakeOnlyTheRowsAsShownAndTheRowsAreReadAgainAfterwards)
{
    const QString muutettu = jet::errorMessage(jet::errChangedByAnother) + QStringLiteral("\n\n");
    const QString poistettu = jet::errorMessage(jet::errRecordDeleted) + QStringLiteral("\n\n");
    // One change made elsewhere and the deletion it collides with. The moment of the change
    // matters: with vastaus 0 the grid is already stale when the deletion starts, otherwise the
    // change falls between the question and its answer.
    struct Tapaus {
        const char* nimi;
        const char* muutos;  // the other workstation's
        int vastaus;  // made while this answer's question is open; 0: before the delete
        std::function<void()> poisto;
        QString viesti;  // the last message
        QStringList naytetyt;  // the sellers of the grid's rows
    };
    // Chooses the second and third rows and deletes them with the Delete key, answering Yes.
    const auto poistaKaksiRivia = [this] {
        ikkuna->grd()->selectRow(1);
        ikkuna->grd()->selectionModel()->select(malli()->index(2, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        prompts.answer(ui::vbYes);
        QTest::keyClick(ikkuna->grd(), Qt::Key_Delete);
    };
    // The first two cases show that a deletion of several rows is all or nothing: one stale row
    // keeps the other, untouched one as well. In the last case the changes concern other rows, so
    // the deletion goes through and the reread grid shows both the added invoice 11 at the top and
    // the new name Vanha2.
    const Tapaus tapaukset[] = {
        {"one of the chosen rows deleted since",
         "DELETE * FROM Ostolaskut WHERE Reskontratunniste = '3'",
         0,
         poistaKaksiRivia,
         poistettu + QStringLiteral("Yhtään valituista riveistä ei poistettu."),
         {"Avoin", "Maksettu", "Vanha"}},
        {"one of the chosen rows changed since",
         "UPDATE Ostolaskut SET Summa = 55 WHERE Reskontratunniste = '2'",
         0,
         poistaKaksiRivia,
         muutettu + QStringLiteral("Yhtään valituista riveistä ei poistettu."),
         {"Avoin", "Maksettu", "Maksettu", "Vanha"}},
        {"the whole invoice paid while asked",
         "UPDATE Ostolaskut SET Tila = '3', Avoinna = 0 WHERE Laskuntunniste = '10'",
         ui::vbYes,
         [this] {
             seiso(0, 3);
             valitse("mnuMuokkaaPoistaKokoLasku");
         },
         muutettu + QStringLiteral("Laskua ei poistettu."),
         {"Avoin", "Maksettu", "Maksettu", "Vanha"}},
        {"rows added and changed elsewhere",
         "INSERT INTO Ostolaskut (Reskontratunniste, Laskuntunniste, [Myyjän nimi]) VALUES ('5', '11', 'Uusi'); "
         "UPDATE Ostolaskut SET [Myyjän nimi] = 'Vanha2' WHERE Laskuntunniste = '1'",
         0,
         [this] {
             seiso(1, 3);
             prompts.answer(ui::vbOK);
             valitse("mnuMuokkaaPoista");
         },
         QStringLiteral("Poistan tämän rivin."),
         {"Uusi", "Avoin", "Maksettu", "Vanha2"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        // Every round starts with no window, empty tables and the row counter at zero, since the
        // cases name ledger-entry ids such as 2 and 3 and need the seeded rows to get the same ids
        // each time.
        frmKaikki::pura();
        ostolaskut::avaaKirjanpito().execute(QStringLiteral("DELETE * FROM Ostolaskut"));
        ostolaskut::avaaKirjanpito().execute(QStringLiteral("DELETE * FROM Tiliöintirivit"));
        rivit = 0;
        kolmeLaskua();
        ASSERT_NE(avaa(), nullptr);
        // Reading every cell before the other workstation writes makes sure that the rows as shown
        // date from before its change.
        for (int rivi = 0; rivi < malli()->rowCount(); ++rivi)  // as the user sees them
            for (int sarake = 0; sarake < malli()->columnCount(); ++sarake) malli()->index(rivi, sarake).data();
        StartedWorkstation toinen;
        // The change waits at meet until muuttaa arrives at its own meet, which fixes when it
        // happens. The statements are split at the semicolon and run one by one.
        toinen.start([&toinen, muutos = t.muutos] {
            toinen.meet();
            jet::Database kanta = ostolaskut::avaaKirjanpito();
            for (const QString& lause : QString::fromUtf8(muutos).split(QStringLiteral("; "))) kanta.execute(lause);
            return true;
        });
        // Lets the other workstation go and then checks that it ended well, so the change is in
        // the tables before the deletion continues.
        const auto muuttaa = [&] {
            toinen.meet();
            EXPECT_TRUE(toinen.endedWell());
        };
        if (t.vastaus != 0)
            prompts.answer(t.vastaus, muuttaa);
        else
            muuttaa();
        // Clears earlier messages so that the last one below can only come from this deletion.
        prompts.messages.clear();

        t.poisto();

        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ikkuna = frmKaikki::ladattu();
        ASSERT_NE(ikkuna, nullptr);
        EXPECT_EQ(prompts.messages.last().text, t.viesti);
        EXPECT_EQ(sarakkeessa("Myyjän nimi"), t.naytetyt);
        EXPECT_TRUE(prompts.problems.isEmpty());
    }
}

// A goods description typed into a cell whose editor opened before another workstation stored one
// there is refused with a message and waits in the cell's editor opened again; the other's stays.
TEST_F(Kaikki, ATypedCellIsStoredOnlyOverWhatItsEditorOpenedWith)
{
    kolmeLaskua();
    ASSERT_NE(avaa(), nullptr);
    // A cell editor needs the keyboard focus, which Qt gives only to a widget in the active
    // window.
    QApplication::setActiveWindow(frmMDI::ladattu());
    ASSERT_TRUE(QTest::qWaitForWindowActive(frmMDI::ladattu()));
    StartedWorkstation toinen;
    // The seller's name is read from the grid here, while the capture is being made, so the other
    // workstation's code never touches the window.
    toinen.start([&toinen, myyja = solu(0, "Myyjän nimi")] {
        toinen.meet();
        ostolaskut::avaaKirjanpito().execute(
            QStringLiteral("UPDATE Ostolaskut SET [Tavaran selostus] = 'toisen' WHERE [Myyjän nimi] = ?"), {myyja});
        return true;
    });
    // The callback stores the other text between the opening of the editor and the saving of the
    // typed one. What comes back is the text left in the reopened editor, so the user's "oma" is
    // not lost though the table keeps "toisen".
    const QString jaljella = typeIntoCell(*ikkuna->grd(), malli()->index(0, sarakeNimella("Tavaran selostus")),
                                          QStringLiteral("oma"), [&toinen] {
                                              toinen.meet();
                                              EXPECT_TRUE(toinen.endedWell());
                                          });
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{jet::errorMessage(jet::errChangedByAnother) + QStringLiteral("\n\nMuutosta ei tallennettu.")});
    EXPECT_EQ(jaljella, QStringLiteral("oma"));
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT [Tavaran selostus] FROM Ostolaskut WHERE [Tavaran selostus] Is Not Null"),
              QStringList{"toisen"});
    EXPECT_TRUE(prompts.problems.isEmpty());
}
