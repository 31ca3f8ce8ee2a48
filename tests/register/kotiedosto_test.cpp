/*
 * Checks the file commands of the seller register: taking a table into use, opening, creating,
 * merging and saving registers, and arranging and unloading their windows. The commands share
 * global state: gKortistoKanta is the file, gKortistoTaulu the table, gKortistoRs the open
 * recordset, and the subset zzRajattu lives in the separate database rajatunKanta(). File and
 * table must be set before OtaKortistoKayttoon. Answers to questions, file dialogs and table
 * choosers are queued before the command that asks; afterwards the recorded prompts, the globals
 * and the files are compared.
 */
#include "register/kotiedosto.h"

#include "core/tietokanta.h"
#include "platform/os/lockedfile.h"
#include "register/kortisto_fixture.h"
#include "register/osakortisto.h"
#include "support/workstations.h"

#include <QFile>
#include <QMap>
#include <QSet>

namespace {

using Rows = QList<QList<QPair<QString, QString>>>;

// Gives the tests an open register in the company's folder and further files in a folder with a
// difficult name.
class Kotiedosto : public KortistoIkkunaTesti {
protected:
    void SetUp() override
    {
        KortistoIkkunaTesti::SetUp();
        // The folder name has quotes, blanks and letters outside ASCII. Put into SQL as it is, a
        // path like this would end the quoted text at the first inner quote, so the tests that use
        // it also check the quoting.
        QDir(root.path()).mkpath(QStringLiteral("Matin 'kortit' äö"));
        muut = root.path() + QStringLiteral("/Matin 'kortit' äö/");
    }

    // The company's register open in seller-register mode, with two sellers.
    void openRegister()
    {
        registerFile(companyFile("myyja.qmk"), 37,
                     {{{"Nimi", "Alfa Oy"}, {"Numero", "1001"}}, {{"Nimi", "Beeta Ky"}, {"Numero", "1002"}}});
        jet::Database kanta = jet::Database::open(companyFile("myyja.qmk"));
        // The register file gets a zzRajattu of its own, so taking it into use has to cope with a
        // left-over table of that name.
        kanta.createTable("zzRajattu", myyjienKentat());
        gKortistoKanta = companyFile("myyja.qmk");
        gKortistoTaulu = "Myyjät";
        // Reads the two globals set just above, so they have to come first.
        OtaKortistoKayttoon(false);
    }

    // A second register file with sellers, a subset left in it and tables of other kinds.
    QString otherFile(const QString& name = QStringLiteral("toinen'ä.qmk"))
    {
        // The default name has a quote and a letter outside ASCII as well, so both the folder and
        // the file name need care in SQL.
        const QString path = muut + name;
        registerFile(path, 37, {{{"Nimi", "Gamma"}, {"Numero", "7"}}});
        jet::Database kanta = jet::Database::open(path);
        kanta.createTable("zzRajattu", myyjienKentat());
        // These two names are only in the left-over subset, so a test can tell from them which
        // table was read.
        addRows(kanta, "zzRajattu", {{{"Nimi", "Delta"}}, {{"Nimi", "Epsilon"}}});
        kanta.execute("CREATE TABLE [Asiakkaat ä] (Nimi TEXT (50))");
        // A system table by its name: the choosers must not offer it.
        kanta.execute("CREATE TABLE MSysAccess (Id LONG)");
        return path;
    }

    static QStringList names(const std::shared_ptr<jet::Recordset>& rs)
    {
        // Walks the rows in recordset order and leaves the recordset past its last row, so the
        // caller cannot count on a current row afterwards.
        QStringList names;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) names << rs->value("Nimi").toString();
        return names;
    }

    // Ends with a slash, so a file name can be added directly.
    QString muut;
};

TEST_F(Kotiedosto, TakingATableIntoUseOpensItsRecordsetAndEmptiesTheSubset)
{
    registerFile(companyFile("myyja.qmk"), 37, {{{"Nimi", "Alfa Oy"}}, {{"Nimi", "Beeta Ky"}}});
    {
        // The block closes this connection before the register is taken into use.
        jet::Database kanta = jet::Database::open(companyFile("myyja.qmk"));
        // The old subset has only the first 22 fields and holds one row. If it were reused, either
        // the fields or the row would show it.
        kanta.createTable("zzRajattu", myyjienKentat().mid(0, 22));
        addRows(kanta, "zzRajattu", {{{"Nimi", "vanha"}}});
    }
    gKortistoKanta = companyFile("myyja.qmk");
    gKortistoTaulu = "Myyjät";
    OtaKortistoKayttoon(false);
    ASSERT_TRUE(prompts.problems.isEmpty());
    // The lines below use the recordset, so the test must stop here if there is none.
    ASSERT_TRUE(gKortistoRs);
    EXPECT_EQ(gKortistoRs->recordCount(), 2);
    // The recordset stands on its first row without a move.
    EXPECT_EQ(gKortistoRs->value("Nimi").toString(), "Alfa Oy");
    EXPECT_EQ(fieldNames(rajatunKanta(), "zzRajattu"), sellerFieldNames());
    EXPECT_TRUE(databaseRows(rajatunKanta(), "SELECT * FROM zzRajattu").isEmpty());

    // Any table: the subset gets that table's fields, and the register file has none.
    const QString ledger = companyFile("firma.kvo");
    LuoTietokanta(ledger);
    gKortistoKanta = ledger;
    gKortistoTaulu = "Ostolaskut";
    OtaKortistoKayttoon(false);
    EXPECT_EQ(fieldNames(rajatunKanta(), "zzRajattu"), fieldNames(ledger, "Ostolaskut"));
    // The subset goes to rajatunKanta(), so the opened file gets no table it did not have.
    EXPECT_FALSE(jet::Database::open(ledger).hasTable("zzRajattu"));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kotiedosto, OpeningAFileOffersItsTablesAndTakesTheChosenOne)
{
    openRegister();
    const QString file = otherFile();
    // The answers follow the order of the questions: close the open register, which file, which
    // table.
    prompts.answer(ui::vbYes);
    prompts.answerFile(file);
    answerChooser("Asiakkaat ä");
    TiedostoAvaa();

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(prompts.messageTexts(), QStringList{"Suljenko nykyisen kortiston?"});
    // The second button of a yes/no box is "No", so pressing Enter keeps the register open.
    EXPECT_EQ(prompts.messages[0].flags, ui::vbYesNo | ui::vbDefaultButton2);
    ASSERT_EQ(prompts.fileDialogs.size(), 1);
    EXPECT_EQ(prompts.fileDialogs[0].title, "Avaa myyjäkortisto");
    EXPECT_EQ(prompts.fileDialogs[0].filter, "myyjäkortisto (*.qmk)|*.qmk||");
    EXPECT_EQ(prompts.fileDialogs[0].folder, gJuurenPolku);
    EXPECT_FALSE(prompts.fileDialogs[0].save);
    ASSERT_EQ(choosers.size(), 1);
    EXPECT_EQ(choosers[0].name, "frmAvaaTaulu");
    EXPECT_EQ(choosers[0].caption, "Avaa kortisto");
    EXPECT_EQ(choosers[0].label, "Valitse avattava taulu");
    // MSysAccess and zzRajattu are in the file but are not offered for opening.
    EXPECT_EQ(choosers[0].tables, (QStringList{"Asiakkaat ä", "Myyjät"}));
    // "Myyjät" is preselected although it is second in the list. The test picks the other table,
    // so a command that ignored the choice would fail below.
    EXPECT_EQ(choosers[0].selected, "Myyjät");

    EXPECT_EQ(gKortistoKanta, file);
    EXPECT_EQ(gKortistoTaulu, "Asiakkaat ä");
    EXPECT_EQ(gKortistoRs->name(), "Asiakkaat ä");
    // The chosen table has the single field Nimi, and the subset takes its fields from that table,
    // not from the seller fields.
    EXPECT_EQ(fieldNames(rajatunKanta(), "zzRajattu"), QStringList{"Nimi"});
    EXPECT_TRUE(databaseRows(rajatunKanta(), "SELECT * FROM zzRajattu").isEmpty());
    // The zzRajattu with its two rows that otherFile left in the file has been removed.
    EXPECT_FALSE(jet::Database::open(file).hasTable("zzRajattu"));
}

TEST_F(Kotiedosto, QuickCardViewPrefersTheLedgerTableElseTheFirst)
{
    gTyovaihe = "pk";
    AsetaSanat();
    const QString ledger = muut + "firma.kvo";
    LuoTietokanta(ledger);
    // The extension .kxx fits the wider filter "*.k*" and would not fit "*.qmk".
    const QString other = otherFile("muu.kxx");
    // Both paths are queued at once and used in turn, while the answer to the chooser is given
    // before each command. The first chooser is cancelled, the second one picks a table.
    prompts.answerFile(ledger);
    prompts.answerFile(other);
    answerChooser("", false);
    AvaaKortisto();
    answerChooser("Myyjät", true);
    AvaaKortisto();

    EXPECT_EQ(prompts.fileDialogs[0].title, "Avaa kortisto");
    EXPECT_EQ(prompts.fileDialogs[0].filter, "kortisto (*.k*)|*.k*||");
    ASSERT_EQ(choosers.size(), 2);
    // The ledger has the table Ostolaskut, so that is preselected. The other file has none, so the
    // first table of its list is taken, even though "Myyjät" is there too.
    EXPECT_EQ(choosers[0].selected, "Ostolaskut");
    EXPECT_EQ(choosers[1].selected, "Asiakkaat ä");
    EXPECT_EQ(gKortistoTaulu, "Myyjät");
    EXPECT_EQ(gKortistoKanta, other);
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Kotiedosto, FileWithoutUserTablesIsToldAndItsSubsetIsDeleted)
{
    const QString file = muut + "tyhjä.qmk";
    {
        jet::Database kanta = jet::Database::create(file);
        kanta.createTable("zzRajattu", myyjienKentat());
        // With a subset and a system table only, the file is not empty but has no table a user
        // could open.
        kanta.execute("CREATE TABLE MSysObjects (Id LONG)");
    }
    prompts.answerFile(file);
    TiedostoAvaa();
    EXPECT_TRUE(prompts.messages.size() == 1 && prompts.messages[0].text == "En voi avata. Tietokannassa ei tauluja.");
    EXPECT_EQ(prompts.messages.value(0).flags, ui::vbInformation);
    EXPECT_TRUE(choosers.isEmpty());
    // No register was open before, and the failed opening must not leave the file's path behind.
    EXPECT_TRUE(gKortistoKanta.isEmpty());
    // The subset is deleted although the file could not be opened; the system table stays.
    EXPECT_EQ(tables(file), QStringList{"MSysObjects"});
}

TEST_F(Kotiedosto, CancellingLeavesTheOpenRegisterInUse)
{
    openRegister();
    const QStringList shown{"frmRajattu", "frmSelaustila", "frmRivitila"};
    EXPECT_EQ(windowNames(), shown);

    // No agreement to close, then a cancelled file dialog: the windows stay.
    prompts.answer(ui::vbNo);
    TiedostoAvaa();
    prompts.answer(ui::vbYes);
    TiedostoUusi();
    // Two commands, one file dialog: the "No" ended TiedostoAvaa before it asked for a file.
    // TiedostoUusi did ask, and with no path queued its dialog counts as cancelled.
    EXPECT_TRUE(prompts.fileDialogs.size() == 1 && prompts.fileDialogs[0].title == "Luo uusi myyjäkortisto");
    EXPECT_EQ(windowNames(), shown);
    // The pointer becomes null when the widget is destroyed. The window names are the same before
    // and after, so this is what shows that the windows were really closed and built again.
    const QPointer<QWidget> rowView = area->subWindowList().last()->widget();

    // A cancelled table chooser takes the register before it into use again.
    prompts.answer(ui::vbYes);
    prompts.answerFile(otherFile());
    answerChooser("");
    TiedostoAvaa();
    // Widgets released with deleteLater go only when their deferred delete event is handled. No
    // event loop runs here, so the events are sent by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(gKortistoKanta, companyFile("myyja.qmk"));
    EXPECT_EQ(gKortistoTaulu, "Myyjät");
    EXPECT_EQ(names(gKortistoRs), (QStringList{"Alfa Oy", "Beeta Ky"}));
    EXPECT_EQ(windowNames(), shown);
    EXPECT_TRUE(rowView.isNull());
    EXPECT_TRUE(prompts.problems.isEmpty());
    // An answer left in the queue would mean that a question was skipped.
    EXPECT_TRUE(prompts.allAnswered());

    // With no register before it leaves none.
    gKortistoKanta.clear();
    prompts.answerFile(otherFile("kolmas.qmk"));
    answerChooser("");
    TiedostoAvaa();
    // Still the three questions from above: with no register open, nothing is asked about closing.
    EXPECT_EQ(prompts.messages.size(), 3);
    EXPECT_TRUE(gKortistoKanta.isEmpty());
}

TEST_F(Kotiedosto, NewFileReplacesAChosenFileButNeverTheOpenRegister)
{
    expectProblemReports();
    openRegister();
    const QStringList shown{"frmRajattu", "frmSelaustila", "frmRivitila"};
    // The bytes are kept to show that the refused command did not touch the open file, not even to
    // rewrite the same content.
    const QByteArray before = readBytes(companyFile("myyja.qmk"));
    prompts.answer(ui::vbYes);
    prompts.answerFile(companyFile("myyja.qmk"));
    TiedostoUusi();
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(readBytes(companyFile("myyja.qmk")), before);
    EXPECT_EQ(windowNames(), shown);

    const QString file = muut + "uusi'ä.qmk";
    // The old content is no database, so the command can succeed only by replacing the file, not
    // by opening it.
    writeBytes(file, "vanha");
    prompts.answer(ui::vbYes);
    prompts.answerFile(file);
    TiedostoUusi();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The count is still the one from the refused attempt, so the second attempt reported nothing.
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.fileDialogs.last().save);
    // A new file holds just the seller table; the subset is made in its own database.
    EXPECT_EQ(tables(file), QStringList{"Myyjät"});
    EXPECT_EQ(fieldNames(rajatunKanta(), "zzRajattu"), sellerFieldNames());
    EXPECT_EQ(gKortistoKanta, file);
    EXPECT_EQ(gKortistoTaulu, "Myyjät");
    EXPECT_EQ(gKortistoRs->recordCount(), 0);
    EXPECT_EQ(windowNames(), shown);
}

TEST_F(Kotiedosto, NewFileNeverReplacesARegisterAnotherWorkstationHasOpen)
{
    // Shortens the wait for a lock, so that the refusal comes soon instead of after the usual
    // wait.
    os::setFileLockWait(std::chrono::milliseconds(200));
    expectProblemReports();
    openRegister();
    const QString file = otherFile();
    const QByteArray before = readBytes(file);
    StartedWorkstation toinen;
    // The two sides go in step through meet(). The first meeting tells that the file is open
    // there, the second lets the other side end. In between "auki" lives on and keeps the file
    // open.
    toinen.start([&toinen, file] {
        const jet::Database auki = jet::Database::open(onTestsDataRoot(file));
        toinen.meet();
        toinen.meet();
        return true;
    });
    // Without this meeting the command might run before the other side has opened the file, and
    // would then find it free.
    toinen.meet();
    prompts.answer(ui::vbYes);
    prompts.answerFile(file);
    TiedostoUusi();
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(readBytes(file), before);
    EXPECT_EQ(gKortistoKanta, companyFile("myyja.qmk"));
    // Comes after the checks, because it lets the other workstation give up the file.
    toinen.meet();
    EXPECT_TRUE(toinen.endedWell());
}

TEST_F(Kotiedosto, MergeAppendsTheChosenTableByFieldNames)
{
    expectProblemReports();
    openRegister();
    const QString file = otherFile();
    prompts.answerFile(file);
    // Unlike opening, merging may take a subset left in the file, so zzRajattu is in the list
    // here.
    answerChooser("zzRajattu");
    YhdistaKortisto();
    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    ASSERT_EQ(choosers.size(), 1);
    EXPECT_EQ(choosers[0].name, "frmYhdistaTaulu");
    EXPECT_EQ(choosers[0].caption, "Yhdistä kortisto");
    EXPECT_EQ(choosers[0].label, "Valitse yhdistettävä taulu");
    EXPECT_EQ(choosers[0].tables, (QStringList{"Asiakkaat ä", "Myyjät", "zzRajattu"}));
    EXPECT_EQ(choosers[0].selected, "Myyjät");
    EXPECT_EQ(prompts.fileDialogs[0].title, "Yhdistä kortisto");
    // The new rows come after the two that were there, and the recordset already shows them.
    EXPECT_EQ(names(gKortistoRs), (QStringList{"Alfa Oy", "Beeta Ky", "Delta", "Epsilon"}));

    // Cancelled: nothing. A source field the open table lacks: nothing either.
    prompts.answerFile(file);
    answerChooser("");
    YhdistaKortisto();
    {
        jet::Database kanta = jet::Database::open(file);
        // Nimi exists in the open table, the second field does not. The whole merge must be
        // refused, not just that field.
        kanta.execute("CREATE TABLE Laaja (Nimi TEXT (255), Ylimääräinen TEXT (255))");
        kanta.execute("INSERT INTO Laaja VALUES ('Zeta', 'x')");
    }
    // Holding the recordset keeps it alive, so a new one could not turn up at the same address and
    // pass for it.
    const auto before = gKortistoRs;
    prompts.answerFile(file);
    answerChooser("Laaja");
    YhdistaKortisto();
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(gKortistoRs, before);
    // Two sellers and the two merged ones; "Zeta" is not among them.
    EXPECT_EQ(databaseRows(gKortistoKanta, "SELECT Count(*) FROM Myyjät"), QStringList{"4"});
}

TEST_F(Kotiedosto, SubsetIsSavedAsANamedTableOfANewFile)
{
    openRegister();
    {
        // The subset is filled directly by SQL from the register file, with one of the two
        // sellers, so that a save of the whole register would be noticed.
        jet::Database kanta = jet::Database::open(rajatunKanta());
        kanta.execute(QStringLiteral("INSERT INTO zzRajattu SELECT * FROM Myyjät IN '%1' WHERE Nimi = 'Beeta Ky'")
                          .arg(gKortistoKanta));
    }
    const QString file = muut + "osa'ä.qmk";
    writeBytes(file, "vanha");
    prompts.answerFile(file);
    // Quotes and blanks are allowed in a table name, so this one must get through as it is.
    prompts.answerInput(QStringLiteral("Ostajat 'A' ä"));
    TallennaToiseksiKortistoksi();
    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(prompts.fileDialogs[0].title, "Tallenna osakortisto toiseksi kortistoksi");
    EXPECT_EQ(prompts.inputPrompts, QStringList{"Minkänimisen taulun luon tietokantaan?"});
    // The old content of the file is gone, and the new file has the named table alone.
    EXPECT_EQ(tables(file), QStringList{"Ostajat 'A' ä"});
    EXPECT_EQ(fieldNames(file, "Ostajat 'A' ä"), sellerFieldNames());
    EXPECT_EQ(databaseRows(file, "SELECT Nimi FROM [Ostajat 'A' ä]"), QStringList{"Beeta Ky"});
    // Saving a copy does not switch to it: the register in use stays the same.
    EXPECT_EQ(gKortistoKanta, companyFile("myyja.qmk"));

    // An empty answer saves nothing.
    const QString none = muut + "ei.qmk";
    prompts.answerFile(none);
    // The path has been chosen by now, but the name comes back empty. The file must therefore not
    // be created before the name is known.
    prompts.answerInput(QString());
    TallennaToiseksiKortistoksi();
    EXPECT_EQ(prompts.messageTexts(), QStringList{"En tallentanut."});
    EXPECT_FALSE(QFile::exists(none));
}

TEST_F(Kotiedosto, InvalidTableNameIsReportedAndLeavesTheNewFileEmpty)
{
    expectProblemReports();
    openRegister();
    const QString file = muut + "huono.qmk";
    // Each name breaks one rule: a dot, brackets, a blank at the start, an exclamation mark, a
    // control character, and 65 characters where 64 is the limit.
    for (const QString& name : {QStringLiteral("a.b"), QStringLiteral("[x]"), QStringLiteral(" alku"),
                                QStringLiteral("huuto!"), QStringLiteral("rivi\nvaihto"), QString(65, 'x')}) {
        // Cleared for each name, so that the count below is that of this pass.
        prompts.problems.clear();
        prompts.answerFile(file);
        prompts.answerInput(name);
        TallennaToiseksiKortistoksi();
        EXPECT_EQ(prompts.problems.size(), 1) << name.toStdString();
        EXPECT_TRUE(tables(file).isEmpty()) << name.toStdString();
    }
}

TEST_F(Kotiedosto, SearchResultSavesTheRowsTheFilterLeft)
{
    openRegister();
    // Of the two names only "Beeta Ky" begins with B. The filter is on the recordset and not in
    // the table, so the save has to follow the recordset.
    gKortistoRs->setFilter("Nimi Like 'B*'");
    const QString file = muut + "haku.qmk";
    prompts.answerFile(file);
    prompts.answerInput(QStringLiteral("Löydetyt"));
    TallennaHakutulosKortistoksi();
    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    EXPECT_EQ(prompts.fileDialogs[0].title, "Tallenna hakutulos toiseksi kortistoksi");
    EXPECT_EQ(databaseRows(file, "SELECT Nimi, Numero FROM Löydetyt"), QStringList{"Beeta Ky|1002"});
}

TEST_F(Kotiedosto, RegisterWindowsShowAsColumnsAndUnloadTogether)
{
    // Opened before the register and no part of it: it shares the space with the register's
    // windows but must outlive them.
    QMdiSubWindow* other = registerWindow("frmMuu");
    openRegister();
    // Columns side by side over the whole area: the row view as wide as its menus need, the
    // others sharing the rest equally.
    const QRect space = area->viewport()->rect();
    // A map sorts by key, so the loop below goes from left to right. Two windows with the same
    // left edge would take one place, and the size would then be less than 4.
    QMap<int, QMdiSubWindow*> byLeft;
    for (QMdiSubWindow* sub : area->subWindowList()) {
        EXPECT_EQ(sub->geometry().height(), space.height());
        byLeft.insert(sub->geometry().left(), sub);
    }
    ASSERT_EQ(byLeft.size(), 4);
    int left = 0;
    QSet<int> otherWidths;
    for (QMdiSubWindow* sub : std::as_const(byLeft)) {
        // Each column begins where the one before it ended, so there is neither gap nor overlap.
        EXPECT_EQ(sub->geometry().left(), left);
        left += sub->geometry().width();
        if (sub->widget()->objectName() == "frmRivitila")
            EXPECT_GE(sub->geometry().width(), sub->minimumSizeHint().width());
        else
            otherWidths << sub->geometry().width();
    }
    EXPECT_LE(left, space.width());
    // Sharing the rest among three windows can leave a pixel or two over: 599 pixels give 199 each
    // and 2 remain.
    EXPECT_GE(left, space.width() - 3);
    // A set keeps equal widths once, so one entry means the three are equally wide.
    EXPECT_EQ(otherWidths.size(), 1);
    EXPECT_EQ(area->activeSubWindow()->widget()->objectName(), "frmRivitila");

    KoPoistaLapsiIkkunat();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The three windows of the register are gone together, and the unrelated one is left.
    EXPECT_EQ(area->subWindowList(), QList<QMdiSubWindow*>{other});

    TiedostoLopeta();
    EXPECT_EQ(quits, 1);
}

}  // namespace
