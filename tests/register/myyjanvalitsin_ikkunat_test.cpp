/*
 * Runs the two seller dialogs through their own boxes, buttons and keys, and compares what the
 * boxes, the grid and the program's globals hold afterwards. Each test gets a fresh register of 31
 * sellers, written before a dialog is loaded, so the row counts and numbers expected below follow
 * from that data. A search fills the boxes at once on a single hit and opens the grid on several,
 * where the quick keys pick a row. One test leaves the dialogs aside and uses the search results
 * directly. Dialogs are unloaded after each test, because OK hides them and leaves them loaded
 * with their values.
 */
#include "register/frmmyyjanavoimet.h"
#include "register/frmostotmyyjalta.h"
#include "register/hakutulos.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/ui/recordset_model.h"
#include "register/koastuote.h"
#include "register/kortisto_fixture.h"
#include "support/saved_variables.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>

namespace {

class MyyjanValitsimet : public KortistoTesti {
protected:
    // One seller with a name of its own, for single hits, and thirty numbered alike, for many: i =
    // 7 gives "Firma 07" with number 2007. Thirty is more than the 26 letters of the quick keys,
    // so the last four rows have none.
    void SetUp() override
    {
        KortistoTesti::SetUp();
        luoKortistotiedosto(Myyjakortisto());
        QList<QList<QPair<QString, QString>>> rivit{{{"Nimi", "Yksi Äijä Oy"}, {"Numero", "1001"}}};
        for (int i = 1; i <= 30; ++i)
            rivit << QList<QPair<QString, QString>>{
                {"Nimi", QStringLiteral("Firma %1").arg(i, 2, 10, QLatin1Char('0'))},
                {"Numero", QString::number(2000 + i)}};
        jet::Database kanta = jet::Database::open(Myyjakortisto());
        addRows(kanta, "Myyjät", rivit);
    }
    // The dialogs go before the fixture they were loaded under. Objects released with deleteLater
    // wait for an event loop, and none runs between tests, so their deletion is forced here while
    // the fixture still stands.
    void TearDown() override
    {
        frmMyyjanAvoimet::pura();
        frmOstotMyyjalta::pura();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        KortistoTesti::TearDown();
    }

    // Works for a class with a static lataa(). show() does not block as exec() would, so the test
    // goes on to drive the dialog itself.
    template <class D>
    static D* open()
    {
        D* dialog = D::lataa();
        dialog->show();
        return dialog;
    }
    // The name has to match a child's object name: findChild gives null otherwise, and the callers
    // use the result at once.
    static QLineEdit* box(QWidget* dialog, const char* name) { return dialog->findChild<QLineEdit*>(name); }
    static void click(QWidget* dialog, const char* button)
    {
        QTest::mouseClick(dialog->findChild<QPushButton*>(button), Qt::LeftButton);
    }
    // Both boxes are set each time, so a number left by an earlier search is cleared unless one is
    // given.
    static void search(QWidget* dialog, const QString& name, const QString& number = {})
    {
        box(dialog, "txtMyyjanNimi")->setText(name);
        box(dialog, "txtMyyjanNumero")->setText(number);
        click(dialog, "cmdHaeNimella");
    }
    static QStringList boxes(QWidget* dialog)
    {
        return {box(dialog, "txtMyyjanNimi")->text(), box(dialog, "txtMyyjanNumero")->text()};
    }
    // isVisible() also needs the dialog itself to be on screen, so this tells about the panel only
    // while the dialog is shown.
    static bool gridShown(QWidget* dialog) { return dialog->findChild<QFrame*>("SSPanel1")->isVisible(); }
};

TEST_F(MyyjanValitsimet, NameSearchFillsTheBoxesOrShowsTheGrid)
{
    auto* dialog = open<frmMyyjanAvoimet>();
    EXPECT_EQ(dialog->windowTitle(), "Myyjän avoimet");

    QTest::keyClick(box(dialog, "txtMyyjanNimi"), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(boxes(dialog), (QStringList{"", ""})) << "nothing to pick before a search";

    // No hit: both boxes keep what was typed, the number included.
    search(dialog, "ei ketään", "77");
    EXPECT_EQ(boxes(dialog), (QStringList{"ei ketään", "77"}));
    EXPECT_FALSE(gridShown(dialog));

    // A part of the name is enough and case does not matter, for Ä either. The single hit goes
    // straight into the boxes without the grid.
    search(dialog, "äIJÄ");
    EXPECT_EQ(boxes(dialog), (QStringList{"Yksi Äijä Oy", "1001"}));
    EXPECT_FALSE(gridShown(dialog));

    // The question mark stands for one character, so 01, 11 and 21 match: three rows.
    search(dialog, "firma ?1");
    EXPECT_TRUE(gridShown(dialog));
    const auto* grid = dialog->findChild<QTableView*>("grdHakutulos");
    EXPECT_EQ(grid->model()->rowCount(), 3);
    // The quick keys' column narrowed, its title "Pikavalinta" still whole.
    EXPECT_GE(grid->horizontalHeader()->sectionSize(0), grid->horizontalHeader()->sectionSizeHint(0));
}

TEST_F(MyyjanValitsimet, QuickKeysPickTheFirstTwentySixRows)
{
    auto* dialog = open<frmOstotMyyjalta>();
    search(dialog, "Firma");
    ASSERT_TRUE(gridShown(dialog));
    const QAbstractItemModel* tulos = dialog->findChild<QTableView*>("grdHakutulos")->model();
    ASSERT_EQ(tulos->rowCount(), 30);
    // Row 0 is Ctrl A and row 25 is Ctrl Z; rows 26 to 29 have an empty cell.
    for (int rivi = 0; rivi < 30; ++rivi)
        EXPECT_EQ(tulos->index(rivi, 0).data().toString(),
                  rivi < 26 ? QStringLiteral("Ctrl ") + QChar(u'A' + rivi) : "")
            << rivi;

    // B is the second letter and so takes the second row, Firma 02. The pick also closes the grid.
    QTest::keyClick(box(dialog, "txtMyyjanNumero"), Qt::Key_B, Qt::ControlModifier);
    EXPECT_EQ(boxes(dialog), (QStringList{"Firma 02", "2002"}));
    EXPECT_FALSE(gridShown(dialog));
    // The results outlive the grid: with it closed, and from a date box where Ctrl+C would
    // normally copy, the key still picks the third row.
    QTest::keyClick(box(dialog, "txtAlku"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(boxes(dialog), (QStringList{"Firma 03", "2003"}));
}

TEST_F(MyyjanValitsimet, NumberSearchFillsTheNameOnlyForAKnownNumber)
{
    auto* dialog = open<frmMyyjanAvoimet>();
    box(dialog, "txtMyyjanNimi")->setText("vanha");
    box(dialog, "txtMyyjanNumero")->setText("9999");
    click(dialog, "cmdHaeNumerolla");
    // An unknown number leaves the old name standing and, as the last line of the test checks,
    // brings no message.
    EXPECT_EQ(boxes(dialog), (QStringList{"vanha", "9999"}));
    box(dialog, "txtMyyjanNumero")->setText("2007");
    // Return in the number box does the same as the search button.
    QTest::keyClick(box(dialog, "txtMyyjanNumero"), Qt::Key_Return);
    EXPECT_EQ(boxes(dialog), (QStringList{"Firma 07", "2007"}));
    EXPECT_TRUE(prompts.messageTexts().isEmpty());
}

TEST_F(MyyjanValitsimet, TwoRunsKeepTheirOwnResults)
{
    Hakutulokset ensimmainen;
    Hakutulokset toinen;
    const auto firmat = ensimmainen.hae(Myyjakortisto(), "Firma");
    const auto aijat = toinen.hae(Myyjakortisto(), "Äijä");
    ASSERT_TRUE(firmat && aijat);
    // Reading the first result again after the second search shows that the second did not replace
    // its data: it would have one row instead of 30.
    firmat->requery();
    EXPECT_EQ(firmat->recordCount(), 30);
    EXPECT_EQ(aijat->recordCount(), 1);
    EXPECT_FALSE(ensimmainen.hae(Myyjakortisto(), "ei ketään"));
}

TEST_F(MyyjanValitsimet, TheRunsResultsCloseAndTheirFolderGoesWithTheProgramsState)
{
    // A folder for temporary files of the test's own: the system's is every program's.
    const SavedVariables ymparisto{"TEMP"};
    ASSERT_TRUE(QDir(root.path()).mkpath(QStringLiteral(".tyoasema/temp")));
    qputenv("TEMP", QFile::encodeName(rootPath(QStringLiteral(".tyoasema/temp"))));
    // Asked for after TEMP is set, so that it gives the test's own folder.
    const QDir temp(fe_TempHakemisto());
    const QStringList tyokansiot{QStringLiteral("ostoreskontra-*")};
    // Starting from none, the one folder found after the search must come from it.
    ASSERT_TRUE(temp.entryList(tyokansiot, QDir::Dirs).isEmpty());
    search(open<frmOstotMyyjalta>(), "Firma");
    ASSERT_EQ(temp.entryList(tyokansiot, QDir::Dirs).size(), 1);
    resetProgramState();
    EXPECT_EQ(temp.entryList(tyokansiot, QDir::Dirs), QStringList()) << "left for the exit handlers";
}

TEST_F(MyyjanValitsimet, PurchasesDialogChecksItsDates)
{
    auto* dialog = open<frmOstotMyyjalta>();
    EXPECT_EQ(dialog->windowTitle(), "Ostot myyjältä");
    const QDate tanaan = QDate::currentDate();
    EXPECT_EQ(box(dialog, "txtAlku")->text(), QStringLiteral("1.1.%1").arg(tanaan.year()));
    EXPECT_EQ(box(dialog, "txtLoppu")->text(), tanaan.toString("d.M.yyyy"));

    // One row for each refused pair: what is typed, the messages in order and the box left for
    // correction. 31.2.2026 is well formed but no day of the calendar. In the last row both dates
    // fail, both messages come, and the end box is the one left selected.
    const struct {
        QString alku, loppu;
        QStringList viestit;
        const char* korjattava;  // the box the user is put in, its date selected to be typed over
    } tapaukset[] = {
        {"kissa", "1.1.2026", {"Tarkista alkaen pvm"}, "txtAlku"},
        {"1.1.2026", "31.2.2026", {"Tarkista päättyen pvm"}, "txtLoppu"},
        {"", "x", {"Tarkista alkaen pvm", "Tarkista päättyen pvm"}, "txtLoppu"},
    };
    for (const auto& t : tapaukset) {
        box(dialog, "txtAlku")->setText(t.alku);
        box(dialog, "txtLoppu")->setText(t.loppu);
        // The answers are queued before the click, as the messages are shown and answered while it
        // runs.
        for (qsizetype i = 0; i < t.viestit.size(); ++i) prompts.answer(ui::vbOK);
        // Messages pile up over the loop, so only those after this count belong to the current
        // row.
        const qsizetype ennen = prompts.messageTexts().size();
        click(dialog, "cmdOK");
        EXPECT_EQ(prompts.messageTexts().mid(ennen), t.viestit) << t.alku.toStdString();
        EXPECT_TRUE(dialog->isVisible());
        // The selection is read only after the pending events have been handled.
        QCoreApplication::processEvents();
        QLineEdit* korjattava = box(dialog, t.korjattava);
        EXPECT_EQ(korjattava->selectedText(), korjattava->text()) << t.alku.toStdString();
    }
    EXPECT_EQ(prompts.messages.last().title, "Tunnistamaton päivämäärä");

    box(dialog, "txtAlku")->setText("010226");
    box(dialog, "txtLoppu")->setText("31.12.2026");
    // Set to true beforehand, so that false afterwards is the work of OK.
    gPeruttu = true;
    click(dialog, "cmdOK");
    EXPECT_EQ(box(dialog, "txtAlku")->text(), "1.2.2026");
    EXPECT_FALSE(gPeruttu);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(frmOstotMyyjalta::ladattu(), dialog) << "hidden, not unloaded";
}

TEST_F(MyyjanValitsimet, OpenItemsDialogNormalisesItsDateAndCancelIsMinusOne)
{
    auto* dialog = open<frmMyyjanAvoimet>();
    box(dialog, "txtPvm")->setText("150326");
    click(dialog, "cmdOK");
    EXPECT_EQ(box(dialog, "txtPvm")->text(), "15.3.2026");
    EXPECT_FALSE(gPeruttu);

    dialog->show();
    // Text that is no date stays as typed, where 150326 above became 15.3.2026.
    box(dialog, "txtPvm")->setText("ei päivä");
    click(dialog, "cmdOK");
    EXPECT_EQ(box(dialog, "txtPvm")->text(), "ei päivä");

    dialog->show();
    click(dialog, "cmdPeruuta");
    EXPECT_TRUE(gPeruttu);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(MyyjanValitsimet, PurchasesDialogMovesItsDefaultButtonWithTheFocus)
{
    auto* dialog = open<frmOstotMyyjalta>();
    // Sends the event straight to the box, so the handlers run without the window having to be
    // active. The real focus does not move, which is why each box is also sent its own FocusOut.
    const auto focus = [&](const char* name, QEvent::Type type) {
        QFocusEvent event(type);
        QApplication::sendEvent(box(dialog, name), &event);
    };
    const auto isDefault = [&](const char* name) { return dialog->findChild<QPushButton*>(name)->isDefault(); };
    focus("txtMyyjanNimi", QEvent::FocusIn);
    EXPECT_TRUE(isDefault("cmdHaeNimella"));
    EXPECT_FALSE(isDefault("cmdOK"));
    focus("txtMyyjanNimi", QEvent::FocusOut);
    focus("txtMyyjanNumero", QEvent::FocusIn);
    EXPECT_TRUE(isDefault("cmdHaeNumerolla"));
    EXPECT_FALSE(isDefault("cmdHaeNimella"));
    // Leaving a search box gives Return back to OK.
    focus("txtMyyjanNumero", QEvent::FocusOut);
    EXPECT_TRUE(isDefault("cmdOK"));
}

}  // namespace
