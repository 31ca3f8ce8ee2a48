/*
 * Checks the help actions, the opening of web pages, the start of the remote-support tool and the
 * locale report. A recording launcher stands in for the desktop, so no browser or program is
 * really started. A test writes the addresses into nettiosoitteet.oma in the data root, calls the
 * function and then reads the launcher: opened holds addresses for the default browser, started
 * holds programs with their arguments. The settings have to be written before the call that uses
 * them.
 */
#include "support/modal.h"
#include "yritys_fixture.h"

#include "core/frmpulma.h"
#include "platform/os/environment.h"
#include "platform/os/process.h"
#include "platform/ui/clipboard.h"
#include "shell/ohje.h"

#include <QTemporaryDir>
#include <QGuiApplication>
#include <QPushButton>
#include <QTimer>

namespace {

// Puts the data root one level down, in juuri/, so that the folder above it also lies inside the
// temporary folder and a test can place files there.
class Ohje : public YritysTesti {
protected:
    void SetUp() override
    {
        // The base has to run first: it prepares a data root of its own, and the lines below
        // replace that choice.
        YritysTesti::SetUp();
        // The folder above the data root is searched for the remote-support tool too.
        QDir(root.path()).mkpath(QStringLiteral("juuri"));
        // The path ends with a separator because file and folder names are appended to it
        // directly.
        gJuurenPolku = QDir::toNativeSeparators(rootPath(QStringLiteral("juuri/")));
        gVersio = QStringLiteral("6.0 (1.2.2024)");
    }

    QString juuri(const QString& relative) const { return rootPath(QStringLiteral("juuri/") + relative); }

    // Goes by gJuurenPolku and not juuri(), so it also works in the update test, which moves the
    // data root.
    void settings(const QString& lines)
    {
        writeBytes(QDir(gJuurenPolku).filePath(QStringLiteral("nettiosoitteet.oma")), lines.toLatin1());
    }

    void tickChrome()
    {
        writeBytes(juuri(QStringLiteral("ravarade.oma")), "chkKaytaChromea = 1\r\n");
        // Unloaded so that a form loaded earlier with the old tick cannot stay in use; the tick is
        // then taken from the file just written.
        frmKayttajakohtainenLevyasema::pura();
        settle();
    }

    // An executable file standing for a program of the desktop.
    QString program(const QString& path)
    {
        QDir().mkpath(QFileInfo(path).path());
        writeBytes(path, "#!/bin/sh\n");
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }

    // Gives one string with an address per line, which a failed comparison prints readably.
    std::string openedUrls() const
    {
        QStringList urls;
        for (const QUrl& url : launcher.opened) urls << url.toString();
        return urls.join(u'\n').toStdString();
    }

    // Keeps what would have been opened or started. Setting succeeds to false makes it act as a
    // desktop where nothing can be opened.
    os::RecordingLauncher launcher;
};

// ohjekirjat is the folder address and ohjekirja the file name, and joined they give the manual's
// address. tukihaku ends in a question mark, so the search terms follow it directly.
const QString addresses = QStringLiteral(
    "tuotesivu = https://example.test/ostoreskontra\r\n"
    "paivityspaketti = https://example.test/paivitys.zip\r\n"
    "ohjekirjat = https://example.test/ohjeet/\r\n"
    "ohjekirja = ostoreskontra.pdf\r\n"
    "tukihaku = https://tuki.example.test/haku?\r\n"
    "etatukilataus = https://example.test/etatuki\r\n");

}  // namespace

TEST_F(Ohje, HelpActionsOpenTheirAddressesInTheDefaultBrowser)
{
    settings(addresses);

    // Action 1, the update, is left to a test of its own because it asks a question and ends the
    // program.
    se_OhjeToiminto(0);
    se_OhjeToiminto(3);
    se_OhjeToiminto(2, QStringLiteral("terms=File;not;found+virhe;53"));

    // The address goes out as QUrl has it, which writes unreserved characters such as "_" plainly.
    EXPECT_EQ(openedUrls(),
              (QStringList{QStringLiteral("https://example.test/ostoreskontra"),
                           QStringLiteral("https://example.test/ohjeet/ostoreskontra.pdf"),
                           QStringLiteral("https://tuki.example.test/haku?terms=File;not;found+virhe;53&kutsuja=")
                               + QUrl(fe_UrlKoodattu(os::programName())).toString()
                               + QStringLiteral("&versio=6.0;%281.2.2024%29")})
                  .join(u'\n')
                  .toStdString());
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(Ohje, TheProblemWindowSearchesTheSupportSiteForItsError)
{
    settings(addresses);
    frmPulma window;
    // The handler is queued first because the window waits for the user once shown. The first
    // click searches, and cmdOK then closes the window so that naytaRaportti() can return.
    modal::answer<frmPulma>([](frmPulma& shown) {
        shown.findChild<QPushButton*>(QStringLiteral("cmdNettiNeuvot"))->click();
        shown.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    window.naytaRaportti({QStringLiteral("File not found"), QStringLiteral("terms=File;not;found+virhe;53+1084"), {}});

    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_TRUE(launcher.opened[0].toString().startsWith(
        QStringLiteral("https://tuki.example.test/haku?terms=File;not;found+virhe;53+1084&kutsuja=")));
}

TEST_F(Ohje, TheManualInTheDataRootOpensFromThere)
{
    settings(addresses);
    // A file of the manual's name in the data root wins over the web address, although that
    // address is configured too.
    writeBytes(juuri(QStringLiteral("ostoreskontra.pdf")), "%PDF");

    se_OhjeToiminto(3);

    ASSERT_EQ(launcher.opened.size(), 1);
    EXPECT_EQ(launcher.opened[0], QUrl::fromLocalFile(juuri(QStringLiteral("ostoreskontra.pdf"))));
}

TEST_F(Ohje, WithChromeTickedEveryAddressGoesToTheConfiguredBrowserAsOneArgument)
{
    const QString browser = program(rootPath(QStringLiteral("bin/selain")));
    settings(addresses + QStringLiteral("selain = ") + browser + QStringLiteral("\r\n"));
    tickChrome();

    se_OhjeToiminto(0);
    // The address holds ";" and "&", which a command shell would take as separators. It must
    // arrive whole as the first argument.
    se_OhjeToiminto(2, QStringLiteral("terms=a;b"));

    ASSERT_EQ(launcher.started.size(), 2);
    EXPECT_EQ(launcher.started[0].program, browser);
    EXPECT_EQ(launcher.started[0].arguments, QStringList{QStringLiteral("https://example.test/ostoreskontra")});
    EXPECT_TRUE(launcher.started[1].arguments.value(0).startsWith(
        QStringLiteral("https://tuki.example.test/haku?terms=a;b&kutsuja=")));
    EXPECT_TRUE(launcher.opened.isEmpty());
}

TEST_F(Ohje, AnAddressLeftEmptyOpensNothing)
{
    // No address file has been written in this test, so the action finds no address; the next call
    // shows that blanks alone count as empty too.
    se_OhjeToiminto(0);
    se_AvaaNettisivu(QStringLiteral("  "));
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(Ohje, APageNoBrowserCouldOpenIsToldToTheUser)
{
    // Stays false for both calls: the first failure comes by way of the default browser, the
    // second with Chrome ticked. Each message has to name the address that did not open.
    launcher.succeeds = false;
    se_AvaaNettisivu(QStringLiteral("https://example.test/maakoodit"));
    tickChrome();  // the configured browser is not on this machine
    se_AvaaNettisivu(QStringLiteral("https://example.test/ohje"));

    ASSERT_EQ(prompts.messages.size(), 2);
    EXPECT_EQ(prompts.messages[0].text, QStringLiteral("Verkkosivua ei voitu avata: https://example.test/maakoodit"));
    EXPECT_EQ(prompts.messages[0].flags, ui::vbExclamation);
    EXPECT_EQ(prompts.messages[1].text, QStringLiteral("Verkkosivua ei voitu avata: https://example.test/ohje"));
}

TEST_F(Ohje, UpdateAsksFirstAndLeavesTheOpenCompanyBeforeEnding)
{
    // Moves the data root back up to the temporary folder itself, where company() and ledger()
    // create their folders.
    gJuurenPolku = QDir::toNativeSeparators(root.path()) + QDir::separator();
    gTutkiVarattu = true;
    // The backup at leaving goes to the user's drive, as in use, apart from the data root.
    QTemporaryDir drive;
    os::setDriveRoot(drive.path());
    company(QStringLiteral("alfa"), QStringLiteral("Alfa Ky"));
    ledger(QStringLiteral("alfa"));
    settings(addresses);
    frmYritykset* list = frmYritykset::lataa();
    select(list, QStringLiteral("Alfa Ky"));
    list->findChild<QPushButton*>(QStringLiteral("cmdSiirryYritykseen"))->click();
    settle();
    ASSERT_NE(frmMDI::ladattu(), nullptr);
    ASSERT_TRUE(marker(QStringLiteral("alfa")));

    // No must change nothing: no address is opened and the company stays open.
    prompts.answer(ui::vbNo);
    se_OhjeToiminto(1);
    EXPECT_TRUE(launcher.opened.isEmpty());
    EXPECT_NE(frmMDI::ladattu(), nullptr);

    prompts.answer(ui::vbYes);
    se_OhjeToiminto(1);
    settle();

    // Leaving the company ends with the backup offer.
    ASSERT_EQ(prompts.messages.size(), 3);
    // Message 0 is the question answered No, message 1 the same question answered Yes, and message
    // 2 the backup offer made on leaving.
    EXPECT_EQ(prompts.messages[2].text, QStringLiteral("Tallennetaanko lisäksi toinen varmuuskopio ?"));
    EXPECT_EQ(prompts.messages[1].text,
              QStringLiteral("Ohjelma sammutetaan, jotta päivitys voidaan asentaa sen tilalle.\nJatketaanko?"));
    EXPECT_EQ(prompts.messages[1].title, QStringLiteral("Päivitä ohjelma netistä"));
    EXPECT_EQ(prompts.messages[1].flags, ui::vbYesNo | ui::vbQuestion);
    EXPECT_EQ(openedUrls(), "https://example.test/paivitys.zip");
    EXPECT_EQ(frmMDI::ladattu(), nullptr);
    // Leaving properly removes the in-use marker and finishes the one stamp written on entry, so
    // the company is free when the program ends.
    EXPECT_FALSE(marker(QStringLiteral("alfa")));
    ASSERT_EQ(stamps(QStringLiteral("alfa")).size(), 1);
    EXPECT_TRUE(stamps(QStringLiteral("alfa"))[0].paattynyt);
}

TEST_F(Ohje, RemoteSupportStartsTheToolFromItsPlaceOrOpensItsDownload)
{
    struct Case {
        const char* name;
        QStringList tools;  // relative to the temporary root; the data root is "juuri"
        bool cloud;
        const char* started;  // empty: the download address opens
    };
    const Case cases[] = {
        {"no tool anywhere", {}, false, ""},
        {"beside the data root", {"juuri/etatuki.exe"}, false, "juuri/etatuki.exe"},
        {"above the data root wins", {"juuri/etatuki.exe", "ravarade/etatuki.exe"}, false, "ravarade/etatuki.exe"},
        {"the user's copy in the cloud", {"juuri/etatuki.exe", "ravarade/etatuki.exe"}, true, "ravarade/etatuki.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tools and launcher records of the previous case are cleared, or a leftover copy would be
        // found in a case that expects none.
        QDir(rootPath(QStringLiteral("ravarade"))).removeRecursively();
        QFile::remove(juuri(QStringLiteral("etatuki.exe")));
        for (const QString& tool : c.tools) program(rootPath(tool));
        gPilvi = c.cloud ? QStringLiteral("zv") : QString();
        // The parameter line is split at the blank, so "--tunnus 123" reaches the tool as two
        // arguments.
        settings(addresses + QStringLiteral("etatukiparametrit = --tunnus 123\r\n"));
        launcher.opened.clear();
        launcher.started.clear();

        sremo_KaynnistaAsenna();

        if (QString::fromLatin1(c.started).isEmpty()) {
            EXPECT_EQ(openedUrls(), "https://example.test/etatuki");
            EXPECT_TRUE(launcher.started.isEmpty());
        } else {
            ASSERT_EQ(launcher.started.size(), 1);
            // Compared as QFileInfo, so that two spellings of the same path count as equal.
            EXPECT_EQ(QFileInfo(launcher.started[0].program), QFileInfo(rootPath(QString::fromLatin1(c.started))));
            EXPECT_EQ(launcher.started[0].arguments, (QStringList{QStringLiteral("--tunnus"), QStringLiteral("123")}));
        }
    }
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(Ohje, LocaleReportShowsFormatsAndFoldersAndCopiesOnlyOnYes)
{
    // A known text on the clipboard shows that answering No leaves it alone.
    ui::clipboard().setText(QStringLiteral("ennallaan"));
    prompts.answer(ui::vbNo);
    se_NaytaMaaAsetukset();
    EXPECT_EQ(ui::clipboard().text(), QStringLiteral("ennallaan"));

    prompts.answer(ui::vbYes);
    se_NaytaMaaAsetukset();

    ASSERT_EQ(prompts.messages.size(), 2);
    const ui::Message& box = prompts.messages[1];
    EXPECT_EQ(box.title, QStringLiteral("MAA -ASETUKSIA JA YMPÄRISTÖMUUTTUJIA"));
    EXPECT_EQ(box.flags, ui::vbYesNo | ui::vbQuestion);
    EXPECT_TRUE(box.text.endsWith(QStringLiteral("\n\nKopioidaanko leikepöydälle?")));
    const QString report = ui::clipboard().text();
    // The copied report is the box's text without the closing question.
    EXPECT_EQ(report + QStringLiteral("\n\nKopioidaanko leikepöydälle?"), box.text);
    const QStringList lines = report.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Pvm ja klo: ")
                                    + QDate::currentDate().toString(QStringLiteral("d.M.yyyy"))));
    // Grouped by blanks, with the decimal comma; where the sign stands is the format routine's.
    ASSERT_GE(lines.size(), 8);
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" 12 345,67")) && lines[3].endsWith(QStringLiteral(" 12 345,67")));
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("123 456 789,12"))
                && lines[6].endsWith(QStringLiteral("123 456 789,12")));
    QStringList withoutBlanks;
    for (const QString& line : lines.mid(1, 7)) withoutBlanks << QString(line).remove(u' ');
    EXPECT_EQ(withoutBlanks.join(u'|').toStdString(),
              "|Numeromuoto:12345,67|Neg.nromuoto:-12345,67||Numeromuoto:123456789,12|Neg.nromuoto:-123456789,12|");
    EXPECT_TRUE(lines.contains(QStringLiteral("gJuurenPolku = ") + gJuurenPolku));
    EXPECT_TRUE(lines.contains(QStringLiteral("gQYProjekti = QD")));
    // The drive Z: stands for the drive root, which is there: cloud mode could be set up.
    EXPECT_TRUE(lines.contains(QStringLiteral("Pilvi = ehkäzv")));
    EXPECT_TRUE(
        lines.contains(QStringLiteral("%USERPROFILE%: ") + os::environmentVariable(QStringLiteral("USERPROFILE"))));
    EXPECT_TRUE(report.endsWith(QStringLiteral("\nVersio:6.0 (1.2.2024)")));
}
