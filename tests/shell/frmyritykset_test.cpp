/*
 * Drives the company list window the way a user does, through its table, buttons and menu items,
 * and checks the outcome in files, global variables, open windows and recorded prompts. A test
 * first builds company folders and ledgers under a temporary data root, then loads the list, which
 * shows what it finds at that moment. Answers to message boxes, file dialogs and modal windows are
 * queued before the click that brings them up, since the test cannot act while such a window
 * waits. After an action that opens or closes windows the tests call settle() and then ask again
 * which windows are loaded. Entering a company replaces the list with the main frame, so several
 * tests check that exactly one of the two is there.
 */
#include "support/focus.h"
#include "support/modal.h"
#include "yritys_fixture.h"

#include "backup/frmkelviomuistio.h"
#include "core/asetukset.h"
#include "core/hooks.h"
#include "core/tyokansio.h"
#include "ledger/frmtiliointipohjat.h"
#include "platform/jet/maintenance.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "shell/frmuusiyritys.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Adds just the two steps that concern the list window itself; the helpers that build companies,
// ledgers and prompts come from the headers included above.
class Yritysluettelo : public YritysTesti {
protected:
    // findChild gives null for an unknown name and the callers use the result at once, so the name
    // has to be the button's exact object name.
    QPushButton* button(frmYritykset* list, const char* name)
    {
        return list->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Enters the company through the list's button.
    void enter(const QString& name)
    {
        // The list may be up already, as on the second entry of the company-in-use test, so this
        // helper must work both with and without a loaded list.
        frmYritykset* list = frmYritykset::lataa();
        select(list, name);
        button(list, "cmdSiirryYritykseen")->click();
        // Entering swaps the list for the main frame; settling here lets the caller look at the
        // windows straight after this returns.
        settle();
    }
};

}  // namespace

TEST_F(Yritysluettelo, ListsEveryFolderWithNameCurrencyAndOldestOpenDueDate)
{
    // The companies are created out of alphabetical order, so the expected rows show sorting and
    // not the order of creation.
    company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    // Beta's expected date is 1.2.2025. The rows in states 1 and 2 are due 15.3.2025 and 1.2.2025,
    // and the earlier one wins. The row in state 3 (1.1.2025) and the row with nothing left to pay
    // (1.1.2024) are due earlier still, so the test fails if either is counted.
    ledger(QStringLiteral("beta"),
           {{QStringLiteral("1"), 100, QDate(2025, 3, 15)},
            {QStringLiteral("2"), 50, QDate(2025, 2, 1)},
            {QStringLiteral("3"), 10, QDate(2025, 1, 1)},
            {QStringLiteral("1"), 0, QDate(2024, 1, 1)}});
    company(QStringLiteral("alfa"), QStringLiteral("Alfa Ky"), QStringLiteral("mk"));
    // Alfa's one invoice is in state 3, so its date column stays empty although the ledger exists
    // and 20 is open.
    ledger(QStringLiteral("alfa"), {{QStringLiteral("3"), 20, QDate(2024, 5, 5)}});
    // By its name this company would come first. It is expected last, behind even the nameless
    // one, because its folder holds muunnett.oma with the converted state written below.
    company(QStringLiteral("vanha"), QStringLiteral("Aaa Vanha"));
    writeBytes(rootPath(QStringLiteral("vanha/muunnett.oma")), "TILA = muunnettu\r\n");
    // A folder with no files in it is still listed, with its path filled in and the name, currency
    // and date empty.
    QDir(root.path()).mkpath(QStringLiteral("tyhja"));

    frmYritykset* list = frmYritykset::lataa();

    // The sort key joins name and folder with the character 255, which sorts as a "y": a
    // nameless company stands among the names beginning with Y.
    const QString data = gJuurenPolku;
    const QList<QStringList> expected{
        {QStringLiteral("Alfa Ky"), data + QStringLiteral("alfa"), QStringLiteral("mk"), QString()},
        {QStringLiteral("Beta Oy"), data + QStringLiteral("beta"), QStringLiteral("EURO"), QStringLiteral("1.2.2025")},
        {QString(), data + QStringLiteral("tyhja"), QString(), QString()},
        {QStringLiteral("Aaa Vanha"), data + QStringLiteral("vanha"), QStringLiteral("EURO"), QString()},
    };
    EXPECT_EQ(listRows(list), expected);
    const auto* model = list->findChild<QTableView*>(QStringLiteral("grdYritykset"))->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c) titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList{"Yritys", "Hakemisto", "Rahayksikkö", "Vanhin avoin eräpäivä"}));
    // The list is kept in a numbered database in the run's work folder, and 0000 is the number
    // used when nothing holds that file.
    EXPECT_TRUE(QFile::exists(ajonTyokansio() + QStringLiteral("yrlu0000.tmp")));
    EXPECT_FALSE(button(list, "cmdSiirryYritykseen")->isHidden());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Yritysluettelo, RebuiltWhereItStandsTheListShowsInvoicesImportedMeanwhile)
{
    // Alfa is here so that Beta stands on row 1. A rebuild that fell back to the first row would
    // then be noticed.
    company(QStringLiteral("alfa"), QStringLiteral("Alfa Ky"));
    company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    ledger(QStringLiteral("beta"));
    frmYritykset* list = frmYritykset::lataa();
    select(list, QStringLiteral("Beta Oy"));

    // An invoice routed into Beta's ledger while the list shows.
    {
        // The scope ends the record set before the list is rebuilt, so the new invoice is written
        // and let go of when the ledger is read again.
        const auto rs = jet::Database::open(rootPath(QStringLiteral("beta/beta.kvo")))
                            .openRecordset(QStringLiteral("Ostolaskut"), jet::RecordsetType::Table);
        rs->addNew();
        // State 1 with an open amount above zero is what makes the invoice count for the oldest
        // due date.
        rs->setValue(QStringLiteral("Tila"), QStringLiteral("1"));
        rs->setValue(QStringLiteral("Avoinna"), 100);
        rs->setValue(QStringLiteral("Eräpäivä"), QDateTime(QDate(2025, 2, 1), QTime()));
        rs->update();
    }
    // This rebuild keeps the window: the checks below go on using the same list pointer and expect
    // the same row to be selected.
    paivitaYritysluettelo();

    EXPECT_EQ(listRows(list).value(1).value(3), QStringLiteral("1.2.2025"));
    EXPECT_EQ(list->findChild<QTableView*>(QStringLiteral("grdYritykset"))->currentIndex().row(), 1);
    // The rebuild takes the same file again. A yrlu0001.tmp would mean that the old list database
    // was still held open when the new one was made.
    EXPECT_TRUE(QFile::exists(ajonTyokansio() + QStringLiteral("yrlu0000.tmp")));
    EXPECT_FALSE(QFile::exists(ajonTyokansio() + QStringLiteral("yrlu0001.tmp")));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Yritysluettelo, BoxesShownFromTheListCarryNoNameOfTheCompanyLeft)
{
    company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    ledger(QStringLiteral("beta"));
    enter(QStringLiteral("Beta Oy"));
    // Checked before leaving, so that the last expectation proves the company's name was taken
    // away and not that it was never there.
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("KELVIO OSTORESKONTRA - Beta Oy"));
    trigger(frmMDI::ladattu(), QStringLiteral("mnuYritysVaihdaYritys"));
    settle();
    ASSERT_NE(frmYritykset::ladattu(), nullptr);
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("KELVIO OSTORESKONTRA"));
}

TEST_F(Yritysluettelo, EmptyDataRootOffersOnlyANewCompanyAndEnterOpensIt)
{
    frmYritykset* list = frmYritykset::lataa();
    EXPECT_TRUE(listRows(list).isEmpty());
    // With no company to enter, the enter button is hidden and the new-company button becomes the
    // default one, which is why Return opens that dialog further down.
    EXPECT_TRUE(button(list, "cmdSiirryYritykseen")->isHidden());
    EXPECT_TRUE(button(list, "cmdLuoUusiYritys")->isDefault());

    list->show();
    // The key press goes to the native window, so the window has to be active before the key is
    // sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(list));
    QString opened;
    QTimer poll;
    // A modal dialog runs an event loop of its own, possibly inside the key press, where the
    // statements after keyClick are not reached. The timer still fires there, notes the dialog's
    // name and rejects it so that the test can go on.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            opened = dialog->objectName();
            dialog->reject();
        }
    });
    poll.start(10);
    QTest::keyClick(list->windowHandle(), Qt::Key_Return);
    for (int i = 0; i < 6000 && opened.isEmpty(); ++i) QTest::qWait(10);  // a minute at most, on any load
    EXPECT_EQ(opened, QStringLiteral("frmUusiYritys"));
}

TEST_F(Yritysluettelo, TabLeavesTheListForItsButtons)
{
    company(QStringLiteral("alfa"), QStringLiteral("Alfa Ky"));
    company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    // Three steps give four names, the starting point included. The table coming back as the
    // fourth shows that the circle is closed. Two rows are listed because a table view by default
    // lets Tab walk from cell to cell, which would show up here as grdYritykset repeated.
    EXPECT_EQ(focus::tabWalk(frmYritykset::lataa(), 3),
              (QStringList{"grdYritykset", "cmdSiirryYritykseen", "cmdLuoUusiYritys", "grdYritykset"}));
}

TEST_F(Yritysluettelo, ListDatabaseHeldOpenMovesToTheNextNumber)
{
    company(QStringLiteral("alfa"), QStringLiteral("Alfa Ky"));
    // This object must outlive the loading of the list: the file stays in use as long as it
    // exists, which is what pushes the list on to number 0001.
    jet::Database held = jet::Database::create(ajonTyokansio() + QStringLiteral("yrlu0000.tmp"));

    frmYritykset* list = frmYritykset::lataa();

    EXPECT_TRUE(QFile::exists(ajonTyokansio() + QStringLiteral("yrlu0001.tmp")));
    EXPECT_EQ(listRows(list).size(), 1);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Yritysluettelo, MarkerFilesOfTheDataRootHideSettingsItems)
{
    // Each case names one marker file and the items it hides; the items of the full list below
    // that a case leaves out have to stay visible.
    struct Case {
        const char* marker;
        QStringList hidden;
    };
    const QList<Case> cases{
        {"opqrst.oma", {"mnuTulostimenKysyminen"}},
        {"pilvarm.oma", {"mnuMaaritaVarmuus", "mnuMaaritaAutoVarmuus"}},
    };
    const QStringList all{"mnuTulostimenKysyminen", "mnuMaaritaVarmuus", "mnuMaaritaAutoVarmuus"};
    for (const Case& c : cases) {
        // The marker has to be in place before the list is loaded, since the items are checked
        // straight after loading.
        writeBytes(rootPath(QString::fromLatin1(c.marker)), "x\r\n");
        frmYritykset* list = frmYritykset::lataa();
        // All three items are checked for both markers, so a marker that hides too much fails as
        // surely as one that hides too little.
        for (const QString& item : all)
            EXPECT_EQ(!list->findChild<QAction*>(item)->isVisible(), c.hidden.contains(item))
                << c.marker << " " << item.toStdString();
        // The list is unloaded and the marker removed, so that the next case loads a new list and
        // sees its own marker alone.
        frmYritykset::pura();
        settle();
        QFile::remove(rootPath(QString::fromLatin1(c.marker)));
    }
}

TEST_F(Yritysluettelo, EnteringWritesMarkerStartsStampRunsUpgradesAndOpensTheFrame)
{
    // The tests that look at ~varattu.txt set this flag before they enter a company.
    gTutkiVarattu = true;
    company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    ledger(QStringLiteral("beta"));
    {
        // A ledger of an older version: postings without Selite2.
        jet::Database kanta = jet::Database::open(rootPath(QStringLiteral("beta/beta.kvo")));
        // The table is made again with seven columns. Entering has to add the missing Selite2,
        // which gives the eight fields counted below.
        kanta.execute(QStringLiteral("DROP TABLE [Tiliöintirivit]"));
        kanta.execute(QStringLiteral(
            "CREATE TABLE [Tiliöintirivit] (Laskuntunniste TEXT(255), [Ostor kp] TEXT(255), "
            "[Kirjanp kp] TEXT(255), Selite TEXT(255), Debet TEXT(255), Kredit TEXT(255), Summa DOUBLE)"));
        // A seller register ending at "Kieli".
        jet::Database kortisto = jet::Database::open(rootPath(QStringLiteral("beta/myyja.qmk")));
        kortisto.execute(QStringLiteral("DROP TABLE [Myyjät]"));
        // Keeps the first 34 fields of the current register, so entering has to add the last three
        // to reach the 37 checked below. Both databases close at the end of this scope, before the
        // company is entered.
        kortisto.createTable(QStringLiteral("Myyjät"), myyjienKentat().mid(0, 34));
    }

    // A value other than zero, so that the zero checked at the end shows a reset and not an
    // untouched variable.
    gTilikartanHakukohta = 5;
    enter(QStringLiteral("Beta Oy"));

    EXPECT_EQ(readBytes(rootPath(QStringLiteral("beta/~varattu.txt"))), QByteArray("Maija\r\n"));
    const auto leimat = stamps(QStringLiteral("beta"));
    // One stamp is written on entering and stays unfinished while the company is open. The count
    // is asserted because the next lines index into the list.
    ASSERT_EQ(leimat.size(), 1);
    EXPECT_EQ(leimat[0].yritys, QStringLiteral("Beta Oy"));
    EXPECT_FALSE(leimat[0].paattynyt);
    EXPECT_EQ(fe_LueAsetus(rootPath(QStringLiteral("beta/tulpvm.oma")), {}, QStringLiteral("txtTulostuspaiva")),
              vb::Format(vb::Date(), QStringLiteral("Short Date")));
    for (int n = 1; n <= 6; ++n) EXPECT_TRUE(QFile::exists(rootPath(QStringLiteral("beta/sqlkysely%1.oma").arg(n))));
    EXPECT_EQ(
        jet::Database::open(rootPath(QStringLiteral("beta/beta.kvo"))).fields(QStringLiteral("Tiliöintirivit")).size(),
        8);
    EXPECT_EQ(jet::Database::open(rootPath(QStringLiteral("beta/myyja.qmk"))).fields(QStringLiteral("Myyjät")).size(),
              37);

    // These globals tell the rest of the program which company is open: its folder with the
    // closing separator, its ledger file, the current work phase and the currency.
    EXPECT_EQ(gYrityksenHakemisto, companyPath(QStringLiteral("beta")));
    EXPECT_EQ(gOstoreskontraKanta, companyPath(QStringLiteral("beta")) + QStringLiteral("beta.kvo"));
    EXPECT_EQ(gTyovaihe, QStringLiteral("ol"));
    EXPECT_EQ(gRahayksikko, QStringLiteral("EURO"));
    EXPECT_TRUE(gYritysAvattu);
    // The list is unloaded on entry, so a pointer to it taken earlier must not be used from here
    // on.
    EXPECT_EQ(frmYritykset::ladattu(), nullptr);
    ASSERT_NE(frmMDI::ladattu(), nullptr);
    EXPECT_TRUE(frmMDI::ladattu()->isVisible());
    // The maximised open-items window adds its caption in brackets.
    EXPECT_EQ(frmMDI::ladattu()->windowTitle(),
              QStringLiteral("KELVIO OSTORESKONTRA - Beta Oy - [Avoimet ostolaskut]"));
    ASSERT_NE(frmMDI::ladattu()->datALV(), nullptr) << "the VAT accounts are there before the frame binds them";
    EXPECT_EQ(frmMDI::ladattu()->datALV()->recordCount(), 11);
    ASSERT_NE(frmTiliointipohjat::ladattu(), nullptr) << "the posting templates open on every entry";
    // window() gives the top-level window around a widget, so this shows that the templates sit
    // inside the frame and are not a window of their own.
    EXPECT_EQ(frmTiliointipohjat::ladattu()->window(), frmMDI::ladattu());
    EXPECT_EQ(gTilikartanHakukohta, 0) << "the frame's load starts the chart search over";
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Yritysluettelo, CompanyInUseAsksFirstAndNoLeavesEverythingAsItWas)
{
    gTutkiVarattu = true;
    company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    ledger(QStringLiteral("beta"));
    // Another user's marker is already there, and its text is the name shown in the question.
    writeBytes(rootPath(QStringLiteral("beta/~varattu.txt")), "Pekka\r\n");

    prompts.answer(ui::vbNo);
    enter(QStringLiteral("Beta Oy"));

    ASSERT_EQ(prompts.messages.size(), 1);
    const ui::Message& kysymys = prompts.messages[0];
    EXPECT_EQ(kysymys.title, QStringLiteral("OLET MENOSSA YHTIÖÖN, JOKA ON EHKÄ TOISELLA KÄYTTÄJÄLLÄ AUKI"));
    EXPECT_EQ(kysymys.text,
              QStringLiteral("Yhtiö on varattu toiselle käyttäjälle (Pekka).\nVoit jatkaa, kunhan varmistat "
                             "ensin, että kukaan muu käyttäjä ei ole yhtiössä.\nJatketaanko ?"));
    EXPECT_EQ(kysymys.buttons(), ui::vbYesNo);
    // The second button of a Yes/No box is No, so pressing Return without reading does not enter
    // the company.
    EXPECT_EQ(kysymys.defaultButton(), 2);
    // After No the other user's marker is untouched, no stamp has been written and the list is
    // still loaded, so the company can be tried again below.
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("beta/~varattu.txt"))), QByteArray("Pekka\r\n"));
    EXPECT_TRUE(stamps(QStringLiteral("beta")).isEmpty());
    EXPECT_NE(frmYritykset::ladattu(), nullptr);
    EXPECT_EQ(frmMDI::ladattu(), nullptr);

    prompts.answer(ui::vbYes);
    enter(QStringLiteral("Beta Oy"));
    // Yes takes the company over: the marker now carries the name of the user who entered and no
    // longer Pekka's.
    EXPECT_EQ(readBytes(rootPath(QStringLiteral("beta/~varattu.txt"))), QByteArray("Maija\r\n"));
    EXPECT_NE(frmMDI::ladattu(), nullptr);
}

TEST_F(Yritysluettelo, CancelledLedgerChoiceTakesBackTheMarkerAndKeepsTheList)
{
    gTutkiVarattu = true;
    company(QStringLiteral("gamma"), QStringLiteral("Gamma Oy"));
    // Two ledgers, neither named after the folder, leave the choice open, so a file dialog asks
    // for one. No answer is queued for it, which counts as cancelling.
    writeBytes(rootPath(QStringLiteral("gamma/vanha.kvo")), "");
    writeBytes(rootPath(QStringLiteral("gamma/toinen.kvo")), "");

    enter(QStringLiteral("Gamma Oy"));

    EXPECT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_TRUE(gOstoreskontraKanta.isEmpty());
    // The marker must not stay behind after a cancelled entry, or the company would look taken to
    // the next user.
    EXPECT_FALSE(marker(QStringLiteral("gamma")));
    EXPECT_TRUE(stamps(QStringLiteral("gamma")).isEmpty());
    ASSERT_NE(frmYritykset::ladattu(), nullptr);
    EXPECT_TRUE(frmYritykset::ladattu()->isVisible());
    EXPECT_EQ(frmMDI::ladattu(), nullptr);
}

TEST_F(Yritysluettelo, ALedgerThatIsNotADatabaseIsReportedAndTheCompanyIsNotEntered)
{
    gTutkiVarattu = true;
    company(QStringLiteral("delta"), QStringLiteral("Delta Oy"));
    // The file has the name expected of Delta's ledger but its contents are 4096 letters z, so
    // finding it succeeds and opening it as a database fails.
    writeBytes(rootPath(QStringLiteral("delta/delta.kvo")), QByteArray(4096, 'z'));

    enter(QStringLiteral("Delta Oy"));

    // Once when the list reads its due dates, once when the company is entered.
    ASSERT_EQ(prompts.problems.size(), 2);
    // The second report comes from the button's own handler, which shows that the error was caught
    // there and not in the reading of due dates.
    EXPECT_TRUE(prompts.problems[1].message.contains(QStringLiteral("(virhe 3343)")));
    EXPECT_TRUE(prompts.problems[1].message.contains(QStringLiteral("cmdSiirryYritykseen_Click")));
    prompts.problems.clear();
    EXPECT_FALSE(marker(QStringLiteral("delta")));
    EXPECT_TRUE(stamps(QStringLiteral("delta")).isEmpty());
    EXPECT_EQ(frmMDI::ladattu(), nullptr);
    ASSERT_NE(frmYritykset::ladattu(), nullptr);
    EXPECT_TRUE(frmYritykset::ladattu()->isVisible());
}

TEST_F(Yritysluettelo, EnterWithNoCompanyListedDoesNothing)
{
    frmYritykset* list = frmYritykset::lataa();
    // The button is hidden when no company is listed, but click() still runs the handler of a
    // hidden button, so the handler itself has to cope with there being no selected row.
    button(list, "cmdSiirryYritykseen")->click();
    settle();

    EXPECT_TRUE(prompts.fileDialogs.isEmpty());
    EXPECT_TRUE(gOstoreskontraKanta.isEmpty());
    EXPECT_EQ(frmMDI::ladattu(), nullptr);
    // An empty selection must not lead to a ledger being created in the data root itself.
    EXPECT_TRUE(QDir(root.path()).entryList({QStringLiteral("*.kvo")}).isEmpty());
}

TEST_F(Yritysluettelo, CompactionReplacesTheLedgerOnlyWithACheckedCopy)
{
    expectProblemReports();
    company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    ledger(QStringLiteral("beta"), {{QStringLiteral("1"), 100, QDate(2025, 3, 15)}});
    const QString path = rootPath(QStringLiteral("beta/beta.kvo"));
    frmYritykset* list = frmYritykset::lataa();

    trigger(list, QStringLiteral("mnuKorjaaJaTiivista"));  // cancelled
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, QStringLiteral("Anna korjattavan/tiivistettävän tietokannan nimi"));

    // Taken before the failing attempt, so that the ledger can be compared byte for byte
    // afterwards.
    const QByteArray before = readBytes(path);
    {
        // Holding the ledger open makes the compaction fail. The end of the scope releases it, and
        // without that the attempt after it could not succeed.
        jet::Database held = jet::Database::open(path);
        prompts.answerFile(path);
        trigger(list, QStringLiteral("mnuKorjaaJaTiivista"));
        EXPECT_EQ(prompts.problems.size(), 1);
        ASSERT_EQ(prompts.messages.size(), 1) << "the failure is told after the error report";
        EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Tietokannan korjausta/tiivistämistä ei voitu tehdä."));
        EXPECT_EQ(readBytes(path), before);
    }

    prompts.answerFile(path);
    trigger(list, QStringLiteral("mnuKorjaaJaTiivista"));
    // The prompt lists grow through the whole test. Counts that are still 1 mean that the
    // successful run added neither a report nor a message.
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(prompts.messages.size(), 1);
    // Success means more than an unbroken file: the compacted ledger also still holds its one
    // invoice.
    EXPECT_TRUE(jet::checkIntegrity(path).ok);
    EXPECT_EQ(jet::Database::open(path).openRecordset(QStringLiteral("Ostolaskut"))->recordCount(), 1);
}

TEST_F(Yritysluettelo, DeletingACompanyRebuildsTheList)
{
    company(QStringLiteral("alfa"), QStringLiteral("Alfa Ky"));
    company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    frmYritykset* list = frmYritykset::lataa();
    select(list, QStringLiteral("Beta Oy"));

    // Both answers have to be queued before the item is triggered, because the questions come up
    // while it runs.
    prompts.answer(ui::vbYes);
    prompts.answer(ui::vbYes);
    trigger(list, QStringLiteral("mnuPoistaYritys"));
    settle();

    EXPECT_FALSE(QDir(rootPath(QStringLiteral("beta"))).exists());
    ASSERT_NE(frmYritykset::ladattu(), nullptr);
    // Deleting replaces the window, unlike paivitaYritysluettelo(), which keeps it. The old
    // pointer is therefore only compared here, and the rows are read from the window now loaded.
    EXPECT_NE(frmYritykset::ladattu(), list);
    EXPECT_EQ(listRows(frmYritykset::ladattu()).size(), 1);
}

TEST_F(Yritysluettelo, DebugModeTogglesAndTellsItsState)
{
    frmYritykset* list = frmYritykset::lataa();
    trigger(list, QStringLiteral("mnuDebug"));
    EXPECT_TRUE(gDebug);
    ASSERT_EQ(prompts.messages.size(), 1);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Debug mode:True"));
    EXPECT_EQ(prompts.messages[0].title, QStringLiteral("DEBUG MODE"));
}

TEST_F(Yritysluettelo, NotesWindowsOpenSideBySideFromTheFileMenu)
{
    frmYritykset* list = frmYritykset::lataa();
    QAction* item = list->findChild<QAction*>(QStringLiteral("mnuKelvioMuistio"));
    ASSERT_NE(item, nullptr);
    // Triggered twice on purpose: the second call must open another window and not bring back the
    // first.
    item->trigger();
    item->trigger();
    // QPointer turns null when its window is destroyed, so the loop at the end cannot delete a
    // window that has already gone with another.
    QList<QPointer<frmKelvioMuistio>> notes;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* n = qobject_cast<frmKelvioMuistio*>(window); n && n->isVisible() && !n->isModal()) notes << n;
    EXPECT_EQ(notes.size(), 2);
    for (const QPointer<frmKelvioMuistio>& n : notes) delete n.data();
}

TEST_F(Yritysluettelo, SettingsMenuOpensTheMultiBankLocationAndTheValidatorSettings)
{
    frmYritykset* list = frmYritykset::lataa();
    QStringList shown;
    // Queues a handler that notes the dialog's object name and title. It has to be waiting before
    // the item is triggered, so it is queued again for each of the two items.
    const auto note = [&shown] {
        modal::answer<QWidget>(
            [&shown](QWidget& dialog) { shown << dialog.objectName() + u':' + dialog.windowTitle(); });
    };
    for (const char* item : {"mnuMonipankinSijainti", "mnuXmlValidaattori"}) {
        QAction* action = list->findChild<QAction*>(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr) << item;
        EXPECT_TRUE(action->isEnabled()) << item;
        note();
        action->trigger();
    }
    EXPECT_EQ(shown,
              (QStringList{QStringLiteral("frmKelvioMonipankinSijainti:Kelvio Monipankin sijainti"),
                           QStringLiteral("frmXmlValidointi:XML-validaattorin sijainti ja käyttäminen")}));
}

TEST_F(Yritysluettelo, BackupItemCopiesTheSelectedCompanyWithoutEnteringIt)
{
    company(QStringLiteral("alfa"), QStringLiteral("Alfa Ky"));
    ledger(QStringLiteral("alfa"));
    // A second ledger beside alfa.kvo. The backup of the current period must leave it out, as the
    // last check on the copy shows.
    writeBytes(rootPath(QStringLiteral("alfa/vanha.kvo")), "edellinen kausi");
    company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    // A name without blanks, which the dialog's path check would offer to remove.
    QTemporaryDir base(QDir::tempPath() + QStringLiteral("/varmuus-XXXXXX"));
    frmYritykset* list = frmYritykset::lataa();
    select(list, QStringLiteral("Alfa Ky"));
    modal::answer<QDialog>([&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frmVarmuusYhteinen"));
        // The dialog reads the company from the globals, so they must already point at the
        // selected row although the company has not been entered.
        EXPECT_EQ(gYrityksenHakemisto, companyPath(QStringLiteral("alfa")));
        EXPECT_EQ(gKasiteltavaTietokanta, companyPath(QStringLiteral("alfa")) + QStringLiteral("alfa.kvo"));
        // Period, target choice and path are set first, because the last click makes the copy with
        // whatever is set at that time.
        dialog.findChild<QRadioButton*>(QStringLiteral("optTamaTilikausi"))->click();
        dialog.findChild<QRadioButton*>(QStringLiteral("optHakeSuoraan"))->click();
        dialog.findChild<QLineEdit*>(QStringLiteral("txtVarmuuspuunPolku"))->setText(base.path());
        dialog.findChild<QPushButton*>(QStringLiteral("cmdTeeVarmuuskopio"))->click();
    });

    trigger(list, QStringLiteral("mnuVarmuuskopioi"));

    // The copy repeats the name of the data root folder under the chosen path, with the company's
    // folder inside it.
    const QDir copy(base.path() + u'/' + QFileInfo(root.path()).fileName() + QStringLiteral("/alfa"));
    EXPECT_TRUE(copy.exists(QStringLiteral("alfa.kvo")));
    EXPECT_TRUE(copy.exists(QStringLiteral("perus.oma")));
    EXPECT_FALSE(copy.exists(QStringLiteral("vanha.kvo")));
    EXPECT_EQ(gAikaleimaKanta, nullptr);
    EXPECT_TRUE(prompts.messages.isEmpty()) << prompts.messageTexts().join(" / ").toStdString();
}

// The lower floors reach the list's selected row through the hook the shell registers.
TEST_F(Yritysluettelo, TheSelectedRowReachesTheLowerFloors)
{
    // The hook is asked twice, before and after the list is loaded. It has to look up the
    // selection at each call and give two empty strings while there is no list.
    const auto& selected = core::hooks().selectedCompany;
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected(), (std::pair<QString, QString>())) << "no list is loaded";
    company(QStringLiteral("alfa"), QStringLiteral("Alfa Ky"));
    company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    select(frmYritykset::lataa(), QStringLiteral("Beta Oy"));
    // The folder comes without a closing separator, unlike gYrityksenHakemisto.
    EXPECT_EQ(selected(),
              (std::pair<QString, QString>(QStringLiteral("Beta Oy"), gJuurenPolku + QStringLiteral("beta"))));
}

TEST_F(Yritysluettelo, HiddenRestoreItemRestoresMediaIntoTheSelectedCompany)
{
    company(QStringLiteral("alfa"), QStringLiteral("Alfa Ky"));
    company(QStringLiteral("beta"), QStringLiteral("Beta Oy"));
    QTemporaryDir medium;
    writeBytes(medium.filePath(QStringLiteral("lasku.lom")), "Vasen = 120\r\n");
    frmYritykset* list = frmYritykset::lataa();
    EXPECT_FALSE(list->findChild<QAction*>(QStringLiteral("mnuPalautaVarmuuskopio"))->isVisible());
    // Beta is the second row, so a restore that ignored the selection would put the file into
    // Alfa, which the last check rules out.
    select(list, QStringLiteral("Beta Oy"));
    // Yes and No answer message boxes in the order queued, the path answers the input box, and the
    // handler presses OK in the restore dialog.
    prompts.answer(ui::vbYes);
    prompts.answerInput(medium.path());
    modal::answer<QDialog>([](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("frmVarmuusPalautus"));
        dialog.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    prompts.answer(ui::vbNo);

    trigger(list, QStringLiteral("mnuPalautaVarmuuskopio"));

    EXPECT_EQ(readBytes(rootPath(QStringLiteral("beta/lasku.lom"))), QByteArray("Vasen = 120\r\n"));
    EXPECT_FALSE(QFile::exists(rootPath(QStringLiteral("alfa/lasku.lom"))));
}
