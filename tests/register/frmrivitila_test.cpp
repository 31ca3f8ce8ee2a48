/*
 * Drives the seller register's grid through its model, its menu actions and simulated keys and
 * clicks, then compares what the grid shows with what the database file holds. Tests begin with
 * open(), which builds the register, points the global kortisto variables at it and finds the
 * grid; the other helpers depend on that. Questions the program asks are answered from prompts, so
 * an answer has to be queued before the action that raises the question. Tests about shared use
 * start a second workstation and time its change against the grid's own step. Rows are read back
 * without ORDER BY, so the expected lists also pin the order in which rows come out.
 */
#include "register/frmrivitila.h"

#include "common/iban.h"
#include "common/pankkitilit.h"
#include "common/pankkitilit_fixture.h"
#include "common/tekstit.h"
#include "common/tyotiedostot.h"
#include "platform/jet/errors.h"
#include "platform/jet/transaction.h"
#include "platform/os/codepage.h"
#include "platform/os/process.h"
#include "platform/ui/recordset_model.h"
#include "register/kortisto_fixture.h"
#include "register/kotiedosto.h"
#include "register/osakortisto.h"
#include "support/grid_typing.h"
#include "support/workstations.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QMenuBar>
#include <QTableView>

namespace {

using Rows = QList<QList<QPair<QString, QString>>>;

// Model row numbers count from 0, and the line after the last stored row is the empty one for a
// new seller. The ASSERT_ macros need a function returning void, so open() and menu() return
// nothing.
class Rivitila : public KortistoIkkunaTesti {
protected:
    // The company's register with the rows, taken into use in seller-register mode.
    void open(const Rows& rows = {})
    {
        registerFile(companyFile("myyja.qmk"), 37, rows);
        // The double-click test looks for its copies in a table of this name, which has the same
        // fields as the sellers.
        jet::Database(jet::Database::open(companyFile("myyja.qmk"))).createTable("zzRajattu", myyjienKentat());
        // OtaKortistoKayttoon is given neither file nor table, so both globals are set before it
        // is called.
        gKortistoKanta = companyFile("myyja.qmk");
        gKortistoTaulu = "Myyjät";
        OtaKortistoKayttoon(false);
        view = frmRivitila::ladattu();
        ASSERT_NE(view, nullptr);
        grid = view->findChild<QTableView*>("grdRivitila");
        ASSERT_NE(grid, nullptr);
    }

    QAbstractItemModel* model() const { return grid->model(); }
    // Uses the open recordset's field order as the model's column order, so the two must agree for
    // type() and cell() to reach the right column.
    int column(const QString& field) const { return gKortistoRs->fieldIndex(field); }
    // Types a value into a cell as the grid's editor commits it.
    bool type(int row, const QString& field, const QString& value)
    {
        // Returns what setData returns: false means the value was refused, which the check-digit
        // tests rely on.
        return model()->setData(model()->index(row, column(field)), value, Qt::EditRole);
    }
    QString cell(int row, const QString& field) const
    {
        return model()->index(row, column(field)).data(Qt::EditRole).toString();
    }
    // Worked out afresh at each call: with one stored row rowCount() is 2 and this gives 1, and
    // after a row is saved there it gives 2.
    int newRow() const { return model()->rowCount() - 1; }
    void menu(const char* name)
    {
        // The name is the action's objectName, so renaming a menu action breaks the tests that
        // trigger it.
        QAction* action = view->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }
    QStringList storedNames() const { return databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät"); }
    void click(int row, Qt::KeyboardModifiers modifiers = {})
    {
        // visualRect gives viewport coordinates, so the click has to be sent to the viewport and
        // not to the grid itself.
        const QRect cell = grid->visualRect(model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    // Both stay null until open() has run, and the helpers use grid without checking it.
    frmRivitila* view = nullptr;
    QTableView* grid = nullptr;
};

// Numero is left empty on purpose of the numbering: such rows do not count, so a seller added
// after them still gets 1001.
Rows named(const QStringList& names)
{
    Rows rows;
    for (const QString& name : names) rows << QList<QPair<QString, QString>>{{"Nimi", name}, {"Numero", ""}};
    return rows;
}

TEST_F(Rivitila, ShowsEveryFieldWithTheTitlesOfTheRegister)
{
    open(named({"Alfa"}));
    EXPECT_EQ(view->windowTitle(), "Rivitila");
    EXPECT_EQ(model()->columnCount(), 37);
    EXPECT_EQ(model()->headerData(17, Qt::Horizontal).toString(), "Oletusmaksuehto");
    EXPECT_EQ(model()->headerData(12, Qt::Horizontal).toString(), "Tili");
    // A column narrower than its header's size hint would cut the title short.
    for (int i = 0; i < model()->columnCount(); ++i)
        EXPECT_GE(grid->columnWidth(i), grid->horizontalHeader()->sectionSizeHint(i))
            << model()->headerData(i, Qt::Horizontal).toString().toStdString() << " shows whole";
    EXPECT_EQ(model()->rowCount(), 2);  // the row and the new-row line
    for (const char* name :
         {"mnuTiedostoUusi", "mnuTiedostoAvaa", "mnuYhdista", "mnuLopeta", "mnuLisaaEteen", "mnuEtsi",
          "mnuTilistaIbanJaBic", "mnuVertaaTiliJaIban", "mnuPoista", "mnuValitseJoukko", "mnuKorvaa", "mnuJarjesta",
          "mnuYhdistaDos", "mnuYhdistaCsv", "mnuTarratArkille", "mnuOmatulosteAk1_0"})
        EXPECT_TRUE(view->findChild<QAction*>(name)->isEnabled()) << name;
    // The ampersand marks the access key, so the tenth entry, index 9, is reached with 0 while the
    // digits 1 and 0 both show.
    EXPECT_EQ(view->findChild<QAction*>("mnuOmatulosteAk1_9")->text(), "Tuloste 1&0");

    // The grid refuses closing from its frame.
    area->subWindowList().last()->close();
    EXPECT_EQ(frmRivitila::ladattu(), view);
    EXPECT_TRUE(view->isVisible());
}

TEST_F(Rivitila, SideBySideWithTheOtherRegisterWindowsEveryMenuShowsOnItsBar)
{
    open(named({"Alfa"}));
    NaytaLapsiIkkunat();
    const auto* bar = view->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    for (QAction* menu : bar->actions()) {
        // A hidden menu has no place on the bar, so only visible ones are measured.
        if (!menu->isVisible()) continue;
        const QRect place = bar->actionGeometry(menu);
        EXPECT_FALSE(place.isEmpty()) << menu->text().toStdString();
        EXPECT_TRUE(bar->rect().contains(place)) << menu->text().toStdString();
    }
    // The windows still stand side by side across the whole area.
    int right = 0;
    // QRect::right() is left + width - 1, so a window filling an 800 pixel area ends at 799 and
    // stays within the limit.
    for (QMdiSubWindow* sub : area->subWindowList()) right = qMax(right, sub->geometry().right());
    EXPECT_LE(right, area->viewport()->width());
}

TEST_F(Rivitila, NewRowsAreNumberedFrom1001)
{
    open();
    ASSERT_TRUE(type(newRow(), "Nimi", "Alfa Oy"));
    // newRow() is 0 for the first name and 1 for this one, because saving the first row moved the
    // new-row line down.
    ASSERT_TRUE(type(newRow(), "Nimi", "Beeta Ky"));
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi, Numero FROM Myyjät"),
              (QStringList{"Alfa Oy|1001", "Beeta Ky|1002"}));
    EXPECT_EQ(cell(1, "Numero"), "1002");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// The keys go where the user's would: to whatever has the focus at each press.
void press(const QString& keys)
{
    // focusWidget() is asked again for each character because the first key opens the cell's
    // editor, which then takes the focus. toLatin1() limits the text to Latin-1 characters.
    for (const QChar key : keys) QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

void press(Qt::Key key)
{
    QTest::keyClick(QApplication::focusWidget(), key);
}

TEST_F(Rivitila, TypingGoesOnAlongANewRowAfterTabHasSavedAndNumberedIt)
{
    open(named({"Alfa"}));
    // Keyboard focus works only in an active window, so the area is activated before the grid gets
    // the focus.
    QApplication::setActiveWindow(area);
    ASSERT_TRUE(QTest::qWaitForWindowActive(area));
    grid->setFocus();
    // Alfa is row 0, so typing starts on row 1. Each Tab commits a cell and moves right, from Nimi
    // through Lisänimi and Osoite to Paikka.
    grid->setCurrentIndex(model()->index(newRow(), column("Nimi")));

    press("Beeta Oy");
    press(Qt::Key_Tab);
    press("Kauppa");
    press(Qt::Key_Tab);
    press("Kuja 1");
    press(Qt::Key_Tab);

    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi, Lisänimi, Osoite, Numero FROM Myyjät WHERE Nimi <> 'Alfa'"),
              QStringList{"Beeta Oy|Kauppa|Kuja 1|1001"});
    // Still row 1: the former new-row line has become the stored row, and saving it must not throw
    // the cursor elsewhere.
    EXPECT_EQ(grid->currentIndex(), model()->index(1, column("Paikka")));
    EXPECT_EQ(QApplication::focusWidget()->parentWidget(), grid->viewport());  // the next cell's editor
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Rivitila, AccountAndIbanFillEachOtherAndCheckDigitsAreQuestioned)
{
    open(named({"Alfa", "Beeta", "Gamma", "Delta"}));
    const QString tili = fe_suomitili("FI2112345600000785");
    // An empty account would clear the cells below instead of filling them, and the comparisons
    // would prove nothing.
    ASSERT_FALSE(tili.isEmpty());

    ASSERT_TRUE(type(0, "Tili", tili));
    EXPECT_EQ(cell(0, "IBAN"), "FI21 1234 5600 0007 85");
    // The second argument picks the result: 0 gives the text expected in BIC, 1 the one expected
    // in Pankki.
    EXPECT_EQ(cell(0, "BIC"), fe_BIC(tili, 0));
    EXPECT_FALSE(cell(0, "BIC").isEmpty());
    EXPECT_EQ(cell(0, "Pankki"), fe_BIC(tili, 1));

    // A seller with an IBAN keeps it; only the empty bank is filled.
    ASSERT_TRUE(type(1, "IBAN", "FI5542345670000081"));
    ASSERT_TRUE(type(1, "Pankki", ""));
    ASSERT_TRUE(type(1, "Tili", tili));
    EXPECT_EQ(cell(1, "IBAN"), "FI5542345670000081");
    // The bank comes from the IBAN that was kept, not from the account just typed, which belongs
    // to the other IBAN.
    EXPECT_EQ(cell(1, "Pankki"), fe_BIC("FI5542345670000081", 1));

    // A foreign IBAN fills nothing; a cleared cell fills nothing.
    ASSERT_TRUE(type(2, "IBAN", "DE89370400440532013000"));
    ASSERT_TRUE(type(3, "Tili", ""));
    for (const char* field : {"Tili", "BIC", "Pankki"}) EXPECT_TRUE(cell(2, field).isEmpty()) << field;
    for (const char* field : {"IBAN", "BIC", "Pankki"}) EXPECT_TRUE(cell(3, field).isEmpty()) << field;

    // A wrong check digit: No keeps the stored value, Yes takes the typed one without fills.
    prompts.answer(ui::vbNo);
    // The last digit is 6 where the valid number has 5. Answering No makes setData return false
    // and leaves the cell empty.
    EXPECT_FALSE(type(3, "IBAN", "FI2112345600000786"));
    prompts.answer(ui::vbYes);
    EXPECT_TRUE(type(3, "Tili", "123456-786"));
    EXPECT_EQ(prompts.messageTexts(),
              (QStringList{"IBAN-tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?",
                           "Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"}));
    // The second button, No, is the default, so pressing Enter without reading does not accept a
    // mistyped number.
    EXPECT_EQ(prompts.messages[0].flags, ui::vbYesNo | ui::vbDefaultButton2);
    EXPECT_TRUE(cell(3, "IBAN").isEmpty());
    EXPECT_EQ(cell(3, "Tili"), "123456-786");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Rivitila, CorpusIbansFillInTheGridAndOnlyFinnishOnesGiveAnAccount)
{
    // The first block is used as numbers that must be accepted and the second as numbers that must
    // be questioned.
    const auto blocks = vectorBlocks("python-stdnum__test_iban.doctest");
    if (blocks.size() < 2) GTEST_SKIP() << "corpus vectors/python-stdnum__test_iban.doctest is not there";
    open(named({"Suomi 1", "Suomi 2", "Tyhjä", "Ulkomaa"}));
    const QStringList finnish{"FI2112345600000785", "FI5542345670000081"};
    for (int i = 0; i < finnish.size(); ++i) {
        ASSERT_TRUE(blocks[0].numbers.contains(finnish[i]));
        ASSERT_TRUE(type(i, "IBAN", finnish[i]));
        EXPECT_EQ(cell(i, "Tili"), fe_suomitili(finnish[i]));
        EXPECT_FALSE(cell(i, "BIC").isEmpty());
        EXPECT_FALSE(cell(i, "Pankki").isEmpty());
        // Row 2 is used for the way back, from account to IBAN. A stored IBAN is kept when an
        // account is typed, so the one from the previous round has to go first.
        ASSERT_TRUE(type(2, "IBAN", ""));
        ASSERT_TRUE(type(2, "BIC", ""));
        ASSERT_TRUE(type(2, "Tili", cell(i, "Tili")));
        EXPECT_EQ(fe_IlmanValilyonteja(cell(2, "IBAN")), finnish[i]);
        // The filled IBAN is written in groups of four, so its first group is four characters; the
        // comparison above ignores the blanks.
        EXPECT_EQ(cell(2, "IBAN").split(' ').first().size(), 4);
        ASSERT_TRUE(type(2, "Tili", ""));
    }
    static const QRegularExpression plain("^[A-Z]{2}[0-9A-Z ]+$");
    // Takes every fifteenth number, 0, 15, 30 and so on, as a sample. Finnish ones are passed over
    // because they would fill the account.
    for (int i = 0; i < blocks[0].numbers.size(); i += 15) {
        const QString foreign = blocks[0].numbers[i];
        if (foreign.startsWith("FI") || !plain.match(foreign).hasMatch()) continue;
        ASSERT_TRUE(type(3, "IBAN", foreign)) << foreign.toStdString();
        EXPECT_TRUE(cell(3, "Tili").isEmpty() && cell(3, "BIC").isEmpty()) << foreign.toStdString();
    }
    // Checked before the broken numbers, so that the count after them holds one question for each
    // broken number and nothing else.
    EXPECT_TRUE(prompts.messages.isEmpty());
    for (const QString& broken : blocks[1].numbers) EXPECT_FALSE(type(3, "IBAN", broken)) << broken.toStdString();
    EXPECT_EQ(prompts.messages.size(), blocks[1].numbers.size());
}

TEST_F(Rivitila, InsertBeforeLeavesANumberedEmptyRowInPlace)
{
    Rows rows;
    for (int n = 1; n <= 5; ++n)
        rows << QList<QPair<QString, QString>>{{"Nimi", QString("Rivi %1").arg(n)},
                                               {"Numero", QString::number(1000 + n)}};
    open(rows);
    // Row 2 is the third row, "Rivi 3". The new row takes its place and gets 1006, one above the
    // highest number in use, not a number between its neighbours.
    grid->setCurrentIndex(model()->index(2, 0));
    menu("mnuLisaaEteen");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi, Numero FROM Myyjät"),
              (QStringList{"Rivi 1|1001", "Rivi 2|1002", "<null>|1006", "Rivi 3|1003", "Rivi 4|1004", "Rivi 5|1005"}));
    // The recordset and the grid must both stand on the inserted row, or the next command would
    // work on another seller than the one shown as current.
    EXPECT_EQ(gKortistoRs->absolutePosition(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Rivitila, ShiftSelectsARangeEitherWayAndDeleteAsksForTheCount)
{
    open(named({"1", "2", "3", "4", "5", "6"}));
    for (const bool backwards : {false, true}) {
        // Each round starts without a selection. The first click sets the anchor and the Shift
        // click the other end: 1 to 4, then 4 to 1.
        grid->clearSelection();
        click(backwards ? 4 : 1);
        click(backwards ? 1 : 4, Qt::ShiftModifier);
        QList<int> rows;
        for (const QModelIndex& row : grid->selectionModel()->selectedRows()) rows << row.row();
        // The selection model promises no order for selectedRows(), so the numbers are sorted
        // before comparing.
        std::sort(rows.begin(), rows.end());
        EXPECT_EQ(rows, (QList<int>{1, 2, 3, 4})) << backwards;
    }

    grid->clearSelection();
    click(1);
    click(3, Qt::ShiftModifier);
    prompts.answer(ui::vbNo);
    menu("mnuPoista");
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Olet valinnut 3 riviä. Poistetaanko ne kaikki?"});
    EXPECT_EQ(storedNames().size(), 6);
    prompts.answer(ui::vbYes);
    menu("mnuPoista");
    // Rows 1 to 3 held "2", "3" and "4", so "5" moves up to row 1.
    EXPECT_EQ(storedNames(), (QStringList{"1", "5", "6"}));
    EXPECT_EQ(model()->index(1, 0).data().toString(), "5");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Another workstation deletes one of the rows chosen after the grid showed them, or changes one
// while the question is open: "Poista" deletes none of them, says so, and the grid shows the
// register as it is now.
TEST_F(Rivitila, DeletingChosenRowsDeletesAllOrNoneOfThemAsShown)
{
    open(named({"1", "2", "3", "4", "5", "6"}));
    // One timing of the other workstation's change, with the error whose message must be shown and
    // the names left afterwards.
    struct Tapaus {
        int ensimmainen, viimeinen;  // the rows chosen
        const char* muutos;  // of the other workstation
        bool kysyttaessa;  // made while the question is open
        int virhe;
        QStringList jaljella;
    };
    // The cases share one database and run in order. The first leaves 1, 3, 4, 5, 6, so rows 1 to
    // 3 of the second are "3", "4" and "5", and the renamed "4" is among those chosen.
    const Tapaus tapaukset[] = {
        {0, 2, "DELETE * FROM Myyjät WHERE Nimi = '2'", false, 3167, {"1", "3", "4", "5", "6"}},
        {1, 3, "UPDATE Myyjät SET Nimi = '4b' WHERE Nimi = '4'", true, 3197, {"1", "3", "4b", "5", "6"}},
    };
    for (const Tapaus& t : tapaukset) {
        SCOPED_TRACE(t.muutos);
        grid->clearSelection();
        click(t.ensimmainen);
        click(t.viimeinen, Qt::ShiftModifier);
        StartedWorkstation other;
        other.start([&other, kortisto = gKortistoKanta, muutos = t.muutos] {
            // Holds the change back until the test reaches its own meet(), after the rows have
            // been chosen.
            other.meet();
            jet::Database(jet::Database::open(onTestsDataRoot(kortisto))).execute(QString::fromUtf8(muutos));
            return true;
        });
        // Lets the other workstation go on and waits for it to end, so its change is stored before
        // the deletion continues.
        const auto muuttaa = [&] {
            other.meet();
            EXPECT_TRUE(other.endedWell());
        };
        if (!t.kysyttaessa) muuttaa();
        // The messages are counted per case: entry 0 is then the question and entry 1 the refusal.
        // value() gives an empty text if the second never came.
        prompts.messages.clear();
        prompts.answer(ui::vbYes, t.kysyttaessa ? std::function<void()>(muuttaa) : std::function<void()>());

        menu("mnuPoista");

        const QStringList& jaljella = t.jaljella;
        EXPECT_EQ(storedNames(), jaljella);
        EXPECT_EQ(prompts.messageTexts().value(1),
                  jet::errorMessage(t.virhe) + "\n\nYhtään valituista riveistä ei poistettu.");
        QStringList shown;
        // The last row is the empty new-row line and is left out.
        for (int row = 0; row < model()->rowCount() - 1; ++row) shown << cell(row, "Nimi");
        EXPECT_EQ(shown, jaljella) << "the grid shows the register as it is now";
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Rivitila, NextSellerWithoutAnIbanWrapsAround)
{
    // A has an IBAN, and C counts as having one though "x" is not valid. B has none and D an empty
    // text, and both count as missing.
    open({{{"Nimi", "A"}, {"IBAN", "FI2112345600000785"}},
          {{"Nimi", "B"}},
          {{"Nimi", "C"}, {"IBAN", "x"}},
          {{"Nimi", "D"}, {"IBAN", ""}}});
    // The search starts after the current row: from B it passes C and stops at D, and from D it
    // goes round past A to B.
    grid->setCurrentIndex(model()->index(1, 0));
    menu("mnuEtsiIlmanIbania");
    EXPECT_EQ(gKortistoRs->value("Nimi").toString(), "D");
    EXPECT_EQ(grid->currentIndex().row(), 3);
    menu("mnuEtsiIlmanIbania");
    EXPECT_EQ(gKortistoRs->value("Nimi").toString(), "B");
}

TEST_F(Rivitila, LineBreaksAndTabsBecomeBlanksInTextFieldsOnly)
{
    open(
        {{{"Nimi", "Alfa"}, {"Osoite", "Katu 1\r\nHelsinki"}, {"Paikka", "a\tb\rc\nd"}, {"Muistio1", "rivi\r\nrivi"}}});
    prompts.answer(ui::vbYes);
    menu("mnuKorvaaRivinvaihdot");
    // Each character becomes one blank, so a carriage return and line feed leave two between "Katu
    // 1" and "Helsinki". The memo field keeps its line break.
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Osoite, Paikka, Muistio1 FROM Myyjät"),
              QStringList{"Katu 1  Helsinki|a b c d|rivi\r\nrivi"});
    EXPECT_EQ(cell(0, "Osoite"), "Katu 1  Helsinki");
}

// The grid has shown the sellers when another workstation saves a change: the fill-in and the
// replacement work each seller as it is now, never from what the grid showed before, and go on to
// the last seller.
TEST_F(Rivitila, AMenuWorksEachSellerAsItIsNowAfterAnotherWorkstationsChange)
{
    open({{{"Nimi", "Beta"}},
          {{"Nimi", "Alfa"}, {"Osoite", "Katu 1\r\nHelsinki"}, {"Tili", "123456-785"}},
          {{"Nimi", "Gamma"}, {"Osoite", "Katu 3\r\nTurku"}, {"Tili", "123456-785"}}});
    // Reads the old account through the grid first, so that an outdated value is there to be used
    // by mistake.
    EXPECT_EQ(cell(1, "Tili"), "123456-785");
    StartedWorkstation other;
    other.start([kortisto = gKortistoKanta] {
        jet::Database toinen = jet::Database::open(onTestsDataRoot(kortisto));
        toinen.execute("UPDATE Myyjät SET IBAN = 'DE89370400440532013000' WHERE Nimi = 'Beta'");
        toinen.execute("UPDATE Myyjät SET Osoite = 'Uusi katu 2', Tili = '500001-20034565' WHERE Nimi = 'Alfa'");
        return true;
    });
    // Both updates must be stored before the menus run, or the test would not show which values
    // they worked from.
    EXPECT_TRUE(other.endedWell());

    for (const char* tapa : {"mnuTilistaIbanJaBic", "mnuKorvaaRivinvaihdot"}) {
        prompts.answer(ui::vbYes);
        menu(tapa);
    }
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    const QStringList stored = databaseRows(gKortistoKanta, "SELECT Nimi, Osoite, Tili, IBAN FROM Myyjät");
    // Beta keeps the IBAN the other workstation stored, Alfa's IBAN follows its new account, and
    // its new address survives the replacement. Gamma, the last row, shows that the run did not
    // stop at the changed sellers.
    EXPECT_EQ(stored, (QStringList{"Beta|<null>|<null>|DE89370400440532013000",
                                   "Alfa|Uusi katu 2|500001-20034565|" + fe_IBAN("500001-20034565", 1),
                                   "Gamma|Katu 3  Turku|123456-785|" + fe_IBAN("123456-785", 1)}));
    EXPECT_EQ(cell(1, "Osoite"), "Uusi katu 2");
}

TEST_F(Rivitila, AccountComparisonListsSellersWhoseIbanDisagrees)
{
    const QString tili = fe_suomitili("FI2112345600000785");
    // Two rows should be listed: an account without an IBAN and an account whose IBAN differs.
    // Different spacing alone is no difference, and a row without an account has nothing to
    // compare.
    open({{{"Nimi", "Ei IBANia"}, {"Tili", tili}},
          {{"Nimi", "Sama eri välein"}, {"Tili", tili}, {"IBAN", "FI21123456 00000785"}},
          {{"Nimi", "Ei tiliä"}, {"IBAN", "FI2112345600000785"}},
          {{"Nimi", "Eri IBAN"}, {"Tili", tili}, {"IBAN", "FI5542345670000081"}}});
    // Records the program start, so the test can check the file handed to the editor.
    os::RecordingLauncher launcher;
    os::setTextEditor("katselija");
    menu("mnuVertaaTiliJaIban");
    os::setTextEditor({});
    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(
        prompts.messageTexts(),
        QStringList{"Löytyi rivejä, joissa suomalainen tili ja IBAN eivät täsmää keskenään.\nNäytän ne Muistiossa"});
    const QString file = tyotiedosto(QStringLiteral("~veriba4.tmp"));
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].arguments, QStringList{QDir::toNativeSeparators(file)});
    QStringList listed;
    // The report is Windows-1252 text with CRLF line ends and tab-separated columns, the seller's
    // name first.
    for (const QString& line : os::decode(readBytes(file), os::CodePage::Windows1252).split("\r\n", Qt::SkipEmptyParts))
        listed << line.section('\t', 0, 0);
    // Only the last two lines are compared, which leaves room for heading lines before them.
    EXPECT_EQ(listed.mid(listed.size() - 2), (QStringList{"Ei IBANia", "Eri IBAN"})) << listed.join('|').toStdString();
    EXPECT_FALSE(listed.contains("Sama eri välein") || listed.contains("Ei tiliä"));
}

TEST_F(Rivitila, DoubleClickCopiesTheRowIntoTheSubset)
{
    open(named({"Alfa", "Beeta"}));
    grid->setCurrentIndex(model()->index(1, 0));
    // Sends the signal directly, twice for the same row: a seller already in the subset is copied
    // again, not skipped.
    for (int n = 0; n < 2; ++n) Q_EMIT grid->doubleClicked(model()->index(1, 0));
    EXPECT_EQ(databaseRows(rajatunKanta(), "SELECT Nimi FROM zzRajattu"), (QStringList{"Beeta", "Beeta"}));
}

}  // namespace

// A second name typed into a cell whose editor opened before another workstation stored one there
// is refused with a message and waits in the cell's editor opened again; the other's stays.
TEST_F(Rivitila, ATypedCellIsStoredOnlyOverWhatItsEditorOpenedWith)
{
    open(named({"Alfa", "Beeta"}));
    // The grid's editor keeps the keyboard only in the active window.
    QApplication::setActiveWindow(view->window());
    (void)QTest::qWaitForWindowActive(view->window());
    StartedWorkstation other;
    other.start([&other, kortisto = gKortistoKanta] {
        other.meet();
        jet::Database::open(onTestsDataRoot(kortisto)).execute("UPDATE Myyjät SET Lisänimi = 'toisen' WHERE Nimi = 'Beeta'");
        return true;
    });
    // The callback makes the other workstation store its text while the editor is open, before
    // "oma" is committed. The returned text is what the reopened editor holds, so the user's
    // typing is not lost.
    const QString jaljella = typeIntoCell(*grid, model()->index(1, column("Lisänimi")), "oma", [&other] {
        other.meet();
        EXPECT_TRUE(other.endedWell());
    });
    EXPECT_EQ(prompts.messageTexts().size(), 1);
    // Only the beginning is compared, since the message may go on after the error text.
    EXPECT_TRUE(prompts.messageTexts().value(0).startsWith(jet::errorMessage(jet::errChangedByAnother)));
    EXPECT_EQ(jaljella, "oma");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Lisänimi FROM Myyjät WHERE Nimi = 'Beeta'"), QStringList{"toisen"});
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// "Lisää eteen" while another workstation writes the register waits its turn and puts the row in.
TEST_F(Rivitila, InsertBeforeWaitsWhileAnotherWorkstationWrites)
{
    open(named({"Alfa", "Beeta"}));
    // Makes Beeta the current row, so the new row must land between the two sellers.
    click(1);
    EXPECT_TRUE(whileAnotherHoldsTheWriteLock(gKortistoKanta, [&] { menu("mnuLisaaEteen"); }));
    EXPECT_EQ(storedNames(), (QStringList{"Alfa", "<null>", "Beeta"}));
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
}
