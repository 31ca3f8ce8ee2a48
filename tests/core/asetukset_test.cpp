/*
 * Tests the line-based settings files, their locking and the saving of forms, grid columns and
 * window placement into them. A test puts known bytes into a file under the data root, calls the
 * reader or writer and compares the file, the controls or the returned text. Tests with two
 * writers run a second workstation and use hooks at the moments of waiting and placing to fix the
 * order of events. Failures are read from the recorded problems and messages, which tells a
 * reported failure from a silent one.
 */
#include "support/cputime.h"
#include "support/saved_variables.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/os/codepage.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/lockedfile.h"
#include "platform/ui/window_helpers.h"
#include "platform/vb/error.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <chrono>
#include <functional>
#include <utility>

namespace {

// The files hold one byte a character, so expected text with letters such as Ä must pass through
// here before it is compared with raw bytes.
QByteArray ansi(const QString& text)
{
    return os::encode(text, os::CodePage::Windows1252);
}

// The three helpers share one default file name, so a test that names no file writes, changes and
// reads the same one.
class Asetukset : public TestEnv {
protected:
    QString file(const QString& name = QStringLiteral("testi.oma")) const { return rootPath(name); }
    void write(const QString& text, const QString& name = QStringLiteral("testi.oma"))
    {
        writeBytes(file(name), ansi(text));
    }
    QString contents(const QString& name = QStringLiteral("testi.oma")) const
    {
        return os::decode(readBytes(file(name)), os::CodePage::Windows1252);
    }
};

// The member file holds the whole text of the settings file, not its name.
struct ReadCase {
    const char* name;
    QString file;
    QString key;
    QString expected;
};

// The separator is exactly " = " and the key must begin its line. The value starts after the first
// separator, so "txtKysely = a = b" gives "a = b". The first line with the key decides even when
// its value is empty: a later "txtNimi = Oy" is not looked at. Both readers must agree in each
// case.
TEST_F(Asetukset, ReadFindsTheFirstLineOfTheKey)
{
    const ReadCase cases[] = {
        {"case ignored", "txtnimi = Oy\r\n", "TXTNIMI", "Oy"},
        {"key trimmed", "txtNimi = Oy\r\n", "  txtNimi ", "Oy"},
        {"no blanks around =", "txtNimi=Oy\r\n", "txtNimi", ""},
        {"two blanks before =", "txtNimi  = Oy\r\n", "txtNimi", ""},
        {"blank before key", " txtNimi = Oy\r\n", "txtNimi", ""},
        {"first line decides", "txtNimi = \r\ntxtNimi = Oy\r\n", "txtNimi", ""},
        {"value trimmed", "txtNimi =  a b  \r\n", "txtNimi", "a b"},
        {"value holds ' = '", "txtKysely = a = b\r\n", "txtKysely", "a = b"},
        {"letters outside ASCII", "NÄKYY3 = -1\r\n", "näkyy3", "-1"},
        {"LF line ends", "a = 1\nb = 2\n", "b", "2"},
        {"CR line ends", "a = 1\rb = 2", "b", "2"},
        {"key absent", "a = 1\r\n", "b", ""},
    };
    for (const ReadCase& c : cases) {
        write(c.file);
        EXPECT_EQ(fe_LueAsetus(file(), {}, c.key), c.expected) << c.name;
        EXPECT_EQ(fe_LueIni(file(), {}, c.key), c.expected) << c.name;
    }
}

TEST_F(Asetukset, MissingFileReadsEmptyWithoutReport)
{
    EXPECT_EQ(fe_LueAsetus(file(), {}, QStringLiteral("a")), QString());
    EXPECT_EQ(fe_LueIni(file(), {}, QStringLiteral("a")), QString());
    // A relative path also reads as empty and is not reported.
    EXPECT_EQ(fe_LueIni(QStringLiteral("suhteellinen.oma"), {}, QStringLiteral("a")), QString());
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// A pipe or a device where a settings file should be reads as a missing file at once, a huge
// file only in part, and a file saved with a UTF-8 byte-order mark as UTF-8.
TEST_F(Asetukset, OnlyRegularFilesAreReadAndOnlyInPart)
{
    // Opening a pipe that has no writer normally blocks, so a reader that did not check the kind
    // of file first would hang here.
    ASSERT_EQ(mkfifo(file(QStringLiteral("putki.oma")).toLocal8Bit().constData(), 0600), 0);
    // The check has to look at what the link leads to, not at the link itself.
    ASSERT_TRUE(QFile::link(file(QStringLiteral("putki.oma")), file(QStringLiteral("linkki.oma"))));
    // Processor time is measured rather than clock time, so a busy machine does not fail the test.
    const qint64 start = threadCpuMs();
    for (const QString& name : {QStringLiteral("putki.oma"), QStringLiteral("linkki.oma")}) {
        EXPECT_EQ(fe_LueAsetus(file(name), {}, QStringLiteral("a")), QString()) << name.toStdString();
        EXPECT_EQ(fe_LueEnsimmainenRivi(file(name)), QString()) << name.toStdString();
        EXPECT_EQ(fe_LueIni(file(name), {}, QStringLiteral("a")), QString()) << name.toStdString();
    }
    {
        // The block closes the file before it is read. The key stands at the very start, so a
        // reader that takes only the first part still finds it.
        QFile huge(file(QStringLiteral("valtava.oma")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        huge.write("a = 1\r\n");
        ASSERT_TRUE(huge.resize(qint64(1) << 32));  // sparse: four gigabytes of zero bytes
    }
    EXPECT_EQ(fe_LueAsetus(file(QStringLiteral("valtava.oma")), {}, QStringLiteral("a")), QStringLiteral("1"));
    EXPECT_LT(threadCpuMs() - start, 2000);

    // Without the three mark bytes the text would be taken as Windows-1252, where the two UTF-8
    // bytes of Ä are two characters. The mark itself must not become part of the key or of the
    // first line.
    writeBytes(file(), QByteArray("\xEF\xBB\xBF") + QStringLiteral("txtNimi = Äijälä Oy\r\n").toUtf8());
    EXPECT_EQ(fe_LueAsetus(file(), {}, QStringLiteral("txtNimi")), QStringLiteral("Äijälä Oy"));
    EXPECT_EQ(fe_LueEnsimmainenRivi(file()), QStringLiteral("txtNimi = Äijälä Oy"));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

// An absent file and an empty one are separate cases, so before is optional. The value written is
// "uusi" in each case.
struct WriteCase {
    const char* name;
    std::optional<QString> before;  // nullopt: no file
    QString key;
    QString after;
};

// Only the first line of the key is replaced, and it takes the key as the caller gave it, without
// blanks around it. The file is rewritten with CR LF throughout: "a = 1\nk = 2" becomes "a =
// 1\r\nk = uusi\r\n", the last line gaining an end as well.
TEST_F(Asetukset, WriteReplacesTheLineReadersFind)
{
    const WriteCase cases[] = {
        {"missing file", std::nullopt, "k", "k = uusi\r\n"},
        {"empty file", "", "k", "k = uusi\r\n"},
        {"first of two lines replaced", "a = 1\r\nk = 2\r\nb = 3\r\nk = 4\r\n", "k",
         "a = 1\r\nk = uusi\r\nb = 3\r\nk = 4\r\n"},
        {"absent key appended", "a = 1\r\nvapaa rivi\r\n", "k", "a = 1\r\nvapaa rivi\r\nk = uusi\r\n"},
        {"key in other case", "K = vanha\r\n", "k", "k = uusi\r\n"},
        {"key given with blanks", "k = vanha\r\n", " k ", "k = uusi\r\n"},
        {"LF input written with CR LF", "a = 1\nk = 2", "k", "a = 1\r\nk = uusi\r\n"},
    };
    for (const WriteCase& c : cases) {
        // Lets a case with no file start without the one the case before it left.
        QFile::remove(file());
        if (c.before) write(*c.before);
        se_IniKirjoita(file(), {}, c.key, QStringLiteral("uusi"));
        EXPECT_EQ(contents(), c.after) << c.name;
        EXPECT_EQ(fe_LueAsetus(file(), {}, c.key), QStringLiteral("uusi")) << c.name;
    }
    // Nothing but the settings file may remain, so a helper file used while writing has to be
    // gone.
    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files), QStringList{QStringLiteral("testi.oma")});
}

// A settings path that leads to a pipe, directly or through a link, is left as it is and the
// failure reported; a link to a file elsewhere stays a link, its file getting the new content.
TEST_F(Asetukset, WritersLeaveAnythingButRegularFilesAsTheyAre)
{
    expectProblemReports();
    QDir(root.path()).mkpath(QStringLiteral("muualla"));
    const QString pipe = file(QStringLiteral("putki.oma"));
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(pipe, file(QStringLiteral("putkeen.oma"))));
    // The target of this link does not exist, and writing through the link must not create it.
    ASSERT_TRUE(QFile::link(file(QStringLiteral("ei-ole.oma")), file(QStringLiteral("tyhjaan.oma"))));
    for (const QString& name :
         {QStringLiteral("putki.oma"), QStringLiteral("putkeen.oma"), QStringLiteral("tyhjaan.oma")}) {
        SCOPED_TRACE(name.toStdString());
        prompts.problems.clear();
        se_IniKirjoita(file(name), {}, QStringLiteral("k"), QStringLiteral("v"));
        se_KirjoitaTiedosto(file(name), QStringLiteral("1"));
        // Two writers were called but only one report is expected: se_IniKirjoita reports its
        // failure, while se_KirjoitaTiedosto fails silently.
        EXPECT_EQ(prompts.problems.size(), 1);
    }
    struct stat status {};
    // lstat looks at the name itself and does not follow links, so it shows whether the pipe is
    // still what stands there.
    ASSERT_EQ(::lstat(pipe.toLocal8Bit().constData(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
    EXPECT_EQ(QFileInfo(file(QStringLiteral("putkeen.oma"))).symLinkTarget(), pipe);
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("ei-ole.oma"))));

    const QString elsewhere = file(QStringLiteral("muualla/kohde.oma"));
    write(QStringLiteral("a = 1\r\n"), QStringLiteral("muualla/kohde.oma"));
    // Putting a new file in place under the link's own name would turn the link into a plain file.
    // The write must go to the target instead, and the listing at the end shows that no helper
    // file stays beside it.
    ASSERT_TRUE(QFile::link(elsewhere, file()));
    se_IniKirjoita(file(), {}, QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(QFileInfo(file()).symLinkTarget(), elsewhere);
    EXPECT_EQ(contents(QStringLiteral("muualla/kohde.oma")), QStringLiteral("a = 1\r\nk = v\r\n"));
    EXPECT_EQ(QDir(root.path() + QStringLiteral("/muualla")).entryList(QDir::Files), QStringList{"kohde.oma"});
}

// Two workstations change two keys of one settings file at once: the second comes while the first
// has read the file and not yet put the changed one in place. It waits for the first and reads
// what that one wrote, so that both changes stay, whatever name of the file it came by: the file's
// own, a link to it, a link to a link, a linked folder, a path through "..". Two companies may share
// one settings file so.
TEST_F(Asetukset, TwoWritersAtOnceKeepEachOthersChangesWhateverNameTheyCameBy)
{
    QDir(root.path()).mkpath(QStringLiteral("ala"));
    ASSERT_TRUE(QFile::link(file(), file(QStringLiteral("linkki.oma"))));
    ASSERT_TRUE(QFile::link(file(QStringLiteral("linkki.oma")), file(QStringLiteral("linkin_linkki.oma"))));
    ASSERT_TRUE(QFile::link(root.path(), file(QStringLiteral("ala/juuri"))));
    // The first writer uses the plain name in each round, the second one of these. A lock taken on
    // the path as written would treat them as different files and let both write at once.
    const QString names[] = {QStringLiteral("testi.oma"), QStringLiteral("linkki.oma"), QStringLiteral("linkin_linkki.oma"),
                             QStringLiteral("ala/juuri/testi.oma"), QStringLiteral("ala/../testi.oma")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        write(QStringLiteral("vanha = 0\r\n"));
        StartedWorkstation toinen;
        bool odottaa = false;
        os::FileLock::beforeWaiting() = [&](const QString&) {
            // Waiting may call the hook more than once, but the first writer meets only once more;
            // a further meeting would have no partner.
            if (std::exchange(odottaa, true)) return;
            toinen.meet();
        };
        // The order of a round: the first writer reads the file and stops at its placing hook,
        // where its first meeting lets the second start. The second finds the file taken, and its
        // waiting hook makes the second meeting. That lets the first put its file in place and
        // give up its turn, after which the second reads the new content and adds its own line.
        toinen.start([&] {
            toinen.meet();
            se_IniKirjoita(file(name), {}, QStringLiteral("toinen"), QStringLiteral("2"));
            return true;
        });
        os::beforePlacing() = [&](const QString&) {
            toinen.meet();  // the second writes now
            toinen.meet();  // it waits for this one, or it has written
        };
        se_IniKirjoita(file(), {}, QStringLiteral("ensimmainen"), QStringLiteral("1"));
        // The hook refers to this round's toinen, so it must not outlive the round.
        os::beforePlacing() = {};
        EXPECT_TRUE(toinen.endedWell());
        // With "ensimmainen" before "toinen", the second writer must have read the file after the
        // first had placed it. Had it read earlier, the first one's line would be missing.
        EXPECT_EQ(contents(), QStringLiteral("vanha = 0\r\nensimmainen = 1\r\ntoinen = 2\r\n"));
    }
}

// Two workstations write 200 keys each into one settings file at once: every change is read and
// written in the file's turn, so none of the 400 values is lost.
TEST_F(Asetukset, TwoWorkstationsWritingManyKeysLoseNone)
{
    constexpr int avaimia = 200;
    // The keys are a0 to a199 and b0 to b199, so the two sides never write the same key and any
    // missing line is a lost change.
    const auto kirjoita = [&](const QString& asema) {
        for (int i = 0; i < avaimia; ++i) se_IniKirjoita(file(), {}, asema + QString::number(i), QString::number(i));
    };
    StartedWorkstation toinen;
    toinen.start([&] {
        // Both sides meet before their first write, so that the two loops overlap.
        toinen.meet();
        kirjoita(QStringLiteral("b"));
        // Problems met on the second side are passed back as its result, which endedWell checks.
        return prompts.problems.isEmpty();
    });
    toinen.meet();
    kirjoita(QStringLiteral("a"));
    EXPECT_TRUE(toinen.endedWell());
    EXPECT_TRUE(prompts.problems.isEmpty());
    const QString sisalto = contents();
    QStringList puuttuvat;
    for (const QString& asema : {QStringLiteral("a"), QStringLiteral("b")})
        for (int i = 0; i < avaimia; ++i) {
            // The second arg fills both places marked %2: for "a" and 17 the line is "a17 = 17".
            // The line end is part of the search.
            const QString rivi = QStringLiteral("%1%2 = %2\r\n").arg(asema).arg(i);
            if (!sisalto.contains(rivi)) puuttuvat << rivi.trimmed();
        }
    EXPECT_EQ(puuttuvat, QStringList());
    // Exactly 400 line ends means that no key was appended twice and no stray line came in.
    EXPECT_EQ(sisalto.count(QStringLiteral("\r\n")), 2 * avaimia);
}

// A writer that cannot have the file's turn within the wait writes nothing: error 70 naming the
// file, for a change of a key, a one-value file and a save of a whole form alike.
TEST_F(Asetukset, ATurnNotHadInTheWaitIsError70NamingTheFile)
{
    expectProblemReports();
    write(QStringLiteral("a = 1\r\n"));
    // A short wait, since each writer below has to sit it out before it gives up.
    os::setFileLockWait(std::chrono::milliseconds(20));
    {
        // Held by this same process, the lock must still keep the writers out. The block ends it
        // before the content is checked.
        const os::SettingsLock toisen(os::nativePath(file()));
        try {
            // This function throws its error to the caller, while the se_ functions below catch
            // theirs and tell the user.
            kirjoitaYksiArvo(file(), QStringLiteral("x"));
            ADD_FAILURE() << "written without the turn";
        } catch (const vb::Error& virhe) {
            EXPECT_EQ(virhe.number(), 70);
            EXPECT_TRUE(virhe.description().contains(QDir::toNativeSeparators(file()))) << virhe.description().toStdString();
        }
        se_IniKirjoita(file(), {}, QStringLiteral("k"), QStringLiteral("v"));
        QWidget lomake;
        ui::control<QLineEdit>(&lomake, QStringLiteral("txtNimi"))->setText(QStringLiteral("uusi"));
        se_TallennaLomakkeenOletukset(file(), &lomake);
        // The single problem comes from the key change; the failed form save shows a message box
        // of its own instead.
        ASSERT_EQ(prompts.problems.size(), 1);
        EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("(virhe 70)")));
        EXPECT_EQ(prompts.messages.size(), 1) << "the form's save box";
    }
    os::setFileLockWait({});
    EXPECT_EQ(contents(), QStringLiteral("a = 1\r\n"));
}

// A settings or counter file of the shared data root or a company folder that is a link to a file
// outside the data root is not written through, also where the link leads into the user's own
// folder (the home folder): the write is refused with 70 and the file keeps its content. A file of
// the user's own folder may lead to another file there.
TEST_F(Asetukset, WritesFollowALinkOfTheDataRootOnlyIntoTheDataRoot)
{
    expectProblemReports();
    QTemporaryDir home;
    // The user's own folder now lies in a temporary folder apart from the data root, so a link to
    // .bashrc leads out of the data root.
    os::setDriveRoot(home.path());
    const QString target = home.filePath(QStringLiteral(".bashrc"));
    writeBytes(target, "a = 1\r\n");
    openCompany(QStringLiteral("firma"));
    const QString counter = file(QStringLiteral("firma/tosno.oma"));
    // One link stands in the shared root and one in a company folder, as the rule covers both.
    for (const QString& link : {file(QStringLiteral("perus.oma")), counter})
        ASSERT_TRUE(QFile::link(target, link));

    se_IniKirjoita(file(QStringLiteral("perus.oma")), {}, QStringLiteral("txtUusi"), QStringLiteral("1"));
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("(virhe 70)")));
    EXPECT_TRUE(prompts.problems[0].step.startsWith(QStringLiteral("Vaihe: tiedosto:")));
    expectVbError(70, [&] { kirjoitaYksiArvo(counter, QStringLiteral("1")); }, "counter");
    // Refused like the call before it, but silently; the problem count checked at the end is still
    // one.
    se_KirjoitaTiedosto(counter, QStringLiteral("2"));
    EXPECT_EQ(readBytes(target), QByteArray("a = 1\r\n"));
    EXPECT_EQ(QFileInfo(counter).symLinkTarget(), target);

    QDir(home.path()).mkpath(QStringLiteral("ravarade"));
    const QString own = home.filePath(QStringLiteral("ravarade/ttnimi.oma"));
    // The same target as before, but this link starts in the user's own folder, and so the write
    // follows it.
    ASSERT_TRUE(QFile::link(target, own));
    se_KirjoitaTiedosto(own, QStringLiteral("xx"));
    EXPECT_EQ(readBytes(target), QByteArray("xx\r\n"));
    EXPECT_EQ(prompts.problems.size(), 1);
    // The temporary home folder is deleted when the test ends, so the drive root is set back
    // before that.
    os::setDriveRoot(root.path());
}

// A file longer than the readers take is not written back cut: the key is refused and reported.
TEST_F(Asetukset, AFileOverTheReadLimitIsKeptWhole)
{
    expectProblemReports();
    // The long middle line takes the file past the limit, and "b = 2" lies beyond it: rewriting
    // only the part that was read would lose that line.
    const QByteArray bytes = QByteArray("a = 1\r\n") + QByteArray(5 * 1024 * 1024, 'x') + "\r\nb = 2\r\n";
    writeBytes(file(), bytes);
    se_IniKirjoita(file(), {}, QStringLiteral("k"), QStringLiteral("v"));
    EXPECT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(readBytes(file()), bytes);
}

// The euro sign tells the code page: it is byte 80 in Windows-1252 and does not exist in Latin-1.
// Ä is C4, Å is C5 and ¿ is BF.
TEST_F(Asetukset, WriteIsByteExactWindows1252)
{
    se_IniKirjoita(file(), {}, QStringLiteral("NÄKYY0"), QStringLiteral("Å€¿"));
    EXPECT_EQ(readBytes(file()), QByteArray("N\xC4KYY0 = \xC5\x80\xBF\r\n"));
}

TEST_F(Asetukset, FailedWriteIsReportedWithItsStep)
{
    expectProblemReports();
    const QString target = rootPath(QStringLiteral("puuttuu/testi.oma"));
    se_IniKirjoita(target, QStringLiteral("L"), QStringLiteral("k"), QStringLiteral("v"));
    ASSERT_EQ(prompts.problems.size(), 1);
    // The step text names the file, section, key and value, and last the folder for the helper
    // file, which is the target's own folder.
    EXPECT_EQ(prompts.problems[0].step,
              QStringLiteral("Vaihe: tiedosto:") + target
                  + QStringLiteral(", lohko:L, avain:k = , arvo:v, aputiedosto:")
                  + rootPath(QStringLiteral("puuttuu/")));
    // 76 is Visual Basic's "Path not found".
    EXPECT_EQ(vb::Err().Number, 76);
}

// The member perus holds one line of perus.oma; the test adds the line end.
struct CompanyCase {
    const char* name;
    QString perus;
    QString key;
    QString expected;
};

// Ten characters is a least width, not a cut: "abc" gets seven blanks, an absent value becomes ten
// blanks and twelve digits stay as they are. Finding the key ignores case, but the choice to pad
// does not, so "txtmaksajantunnus" finds "abc" and returns it without blanks.
TEST_F(Asetukset, CompanySettingPadsPayerIdentifiers)
{
    openCompany();
    const CompanyCase cases[] = {
        {"short payer id padded", "txtMaksajanTunnus1 = abc", "txtMaksajanTunnus1", "abc       "},
        {"absent payer id is ten blanks", "", "txtMaksajanTunnus", "          "},
        {"long payer id unchanged", "txtMaksajanTunnus = 123456789012", "txtMaksajanTunnus", "123456789012"},
        {"other case not padded", "txtMaksajanTunnus = abc", "txtmaksajantunnus", "abc"},
        {"other keys not padded", "txtNimi = Oy ", "txtNimi", "Oy"},
    };
    for (const CompanyCase& c : cases) {
        // The file changes between calls while the company stays open, so a value kept from an
        // earlier case would show up as a wrong result.
        writeBytes(QDir(gYrityksenHakemisto).filePath(QStringLiteral("perus.oma")), ansi(c.perus + "\r\n"));
        EXPECT_EQ(gPT(c.key), c.expected) << c.name;
    }
}

class TempFolder : public Asetukset {
protected:
    // A folder of the workstation's, in a hidden folder of the data root: a company's is not.
    QString tyoasema(const QString& relative) const { return rootPath(QStringLiteral(".tyoasema/") + relative); }

    // The test changes these variables for the whole process, HOME included, so their values are
    // saved for as long as the fixture lives.
    const SavedVariables variables_{"TEMP", "TMP", "TMPDIR", "HOME"};
};

// The workstation's folder for temporary files is the platform's: TEMP, TMP, then TMPDIR, else
// /tmp; one that cannot be used gives way to the next, and the home folder, the data root and a
// folder inside it (a company folder, at any depth) are never used, whatever path or link leads
// to them: ".." after a link leads above the folder the link leads to, not back beside the link.
TEST_F(TempFolder, IsThePlatformsNeverHomeTheDataRootOrACompanyFolder)
{
    for (const char* kansio : {".tyoasema/temp", ".tyoasema/koti", ".tyoasema/tmpdir", "yritys/ala/syva"})
        QDir(root.path()).mkpath(kansio);
    writeBytes(tyoasema(QStringLiteral("tiedosto")), "");
    ASSERT_TRUE(QFile::link(rootPath(QStringLiteral("yritys")), tyoasema(QStringLiteral("yritykseen"))));
    ASSERT_TRUE(QFile::link(rootPath(QStringLiteral("yritys/ala")), tyoasema(QStringLiteral("alakansioon"))));
    ASSERT_TRUE(QFile::link(QDir::cleanPath(gJuurenPolku), tyoasema(QStringLiteral("juureen"))));
    QDir().mkpath(tyoasema(QStringLiteral("temp/sisalla")));
    // Used as "sisaan/..", this link tells two ways of resolving a path apart. The file system
    // goes to temp/sisalla and up to temp, which is allowed; shortening the text alone would give
    // .tyoasema. In the same way "alakansioon/.." is really the company folder yritys, which must
    // be passed over.
    ASSERT_TRUE(QFile::link(tyoasema(QStringLiteral("temp/sisalla")), tyoasema(QStringLiteral("sisaan"))));
    qputenv("HOME", tyoasema(QStringLiteral("koti")).toUtf8());
    const QString muu = tyoasema(QStringLiteral("temp"));
    const QString tmpdir = tyoasema(QStringLiteral("tmpdir"));
    // A null string means that the variable is unset, while two blanks mean that it is set but
    // blank. In the cases that pass over a folder TEMP holds the unusable one and TMP is unset, so
    // the search must go on to TMPDIR.
    const struct {
        const char* nimi;
        QString temp;
        QString tmp;
        QString tmpdir;
        QString odotettu;
    } tapaukset[] = {
        {"TEMP first", muu, tmpdir, tmpdir, muu},
        {"TMP when TEMP is blank", QStringLiteral("  "), muu, tmpdir, muu},
        {"TMPDIR when both are unset", {}, {}, tmpdir, tmpdir},
        {"/tmp when none is set", {}, {}, {}, QStringLiteral("/tmp")},
        {"past a missing folder", tyoasema(QStringLiteral("ei-ole")), {}, tmpdir, tmpdir},
        {"past a file", tyoasema(QStringLiteral("tiedosto")), {}, tmpdir, tmpdir},
        {"past the home folder", tyoasema(QStringLiteral("koti")), {}, tmpdir, tmpdir},
        {"past the data root", QDir::cleanPath(gJuurenPolku), {}, tmpdir, tmpdir},
        {"past a company folder", rootPath(QStringLiteral("yritys")), {}, tmpdir, tmpdir},
        {"past a folder deep in a company folder", rootPath(QStringLiteral("yritys/ala/syva")), {}, tmpdir, tmpdir},
        {"past a link to a company folder", tyoasema(QStringLiteral("yritykseen")), {}, tmpdir, tmpdir},
        {"past a link into a company folder", tyoasema(QStringLiteral("alakansioon")), {}, tmpdir, tmpdir},
        {"past a link to the data root", tyoasema(QStringLiteral("juureen")), {}, tmpdir, tmpdir},
        {"past a relative path", QStringLiteral("temp"), {}, tmpdir, tmpdir},
        {"past the company folder above a link's target", tyoasema(QStringLiteral("alakansioon/..")), {}, tmpdir, tmpdir},
        {"the folder above a link's target", tyoasema(QStringLiteral("sisaan/..")), {}, tmpdir, muu},
    };
    for (const auto& t : tapaukset) {
        SCOPED_TRACE(t.nimi);
        const std::pair<const char*, QString> muuttujat[] = {{"TEMP", t.temp}, {"TMP", t.tmp}, {"TMPDIR", t.tmpdir}};
        // The test is isNull and not isEmpty, which would also unset a variable meant to be set to
        // an empty text.
        for (const auto& [nimi, arvo] : muuttujat) arvo.isNull() ? qunsetenv(nimi) : qputenv(nimi, arvo.toUtf8());
        // The returned folder ends with a separator, so callers can add a file name directly.
        EXPECT_EQ(fe_TempHakemisto(), QDir::toNativeSeparators(t.odotettu + u'/'));
    }
}

TEST_F(Asetukset, OneValueFiles)
{
    se_KirjoitaTiedosto(file(), QStringLiteral("123"));
    EXPECT_EQ(readBytes(file()), QByteArray("123\r\n"));
    // The folder does not exist, yet nothing is reported: this writer fails silently, unlike
    // se_IniKirjoita.
    se_KirjoitaTiedosto(rootPath(QStringLiteral("puuttuu/x.oma")), QStringLiteral("1"));
    EXPECT_TRUE(prompts.problems.isEmpty() && prompts.messages.isEmpty());

    // Each of the three line ends closes the first line, and bytes above ASCII are read as
    // Windows-1252. A blank first line is returned as empty and not skipped, as the last pair
    // shows.
    const std::pair<QByteArray, QString> firstLines[] = {
        {"a\r\nb\r\n", "a"}, {"a\nb", "a"}, {"a\rb", "a"}, {"\xE4ij\xE4", "äijä"}, {"", ""}, {"\r\nb", ""},
    };
    for (const auto& [bytes, expected] : firstLines) {
        writeBytes(file(), bytes);
        EXPECT_EQ(fe_LueEnsimmainenRivi(file()), expected) << bytes.constData();
    }
    EXPECT_EQ(fe_LueEnsimmainenRivi(rootPath(QStringLiteral("ei-ole.oma"))), QString());
}

// A dialog with one control of each kind that is saved, some in a frame, plus a control array.
struct Dialog {
    // The order of creation here is the order of the lines in savedDialog, so moving a control
    // changes the expected file. The label, the frame and the button are there to show that they
    // add no line.
    Dialog()
    {
        window.setObjectName(QStringLiteral("frmTesti"));
        nimi = ui::control<QLineEdit>(&window, QStringLiteral("txtNimi"));
        tyhja = ui::control<QLineEdit>(&window, QStringLiteral("txtTyhja"));
        muistio = ui::control<QPlainTextEdit>(&window, QStringLiteral("txtMuistio"));
        ui::control<QLabel>(&window, QStringLiteral("lblOhje"), QStringLiteral("&Ohje"));
        auto* frame = ui::control<QGroupBox>(&window, QStringLiteral("fraValinnat"), QStringLiteral("Valinnat"));
        harmaa = ui::control<QCheckBox>(frame, QStringLiteral("chkHarmaa"));
        rasti = ui::control<QCheckBox>(frame, QStringLiteral("chkRasti"));
        // The two option buttons share the frame as parent, so Qt keeps them exclusive: checking
        // optB leaves optA off, and both states are saved.
        optA = ui::control<QRadioButton>(frame, QStringLiteral("optA"));
        optB = ui::control<QRadioButton>(frame, QStringLiteral("optB"));
        muokattava = ui::control<QComboBox>(&window, QStringLiteral("cboMuokattava"));
        muokattava->setEditable(true);
        muokattava->addItems({"yksi", "kaksi"});
        lista = ui::control<QComboBox>(&window, QStringLiteral("cboLista"));
        lista->addItems({"yksi", "kaksi"});
        listbox = ui::control<QListWidget>(&window, QStringLiteral("lstValinta"));
        listbox->addItems({"Alfa", "Beta"});
        // Members of a control array are saved with their index, as in "txtIBAN(1)".
        iban1 = ui::arrayControl<QLineEdit>(&window, QStringLiteral("txtIBAN"), 1);
        iban2 = ui::arrayControl<QLineEdit>(&window, QStringLiteral("txtIBAN"), 2);
        ui::control<QPushButton>(&window, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    }
    // Owns the controls as their ancestor; the pointers below are valid only as long as this
    // window is.
    QWidget window;
    QLineEdit* nimi;
    QLineEdit* tyhja;
    QPlainTextEdit* muistio;
    QCheckBox* harmaa;
    QCheckBox* rasti;
    QRadioButton* optA;
    QRadioButton* optB;
    QComboBox* muokattava;
    QComboBox* lista;
    QListWidget* listbox;
    QLineEdit* iban1;
    QLineEdit* iban2;
};

// After " = " the name still has its two leading blanks, while the tab and blanks at its end are
// dropped. An empty value leaves no blank after the equals sign. A line break inside a text is
// stored as ¿, so each control keeps to one line.
const QString savedDialog = QStringLiteral(
    "txtNimi =   sana\r\n"
    "txtTyhja =\r\n"
    "txtMuistio = rivi 1¿rivi 2\r\n"
    "chkHarmaa = 2\r\n"
    "chkRasti = 1\r\n"
    "optA = False\r\n"
    "optB = True\r\n"
    "cboMuokattava = oma teksti\r\n"
    "cboLista = kaksi\r\n"
    "lstValinta = Beta\r\n"
    "txtIBAN(1) = FI12\r\n"
    "txtIBAN(2) = FI34\r\n");

TEST_F(Asetukset, DialogIsSavedLineByLineInControlOrder)
{
    Dialog d;
    d.nimi->setText(QStringLiteral("  sana\t  "));
    d.muistio->setPlainText(QStringLiteral("rivi 1\nrivi 2"));
    // The third state of a check box is saved as 2, an unchecked one being 0 and a checked one 1.
    d.harmaa->setCheckState(Qt::PartiallyChecked);
    d.rasti->setChecked(true);
    d.optB->setChecked(true);
    d.muokattava->setEditText(QStringLiteral("oma teksti"));
    d.lista->setCurrentIndex(1);
    d.listbox->setCurrentRow(1);
    d.iban1->setText(QStringLiteral("FI12"));
    d.iban2->setText(QStringLiteral("FI34"));

    se_TallennaLomakkeenOletukset(file(), &d.window);
    EXPECT_EQ(readBytes(file()), ansi(savedDialog));
}

TEST_F(Asetukset, SavedDialogIsRestored)
{
    write(savedDialog);
    Dialog d;
    // An old text shows that the line "txtTyhja =" really empties the box and is not skipped for
    // lacking a blank after the equals sign.
    d.tyhja->setText(QStringLiteral("vanha"));
    // Checked beforehand, because the saved 2 is expected to clear the box: the third state is
    // written but does not come back.
    d.harmaa->setChecked(true);
    se_LueLomakkeenOletukset(file(), &d.window);

    EXPECT_EQ(d.nimi->text(), QStringLiteral("  sana"));
    EXPECT_EQ(d.tyhja->text(), QString());
    EXPECT_EQ(d.muistio->toPlainText(), QStringLiteral("rivi 1\nrivi 2"));
    EXPECT_EQ(d.harmaa->checkState(), Qt::Unchecked);
    EXPECT_TRUE(d.rasti->isChecked());
    EXPECT_TRUE(d.optB->isChecked());
    EXPECT_EQ(d.muokattava->currentText(), QStringLiteral("oma teksti"));
    EXPECT_EQ(d.lista->currentIndex(), 1);
    EXPECT_EQ(d.listbox->currentRow(), 1);
    EXPECT_EQ(d.iban1->text(), QStringLiteral("FI12"));
    EXPECT_EQ(d.iban2->text(), QStringLiteral("FI34"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

// The function holds gets the dialog after the restore and says whether the line had its expected
// effect.
struct RestoreCase {
    const char* name;
    QString line;
    std::function<bool(const Dialog&)> holds;
};

// Only "True", "Tosi" and "1" tick a check box; "true" in small letters clears it, and option
// buttons show the same for "Tosi" and "true". A closed list ignores a text it does not have and
// stays on its first item, while an editable combo takes it as typed text. Unlike the settings
// readers, the restore matches control names by case and keeps blanks around a value, so "txtNimi
// =  a " gives " a ".
TEST_F(Asetukset, RestoreAppliesValuesByKind)
{
    const RestoreCase cases[] = {
        {"check box True", "chkRasti = True", [](const Dialog& d) { return d.rasti->isChecked(); }},
        {"check box Tosi", "chkRasti = Tosi", [](const Dialog& d) { return d.rasti->isChecked(); }},
        {"check box 1", "chkRasti = 1", [](const Dialog& d) { return d.rasti->isChecked(); }},
        {"check box true", "chkRasti = true", [](const Dialog& d) { return !d.rasti->isChecked(); }},
        {"option Tosi", "optA = Tosi", [](const Dialog& d) { return d.optA->isChecked(); }},
        {"option true clears", "optB = true", [](const Dialog& d) { return !d.optB->isChecked(); }},
        {"drop-down list keeps selection", "cboLista = kolme",
         [](const Dialog& d) { return d.lista->currentIndex() == 0; }},
        {"editable combo takes text", "cboMuokattava = kolme",
         [](const Dialog& d) { return d.muokattava->currentText() == "kolme"; }},
        {"combo item matched exactly", "cboMuokattava = KAKSI",
         [](const Dialog& d) { return d.muokattava->currentIndex() == 0; }},
        {"value not trimmed", "txtNimi =  a ", [](const Dialog& d) { return d.nimi->text() == " a "; }},
        {"unknown control ignored", "txtPoistettu = x", [](const Dialog& d) { return d.nimi->text() == "ennallaan"; }},
        {"line without = skipped", "txtNimi x", [](const Dialog& d) { return d.nimi->text() == "ennallaan"; }},
        {"array member by index", "txtIBAN(2) = FI99",
         [](const Dialog& d) { return d.iban2->text() == "FI99" && d.iban1->text().isEmpty(); }},
        {"name is case sensitive", "TXTNIMI = x", [](const Dialog& d) { return d.nimi->text() == "ennallaan"; }},
    };
    for (const RestoreCase& c : cases) {
        write(c.line + "\r\n");
        Dialog d;
        // A marker text: it is still there when a line must not touch the name field.
        d.nimi->setText(QStringLiteral("ennallaan"));
        // Checked first, so that the case where "true" clears the option has something to clear.
        d.optB->setChecked(true);
        se_LueLomakkeenOletukset(file(), &d.window);
        EXPECT_TRUE(c.holds(d)) << c.name;
    }
}

TEST_F(Asetukset, RestoreFromMissingFileChangesNothing)
{
    Dialog d;
    d.nimi->setText(QStringLiteral("ennallaan"));
    se_LueLomakkeenOletukset(file(), &d.window);
    EXPECT_EQ(d.nimi->text(), QStringLiteral("ennallaan"));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(Asetukset, FailedDialogSaveShowsTheBox)
{
    Dialog d;
    const QString target = rootPath(QStringLiteral("puuttuu/lomake.oma"));
    se_TallennaLomakkeenOletukset(target, &d.window);
    ASSERT_EQ(prompts.messages.size(), 1);
    // The failure is told in a message box whose title carries the text. The comparison stops
    // before the error number.
    EXPECT_TRUE(prompts.messages[0].title.startsWith(
        QStringLiteral("Pulma lomakkeen oletustekstien tallennuksessa\nTiedostonimi = '") + target
        + QStringLiteral("'\nNumero = ")));
    EXPECT_EQ(prompts.messages[0].icon(), ui::vbExclamation);
}

// A window with a data grid of six columns at 96 dpi (15 twips a pixel).
class GridFile : public Asetukset {
protected:
    void SetUp() override
    {
        Asetukset::SetUp();
        view = ui::control<QTableView>(&window, QStringLiteral("grdRivit"));
        model.setColumnCount(6);
        view->setModel(&model);
        // 50 pixels are 750 twips, a width that differs from the 1500 the code gives a column and
        // from 0, so an untouched column can be recognised.
        for (int column = 0; column < 6; ++column) view->setColumnWidth(column, 50);
    }
    // Reads the width in twips through ui::Grid, which also knows the width of a hidden column;
    // QTableView itself returns 0 for one.
    double width(int column) const { return ui::Grid(view).columnWidth(column); }
    QWidget window;
    QStandardItemModel model;
    QTableView* view = nullptr;
};

// Despite the name, NÄKYY = -1 hides the column and 0 shows it. Column 0 is very narrow, column 1
// hidden and column 2 has a decimal comma, while columns 4 and 5 are not mentioned at all.
const QString fourColumns = QStringLiteral(
    "LEVEYS0 = 40\r\nNÄKYY0 = 0\r\n"
    "LEVEYS1 = 1200\r\nNÄKYY1 = -1\r\n"
    "LEVEYS2 = 900,5\r\nNÄKYY2 = 0\r\n"
    "LEVEYS3 = 2000\r\nNÄKYY3 = 0\r\n");

// This reader makes sure that columns can be seen: the 40 twips of column 0 become 1500, and so
// does column 5, which the file does not mention. The hidden column 1 keeps its saved 1200.
TEST_F(GridFile, WindowGridReaderShowsUnmentionedColumnsWide)
{
    write(fourColumns);
    se_LueGridLeveydet(&window, file());
    EXPECT_EQ(width(0), 1500);  // narrower than 60 twips
    EXPECT_TRUE(view->isColumnHidden(1));
    EXPECT_EQ(width(1), 1200);
    // 900.5 twips is not a whole number of pixels at 15 twips each, so the exact width has to be
    // kept beside the pixel width.
    EXPECT_EQ(width(2), 900.5);
    EXPECT_EQ(width(3), 2000);
    EXPECT_FALSE(view->isColumnHidden(5));
    EXPECT_EQ(width(5), 1500);
}

// The same file gives another result here: 40 twips are kept as they are, and a column the file
// does not mention is hidden with width 0.
TEST_F(GridFile, GivenGridReaderHidesUnmentionedColumns)
{
    write(fourColumns);
    se_LueGridLeveydetControlTrueDBgrid(view, file());
    EXPECT_EQ(width(0), 40);
    EXPECT_FALSE(view->isColumnHidden(0));
    EXPECT_TRUE(view->isColumnHidden(1));
    EXPECT_TRUE(view->isColumnHidden(5));
    EXPECT_EQ(width(5), 0);
}

TEST_F(GridFile, GivenGridReaderRefusesColumnBeyondItsTables)
{
    expectProblemReports();
    write(fourColumns + QStringLiteral("LEVEYS41 = 100\r\n"));
    se_LueGridLeveydetControlTrueDBgrid(view, file());
    ASSERT_EQ(prompts.problems.size(), 1);
    // 9 is Visual Basic's "Subscript out of range", raised here by column 41.
    EXPECT_EQ(vb::Err().Number, 9);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("9910")));
    // The good lines before the bad one had no effect either: column 0 still has its starting 50
    // pixels and column 1 is shown. A refused file leaves the grid as it was.
    EXPECT_EQ(view->columnWidth(0), 50);
    EXPECT_FALSE(view->isColumnHidden(1));
}

TEST_F(GridFile, SavedLinesRoundTrip)
{
    write(fourColumns);
    se_LueGridLeveydetControlTrueDBgrid(view, file());
    // The read above hid columns 4 and 5, so they are shown again before new widths are given: 100
    // pixels, which is 1500 twips, and 0.
    view->setColumnHidden(4, false);
    view->setColumnHidden(5, false);
    view->setColumnWidth(4, 100);
    // A column of width 0 that is not hidden is saved as LEVEYS5 = 0 with NÄKYY5 = 0, so width and
    // hiding stay separate.
    ui::Grid(view).setColumnWidth(5, 0);

    se_TallennaGridLeveydet(&window, file(QStringLiteral("ikkuna.oma")));
    se_TallennaGridLeveydetControlTrueDBgrid(view, file(QStringLiteral("grid.oma")));
    const QString expected =
        fourColumns + QStringLiteral("LEVEYS4 = 1500\r\nNÄKYY4 = 0\r\nLEVEYS5 = 0\r\nNÄKYY5 = 0\r\n");
    // Both writers must give the same bytes, including the narrow 40, the 900,5 and the width of
    // the hidden column.
    EXPECT_EQ(readBytes(file(QStringLiteral("ikkuna.oma"))), ansi(expected));
    EXPECT_EQ(readBytes(file(QStringLiteral("grid.oma"))), ansi(expected));
}

TEST_F(GridFile, WindowWithoutGridSavesEmptyFile)
{
    QWidget empty;
    // Without a grid there is nothing to list, but the file is still created, with no bytes in it.
    se_TallennaGridLeveydet(&empty, file());
    EXPECT_TRUE(QFileInfo::exists(file()));
    EXPECT_EQ(readBytes(file()), QByteArray());
}

// The limit lies at 10 twips: a shown column of 10 is left alone and one of 9 becomes 1500. A
// hidden column is shown at 1500 whatever width it had, here 3000. Column 3 keeps its 750.
TEST_F(GridFile, ShowAllColumnsWidensOnlyHiddenAndNearZero)
{
    ui::Grid grid(view);
    grid.setColumnWidth(0, 10);
    grid.setColumnWidth(1, 9);
    grid.setColumnWidth(2, 3000);
    grid.setColumnHidden(2, true);
    se_AvaaGridSarat(&window);
    EXPECT_EQ(width(0), 10);
    EXPECT_EQ(width(1), 1500);
    EXPECT_FALSE(view->isColumnHidden(2));
    EXPECT_EQ(width(2), 1500);
    EXPECT_EQ(width(3), 750);
}

TEST_F(Asetukset, WindowPlacementLines)
{
    QWidget window;
    window.setObjectName(QStringLiteral("frmKelvioMuistio"));
    // The geometry is in pixels and the saved lines in twips, 15 to a pixel: 10, 20, 200 and 100
    // become Left 150, Top 300, Width 3000 and Height 1500.
    window.setGeometry(10, 20, 200, 100);
    se_TallennaIkkunanPaikka(&window, file());
    EXPECT_EQ(contents(),
              QStringLiteral("frmKelvioMuistio.WindowState = 0\r\nfrmKelvioMuistio.Height = 1500\r\n"
                             "frmKelvioMuistio.Left = 150\r\nfrmKelvioMuistio.Top = 300\r\n"
                             "frmKelvioMuistio.Width = 3000\r\n"));
}

}  // namespace
