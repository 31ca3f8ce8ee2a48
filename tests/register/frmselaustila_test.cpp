#include "register/frmselaustila.h"

#include "platform/jet/errors.h"

#include "common/iban.h"
#include "common/pankkitilit.h"
#include "register/frmrivitila.h"
#include "register/kotiedosto.h"
#include "register/komuokkaa.h"
#include "register/kortisto_fixture.h"
#include "support/captions.h"
#include "support/focus.h"
#include "support/keyboard_checks.h"
#include "support/workstations.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>

#include <functional>

namespace {

using Rows = QList<QList<QPair<QString, QString>>>;

class Selaustila : public KortistoIkkunaTesti {
protected:
    void open(const Rows& rows, const QString& file = "myyja.qmk")
    {
        registerFile(companyFile(file), 37, rows);
        jet::Database(jet::Database::open(companyFile(file))).createTable("zzRajattu", myyjienKentat());
        gKortistoKanta = companyFile(file);
        gKortistoTaulu = "Myyjät";
        OtaKortistoKayttoon(false);
        card = frmSelaustila::ladattu();
        ASSERT_NE(card, nullptr);
        grid = frmRivitila::ladattu()->findChild<QTableView*>("grdRivitila");
        // Boxes lose their focus only in an active window.
        area->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(area));
    }

    QLineEdit* box(int field) const { return card->findChild<QLineEdit*>(QString("Text1_%1").arg(field)); }
    QWidget* widget(const QString& name) const { return card->findChild<QWidget*>(name); }
    QPushButton* button(const char* name) const { return card->findChild<QPushButton*>(name); }
    void move(const char* name) { QTest::mouseClick(card->findChild<QToolButton*>(name), Qt::LeftButton); }
    void click(const char* name) { QTest::mouseClick(button(name), Qt::LeftButton); }
    // Types into the box and leaves it, as the user does.
    void typeAndLeave(int field, const QString& text)
    {
        box(field)->setFocus();
        box(field)->selectAll();
        QTest::keyClicks(box(field), text);
        box(0)->setFocus();
    }
    // Browsing, editing or adding, as the buttons show it.
    QString state() const
    {
        return QString(button("cmdLisaa")->isHidden() ? "-" : "L") + (button("cmdPeruuta")->isHidden() ? "-" : "P")
            + (button("cmdPaivita")->isEnabled() ? "V" : "-")
            + (button("cmdPoista")->isEnabled() ? "O" : "-");
    }

    frmSelaustila* card = nullptr;
    QTableView* grid = nullptr;
};

Rows sellers()
{
    return {{{"Nimi", "Alfa"}, {"Numero", "1001"}, {"Muistio1", "a\nb"}},
            {{"Nimi", "Beeta"}, {"Numero", "1002"}},
            {{"Nimi", "Gamma"}, {"Numero", "1003"}}};
}

TEST_F(Selaustila, CardHasALabelAndABoxPerFieldLaidOutInColumns)
{
    open(sellers());
    EXPECT_EQ(card->windowTitle(), "Selaustila");
    EXPECT_EQ(card->findChild<QLabel*>("lblCaption")->text(), "myyjäkortisto");
    for (int i = 0; i < 37; ++i) {
        const bool memo = i >= 27 && i <= 31;
        EXPECT_EQ(card->findChild<QLabel*>(QString("Label1_%1").arg(i))->text(), myyjienKentat()[i].name);
        EXPECT_EQ(widget(QString("Text1_%1").arg(i))->isVisible(), !memo) << i;
        EXPECT_EQ(widget(QString("Text2_%1").arg(i))->isVisible(), memo) << i;
    }
    EXPECT_EQ(box(0)->text(), "Alfa");
    EXPECT_EQ(card->findChild<QPlainTextEdit*>("Text2_27")->toPlainText(), "a\nb");
    EXPECT_EQ(state(), "L--O");

    // 3990 twips of card: the second column opens at field 5, at the first field's height.
    auto* scroll = card->findChild<QScrollArea*>("scrKortti");
    card->parentWidget()->resize(card->parentWidget()->width(),
                                 card->parentWidget()->height() + 266 - scroll->viewport()->height());
    card->asettele();
    ASSERT_EQ(scroll->viewport()->height(), 266);
    EXPECT_EQ(widget("Label1_5")->y(), widget("Label1_0")->y());
    EXPECT_GT(widget("Label1_5")->x(), widget("Text1_4")->geometry().right());
    EXPECT_GT(widget("Label1_4")->y(), widget("Label1_3")->y());
}

// Tiled beside the other register windows over the work area of a 1600 × 900 frame, the card
// shows every box of its fields whole, IBAN and BIC in its right column among them, with no scroll
// bar to hide them behind.
TEST_F(Selaustila, TiledBesideTheOtherRegisterWindowsTheCardShowsEveryBoxWhole)
{
    area->resize(1600, 840);
    open(sellers());
    NaytaLapsiIkkunat();
    QCoreApplication::processEvents();
    const auto* scroll = card->findChild<QScrollArea*>("scrKortti");
    EXPECT_FALSE(scroll->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible());
    const QRect shown = scroll->viewport()->rect();
    for (int i = 0; i < 37; ++i) {
        const QWidget* field = widget(QString("Text1_%1").arg(i))->isVisible() ? widget(QString("Text1_%1").arg(i))
                                                                                : widget(QString("Text2_%1").arg(i));
        EXPECT_TRUE(shown.contains(QRect(field->mapTo(scroll->viewport(), QPoint()), field->size())))
            << myyjienKentat()[i].name.toStdString();
    }
    for (const QMdiSubWindow* window : area->subWindowList())
        EXPECT_LE(window->geometry().right(), area->viewport()->width()) << window->windowTitle().toStdString();
}

TEST_F(Selaustila, BothViewsShowTheSameRow)
{
    open(sellers());
    move("cmdNext");
    EXPECT_EQ(box(0)->text(), "Beeta");
    EXPECT_EQ(grid->currentIndex().row(), 1);
    grid->setCurrentIndex(grid->model()->index(2, 3));
    EXPECT_EQ(box(0)->text(), "Gamma");
    move("cmdFirst");
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->currentIndex().column(), 3);

    // A change typed on the card is kept when the grid moves to another row.
    box(2)->setFocus();
    QTest::keyClicks(box(2), "Katu 5");
    grid->setCurrentIndex(grid->model()->index(1, 0));
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Osoite FROM Myyjät WHERE Nimi = 'Alfa'"), QStringList{"Katu 5"});
    EXPECT_EQ(box(0)->text(), "Beeta");
    move("cmdFirst");
    click("cmdPeruuta");

    // A change saved on the card shows in the grid.
    box(1)->setFocus();
    QTest::keyClicks(box(1), "lisa");
    EXPECT_EQ(state(), "-PVO");
    click("cmdPaivita");
    EXPECT_EQ(state(), "L--O");
    EXPECT_EQ(grid->model()->index(0, 1).data().toString(), "lisa");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// The row view marks its current row by the highlight alone: the highlight must not stay on a row
// the card has left, while rows the user has chosen stay chosen.
TEST_F(Selaustila, TheRowViewHighlightGoesWithTheCardButChosenRowsStay)
{
    open(sellers());
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Down);
    ASSERT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{grid->currentIndex()});
    move("cmdFirst");
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(grid->selectionModel()->selectedIndexes(), QModelIndexList{grid->currentIndex()});

    const QItemSelection chosen(grid->model()->index(1, 0), grid->model()->index(2, grid->model()->columnCount() - 1));
    grid->selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
    move("cmdLast");
    EXPECT_EQ(grid->currentIndex().row(), 2);
    EXPECT_EQ(grid->selectionModel()->selectedRows().size(), 2);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Selaustila, TheCardShowsARowViewEditAndUpdatesOnlyWhatWasTypedOnIt)
{
    open(sellers());
    // Typed on the card, not yet updated.
    box(3)->setFocus();
    QTest::keyClicks(box(3), "Espoo");
    // The address changed in the row view, typed as the user types it.
    grid->setFocus();
    grid->setCurrentIndex(grid->model()->index(0, 2));
    QTest::keyClicks(grid, "K");
    QTest::keyClicks(QApplication::focusWidget(), "atu 9");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Osoite FROM Myyjät WHERE Nimi = 'Alfa'"), QStringList{"Katu 9"});
    EXPECT_EQ(box(2)->text(), "Katu 9");
    EXPECT_EQ(box(3)->text(), "Espoo");

    click("cmdPaivita");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Osoite, Paikka FROM Myyjät WHERE Nimi = 'Alfa'"),
              QStringList{"Katu 9|Espoo"});

    // A change the card was not told of shows when the card is shown again.
    gKortistoRs->edit();
    gKortistoRs->setValue(2, "Katu 10");
    gKortistoRs->update();
    card->hide();
    card->show();
    EXPECT_EQ(box(2)->text(), "Katu 10");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Selaustila, TypingAtTheEndMarkerStartsANumberedCard)
{
    open(sellers());
    move("cmdLast");
    move("cmdNext");
    EXPECT_TRUE(box(0)->text().isEmpty());
    EXPECT_EQ(state(), "L-V-");
    box(0)->setFocus();
    QTest::keyClicks(box(0), "Delta");
    EXPECT_EQ(state(), "-PV-");
    click("cmdPaivita");
    EXPECT_EQ(state(), "L--O");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi, Numero FROM Myyjät WHERE Nimi = 'Delta'"),
              QStringList{"Delta|1004"});
    EXPECT_EQ(box(0)->text(), "Delta");
    EXPECT_EQ(grid->currentIndex().row(), 3);
    // The row window has the new seller above its new-record line and no empty rows below.
    EXPECT_EQ(grid->verticalHeader()->count(), 5);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Vertical).toString(), "*");
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Selaustila, ACardDeletedLeavesTheRowWindow)
{
    open(sellers());
    prompts.answer(ui::vbOK);
    click("cmdPoista");
    EXPECT_EQ(box(0)->text(), "Beeta");
    ASSERT_EQ(grid->verticalHeader()->count(), 3);
    EXPECT_EQ(grid->model()->index(0, 0).data().toString(), "Beeta");
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "Gamma");
    EXPECT_EQ(grid->model()->headerData(2, Qt::Vertical).toString(), "*");
    EXPECT_EQ(grid->currentIndex().row(), 0);

    // The seller added next takes the deleted last seller's place in the file.
    move("cmdLast");
    prompts.answer(ui::vbOK);
    click("cmdPoista");
    click("cmdLisaa");
    box(0)->setFocus();
    QTest::keyClicks(box(0), "Eeta");
    click("cmdPaivita");
    EXPECT_EQ(box(0)->text(), "Eeta");
    EXPECT_EQ(grid->model()->index(1, 0).data().toString(), "Eeta");
    EXPECT_EQ(grid->verticalHeader()->count(), 3);
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
}

// Another workstation, a separately started program, has changed the register in the file.
void elsewhere(const std::function<void()>& change)
{
    StartedWorkstation other;
    other.start([kortisto = gKortistoKanta, change] {
        gKortistoKanta = onTestsDataRoot(kortisto);
        gKortistoTaulu = "Myyjät";
        change();
        return true;
    });
    EXPECT_TRUE(other.endedWell());
}

void inRegister(const char* statement)
{
    jet::Database::open(gKortistoKanta).execute(QString::fromUtf8(statement));
}

// What another workstation does to the register while this one shows it.
enum class Toinen { Jarjestaa, PoistaaJaLisaa, Muuttaa };

void toinenTekee(Toinen mita)
{
    switch (mita) {
    case Toinen::Jarjestaa: aakkostaKortisto("Nimi", "ASC"); break;
    case Toinen::PoistaaJaLisaa:
        inRegister("DELETE * FROM Myyjät WHERE Nimi = 'Beta Kolmonen'");
        inRegister("INSERT INTO Myyjät (Nimi, Numero) VALUES ('Gamma Nelonen', '1004')");
        break;
    case Toinen::Muuttaa: inRegister("UPDATE Myyjät SET Paikka = 'Muualla' WHERE Numero = '1001'"); break;
    }
}

const struct {
    const char* what;
    Toinen other;
    int row;  // the row the views stand on
    bool deletes;  // or types into the row's address
    QStringList stored;  // name, address and place of each seller in name order
    const char* told;  // the engine's number in the refusal the user sees, if any
} staleCases[] = {
    {"sorted, deleted", Toinen::Jarjestaa, 0, true, {"Aaro Kakkonen||", "Beta Kolmonen||"}, nullptr},
    {"sorted, typed", Toinen::Jarjestaa, 0, false, {"Aaro Kakkonen||", "Beta Kolmonen||", "Myyja Yksi|Katu 9|"}, nullptr},
    // The record the card showed is gone, as the user asked: the card moves on without a failure.
    {"replaced, deleted", Toinen::PoistaaJaLisaa, 2, true, {"Aaro Kakkonen||", "Gamma Nelonen||", "Myyja Yksi||"},
     nullptr},
    {"replaced, typed", Toinen::PoistaaJaLisaa, 2, false, {"Aaro Kakkonen||", "Gamma Nelonen||", "Myyja Yksi||"},
     "3167"},
    {"changed, deleted", Toinen::Muuttaa, 0, true, {"Aaro Kakkonen||", "Beta Kolmonen||", "Myyja Yksi||Muualla"},
     "3197"},
    {"changed, typed", Toinen::Muuttaa, 0, false, {"Aaro Kakkonen||", "Beta Kolmonen||", "Myyja Yksi||Muualla"},
     "3197"},
};

class StaleSelaustila : public Selaustila, public ::testing::WithParamInterface<int> {};

// The card and the row window showed the sellers before another workstation got there first: a
// delete or a typed cell acts on the record they show, as they showed it, or is refused with the
// record then shown as it is now.
TEST_P(StaleSelaustila, ActsOnTheRecordItShowsOrRefuses)
{
    const auto& c = staleCases[GetParam()];
    SCOPED_TRACE(c.what);
    expectProblemReports();
    open({{{"Nimi", "Myyja Yksi"}, {"Numero", "1001"}},
          {{"Nimi", "Aaro Kakkonen"}, {"Numero", "1002"}},
          {{"Nimi", "Beta Kolmonen"}, {"Numero", "1003"}}});
    const auto cell = [&](int row, const char* field) { return grid->model()->index(row, gKortistoRs->fieldIndex(field)); };
    grid->setCurrentIndex(cell(c.row, "Nimi"));
    ASSERT_EQ(box(0)->text(), cell(c.row, "Nimi").data().toString());
    EXPECT_TRUE(cell(c.row, "Paikka").data().toString().isEmpty());

    elsewhere([mita = c.other] { toinenTekee(mita); });
    if (c.deletes) {
        prompts.answer(ui::vbOK);
        click("cmdPoista");
    } else {
        grid->model()->setData(cell(c.row, "Osoite"), "Katu 9", Qt::EditRole);
    }

    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi, Osoite, Paikka FROM Myyjät ORDER BY Nimi")
                  .replaceInStrings("<null>", ""),
              c.stored);
    QStringList told;
    for (const auto& problem : prompts.problems) told << problem.message;
    for (const auto& message : prompts.messages.mid(c.deletes ? 1 : 0)) told << message.text;
    if (c.told) {
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains(c.told)) << told[0].toStdString();
    } else {
        EXPECT_TRUE(told.isEmpty()) << told.join('\n').toStdString();
    }
    // After a delete the card stands on a live record; a typed line shows its record as it is now.
    if (c.deletes) {
        const QString onCard = box(0)->text();
        EXPECT_TRUE(c.stored.join('\n').contains(onCard + "|")) << onCard.toStdString();
    } else {
        const bool gone = c.told && QLatin1String(c.told) == QLatin1String("3167");
        EXPECT_EQ(cell(c.row, "Paikka").data().toString(), gone ? "#Deleted" : c.stored.last().section('|', 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Selaustila, StaleSelaustila, ::testing::Range(0, int(std::size(staleCases))));

// Another workstation changed the seller while this one typed on its card: "Päivitä" is refused
// with the typing kept over the record as it is now, and pressed again it stores the typing there.
TEST_F(Selaustila, ASecondUpdateStoresTheTypingKeptOverTheRecordAsItIsNow)
{
    open(sellers());
    const int fax = gKortistoRs->fieldIndex("Fax");
    const int paikka = gKortistoRs->fieldIndex("Paikka");
    elsewhere([] { inRegister("UPDATE Myyjät SET Paikka = 'Muualla' WHERE Numero = '1001'"); });
    typeAndLeave(fax, "09-123 456");
    click("cmdPaivita");
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{jet::errorMessage(jet::errChangedByAnother) + "\n\nMuutosta ei tallennettu."});
    EXPECT_EQ(box(paikka)->text(), "Muualla");
    EXPECT_EQ(box(fax)->text(), "09-123 456");
    EXPECT_TRUE(button("cmdPaivita")->isEnabled());
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Paikka, Fax FROM Myyjät WHERE Numero = '1001'"),
              QStringList{"Muualla|<null>"});

    click("cmdPaivita");
    EXPECT_EQ(prompts.messageTexts().size(), 1);
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Paikka, Fax FROM Myyjät WHERE Numero = '1001'"),
              QStringList{"Muualla|09-123 456"});
    EXPECT_EQ(box(fax)->text(), "09-123 456");
    EXPECT_FALSE(button("cmdPaivita")->isEnabled());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// Another workstation deleted sellers: the card's moves pass over one, and the row view leaves it
// out as it shows the rows again. Typing on one is told at every action that would store it, and
// kept; "Peruuta" drops it and goes on to the next seller. Nothing of it is a program error.
TEST_F(Selaustila, ASellerAnotherDeletedIsPassedOverAndTypingOnItToldUntilCancelled)
{
    open({{{"Nimi", "Alfa"}, {"Numero", "1001"}},
          {{"Nimi", "Beeta"}, {"Numero", "1002"}},
          {{"Nimi", "Gamma"}, {"Numero", "1003"}},
          {{"Nimi", "Delta"}, {"Numero", "1004"}}});
    // The other workstation deletes Beeta at the second meeting and Gamma after the third.
    StartedWorkstation other;
    other.start([&other, kortisto = gKortistoKanta] {
        other.meet();
        jet::Database::open(onTestsDataRoot(kortisto)).execute("DELETE * FROM Myyjät WHERE Nimi = 'Beeta'");
        other.meet();
        other.meet();
        jet::Database::open(onTestsDataRoot(kortisto)).execute("DELETE * FROM Myyjät WHERE Nimi = 'Gamma'");
        return true;
    });
    const auto gridNames = [this] {
        QStringList names;
        for (int row = 0; row < grid->model()->rowCount() - 1; ++row) names << grid->model()->index(row, 0).data().toString();
        return names;
    };
    other.meet();
    other.meet();
    move("cmdNext");
    EXPECT_EQ(box(0)->text(), "Gamma");
    EXPECT_EQ(gridNames(), (QStringList{"Alfa", "Gamma", "Delta"}));
    move("cmdPrevious");
    EXPECT_EQ(box(0)->text(), "Alfa");

    move("cmdNext");
    const int fax = gKortistoRs->fieldIndex("Fax");
    typeAndLeave(fax, "09-123 456");
    other.meet();
    EXPECT_TRUE(other.endedWell());
    const QString told = jet::errorMessage(jet::errRecordDeleted) + "\n\nMuutosta ei tallennettu.";
    const std::pair<const char*, std::function<void()>> actions[] = {
        {"a row of the grid",
         [&] {
             QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(grid->model()->index(0, 0)).center());
         }},
        {"Päivitä", [&] { click("cmdPaivita"); }},
        {"next", [&] { move("cmdNext"); }},
        {"first", [&] { move("cmdFirst"); }},
    };
    for (const auto& [what, action] : actions) {
        SCOPED_TRACE(what);
        prompts.messages.clear();
        action();
        EXPECT_EQ(prompts.messageTexts(), QStringList{told});
        // Still on the deleted seller, its typing kept.
        EXPECT_EQ(gKortistoRs->absolutePosition(), 1);
        EXPECT_EQ(box(fax)->text(), "09-123 456");
    }
    prompts.messages.clear();
    click("cmdPeruuta");

    EXPECT_EQ(box(0)->text(), "Delta");
    EXPECT_TRUE(box(fax)->text().isEmpty());
    EXPECT_EQ(state(), "L--O");
    move("cmdFirst");
    EXPECT_EQ(box(0)->text(), "Alfa");
    EXPECT_TRUE(prompts.messages.isEmpty());
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi, Fax FROM Myyjät"), (QStringList{"Alfa|<null>", "Delta|<null>"}));
}

// Both workstations delete: the card's own delete is no failure, and it stands on a live seller,
// from which the buttons move as ever.
TEST_F(Selaustila, AfterDeletesOnTwoWorkstationsTheCardStandsOnALiveSeller)
{
    open({{{"Nimi", "Alfa"}, {"Numero", "1001"}},
          {{"Nimi", "Beeta"}, {"Numero", "1002"}},
          {{"Nimi", "Gamma"}, {"Numero", "1003"}},
          {{"Nimi", "Delta"}, {"Numero", "1004"}}});
    move("cmdNext");
    ASSERT_EQ(box(0)->text(), "Beeta");
    elsewhere([] { inRegister("DELETE * FROM Myyjät WHERE Nimi = 'Gamma'"); });
    prompts.answer(ui::vbOK);
    click("cmdPoista");
    EXPECT_EQ(box(0)->text(), "Delta");
    click("cmdPeruuta");
    move("cmdFirst");
    EXPECT_EQ(box(0)->text(), "Alfa");
    move("cmdLast");
    EXPECT_EQ(box(0)->text(), "Delta");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät"), (QStringList{"Alfa", "Delta"}));
    EXPECT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
}

TEST_F(Selaustila, DownAndEnterGoToTheNextBoxAndUpToThePrevious)
{
    open(sellers());
    box(1)->setFocus();
    for (const auto& [key, expected] : {std::pair{Qt::Key_Down, 2}, {Qt::Key_Return, 3}, {Qt::Key_Up, 2}}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        QCoreApplication::processEvents();
        EXPECT_TRUE(box(expected)->hasFocus()) << expected;
    }
}

TEST_F(Selaustila, AddPutsTheFocusInTheFirstBoxAndAltVStoresTheCard)
{
    open(sellers());
    click("cmdLisaa");
    ASSERT_TRUE(box(0)->hasFocus());
    QTest::keyClicks(box(0), "Delta");
    QTest::keyClick(box(0), Qt::Key_V, Qt::AltModifier);
    // The key presses the button as a click of its own, shown pressed for a moment first.
    EXPECT_TRUE(QTest::qWaitFor([this] { return state() == "L--O"; })) << state().toStdString();
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi FROM Myyjät WHERE Nimi = 'Delta'"), QStringList{"Delta"});
}

// While a card is being added its "&Lisää" is hidden: Alt+L types nothing into the box, each time.
TEST_F(Selaustila, TheAccessKeyOfTheHiddenAddButtonTypesNothingIntoTheBox)
{
    open(sellers());
    int bic = -1;
    for (int i = 0; i < 37 && bic < 0; ++i)
        if (myyjienKentat()[i].name == "BIC") bic = i;
    ASSERT_GE(bic, 0);
    for (const QString& name : {QStringLiteral("Delta"), QStringLiteral("Epsilon")}) {
        click("cmdLisaa");
        ASSERT_TRUE(button("cmdLisaa")->isHidden());
        QTest::keyClicks(box(0), name);
        box(bic)->setFocus();
        QTest::keyClicks(box(bic), "NDEAFIHH");
        QTest::keyClick(box(bic), Qt::Key_L, Qt::AltModifier);
        EXPECT_EQ(box(bic)->text(), "NDEAFIHH") << name.toStdString();
        QTest::keyClick(box(bic), Qt::Key_V, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([this] { return state() == "L--O"; })) << state().toStdString();
    }
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT BIC FROM Myyjät WHERE Nimi IN ('Delta', 'Epsilon')"),
              (QStringList{"NDEAFIHH", "NDEAFIHH"}));
}

// Enter walks on through the memos ("Muistio1".."Muistio5") as through every other box and types
// no line break into them, nor starts an edit; Ctrl+Enter types one and Tab leaves a memo too.
TEST_F(Selaustila, EnterWalksOnThroughTheMemosWhileCtrlEnterTypesALineBreak)
{
    open(sellers());
    box(26)->setFocus();
    for (int field = 27; field <= 32; ++field) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), widget(QString(field <= 31 ? "Text2_%1" : "Text1_%1").arg(field)));
    }
    auto* memo = card->findChild<QPlainTextEdit*>("Text2_27");
    EXPECT_EQ(memo->toPlainText(), "a\nb");
    for (int field = 28; field <= 31; ++field)
        EXPECT_EQ(card->findChild<QPlainTextEdit*>(QString("Text2_%1").arg(field))->toPlainText(), "") << field;
    EXPECT_EQ(state(), "L--O");

    memo->setFocus();
    memo->moveCursor(QTextCursor::End);
    QTest::keyClick(memo, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(memo, "c");
    QCoreApplication::processEvents();
    EXPECT_TRUE(memo->hasFocus());
    EXPECT_EQ(memo->toPlainText(), "a\nb\nc");
    EXPECT_EQ(state(), "-PVO");
    QTest::keyClick(memo, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), widget("Text2_28"));
}

TEST_F(Selaustila, AddThenCancelReturnsToTheCurrentCard)
{
    open(sellers());
    move("cmdNext");
    click("cmdLisaa");
    EXPECT_EQ(state(), "-PV-");
    EXPECT_TRUE(box(0)->text().isEmpty());
    click("cmdPeruuta");
    EXPECT_EQ(state(), "L---");
    EXPECT_EQ(box(0)->text(), "Beeta");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Count(*) FROM Myyjät"), QStringList{"3"});
}

TEST_F(Selaustila, LeavingAccountOrIbanQuestionsAndFills)
{
    open(sellers());
    const QString tili = fe_suomitili("FI2112345600000785");
    typeAndLeave(12, tili);
    EXPECT_EQ(box(35)->text(), "FI21 1234 5600 0007 85");
    EXPECT_EQ(box(36)->text(), fe_BIC(tili, 0));
    EXPECT_EQ(box(11)->text(), fe_BIC(tili, 1));
    click("cmdPaivita");
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT IBAN FROM Myyjät WHERE Nimi = 'Alfa'"),
              QStringList{"FI21 1234 5600 0007 85"});

    move("cmdNext");
    typeAndLeave(35, "FI5542345670000081");
    EXPECT_EQ(box(12)->text(), fe_suomitili("FI5542345670000081"));
    EXPECT_FALSE(box(36)->text().isEmpty());
    EXPECT_FALSE(box(11)->text().isEmpty());
    click("cmdPeruuta");

    // A wrong check digit: the question, the focus back on No, and no fills either way.
    move("cmdNext");
    prompts.answer(ui::vbNo);
    typeAndLeave(12, "123456-786");
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"});
    EXPECT_TRUE(box(12)->hasFocus());
    EXPECT_EQ(box(12)->text(), "123456-786");
    QCoreApplication::processEvents();
    EXPECT_EQ(box(12)->selectedText(), "123456-786") << "what is typed replaces the number";
    for (const int field : {11, 35, 36}) EXPECT_TRUE(box(field)->text().isEmpty()) << field;
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// "Päi&vitä" by its access key is a click: the keyboard leaves the account first, so the card is
// stored with the IBAN, BIC and bank that leaving it fills in; an account refused on leaving keeps
// the keyboard, and the card is not stored.
TEST_F(Selaustila, AltVStoresTheCardWithWhatLeavingTheAccountFilledIn)
{
    open(sellers());
    const QString tili = fe_suomitili("FI2112345600000785");
    box(12)->setFocus();
    QTest::keyClicks(box(12), tili);
    QTest::keyClick(box(12), Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([this] { return state() == "L--O"; })) << state().toStdString();
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Tili, IBAN, BIC, Pankki FROM Myyjät WHERE Nimi = 'Alfa'"),
              QStringList{tili + "|FI21 1234 5600 0007 85|" + fe_BIC(tili, 0) + "|" + fe_BIC(tili, 1)});

    move("cmdNext");
    prompts.answer(ui::vbNo);
    box(12)->setFocus();
    QTest::keyClicks(box(12), "123456-786");
    QTest::keyClick(box(12), Qt::Key_V, Qt::AltModifier);
    EXPECT_FALSE(button("cmdPaivita")->isDown()) << "the key started no press";
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"});
    EXPECT_TRUE(box(12)->hasFocus());
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Count(*) FROM Myyjät WHERE Tili Is Null"), QStringList{"2"});
}

// After the account's question is answered "Kyllä" (a real message box, which has the keyboard
// while it is shown), the "Päi&vitä" that left the box stores the card, by its key or a click.
TEST_F(Selaustila, AnAccountAcceptedAtItsQuestionIsStoredByTheKeyOrClickThatLeftIt)
{
    open(sellers());
    keyboard_checks::RealQuestions questions;
    const std::pair<const char*, std::function<void()>> presses[] = {
        {"Alt+V", [this] { QTest::keyClick(box(12), Qt::Key_V, Qt::AltModifier); }},
        {"a click", [this] { keyboard_checks::clickAsTheUser(button("cmdPaivita")); }},
    };
    for (const auto& [name, press] : presses) {
        SCOPED_TRACE(name);
        const QString seller = box(0)->text();
        box(12)->setFocus();
        QTest::keyClicks(box(12), "123456-789");
        questions.answer(Qt::Key_K);
        press();
        EXPECT_TRUE(QTest::qWaitFor([this] { return state() == "L--O"; })) << state().toStdString();
        EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Tili FROM Myyjät WHERE Nimi = '" + seller + "'"),
                  QStringList{"123456-789"});
        move("cmdNext");
    }
    EXPECT_EQ(questions.asked,
              QStringList(2, "Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"));
}

TEST_F(Selaustila, CancellingAfterAWrongIbanAsksNoMoreAndRestoresTheCard)
{
    open(sellers());
    prompts.answer(ui::vbNo);
    typeAndLeave(35, "FI2112345600000786");
    ASSERT_TRUE(box(35)->hasFocus());
    click("cmdPeruuta");
    EXPECT_EQ(prompts.messageTexts(), QStringList{"IBAN-tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"});
    EXPECT_EQ(state(), "L--O");
    EXPECT_TRUE(box(35)->text().isEmpty());
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Count(*) FROM Myyjät WHERE IBAN Is Null"), QStringList{"3"});
}

TEST_F(Selaustila, EveryLabelShowsItsWholeNameBesideItsBox)
{
    open(sellers());
    expectCaptionsShownWhole(card);
    for (int i = 0; i < 37; ++i) {
        const QWidget* label = widget(QString("Label1_%1").arg(i));
        const QWidget* box = widget(QString("Text1_%1").arg(i));
        EXPECT_LT(label->geometry().right(), box->x()) << i;
    }
}

// Beside a row view wider than a third of the area the card still opens one column of fields
// wide, and whichever box Tab goes to, its label shows beside it.
TEST_F(Selaustila, OpensAColumnWideAndTabKeepsEachLabelInSightWithItsBox)
{
    area->resize(1000, 700);
    open(sellers());
    const QWidget* viewport = card->findChild<QScrollArea*>("scrKortti")->viewport();
    auto inSight = [&](const QString& name) {
        const QWidget* shown = widget(name);
        return viewport->rect().contains(QRect(shown->mapTo(viewport, QPoint(0, 0)), shown->size()));
    };
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(inSight(QString("Label1_%1").arg(i))) << i;
        EXPECT_TRUE(inSight(QString("Text1_%1").arg(i))) << i;
    }
    box(0)->setFocus();
    for (int i = 1; i < 27; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), box(i));
        EXPECT_TRUE(inSight(QString("Label1_%1").arg(i))) << i;
        EXPECT_TRUE(inSight(QString("Text1_%1").arg(i))) << i;
    }
}

// Keys as the user presses them: to the control that has the keyboard, and what they start is
// let run before the next.
void press(Qt::Key key, Qt::KeyboardModifiers held = Qt::NoModifier)
{
    QTest::keyClick(QApplication::focusWidget(), key, held);
    QCoreApplication::processEvents();
}

// After "Päi&vitä" (by its key, or a click with the account's question answered on the way) and
// after "&Peruuta" the keyboard is back in the box it was in, on a new card as on a stored one, and
// the next Enters go on through the boxes: never onto "P&oista", whose question a second Enter
// would answer.
TEST_F(Selaustila, AfterASaveOrACancelTheKeyboardIsBackInItsBoxAndEnterDeletesNothing)
{
    open(sellers());
    keyboard_checks::RealQuestions questions;
    const struct {
        const char* what;
        std::function<void()> start;
        int field;  // typed into
        const char* typed;
        std::function<void()> end;
        QStringList stored;  // each seller's name, "Lisänimi" and account after the keys
    } cases[] = {
        {"a stored card, Alt+V", [] {}, 1, "2", [] { press(Qt::Key_V, Qt::AltModifier); },
         {"Alfa|2|<null>", "Beeta|<null>|<null>", "Gamma|<null>|<null>"}},
        {"a new card, Alt+V",
         [this] {
             press(Qt::Key_L, Qt::AltModifier);
             ASSERT_TRUE(QTest::qWaitFor([this] { return state() == "-PV-"; }));
             QTest::keyClicks(box(0), "Zeta");
         },
         1, "2", [] { press(Qt::Key_V, Qt::AltModifier); },
         {"Alfa|2|<null>", "Beeta|<null>|<null>", "Gamma|<null>|<null>", "Zeta|2|<null>"}},
        {"a stored card, a click after Kyllä", [] {}, 12, "123456-789",
         [this, &questions] {
             questions.answer(Qt::Key_K);
             keyboard_checks::clickAsTheUser(button("cmdPaivita"));
         },
         {"Alfa|2|123456-789", "Beeta|<null>|<null>", "Gamma|<null>|<null>", "Zeta|2|<null>"}},
        {"a stored card, Alt+P", [] {}, 1, "3", [] { press(Qt::Key_P, Qt::AltModifier); },
         {"Alfa|2|123456-789", "Beeta|<null>|<null>", "Gamma|<null>|<null>", "Zeta|2|<null>"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        move("cmdFirst");
        box(0)->setFocus();
        c.start();
        box(c.field)->setFocus();
        box(c.field)->selectAll();
        QTest::keyClicks(box(c.field), c.typed);
        c.end();
        ASSERT_TRUE(QTest::qWaitFor([this] { return state() == "L--O"; })) << state().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), box(c.field)) << focus::focusedName().toStdString();
        press(Qt::Key_Return);
        press(Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), box(c.field + 2)) << focus::focusedName().toStdString();
        EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi, Lisänimi, Tili FROM Myyjät ORDER BY Nimi"), c.stored);
    }
    EXPECT_EQ(questions.asked, QStringList{"Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"});
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messageTexts().join('\n').toStdString();
}

// Only a change the user makes starts an edit: Tab and a copy through the boxes leave the card
// browsed, and "&Lisää" then starts a new card as ever.
TEST_F(Selaustila, TabAndCopyThroughTheBoxesStartNoEditAndLisaaStillAdds)
{
    open(sellers());
    box(0)->setFocus();
    for (const auto& [key, held] : {std::pair{Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_C, Qt::ControlModifier},
                                   {Qt::Key_Tab, Qt::NoModifier}, {Qt::Key_Backtab, Qt::ShiftModifier}}) {
        press(key, held);
        EXPECT_EQ(state(), "L--O") << key;
    }
    press(Qt::Key_L, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([this] { return state() == "-PV-"; })) << state().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), box(0));
    EXPECT_TRUE(box(0)->text().isEmpty());
}

// The record buttons after the account's question: "Kyllä" stores the account and moves, once,
// with the keyboard left in the box; the stored account is not asked about again as the buttons
// move on from it. "Ei" stays on the card with the account selected.
TEST_F(Selaustila, ARecordButtonAfterTheAccountsQuestionMovesOnceAnsweredYes)
{
    open(sellers());
    keyboard_checks::RealQuestions questions;
    auto* next = card->findChild<QToolButton*>("cmdNext");
    box(12)->setFocus();
    QTest::keyClicks(box(12), "999999-99");
    questions.answer(Qt::Key_E);
    keyboard_checks::clickAsTheUser(next);
    QCoreApplication::processEvents();
    EXPECT_EQ(box(0)->text(), "Alfa");
    EXPECT_EQ(box(12)->selectedText(), "999999-99");

    questions.answer(Qt::Key_K);
    keyboard_checks::clickAsTheUser(next);
    EXPECT_TRUE(QTest::qWaitFor([this] { return box(0)->text() == "Beeta"; }));
    EXPECT_FALSE(next->isDown());
    EXPECT_EQ(QApplication::focusWidget(), box(12));
    keyboard_checks::clickAsTheUser(card->findChild<QToolButton*>("cmdPrevious"));
    keyboard_checks::clickAsTheUser(next);
    keyboard_checks::clickAsTheUser(card->findChild<QToolButton*>("cmdPrevious"));
    QCoreApplication::processEvents();
    EXPECT_EQ(box(0)->text(), "Alfa");
    EXPECT_EQ(questions.asked, QStringList(2, "Tilinumerossa voi olla näppäilyvirhe. Hyväksytäänkö silti?"));
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Nimi, Tili FROM Myyjät ORDER BY Nimi"),
              (QStringList{"Alfa|999999-99", "Beeta|<null>", "Gamma|<null>"}));
}

}  // namespace

