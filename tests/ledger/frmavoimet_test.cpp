/*
 * Checks the list of open purchase invoices, its search results and its order dialogs by working
 * their windows and then reading both what they show and what the ledger holds. A test writes its
 * invoices first and opens the list after that, alone with avaa or in the program's frame with
 * kehyksessa. Clicks and typing go to the grid or straight to its model, and messages to the user
 * are gathered in prompts. Changes by others come from separately started programs while the list
 * stays open, and the tests then look at what is stored, refused and counted in the totals.
 */
#include "ledger/avoimet_fixture.h"
#include "support/access_keys.h"
#include "support/captions.h"
#include "support/focus.h"
#include "support/grid_typing.h"
#include "support/modal.h"
#include "support/workstations.h"

#include "core/asetukset.h"
#include "core/hakukutsujat.h"
#include "common/ruudulle.h"
#include "core/hooks.h"
#include "ledger/frmavoihaku.h"
#include "ledger/frmavoimet.h"
#include "ledger/frmavointenjarjestys.h"
#include "ledger/frmavointennakymisjarjestys.h"
#include "ledger/frmlisaaostolasku.h"
#include "ledger/frmostohaku.h"
#include "platform/jet/errors.h"
#include "platform/ui/form_state.h"
#include "shell/frmmdi.h"
#include "shell/tyovaihe.h"

#include "support/workstations.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>
#include <iterator>

namespace {

// The base class unloads both windows after each test. A test unloads one itself when it opens the
// list several times or checks what closing leaves behind.
class Ikkuna : public AvoimetIkkunaTesti {
protected:
    // Goes through NaytaAvoimetLaskut, which reaches the window by the hook the base class sets in
    // SetUp. The result is null if no window came up.
    frmAvoimet* avaa()
    {
        NaytaAvoimetLaskut();
        return frmAvoimet::ladattu();
    }

    // The label must exist, as the pointer is used unchecked. Spaces round the text are cut so
    // that amounts compare as plain text such as 1 107,00.
    static QString teksti(QWidget* ikkuna, const QString& nimi)
    {
        return ikkuna->findChild<QLabel*>(nimi)->text().trimmed();
    }

    // A missing item counts as a failure but does not stop the test: the caller still gets the
    // null pointer.
    static QAction* kohta(QWidget* ikkuna, const QString& nimi)
    {
        auto* toiminto = ikkuna->findChild<QAction*>(nimi);
        EXPECT_NE(toiminto, nullptr) << nimi.toStdString();
        return toiminto;
    }

    // Reads the column from the model, top to bottom, so rows scrolled out of sight are included.
    static QStringList rivit(QTableView* grid, int sarake)
    {
        QStringList arvot;
        for (int rivi = 0; rivi < grid->model()->rowCount(); ++rivi)
            arvot << grid->model()->index(rivi, sarake).data().toString();
        return arvot;
    }

    // The company entered: the frame with the open items of the rows written before.
    static frmMDI* kehyksessa()
    {
        // The settings file and the company globals must be in place before KaynnistaOstolaskutila
        // enters the company.
        writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "txtNimi = Testi Oy\r\nlstRahayksikko = EURO\r\n");
        gYrityksenNimi = QStringLiteral("Testi Oy");
        gYritysAvattu = true;
        KaynnistaOstolaskutila();
        return frmMDI::ladattu();
    }

    // The company entered with its frame shown normal at the size given, or at its own size: the
    // open items in it.
    static frmAvoimet* kehyksessa(QSize koko)
    {
        // Null stands for a frame that did not come up or did not become active in time, so
        // callers assert on the result before using it. QSize() is not valid and leaves the frame
        // at its own size.
        frmMDI* kehys = kehyksessa();
        if (!kehys) return nullptr;
        kehys->showNormal();
        if (koko.isValid()) kehys->resize(koko);
        QApplication::setActiveWindow(kehys);
        if (!QTest::qWaitForWindowActive(kehys)) return nullptr;
        return frmAvoimet::ladattu();
    }

    QStringList merkinnat()
    {
        return databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT Maksuehdotus FROM Ostolaskut"));
    }

    // Another workstation, a separately started program, runs the statements on the ledger.
    static void toinenTekee(const QStringList& lauseet)
    {
        // The path is copied into the routine and passed through onTestsDataRoot, because the
        // started program runs on a data root of its own and would otherwise change its own
        // ledger. endedWell is checked before returning, so a caller can count on the statements
        // having run.
        StartedWorkstation toinen;
        toinen.start([kanta = gOstoreskontraKanta, lauseet] {
            jet::Database kirjanpito = jet::Database::open(onTestsDataRoot(kanta));
            for (const QString& lause : lauseet) kirjanpito.execute(lause);
            return true;
        });
        EXPECT_TRUE(toinen.endedWell());
    }

    // The grid painted now, after the event loop has run: its lines show the invoices as they are.
    static void maalattu(QTableView* grid)
    {
        // repaint paints at once, where update would only queue a painting. Tests call this both
        // to have the lines shown before another's change and to have them shown anew after it.
        QCoreApplication::processEvents();
        grid->viewport()->repaint();
    }

};

}  // namespace

TEST_F(Ikkuna, ListsTheOpenItemsWithTheOpenAndMarkedTotals)
{
    // X marks the whole open amount, 250,50 a part of it, and heti is no amount and counts as
    // nothing: 100 + 250,50 = 350,50. The open total is 100 + 1000 + 7 = 1 107, as Maksettu with
    // its Tila of 3 is not in the list.
    avoin(QStringLiteral("Pieni"), 100, QDate(2024, 2, 1), {{QStringLiteral("Maksuehdotus"), QStringLiteral("X")}});
    avoin(QStringLiteral("Iso"), 1000, QDate(2024, 1, 1), {{QStringLiteral("Maksuehdotus"), QStringLiteral("250,50")}});
    avoin(QStringLiteral("Sanat"), 7, QDate(2024, 3, 1), {{QStringLiteral("Maksuehdotus"), QStringLiteral("heti")}});
    avoin(QStringLiteral("Maksettu"), 5, QDate(2024, 3, 1), {{QStringLiteral("Tila"), QStringLiteral("3")}});

    frmAvoimet* ikkuna = avaa();
    ASSERT_NE(ikkuna, nullptr);
    QTableView* grid = ikkuna->grd();
    EXPECT_EQ(ikkuna->windowTitle(), QStringLiteral("Avoimet ostolaskut"));
    EXPECT_EQ(rivit(grid, 1), (QStringList{"Iso", "Pieni", "Sanat"}));
    QStringList otsikot;
    for (int i = 0; i < grid->model()->columnCount(); ++i)
        otsikot << grid->model()->headerData(i, Qt::Horizontal).toString();
    EXPECT_EQ(otsikot,
              (QStringList{"Tosno", "Myyjä", "Tavara", "Lsno", "Laskun pvm", "Kassa-päivä", "Kassa-summa", "Summa",
                           "Eräpäivä", "Avoinna", "muistiinpanot", "Maksuun"}));
    // Only columns 10 and 11, the note and the mark, can be typed into; the other ten are
    // read-only here.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(bool(grid->model()->index(0, i).flags() & Qt::ItemIsEditable), i >= 10) << i;
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlAvoinnaYht")), QStringLiteral("1 107,00"));
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QStringLiteral("350,50"));
}

TEST_F(Ikkuna, ATypedNoteAndMarkAreStoredAndTheMarkedTotalFollows)
{
    avoin(QStringLiteral("A"), 100, QDate(2024, 1, 1));
    frmAvoimet* ikkuna = avaa();
    QTableView* grid = ikkuna->grd();
    // setData on the model stores the note in the ledger at once, without an editor.
    grid->model()->setData(grid->model()->index(0, 10), QStringLiteral("soitettu"));
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, QStringLiteral("SELECT muistio FROM Ostolaskut")),
              QStringList{"soitettu"});

    // A mark still being typed is written when a menu that acts on the ledger opens.
    ikkuna->show();
    // The mark is typed into a real editor and left there. The ledger still has null after the
    // text is set and after the print menu opens. The payment menu has it stored, and the total
    // then shows the part amount 40,25 and not the whole 100.
    grid->setCurrentIndex(grid->model()->index(0, 11));
    grid->edit(grid->currentIndex());
    auto* muokkain = grid->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(muokkain, nullptr);
    muokkain->setText(QStringLiteral("40,25"));
    EXPECT_EQ(merkinnat(), QStringList{"<null>"});
    Q_EMIT ikkuna->findChild<QMenu*>(QStringLiteral("mnuTulosta"))->aboutToShow();
    EXPECT_EQ(merkinnat(), QStringList{"<null>"});
    Q_EMIT ikkuna->findChild<QMenu*>(QStringLiteral("mnuMaksu"))->aboutToShow();
    EXPECT_EQ(merkinnat(), QStringList{"40,25"});
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QStringLiteral("40,25"));
}

TEST_F(Ikkuna, ADoubleClickTogglesTheMark)
{
    avoin(QStringLiteral("A"), 150, QDate(2024, 1, 1), {{QStringLiteral("Maksuehdotus"), QStringLiteral("150,00")}});
    frmAvoimet* ikkuna = avaa();
    QTableView* grid = ikkuna->grd();
    // The click lands on column 1, the seller, yet it changes the mark in column 11. The part
    // amount 150,00 is cleared to an empty text, not to null, and the next double-click writes x,
    // which counts the whole 150 again.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    Q_EMIT grid->doubleClicked(grid->currentIndex());
    EXPECT_EQ(merkinnat(), QStringList{""});
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QStringLiteral("0,00"));
    Q_EMIT grid->doubleClicked(grid->currentIndex());
    EXPECT_EQ(merkinnat(), QStringList{"x"});
    EXPECT_EQ(grid->model()->index(0, 11).data().toString(), QStringLiteral("x"));
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QStringLiteral("150,00"));
}

// Another workstation, a separately started program, deleted the last invoice shown and stored a
// new one, or marked an invoice shown unmarked: a double-click on the stale line marks no other
// invoice and writes nothing over the other's mark; it is refused, and the line shows the invoice
// as it is now.
TEST_F(Ikkuna, ADoubleClickOnAStaleLineActsOnlyOnTheInvoiceShown)
{
    // Both changes strike C, the last line shown. In the first case the new invoice D comes to
    // stand where C stood in name order, so a mark placed by position alone would land on D.
    const struct {
        const char* what;
        QStringList others;
        QStringList marks;  // of A, B and the new D in name order
    } cases[] = {
        {"replaced",
         {"DELETE * FROM Ostolaskut WHERE [Myyjän nimi] = 'C'",
          "INSERT INTO Ostolaskut (Tila, [Myyjän nimi], Summa, Avoinna) VALUES ('1', 'D', 40, 40)"},
         {"A|<null>", "B|<null>", "D|<null>"}},
        {"marked", {"UPDATE Ostolaskut SET Maksuehdotus = 'x' WHERE [Myyjän nimi] = 'C'"},
         {"A|<null>", "B|<null>", "C|x"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same three unmarked invoices, as the case before it has
        // changed the ledger.
        jet::Database::open(gOstoreskontraKanta).execute("DELETE * FROM Ostolaskut");
        for (const char* myyja : {"A", "B", "C"}) avoin(QString::fromLatin1(myyja), 10, QDate(2024, 1, 1));
        frmAvoimet* ikkuna = avaa();
        QTableView* grid = ikkuna->grd();
        ASSERT_EQ(rivit(grid, 1), (QStringList{"A", "B", "C"}));
        // C is read here as unmarked, before the other program changes it. This is the state the
        // double-click below acts on.
        EXPECT_TRUE(grid->model()->index(2, 11).data().toString().isEmpty());
        grid->setCurrentIndex(grid->model()->index(2, 1));
        prompts.messages.clear();

        StartedWorkstation other;
        other.start([kanta = gOstoreskontraKanta, lauseet = c.others] {
            jet::Database toinen = jet::Database::open(onTestsDataRoot(kanta));
            for (const QString& lause : lauseet) toinen.execute(lause);
            return true;
        });
        ASSERT_TRUE(other.endedWell());
        Q_EMIT grid->doubleClicked(grid->currentIndex());

        // One message and no program error: a change by another workstation is an expected
        // outcome, told to the user and not reported as a problem.
        EXPECT_EQ(prompts.messageTexts().size(), 1);
        EXPECT_TRUE(prompts.messageTexts().value(0).endsWith("\n\nMaksuun-merkintää ei muutettu."));
        EXPECT_TRUE(prompts.problems.isEmpty());
        EXPECT_EQ(databaseRows(gOstoreskontraKanta,
                               "SELECT [Myyjän nimi], Maksuehdotus FROM Ostolaskut ORDER BY [Myyjän nimi]"),
                  c.marks);
        // The refused line is shown anew: x when the other marked C, #Deleted when C is gone. It
        // keeps its place as row 2 and does not turn into D.
        EXPECT_EQ(grid->model()->index(2, 11).data().toString(), c.marks.last().endsWith("x") ? "x" : "#Deleted");
        frmAvoimet::unload();
    }
}

// Another workstation marks an invoice the grid shows unmarked. A double click on its line, whose
// first click shows the line anew, acts on what the line showed when the double click began: it is
// refused with a message, and the other's mark stays. Begun on the line as it shows now, the
// double click clears the mark.
TEST_F(Ikkuna, ADoubleClickActsOnTheMarkTheLineShowedWhenItBegan)
{
    for (const char* myyja : {"A", "B"}) avoin(QString::fromLatin1(myyja), 10, QDate(2024, 1, 1));
    frmAvoimet* ikkuna = kehyksessa(QSize(1400, 800));
    ASSERT_NE(ikkuna, nullptr);
    QTableView* grid = ikkuna->grd();
    const QModelIndex merkinta = grid->model()->index(1, 11);
    // Painted first, so that the line is known to have shown B unmarked before the other program
    // marks it.
    maalattu(grid);
    ASSERT_TRUE(merkinta.data().toString().isEmpty());
    toinenTekee({"UPDATE Ostolaskut SET Maksuehdotus = 'x' WHERE [Myyjän nimi] = 'B'"});
    // The clicks go to the middle of the mark cell, which needs the grid shown on screen. Within
    // this test the name hides the helper kohta.
    const QPoint kohta = grid->visualRect(merkinta).center();
    // The single click and a painting come before the double click, as they can with a real mouse,
    // so by the time the double click arrives the line already shows the other's x.
    const auto kaksoisnapsautus = [&] {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, kohta);
        maalattu(grid);
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, kohta);
    };

    kaksoisnapsautus();
    EXPECT_EQ(prompts.messageTexts(), QStringList{jet::errorMessage(jet::errChangedByAnother)
                                                  + QStringLiteral("\n\nMaksuun-merkintää ei muutettu.")});
    EXPECT_EQ(merkinnat(), (QStringList{"<null>", "x"}));
    EXPECT_EQ(merkinta.data().toString(), QStringLiteral("x"));
    // The mark the other stored on B now counts its 10, although nothing was marked here.
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QStringLiteral("10,00"));

    prompts.messages.clear();
    // This time the line shows x from the start, so the same clicks clear B's mark to an empty
    // text and the total falls to zero.
    kaksoisnapsautus();
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_EQ(merkinnat(), (QStringList{"<null>", ""}));
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QStringLiteral("0,00"));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// A note typed into a cell whose editor opened before another workstation stored a note there is not
// written over the other's, however the grid showed the line meanwhile: the user is told, and the
// typing waits in the cell's editor, opened again; stored again, it goes in over the note now shown.
TEST_F(Ikkuna, ATypedNoteIsStoredOnlyOverWhatItsEditorOpenedWith)
{
    for (const char* myyja : {"A", "B"}) avoin(QString::fromLatin1(myyja), 10, QDate(2024, 1, 1));
    frmAvoimet* ikkuna = kehyksessa(QSize(1400, 800));
    ASSERT_NE(ikkuna, nullptr);
    QTableView* grid = ikkuna->grd();
    // Reads B's note from the ledger itself, since the grid could be showing typing that was not
    // stored.
    const auto tallessa = [] {
        return databaseRows(gOstoreskontraKanta, "SELECT muistio FROM Ostolaskut WHERE [Myyjän nimi] = 'B'");
    };
    // The routine given last runs while the editor is open, so toisen is stored after the editor
    // opened on the empty note and before oma is to be stored. What comes back is the text still
    // waiting in the cell's editor; an empty text means that nothing waits.
    const QString jaljella = typeIntoCell(*grid, grid->model()->index(1, 10), QStringLiteral("oma"), [] {
        toinenTekee({"UPDATE Ostolaskut SET muistio = 'toisen' WHERE [Myyjän nimi] = 'B'"});
    });
    EXPECT_EQ(prompts.messageTexts(), QStringList{jet::errorMessage(jet::errChangedByAnother)
                                                  + QStringLiteral("\n\nMuutosta ei tallennettu.")});
    EXPECT_EQ(tallessa(), QStringList{"toisen"});
    EXPECT_EQ(jaljella, QStringLiteral("oma"));

    // The reopened editor starts from toisen, so storing again is no conflict any more: oma goes
    // in and the count of messages stays at one.
    EXPECT_TRUE(storeOpenEditor(*grid).isEmpty());
    EXPECT_EQ(tallessa(), QStringList{"oma"});
    EXPECT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// After another workstation deleted an invoice of the list, every note typed is stored, the deleted
// line counts in no total, and nothing is a program error.
TEST_F(Ikkuna, TypingGoesOnAfterAnotherWorkstationDeletedAnInvoiceOfTheList)
{
    for (const char* myyja : {"A", "B", "C"}) avoin(QString::fromLatin1(myyja), 10, QDate(2024, 1, 1));
    frmAvoimet* ikkuna = kehyksessa(QSize(1400, 800));
    ASSERT_NE(ikkuna, nullptr);
    QTableView* grid = ikkuna->grd();
    toinenTekee({"DELETE * FROM Ostolaskut WHERE [Myyjän nimi] = 'B'"});
    // These are the lines above and below the deleted one. Rows keep their numbers, so C is still
    // row 2 although the ledger has only two invoices left.
    for (const int rivi : {0, 2})
        EXPECT_TRUE(typeIntoCell(*grid, grid->model()->index(rivi, 10), QStringLiteral("huomio %1").arg(rivi)).isEmpty());
    EXPECT_EQ(databaseRows(gOstoreskontraKanta, "SELECT muistio FROM Ostolaskut"),
              (QStringList{"huomio 0", "huomio 2"}));
    // Painting shows the line anew as #Deleted, and its 10 is out of the open total: 30 - 10 = 20.
    maalattu(grid);
    EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("#Deleted"));
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlAvoinnaYht")), QStringLiteral("20,00"));
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Another workstation marks one invoice and pays another: as the grid shows the lines anew, the
// totals under it count what the lines show.
TEST_F(Ikkuna, TheTotalsCountWhatTheLinesShowAfterAnotherWorkstationsChange)
{
    avoin(QStringLiteral("A"), 100, QDate(2024, 1, 1), {{QStringLiteral("Maksuehdotus"), QStringLiteral("x")}});
    avoin(QStringLiteral("B"), 50, QDate(2024, 1, 2));
    avoin(QStringLiteral("C"), 30, QDate(2024, 1, 3));
    frmAvoimet* ikkuna = kehyksessa(QSize(1400, 800));
    ASSERT_NE(ikkuna, nullptr);
    QTableView* grid = ikkuna->grd();
    maalattu(grid);
    ASSERT_EQ(teksti(ikkuna, QStringLiteral("pnlAvoinnaYht")), QStringLiteral("180,00"));
    // C is paid but stays as a line showing 0,00, since the list keeps the lines it was opened
    // with. The open total falls from 180 to 100 + 50 = 150, and the marks on A and B give 100 +
    // 50 = 150 as well.
    toinenTekee({"UPDATE Ostolaskut SET Maksuehdotus = 'x' WHERE [Myyjän nimi] = 'B'",
                 "UPDATE Ostolaskut SET Avoinna = 0, Tila = '3' WHERE [Myyjän nimi] = 'C'"});
    maalattu(grid);
    EXPECT_EQ(grid->model()->index(1, 11).data().toString(), QStringLiteral("x"));
    EXPECT_EQ(grid->model()->index(2, 9).data().toString(), QStringLiteral("0,00"));
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlAvoinnaYht")), QStringLiteral("150,00"));
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QStringLiteral("150,00"));
}

// The marked total is kept as marks change, by clicks and by typing, and stays what a count over
// the open items gives: amounts that do not add up exactly in binary leave no trace behind.
TEST_F(Ikkuna, TheMarkedTotalFollowsEveryChangeOfAMark)
{
    avoin(QStringLiteral("A"), 0.10, QDate(2024, 1, 1), {{QStringLiteral("Maksuehdotus"), QStringLiteral("x")}});
    avoin(QStringLiteral("B"), 0.20, QDate(2024, 1, 2));
    avoin(QStringLiteral("C"), 1000.30, QDate(2024, 1, 3), {{QStringLiteral("Maksuehdotus"), QStringLiteral("0,70")}});
    frmAvoimet* ikkuna = avaa();
    QTableView* grid = ikkuna->grd();
    // Toggles the mark through the double-click signal, while kirjoita below stores a text through
    // the model, in the note or the mark column. The total has to follow both ways.
    const auto napsauta = [&](int rivi) {
        grid->setCurrentIndex(grid->model()->index(rivi, 1));
        Q_EMIT grid->doubleClicked(grid->currentIndex());
    };
    const auto kirjoita = [&](int rivi, int sarake, const QString& arvo) {
        grid->model()->setData(grid->model()->index(rivi, sarake), arvo);
    };
    // A's x counts its whole 0,10 and C's mark its part amount of 0,70.
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QStringLiteral("0,80"));
    // Each step builds on the marks left by the one before. B's x adds 0,20 to 0,80, clearing C's
    // 0,70 gives 0,30, and A's typed 12,34 gives 12,54, though A has only 0,10 open. The word and
    // the note change nothing, B's 5 gives 12,34 + 5 = 17,34, and the next two clicks clear the
    // typed amounts.
    const struct {
        std::function<void()> muutos;
        const char* summa;
    } vaiheet[] = {
        {[&] { napsauta(1); }, "1,00"},
        {[&] { napsauta(2); }, "0,30"},
        {[&] { kirjoita(0, 11, QStringLiteral("12,34")); }, "12,54"},
        {[&] { kirjoita(2, 11, QStringLiteral("sana")); }, "12,54"},
        {[&] { kirjoita(0, 10, QStringLiteral("soitettu")); }, "12,54"},
        {[&] { kirjoita(1, 11, QStringLiteral("5")); }, "17,34"},
        {[&] { napsauta(0); }, "5,00"},
        {[&] { napsauta(1); }, "0,00"},
        {[&] { napsauta(1); }, "0,20"},
        {[&] { napsauta(0); }, "0,30"},
        {[&] { napsauta(1); }, "0,10"},
        {[&] { napsauta(0); }, "0,00"},
    };
    for (std::size_t i = 0; i < std::size(vaiheet); ++i) {
        vaiheet[i].muutos();
        EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QString::fromUtf8(vaiheet[i].summa)) << i;
        // The total kept through the steps must equal a full count over the open records, down to
        // the formatted text. Adding and subtracting 0,10 and 0,20 as doubles can leave a
        // remainder that a fresh count would not have.
        EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")),
                  ostolaskut::maksuunTeksti(ostolaskut::maksuunYhteensa(*gAvoimetRs)).trimmed())
            << i;
    }
}

// A mark another workstation stores while the window is open counts in the total at the next
// change here, as a count over the open items would take it in.
TEST_F(Ikkuna, TheMarkedTotalTakesInAMarkAnotherWorkstationStored)
{
    avoin(QStringLiteral("Oma"), 100, QDate(2024, 1, 1), {{QStringLiteral("Maksuehdotus"), QStringLiteral("x")}});
    avoin(QStringLiteral("Toisen"), 50, QDate(2024, 1, 2));
    frmAvoimet* ikkuna = avaa();
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QStringLiteral("100,00"));

    StartedWorkstation toinen;
    toinen.start([kirjanpito = gOstoreskontraKanta] {
        jet::Database::open(onTestsDataRoot(kirjanpito))
            .execute(QStringLiteral("UPDATE Ostolaskut SET Maksuehdotus = 'x' WHERE [Myyjän nimi] = 'Toisen'"));
        return true;
    });
    ASSERT_TRUE(toinen.endedWell());

    QTableView* grid = ikkuna->grd();
    // The click clears Oma, not the invoice the other marked, so it is not refused. A total that
    // only took off the change made here would show 0,00; counting Toisen as well gives 50,00.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    Q_EMIT grid->doubleClicked(grid->currentIndex());
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QStringLiteral("50,00"));
}

// Another workstation writes a note or a part amount into an invoice the grid shows: what is typed
// here into its cells is refused with a message, the other's value stays, and the line and the
// marked total show it.
TEST_F(Ikkuna, ATypedNoteOrAmountNeverOverwritesAnothersChange)
{
    // Here stored is B's note and mark joined with |, as databaseRows gives them. The note case
    // leaves no mark, so its total is 0,00; in the other case the other's part amount of 5 counts
    // and not the 7 typed here.
    const struct {
        const char* what;
        const char* other;
        int column;
        const char* typed;
        QStringList stored;  // B's note and mark
        const char* total;
    } cases[] = {
        {"note", "UPDATE Ostolaskut SET muistio = 'toinen' WHERE [Myyjän nimi] = 'B'", 10, "oma", {"toinen|<null>"},
         "0,00"},
        {"part amount", "UPDATE Ostolaskut SET Maksuehdotus = '5' WHERE [Myyjän nimi] = 'B'", 11, "7", {"<null>|5"},
         "5,00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        jet::Database::open(gOstoreskontraKanta).execute("DELETE * FROM Ostolaskut");
        for (const char* myyja : {"A", "B", "C"}) avoin(QString::fromLatin1(myyja), 10, QDate(2024, 1, 1));
        frmAvoimet* ikkuna = avaa();
        QAbstractItemModel* malli = ikkuna->grd()->model();
        ASSERT_EQ(rivit(ikkuna->grd(), 1), (QStringList{"A", "B", "C"}));
        // Has the model read the whole of B's line, so that it has shown the values from before
        // the other program's change.
        for (int sarake = 0; sarake < malli->columnCount(); ++sarake) malli->index(1, sarake).data();
        prompts.messages.clear();

        StartedWorkstation other;
        other.start([kanta = gOstoreskontraKanta, lause = QString::fromUtf8(c.other)] {
            jet::Database::open(onTestsDataRoot(kanta)).execute(lause);
            return true;
        });
        ASSERT_TRUE(other.endedWell());
        // setData returns false for a refused value, so a caller can tell the refusal without
        // reading the message.
        EXPECT_FALSE(malli->setData(malli->index(1, c.column), QString::fromUtf8(c.typed)));

        EXPECT_EQ(prompts.messageTexts(),
                  QStringList{jet::errorMessage(jet::errChangedByAnother) + QStringLiteral("\n\nMuutosta ei tallennettu.")});
        EXPECT_EQ(databaseRows(gOstoreskontraKanta,
                               "SELECT muistio, Maksuehdotus FROM Ostolaskut WHERE [Myyjän nimi] = 'B'"),
                  c.stored);
        // Picks the field that matches the column: column 10 takes part 0, the note, and column 11
        // part 1, the mark. In the second case <null>|5 thus gives 5.
        EXPECT_EQ(malli->index(1, c.column).data().toString(), c.stored.first().section(u'|', c.column - 10, c.column - 10));
        EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QString::fromUtf8(c.total));
        EXPECT_TRUE(prompts.problems.isEmpty());
        frmAvoimet::unload();
    }
}

TEST_F(Ikkuna, CorrectingAnInvoiceThatIsNoLongerFullyOpenIsRefused)
{
    avoin(QStringLiteral("Avoin"), 10, QDate(2024, 1, 1));
    // A Tila of 2 keeps the invoice in the list but bars it from correction here, while the first
    // row goes through with no message.
    avoin(QStringLiteral("Osittain"), 10, QDate(2024, 1, 2), {{QStringLiteral("Tila"), QStringLiteral("2")}});
    frmAvoimet* ikkuna = avaa();
    QTableView* grid = ikkuna->grd();
    QAction* korjaa = kohta(ikkuna, QStringLiteral("mnuMuokkaaKorjaa"));
    grid->setCurrentIndex(grid->model()->index(0, 0));
    korjaa->trigger();
    EXPECT_TRUE(prompts.messages.isEmpty());
    grid->setCurrentIndex(grid->model()->index(1, 0));
    korjaa->trigger();
    EXPECT_EQ(
        prompts.messageTexts(),
        QStringList{"Ostolasku ei ole enää täysin avoin. En voi korjata tätä kautta. Korjaa tarvittaessa valitsemalla "
                    "Ikkuna|Kaikki reskontratapahtumat."});
}

TEST_F(Ikkuna, FindNextOfAMarkedRowWrapsToTheTop)
{
    for (int i = 1; i <= 4; ++i)
        avoin(QString::number(i), 1, QDate(2024, 1, i),
              {{QStringLiteral("Maksuehdotus"), i == 2 ? QVariant(QStringLiteral("x")) : QVariant()}});
    frmAvoimet* ikkuna = avaa();
    QTableView* grid = ikkuna->grd();
    // From the last row the search has nothing below it and must go round to the top to reach row
    // 1, the one marked row. The next search goes on from the row just found and stops at row 2.
    grid->setCurrentIndex(grid->model()->index(3, 0));
    kohta(ikkuna, QStringLiteral("mnuEtsiMerkitty"))->trigger();
    EXPECT_EQ(grid->currentIndex().row(), 1);
    kohta(ikkuna, QStringLiteral("mnuEtsiIBAN"))->trigger();
    EXPECT_EQ(grid->currentIndex().row(), 2);
}

TEST_F(Ikkuna, StoredQueriesNameTheirItemsAndTheOthersWaitUndefined)
{
    // The byte e4 is ä in Latin-1, and the caption must show the letter. The highest number with a
    // menu item is 40: a file numbered 41 gets none. Number 2 has no file and gets the caption of
    // an undefined query.
    writeBytes(gYrityksenHakemisto + QStringLiteral("sqlkysely1.oma"), "txtOtsikko = Ostot myyjilt\xe4\r\n");
    writeBytes(gYrityksenHakemisto + QStringLiteral("sqlkysely40.oma"), "txtOtsikko = Viimeinen\r\n");
    writeBytes(gYrityksenHakemisto + QStringLiteral("sqlkysely41.oma"), "txtOtsikko = Liikaa\r\n");
    frmAvoimet* ikkuna = avaa();
    EXPECT_EQ(kohta(ikkuna, QStringLiteral("mnuSQLKysely_1"))->text(), QStringLiteral(" 1 - Ostot myyjiltä"));
    EXPECT_EQ(kohta(ikkuna, QStringLiteral("mnuSQLKysely_2"))->text(),
              QStringLiteral("Kysely  2 (määrittämättä)"));
    EXPECT_EQ(kohta(ikkuna, QStringLiteral("mnuSQLKysely_40"))->text(), QStringLiteral(" 40 - Viimeinen"));
    EXPECT_EQ(ikkuna->findChild<QAction*>(QStringLiteral("mnuSQLKysely_41")), nullptr);
}

TEST_F(Ikkuna, ColumnWidthsAreReadBackAndANarrowMarkColumnWidens)
{
    // The byte c4 is Ä in Latin-1. The -1 given for column 2 hides it, while columns 1 and 11 have
    // 0 and stay shown. Column 11, the mark, is stored with a width of only 30 and must come up at
    // 1500.
    writeBytes(
        gYrityksenHakemisto + QStringLiteral("saralavo.oma"),
        "LEVEYS1 = 3000\r\nN\xc4KYY1 = 0\r\nLEVEYS2 = 900\r\nN\xc4KYY2 = -1\r\nLEVEYS11 = 30\r\nN\xc4KYY11 = 0\r\n");
    frmAvoimet* ikkuna = avaa();
    ui::Grid grid(ikkuna->grd());
    EXPECT_NEAR(grid.columnWidth(1), 3000, 15);
    EXPECT_TRUE(grid.isColumnHidden(2));
    EXPECT_NEAR(grid.columnWidth(11), 1500, 15);

    grid.setColumnWidth(3, 2500);
    frmAvoimet::unload();
    // Delivers the deletions that were left to the event loop, so that the window is really gone
    // before the width it wrote and the record set it let go of are checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_NEAR(
        fe_LueAsetus(gYrityksenHakemisto + QStringLiteral("saralavo.oma"), {}, QStringLiteral("LEVEYS3")).toDouble(),
        2500, 15);
    EXPECT_EQ(gAvoimetRs, nullptr) << "the ledger is let go with its window";
}

TEST_F(Ikkuna, TheOrderDialogOffersTheTableFieldsAndWritesTheChoice)
{
    // Dates and names run opposite ways: by date B comes first, by name A, so a change of order
    // shows in the list.
    avoin(QStringLiteral("B"), 1, QDate(2024, 1, 1));
    avoin(QStringLiteral("A"), 2, QDate(2024, 1, 2));
    avaa();
    frmAvointenNakymisjarjestys jarjestys;
    QComboBox* kentat = jarjestys.lstKentta();
    EXPECT_EQ(kentat->count(), 39);
    EXPECT_EQ(kentat->currentText(), QStringLiteral("Eräpäivä"));
    kentat->setCurrentIndex(kentat->findText(QStringLiteral("Myyjän nimi")));
    // OK writes the chosen field to avnayjar.oma and also puts the window already open in the new
    // order, which is why the list is opened before the dialog.
    jarjestys.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_EQ(fe_LueEnsimmainenRivi(gYrityksenHakemisto + QStringLiteral("avnayjar.oma")),
              QStringLiteral("Myyjän nimi"));
    EXPECT_EQ(rivit(frmAvoimet::ladattu()->grd(), 1), (QStringList{"A", "B"}));
}

TEST_F(Ikkuna, TheReportOrderDialogHandsItsDateAndOrderToTheCaller)
{
    frmAvointenJarjestys dialogi;
    EXPECT_EQ(dialogi.txtVertailupaiva()->text(), QDate::currentDate().toString(QStringLiteral("d.M.yyyy")));
    EXPECT_TRUE(dialogi.optJarjEp()->isChecked());
    // A date typed as six digits, day, month and year, is taken and written out in full by OK:
    // 150324 becomes 15.3.2024.
    dialogi.txtVertailupaiva()->setText(QStringLiteral("150324"));
    dialogi.optJarjTosno()->setChecked(true);
    dialogi.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_FALSE(gPeruttu);
    EXPECT_EQ(dialogi.txtVertailupaiva()->text(), QStringLiteral("15.3.2024"));
    EXPECT_TRUE(dialogi.optJarjTosno()->isChecked());

    // The OK above left gPeruttu false, so the true value below must come from this second dialog.
    // The flag is how a caller tells cancel from OK.
    frmAvointenJarjestys peruttu;
    peruttu.findChild<QPushButton*>(QStringLiteral("cmdPeruuta"))->click();
    EXPECT_TRUE(gPeruttu);
}

TEST_F(Ikkuna, ItemsOfLaterPartsWaitDisabledWithTheirCaptions)
{
    frmAvoimet* ikkuna = avaa();
    EXPECT_FALSE(kohta(ikkuna, QStringLiteral("mnuSaapuneetRuudulle"))->isEnabled());
    // The ampersand is part of the text compared: in Qt it marks the access key, here E.
    EXPECT_EQ(kohta(ikkuna, QStringLiteral("mnuMuokkaaEtsi"))->text(), QStringLiteral("&Etsi..."));
    EXPECT_EQ(ikkuna->findChild<QPushButton*>(QStringLiteral("cmdMaksaMonipankilla"))->text(),
              QStringLiteral("Tallenna SEPA tilisiirron &XML tiedosto"));
}

TEST_F(Ikkuna, ThePaymentButtonRunsTheSepaFileCommand)
{
    frmAvoimet* ikkuna = avaa();
    // The ledger has no invoices, so the command ends in its message that there is nothing to pay,
    // which is enough to show that the button reaches it.
    ikkuna->findChild<QPushButton*>(QStringLiteral("cmdMaksaMonipankilla"))->click();
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Ei maksettavia")});
}

TEST_F(Ikkuna, SearchOpensTheRegistersSearchOnTheOpenItems)
{
    frmAvoimet* ikkuna = avaa();
    QString avain;
    bool samaTietue = false;
    // The globals are read inside the hook, at the moment the search would open: by then
    // gKortistoRs must be the record set of the open items and gPeruttu must be set.
    core::hooks().showSearch = [&] {
        avain = gHakuKohde;
        samaTietue = gKortistoRs == gAvoimetRs && gPeruttu;
    };
    kohta(ikkuna, QStringLiteral("mnuMuokkaaEtsi"))->trigger();
    // The hook refers to locals of this test, so it is cleared before they go out of scope.
    core::hooks().showSearch = nullptr;
    EXPECT_EQ(avain, QStringLiteral("avostol"));
    EXPECT_TRUE(samaTietue);
    // The key handed to the search must lead to a registered caller that has a refresh routine.
    EXPECT_TRUE(hakukutsuja(avain).paivita);
}

// ---- the search and its result window ----

TEST_F(Ikkuna, TheSearchDialogShowsWhatItFindsAndCancelChangesNothing)
{
    avoin(QStringLiteral("Pekan Puu"), 10, QDate(2024, 1, 1));
    avoin(QStringLiteral("Muu"), 20, QDate(2024, 1, 2));
    QWidget omistaja;
    // The answer is set up before the dialog opens, as HakuehtoAvoimille comes back only once the
    // dialog has been answered.
    auto vastaa = [](const QString& ehto, const char* nappi) {
        modal::answer<frmOstohaku>([ehto, nappi](frmOstohaku& haku) {
            haku.txtEhto()->setText(ehto);
            haku.findChild<QPushButton*>(QString::fromUtf8(nappi))->click();
        });
    };
    vastaa(QStringLiteral("'puu"), "cmdPeruuta");
    HakuehtoAvoimille(&omistaja);
    EXPECT_EQ(frmAvoiHaku::ladattu(), nullptr);

    vastaa(QStringLiteral("'puu"), "cmdHae");
    HakuehtoAvoimille(&omistaja);
    ASSERT_NE(frmAvoiHaku::ladattu(), nullptr);
    EXPECT_EQ(frmAvoiHaku::ladattu()->windowTitle(), QStringLiteral("Haetut avoimet ostolaskut"));
    EXPECT_EQ(rivit(frmAvoiHaku::ladattu()->grd(), 1), QStringList{"Pekan Puu"});
    // The total is over the whole open ledger, 10 + 20 = 30, and not over the 10 of the one
    // invoice found.
    EXPECT_EQ(teksti(frmAvoiHaku::ladattu(), QStringLiteral("pnlAvoinnaYht")), QStringLiteral("30,00"));
}

TEST_F(Ikkuna, TheResultWindowTogglesMarksAndGoesToTheSameInvoiceInAnotherOrder)
{
    avoin(QStringLiteral("C"), 150, QDate(2024, 1, 1),
          {{QStringLiteral("Maksuehdotus"), QStringLiteral("150,00")},
           {QStringLiteral("Laskunnumero"), QStringLiteral("7")}});
    avoin(QStringLiteral("A"), 10, QDate(2024, 1, 2), {{QStringLiteral("Laskunnumero"), QStringLiteral("7")}});
    avoin(QStringLiteral("B"), 20, QDate(2024, 1, 3));
    // The order is set to the seller's name before the list opens. C has the earliest date but now
    // comes last: row 1 of the two invoices found, row 2 of the open list A, B, C. Going over by
    // row number alone would land on B.
    se_KirjoitaTiedosto(gYrityksenHakemisto + QStringLiteral("avnayjar.oma"), QStringLiteral("Myyjän nimi"));
    avaa();
    NaytaAvoimetLaskut2(hakuehtoAvoimille(QStringLiteral("7")));
    frmAvoiHaku* haetut = frmAvoiHaku::ladattu();
    ASSERT_NE(haetut, nullptr);
    QTableView* grid = haetut->grd();
    EXPECT_EQ(rivit(grid, 1), (QStringList{"A", "C"}));
    // The editable column among these ten is number 9, not 10 and 11 as in the open list, so a
    // column number from one window does not hold in the other.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(bool(grid->model()->index(0, i).flags() & Qt::ItemIsEditable), i == 9) << i;

    grid->setCurrentIndex(grid->model()->index(1, 0));
    Q_EMIT grid->doubleClicked(grid->currentIndex());
    EXPECT_EQ(databaseRows(gOstoreskontraKanta,
                           QStringLiteral("SELECT Maksuehdotus FROM Ostolaskut WHERE [Myyjän nimi] = 'C'")),
              QStringList{""});
    Q_EMIT grid->doubleClicked(grid->currentIndex());
    EXPECT_EQ(databaseRows(gOstoreskontraKanta,
                           QStringLiteral("SELECT Maksuehdotus FROM Ostolaskut WHERE [Myyjän nimi] = 'C'")),
              QStringList{"x"});

    haetut->findChild<QPushButton*>(QStringLiteral("cmdSiirry"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmAvoiHaku::ladattu(), nullptr);
    QTableView* avoimet = frmAvoimet::ladattu()->grd();
    EXPECT_EQ(avoimet->currentIndex().row(), 2);
    EXPECT_EQ(avoimet->model()->index(avoimet->currentIndex().row(), 1).data().toString(), QStringLiteral("C"));
    // The marks were changed in the result window, yet the open list's total has followed: C's x
    // counts its whole 150.
    EXPECT_EQ(teksti(frmAvoimet::ladattu(), QStringLiteral("pnlMaksuunYht")), QStringLiteral("150,00"));
}

// ---- in the frame ----

// The result window in the frame: its buttons have access keys that neither each other's nor the
// frame's menus take, and Esc in its grid closes it.
TEST_F(Ikkuna, TheResultWindowIsLeftByItsAccessKeysOrEsc)
{
    avoin(QStringLiteral("A"), 10, QDate(2024, 1, 1), {{QStringLiteral("Laskunnumero"), QStringLiteral("7")}});
    avoin(QStringLiteral("B"), 20, QDate(2024, 1, 2), {{QStringLiteral("Laskunnumero"), QStringLiteral("7")}});
    frmMDI* kehys = kehyksessa();
    ASSERT_NE(kehys, nullptr);
    QApplication::setActiveWindow(kehys);
    ASSERT_TRUE(QTest::qWaitForWindowActive(kehys));
    // Searches anew on each call, since each way of leaving closes the window, and puts the focus
    // in the grid, where the keys are sent.
    const auto haetut = [] {
        NaytaAvoimetLaskut2(hakuehtoAvoimille(QStringLiteral("7")));
        frmAvoiHaku* ikkuna = frmAvoiHaku::ladattu();
        ikkuna->grd()->setFocus();
        return ikkuna;
    };
    // An access key clicks its button a moment after it shows the button down.
    const auto suljettu = [] {
        // The deferred deletions are sent on each try, so that ladattu turns null once the window
        // has been closed and the wait can end.
        return QTest::qWaitFor([] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return frmAvoiHaku::ladattu() == nullptr;
        });
    };

    const QStringList avaimet = access_keys::taken(*haetut());
    const QStringList valikoiden = access_keys::menuKeys(*kehys->menuBar());
    // The keys of the window and of the menus are compared as one list, so a key taken once in
    // each counts as a clash too.
    EXPECT_EQ(access_keys::clashes(avaimet + valikoiden), QStringList());
    EXPECT_TRUE(avaimet.contains(QStringLiteral("s: cmdSulje"))) << avaimet.join(u' ').toStdString();
    EXPECT_TRUE(avaimet.contains(QStringLiteral("r: cmdSiirry"))) << avaimet.join(u' ').toStdString();
    QTest::keyClick(frmAvoiHaku::ladattu()->grd(), Qt::Key_Escape);
    EXPECT_TRUE(suljettu());
    QTest::keyClick(haetut()->grd(), Qt::Key_S, Qt::AltModifier);
    EXPECT_TRUE(suljettu());
    QTableView* grid = haetut()->grd();
    // Row 1 is B, so the open list standing on B afterwards shows that Alt+R went to the invoice
    // and did not merely close the window.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_R, Qt::AltModifier);
    EXPECT_TRUE(suljettu());
    const QTableView* avoimet = frmAvoimet::ladattu()->grd();
    EXPECT_EQ(avoimet->model()->index(avoimet->currentIndex().row(), 1).data().toString(), QStringLiteral("B"));

    frmMDI::pura();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Back from correcting an invoice, the open items have the keyboard in their grid: the arrows
// move the row, and the next correction is of the row moved to.
TEST_F(Ikkuna, BackFromCorrectingAnInvoiceTheGridHasTheKeyboard)
{
    // Gives the invoices of the 1st, 2nd and 3rd of January the sellers A, B and C.
    for (int paiva : {1, 2, 3}) avoin(QString(QChar(u'A' + paiva - 1)), 10, QDate(2024, 1, paiva));
    frmMDI* kehys = kehyksessa();
    ASSERT_NE(kehys, nullptr);
    QApplication::setActiveWindow(kehys);
    ASSERT_TRUE(QTest::qWaitForWindowActive(kehys));
    QTableView* grid = frmAvoimet::ladattu()->grd();
    grid->setFocus();
    // Moves from the first row to B, the first invoice to be corrected.
    QTest::keyClick(grid, Qt::Key_Down);

    // Each pair is the invoice that must open for correction and the arrow pressed after coming
    // back: from B down to C, from C up to B, and from B up to A, where the test ends.
    const QList<std::pair<QString, Qt::Key>> korjattavatJaNuolet{{QStringLiteral("B"), Qt::Key_Down},
                                                                  {QStringLiteral("C"), Qt::Key_Up},
                                                                  {QStringLiteral("B"), Qt::Key_Up}};
    for (const auto& [korjattava, nuoli] : korjattavatJaNuolet) {
        kohta(kehys, QStringLiteral("mnuMuokkaaKorjaa"))->trigger();
        frmLisaaOstolasku* korjaus = frmLisaaOstolasku::ladattu();
        ASSERT_NE(korjaus, nullptr);
        EXPECT_EQ(korjaus->findChild<QLineEdit*>(QStringLiteral("txtMyyjanNimi"))->text(), korjattava);
        ASSERT_TRUE(QTest::qWaitForWindowActive(korjaus));
        // A window manager may hand the hidden frame the focus for a moment, as one does when the
        // menu closes: Qt then gives it to the first control of the frame that takes the focus.
        QApplication::setActiveWindow(kehys);
        // The correction window is made active again after the frame. The frame may now remember
        // another control than the grid as its focus, and closing the correction must still bring
        // the keyboard back to the grid.
        QApplication::setActiveWindow(korjaus);
        ASSERT_TRUE(QTest::qWaitForWindowActive(korjaus));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::AltModifier);  // "&Poistu"
        ASSERT_TRUE(QTest::qWaitFor([] { return frmLisaaOstolasku::ladattu() == nullptr; }));
        ASSERT_TRUE(QTest::qWaitForWindowActive(kehys));
        // keyClick sends its key to the grid whether or not the grid has the focus, so the focus
        // has to be checked by itself.
        ASSERT_EQ(QApplication::focusWidget(), grid) << focus::focusedName().toStdString();
        QTest::keyClick(grid, nuoli);
    }
    EXPECT_EQ(grid->currentIndex().siblingAtColumn(1).data().toString(), QStringLiteral("A"));
}

TEST_F(Ikkuna, EnteringShowsTheWindowMaximisedInTheFrameWithItsMenus)
{
    avoin(QStringLiteral("A"), 10, QDate(2024, 1, 1));
    frmMDI* kehys = kehyksessa();
    ASSERT_NE(kehys, nullptr);
    frmAvoimet* ikkuna = frmAvoimet::ladattu();
    ASSERT_NE(ikkuna, nullptr);
    // The parent is the sub-window the frame wraps round the list, and it is the sub-window that
    // is maximised.
    EXPECT_TRUE(ikkuna->parentWidget()->isMaximized());
    QStringList valikot;
    for (QAction* valikko : kehys->menuBar()->actions()) valikot << valikko->text();
    EXPECT_EQ(valikot,
              (QStringList{"&Tiedosto", "&Muokkaa", "Mää&ritä", "Mak&su", "T&ulosta", "Suosikit (&f)", "Työ&vaihe",
                           "&Yritys", "&Ikkuna", "&Ohje"}));
    EXPECT_TRUE(prompts.problems.isEmpty());

    // Taking the frame down must also take the open list with it and let go of the ledger's record
    // set, which the two checks after the deferred deletions show.
    frmMDI::pura();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(frmAvoimet::ladattu(), nullptr);
    EXPECT_EQ(gAvoimetRs, nullptr);
}

TEST_F(Ikkuna, BackThroughTheWindowMenuAfterAScreenReportTheTotalsAndMarkAllStillShow)
{
    avoin(QStringLiteral("A"), 10, QDate(2024, 1, 1), {{QStringLiteral("Maksuehdotus"), QStringLiteral("X")}});
    // A frame wide enough for every column of the open items.
    frmAvoimet* ikkuna = kehyksessa(QSize(1500, 800));
    ASSERT_NE(ikkuna, nullptr);
    frmMDI* kehys = frmMDI::ladattu();

    // Puts another window in front of the open list, so that there is something to come back from.
    se_RsRuudulle(jet::Database::open(gOstoreskontraKanta).openRecordset(QStringLiteral("SELECT Summa FROM Ostolaskut")),
                  QStringLiteral("Raportti"));
    auto* valikko = kehys->findChild<QMenu*>(QStringLiteral("mnuIkkuna"));
    ASSERT_NE(valikko, nullptr);
    // The signal is sent by hand because the menu is not really opened, and the entries are looked
    // up only after it. They are matched by their ending, since other text may stand before the
    // window's title.
    Q_EMIT valikko->aboutToShow();
    QAction* avoimet = nullptr;
    for (QAction* kohta : valikko->actions())
        if (kohta->text().endsWith(QStringLiteral("Avoimet ostolaskut"))) avoimet = kohta;
    ASSERT_NE(avoimet, nullptr);
    avoimet->trigger();
    QCoreApplication::processEvents();

    EXPECT_EQ(kehys->mdiAlue()->activeSubWindow()->widget(), ikkuna);
    for (const char* nimi : {"pnlAvoinnaYht", "pnlMaksuunYht", "cmdMerkitseKaikki"}) {
        const QWidget* osa = ikkuna->findChild<QWidget*>(QString::fromLatin1(nimi));
        // isVisible is true also for a part that lies beyond the window's edge, so the part's
        // centre is checked to be within the window as well.
        EXPECT_TRUE(osa->isVisible()) << nimi;
        EXPECT_TRUE(ikkuna->rect().contains(osa->mapTo(ikkuna, osa->rect().center()))) << nimi;
    }
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlAvoinnaYht")), QStringLiteral("10,00"));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// A ledger of millions: the open total shows whole in the frame of its own size; in the frame
// filling a screen of 1,600 pixels the amounts, the open and the marked totals do, also after the
// user narrows the open column below its total.
TEST_F(Ikkuna, TotalsOfMillionsShowWholeInTheFrameOfItsOwnSizeAndOfAWideScreen)
{
    // The open total is 2 006 000,00 + 865,78 = 2 006 865,78. Both invoices are marked X, so the
    // marked total is the same and both labels have to hold the long figure.
    avoin(QStringLiteral("Rautakauppa Oy"), 2006000.00, QDate(2024, 1, 1),
          {{QStringLiteral("Maksuehdotus"), QStringLiteral("X")}});
    avoin(QStringLiteral("Sähkö Oy"), 865.78, QDate(2024, 1, 2),
          {{QStringLiteral("Maksuehdotus"), QStringLiteral("X")}});
    frmAvoimet* ikkuna = kehyksessa(QSize());
    ASSERT_NE(ikkuna, nullptr);
    const auto* avoinna = ikkuna->findChild<QLabel*>(QStringLiteral("pnlAvoinnaYht"));
    EXPECT_EQ(avoinna->text().trimmed(), QStringLiteral("2 006 865,78"));
    expectShownWholeInWindow(avoinna, ikkuna);

    frmMDI::ladattu()->resize(1600, 900);
    QCoreApplication::processEvents();
    // QTableView makes sizeHintForColumn protected while QAbstractItemView has it public, so it is
    // called through the base class.
    const auto* solut = static_cast<const QAbstractItemView*>(ikkuna->grd());
    // Columns 7 and 9 hold the amount and the open amount; each must be at least as wide as its
    // contents ask for.
    for (const int sarake : {7, 9}) EXPECT_GE(ikkuna->grd()->columnWidth(sarake), solut->sizeHintForColumn(sarake));
    EXPECT_EQ(teksti(ikkuna, QStringLiteral("pnlMaksuunYht")), QStringLiteral("2 006 865,78"));
    const auto* maksuun = ikkuna->findChild<QLabel*>(QStringLiteral("pnlMaksuunYht"));
    expectShownWholeInWindow(avoinna, ikkuna);
    expectShownWholeInWindow(maksuun, ikkuna);
    // Each label could be whole by itself and still cover the other, so the two are also checked
    // not to overlap.
    EXPECT_FALSE(avoinna->geometry().intersects(maksuun->geometry()));

    // The user narrows the open column below its total.
    ikkuna->grd()->setColumnWidth(9, 30);
    // Thirty pixels are too few for the total, so the label cannot simply take the width of its
    // column. The room it takes beyond that must not run into the marked total.
    expectShownWholeInWindow(avoinna, ikkuna);
    EXPECT_FALSE(avoinna->geometry().intersects(maksuun->geometry()));
}

// On a wide screen the grid's spare room goes to the names and invoice numbers its columns cut,
// as far as they need it, and the grid still shows every column without scrolling.
TEST_F(Ikkuna, NamesAndInvoiceNumbersTakeTheRoomTheGridHasToSpare)
{
    // Long texts for columns 1, 2 and 3: the seller, the goods and the invoice number.
    avoin(QStringLiteral("Pohjois-Savon Sähkö- ja Lämpöhuolto Osakeyhtiö"), 10, QDate(2024, 1, 1),
          {{QStringLiteral("Laskunnumero"), QStringLiteral("2024-000123456-A")},
           {QStringLiteral("Tavaran selostus"), QStringLiteral("Kaukolämpö tammi-maaliskuu 2024")}});
    frmAvoimet* ikkuna = kehyksessa(QSize(1600, 900));
    ASSERT_NE(ikkuna, nullptr);
    QTableView* grid = ikkuna->grd();
    const auto* solut = static_cast<const QAbstractItemView*>(grid);
    for (const int sarake : {1, 2, 3}) EXPECT_GE(grid->columnWidth(sarake), solut->sizeHintForColumn(sarake)) << sarake;
    // The header's length is the sum of the column widths. While it is no more than the width of
    // the viewport, there is nothing to scroll sideways.
    EXPECT_LE(grid->horizontalHeader()->length(), grid->viewport()->width());
}
