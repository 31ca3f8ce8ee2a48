/*
 * Checks the time stamps of visits to a company: a start opens a row in a database in the company
 * folder, an end completes it, and a break closes one row and opens the next. The open row and its
 * database stay in globals between the calls, so a start has to come before its end or break. The
 * clock is replaced by a member that the tests move forward, which makes the stamped times exact.
 * Most checks read the rows back through a separate read-only connection. Other tests cover the
 * journal mode of the file, first visits at the same moment, and a program that ends in mid-visit.
 */
#include "shell/aikaleima.h"

#include "common/zorivuduru2.h"
#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/vb/datetime.h"
#include "shell/frmkayttajakohtainenlevyasema.h"
#include "support/exit_cleanup.h"
#include "support/modal.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The members stand in the order of the table's columns, and leimat() fills them by position. A
// new column or a changed order has to be made in both places.
struct Leima {
    QString ohjelma, yritys, hakemisto, tekija;
    QDateTime alkoi, paattyi;
};

class Aikaleima : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        // The folder has to exist before the globals point to it. The break reads the company's
        // name and folder from these globals, while the start and the end get them as arguments.
        kansio = openCompany(QStringLiteral("firma"));
        gQYProjekti = QStringLiteral("QD");
        gYrityksenNimi = QStringLiteral("Firma Oy");
        gYrityksenHakemisto = kansio;
        gVarattuTiedosto = QStringLiteral("~varattu.txt");
        // The clock reads the member each time it is asked, so a test moves time simply by
        // assigning to it.
        vb::setClock([this] { return nyt; });
    }
    void TearDown() override
    {
        frmKayttajakohtainenLevyasema::pura();
        // The clock function refers to this fixture and must be taken away before the fixture is
        // destroyed.
        vb::setClock({});
        TestEnv::TearDown();
    }

    QList<Leima> leimat() const
    {
        QList<Leima> tulos;
        jet::Database kanta = jet::Database::open(kansio + "aikleima.oma", jet::OpenMode::ReadOnly);
        const auto rs = kanta.openRecordset(QStringLiteral("Aikaleima"));
        for (; !rs->eof(); rs->moveNext())
            tulos << Leima{rs->value(0).toString(), rs->value(1).toString(),   rs->value(2).toString(),
                           rs->value(3).toString(), rs->value(4).toDateTime(), rs->value(5).toDateTime()};
        return tulos;
    }

    QString merkki() const { return kansio + gVarattuTiedosto; }
    QDateTime klo(int tunti, int minuutti) const { return QDateTime(QDate(2024, 3, 5), QTime(tunti, minuutti)); }

    QString kansio;
    QDateTime nyt = QDateTime(QDate(2024, 3, 5), QTime(8, 0));
};

}  // namespace

TEST_F(Aikaleima, VisitIsOneRowFromStartToEndInAPlainSharedDatabase)
{
    se_KirjoitaTiedosto(fe_AikaleimaTyontekijanNimitiedosto(), "Maija");
    se_KirjaaAikaleima("Firma Oy", kansio, "alkoi");
    nyt = klo(9, 30);
    // The name in the file changes during the visit, but the row keeps Maija: the name is taken at
    // the start and the end adds only its time.
    se_KirjoitaTiedosto(fe_AikaleimaTyontekijanNimitiedosto(), "Pekka");
    se_KirjaaAikaleima("Firma Oy", kansio, "päättyi");

    const QList<Leima> rivit = leimat();
    ASSERT_EQ(rivit.size(), 1);
    EXPECT_EQ(rivit[0].ohjelma, "QD");
    EXPECT_EQ(rivit[0].yritys, "Firma Oy");
    EXPECT_EQ(rivit[0].hakemisto, kansio);
    EXPECT_EQ(rivit[0].tekija, "Maija");
    EXPECT_EQ(rivit[0].alkoi, klo(8, 0));
    EXPECT_EQ(rivit[0].paattyi, klo(9, 30));

    jet::Database kanta = jet::Database::open(kansio + "aikleima.oma", jet::OpenMode::ReadOnly);
    // The file is made with the plain sort order, not the Finnish one, and its columns have fixed
    // names and a fixed order.
    EXPECT_FALSE(kanta.finnishCollation());
    QStringList kentat;
    for (const jet::FieldDef& kentta : kanta.fields("Aikaleima")) kentat << kentta.name;
    EXPECT_EQ(kentat, (QStringList{"Ohjelma", "Yritys", "Hakemisto", "Tekijä", "Alkoi", "Päättyi"}));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// Workstations share the company folder through a network drive, where a write-ahead log loses
// rows: the stamps keep a rollback journal, also in a file an earlier version left logged.
TEST_F(Aikaleima, TheStampsKeepARollbackJournal)
{
    const QString polku = kansio + "aikleima.oma";
    for (const bool vanhaLoki : {false, true}) {
        SCOPED_TRACE(vanhaLoki ? "a logged file" : "a new file");
        // Each round starts without the file of the one before. In the second round it is then
        // made by hand, with the write-ahead log on and with the same columns, and the start of a
        // visit has to turn it back.
        QFile::remove(polku);
        if (vanhaLoki) {
            jet::CreateOptions loki;
            loki.finnishCollation = false;
            loki.writeAheadLog = true;
            jet::Database kanta = jet::Database::create(polku, loki);
            kanta.execute("CREATE TABLE Aikaleima (Ohjelma TEXT (255), Yritys TEXT (255), Hakemisto TEXT (255), "
                          "[Tekijä] TEXT (255), Alkoi DATETIME, [Päättyi] DATETIME)");
        }
        se_KirjaaAikaleima("Firma Oy", kansio, "alkoi");
        // In the header of an SQLite file, bytes 18 and 19 hold the write and read versions: 1 for
        // a rollback journal, 2 for a write-ahead log. Reading them from the file shows the mode
        // that is really stored there.
        const QByteArray otsake = readBytes(polku).left(20);
        ASSERT_EQ(otsake.size(), 20);
        EXPECT_EQ(int(otsake[18]), 1) << "rollback journal for writing";
        EXPECT_EQ(int(otsake[19]), 1) << "rollback journal for reading";
        EXPECT_FALSE(QFile::exists(polku + "-wal"));
        se_KirjaaAikaleima("Firma Oy", kansio, "päättyi");
        // The row set and then its database are released, so that nothing holds the file when the
        // next round removes it.
        gAikaleimaRs.reset();
        gAikaleimaKanta.reset();
        EXPECT_EQ(leimat().size(), 1);
    }
}

// Three workstations visit a company for the first time at once: each finds no time-stamp file
// before any has made one, and all three stamp into the one file that was put in place first,
// with nothing of the others' attempts left in the company folder.
TEST_F(Aikaleima, FirstVisitsFromThreeWorkstationsAtOnceAllStampIntoOneFile)
{
    StartedWorkstation toinen;
    StartedWorkstation kolmas;
    // The hook runs at the moment the file is found missing, which is where the workstations are
    // made to wait for each other. The result tells whether the visit got its row open.
    const auto kayntiAlkaa = [this](const std::function<void(const QString&)>& kunEiOle) {
        jet::Database::whenMissing() = kunEiOle;
        se_KirjaaAikaleima("Firma Oy", kansio, "alkoi");
        return gAikaleimaRs != nullptr;
    };
    // The other two go on only after all three have found no file: each meets the test twice, and
    // the test lets neither past the second meeting before both have come to the first.
    const auto kayntiTavatenKahdesti = [this, &kayntiAlkaa](StartedWorkstation& tama) {
        return [this, &tama, &kayntiAlkaa] {
            // The other workstation has a data root of its own, so the folder is first pointed to
            // the one of this test. Otherwise the three would not compete for the same file.
            kansio = onTestsDataRoot(kansio);
            return kayntiAlkaa([&](const QString&) {
                tama.meet();
                tama.meet();
            });
        };
    };
    toinen.start(kayntiTavatenKahdesti(toinen));
    kolmas.start(kayntiTavatenKahdesti(kolmas));
    EXPECT_TRUE(kayntiAlkaa([&](const QString&) {
        // The order of the meetings is what makes the race certain. Meeting one workstation twice
        // in a row would let it go on and make the file before the other had looked for it.
        for (StartedWorkstation* muu : {&toinen, &kolmas, &toinen, &kolmas}) muu->meet();
    }));
    EXPECT_TRUE(toinen.endedWell());
    EXPECT_TRUE(kolmas.endedWell());

    gAikaleimaRs.reset();
    gAikaleimaKanta.reset();
    // One row for each workstation: none of the stamps went into a file that was then replaced by
    // another's.
    EXPECT_EQ(leimat().size(), 3);
    EXPECT_EQ(QDir(kansio).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{"aikleima.oma"});
}

TEST_F(Aikaleima, ABreakSplitsTheVisitAndKeepsTheBusyMarker)
{
    // With this on, the end of a visit removes the busy marker. The break closes a row too but
    // must leave the marker, because the user still holds the company.
    gTutkiVarattu = true;
    writeBytes(merkki(), "Maija");
    se_KirjaaAikaleima(gYrityksenNimi, kansio, "alkoi");
    nyt = klo(10, 0);
    prompts.answer(ui::vbYes);  // start the break
    prompts.answer(ui::vbYes);  // end it
    QString otsikko;
    // Runs while the break window is open inside se_Tauko(). The clock is moved before the click,
    // so the new row starts at 10.10 and the ten minutes of the break belong to neither row.
    modal::answer<QWidget>([&](QWidget& tauko) {
        otsikko = tauko.windowTitle();
        EXPECT_TRUE(gTauolla);
        nyt = klo(10, 10);
        tauko.findChild<QPushButton*>("cmdLopetaTauko")->click();
    });

    se_Tauko();

    EXPECT_EQ(otsikko, QApplication::applicationName() + " - Firma Oy - Tauko");
    EXPECT_FALSE(gTauolla);
    EXPECT_TRUE(QFile::exists(merkki()));
    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text, "Leimaanko tauon alkaneeksi?");
    EXPECT_EQ(prompts.messages[0].title, "Aikaleima tauolle");
    EXPECT_EQ(prompts.messages[1].text, "Leimaanko tauon päättyneeksi?");
    EXPECT_EQ(prompts.messages[1].defaultButton(), 2);

    nyt = klo(11, 0);
    se_KirjaaAikaleima(gYrityksenNimi, kansio, "päättyi");
    // Only the real end of the visit takes the marker away.
    EXPECT_FALSE(QFile::exists(merkki()));
    const QList<Leima> rivit = leimat();
    ASSERT_EQ(rivit.size(), 2);
    EXPECT_EQ(rivit[0].alkoi, klo(8, 0));
    EXPECT_EQ(rivit[0].paattyi, klo(10, 0));
    EXPECT_EQ(rivit[1].alkoi, klo(10, 10));
    EXPECT_EQ(rivit[1].paattyi, klo(11, 0));
}

TEST_F(Aikaleima, EscKeepsTheBreakAndOnlyLopetaTaukoAsksBeforeItEnds)
{
    se_KirjaaAikaleima(gYrityksenNimi, kansio, "alkoi");
    prompts.answer(ui::vbYes);  // start the break
    prompts.answer(ui::vbNo);  // not yet
    modal::answer<QWidget>([&](QWidget& tauko) {
        auto* lopeta = tauko.findChild<QPushButton*>("cmdLopetaTauko");
        // Esc neither closes the window nor asks anything: the one message so far is the question
        // at the start of the break.
        QTest::keyClick(lopeta, Qt::Key_Escape);
        EXPECT_TRUE(tauko.isVisible());
        EXPECT_EQ(prompts.messages.size(), 1);
        // The button asks, and the answer No keeps the break going. The count rises to 2 and stays
        // there, since closing the window asks nothing more.
        lopeta->click();
        EXPECT_TRUE(tauko.isVisible());
        EXPECT_EQ(prompts.messages.size(), 2);
        tauko.close();  // the close box ends the break without a question
        EXPECT_FALSE(tauko.isVisible());
    });

    se_Tauko();

    EXPECT_FALSE(gTauolla);
    EXPECT_EQ(prompts.messages.size(), 2);
    const QList<Leima> rivit = leimat();
    ASSERT_EQ(rivit.size(), 2);
    // Closing the window ended the break and began a new row, which stays open because the visit
    // goes on.
    EXPECT_FALSE(rivit[1].paattyi.isValid());
}

TEST_F(Aikaleima, ABreakNotConfirmedChangesNothing)
{
    se_KirjaaAikaleima(gYrityksenNimi, kansio, "alkoi");
    prompts.answer(ui::vbNo);
    se_Tauko();
    const QList<Leima> rivit = leimat();
    ASSERT_EQ(rivit.size(), 1);
    // The row of the visit is still the only one and still open, so the break closed nothing
    // before it asked.
    EXPECT_FALSE(rivit[0].paattyi.isValid());
    EXPECT_FALSE(gTauolla);
}

TEST_F(Aikaleima, StampsThatCannotBeWrittenLeaveNoTrace)
{
    // With the check off, the end of a visit leaves the busy marker alone.
    gTutkiVarattu = false;
    writeBytes(merkki(), "Maija");
    se_KirjaaAikaleima(gYrityksenNimi, kansio, "päättyi");  // never started
    // The folder does not exist, so there is nowhere to put the stamp. Neither this call nor an
    // end without a start may show a message or make a file.
    se_KirjaaAikaleima(gYrityksenNimi, rootPath("puuttuu/"), "alkoi");
    EXPECT_TRUE(QFile::exists(merkki()));
    EXPECT_FALSE(QFile::exists(kansio + "aikleima.oma"));
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Aikaleima, AProgramEndingWithTheVisitStillOpenExitsCleanly)
{
    // In this style the child process runs the test again from the beginning, with a fixture and a
    // data root of its own.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // Leaving through std::exit skips TearDown, so the child's folder is registered for removal
    // first. The open row and its database are globals and are destroyed during the exit, and the
    // exit code 0 shows that this goes without a crash.
    EXPECT_EXIT(
        {
            removeAtExit(root.path());
            se_KirjaaAikaleima("Firma Oy", kansio, "alkoi");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
