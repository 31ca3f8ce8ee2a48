/*
 * Exercises the operating-system layer against real files, locks, links, pipes and processes: path
 * mapping, copying, whole-file writing, work folders, opening documents and starting programs. The
 * file tests share a fixture that makes a fresh temporary folder the drive root, so "c:\\a.txt"
 * and path("a.txt") name the same file. Refusals arrive as vb::Error, which errorNumberOf turns
 * into a number that tables of cases can compare, with 0 for success. The drive root, program
 * folder, rename function and text editor are settings outside the test objects, so a test that
 * sets one must clear it with an empty value before the next relies on the default.
 */
#include "platform/os/copybatch.h"
#include "platform/os/environment.h"
#include "platform/os/files.h"
#include "platform/os/process.h"
#include "platform/os/runlock.h"
#include "platform/os/savefile.h"
#include "platform/os/writing.h"
#include "platform/vb/error.h"
#include "support/hostile.h"
#include "support/neighbours.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include <sys/stat.h>
#include <unistd.h>
#include <csignal>

namespace {

// Restores an environment variable when the test ends.
class EnvGuard {
public:
    // qgetenv alone does not reliably tell an unset variable from one set to nothing, so had_ is
    // recorded beside the old value. The destructor then unsets a variable that was absent instead
    // of leaving it present but empty.
    explicit EnvGuard(const char* name) : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {}
    ~EnvGuard() { had_ ? qputenv(name_, old_) : qunsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive the guard, as a string literal does.
    const char* name_;
    bool had_;
    QByteArray old_;
};

// Gives 0 when the action ends without an error, so a table can hold successes and failures in one
// column. An exception of any type other than vb::Error passes through and fails the test.
int errorNumberOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}

// Gives each test its own folder, which is also the drive root. The root is cleared in TearDown,
// which runs before the member dir is destroyed, so the setting does not go on naming a deleted
// folder.
class OsFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test works with a folder
        // that could not be made.
        ASSERT_TRUE(dir.isValid());
        os::setDriveRoot(dir.path());
    }
    void TearDown() override { os::setDriveRoot({}); }

    QString path(const QString& relative) const { return dir.filePath(relative); }
    // Makes the missing parent folders first, so "k/b.txt" needs no folder k beforehand; for a
    // bare name the parent is "." and nothing is added. The full path comes back, ready to hand to
    // the function under test.
    QString make(const QString& relative, const QByteArray& bytes = "x")
    {
        QDir(dir.path()).mkpath(QFileInfo(relative).path());
        writeBytes(path(relative), bytes);
        return path(relative);
    }
    void makeReadOnly(const QString& file) { QFile::setPermissions(file, QFileDevice::ReadOwner); }

    QTemporaryDir dir;
};

// The writers of whole files: each removes what killed writers left in the folder first.
const struct {
    const char* name;
    // Each entry writes the same three bytes, "7\r\n", to the target by another route, so a test
    // can loop over the writers and expect one result.
    std::function<void(const QString& target)> write;
} wholeFileWriters[] = {
    {"whole file", [](const QString& target) { os::writeWholeFile(target, "7\r\n"); }},
    {"save file",
     [](const QString& target) {
         os::SaveFile file(target);
         // ASSERT_TRUE returns from the lambda only, not from the test that called it; that test
         // goes on and must check the outcome itself.
         ASSERT_TRUE(file.open(QIODevice::WriteOnly));
         file.write("7\r\n");
         EXPECT_TRUE(file.commit());
     }},
    {"batch",
     [](const QString& target) {
         // The batch reports trouble with a file through this callback, so any call to it counts
         // as a test failure.
         os::CopyBatch batch(
             [](const QString& source, const QString& why) { ADD_FAILURE() << qPrintable(source + u' ' + why); });
         batch.write(target, "7\r\n", {});
         batch.put();
     }},
};

// A work folder's name: the text, then six letters or digits.
const os::NameForm workFolder = os::NameForm().text(".työ-").random(6);

}  // namespace

TEST(OsEnvironment, UserProfileFallsBackToTheHomeFolder)
{
    // Must come before the unsetenv below, as the guard restores what it finds when it is made.
    EnvGuard profile("USERPROFILE");
    qunsetenv("USERPROFILE");
    EXPECT_EQ(os::environmentVariable("USERPROFILE"), QDir::homePath());
    qputenv("USERPROFILE", "/elsewhere");
    EXPECT_EQ(os::environmentVariable("USERPROFILE"), "/elsewhere");
    // The home folder stands in for USERPROFILE alone; another variable that is not set gives an
    // empty string.
    EXPECT_EQ(os::environmentVariable("OSTORESKONTRA_NOT_SET_ANYWHERE"), QString());
}

TEST(OsEnvironment, ProgramFolderAndDriveRootCanBeRedirectedAndRestored)
{
    // Read before the redirection, since clearing the override must lead back to this very value.
    const QString real = os::programFolder();
    os::setProgramFolder("/tmp/ohjelma");
    EXPECT_EQ(os::programFolder(), "/tmp/ohjelma");
    os::setProgramFolder({});
    EXPECT_EQ(os::programFolder(), real);

    // With no drive root set, a drive letter stands for the home folder. This holds only if
    // earlier tests cleared the root they set.
    EXPECT_EQ(os::nativePath("c:\\x"), QDir::cleanPath(QDir::homePath() + "/x"));
    // The slash at the end is dropped when the root is stored, so joining a path to it does not
    // double the separator.
    os::setDriveRoot("/tmp/asema/");
    EXPECT_EQ(os::driveRoot(), "/tmp/asema");
    os::setDriveRoot({});
    EXPECT_GT(os::processId(), 0);
}

TEST(OsPaths, NativePathMapsSeparatorsAndDriveLetters)
{
    os::setDriveRoot("/r");
    // Any letter followed by a colon gives way to the drive root, and "c:x\\y" is taken from that
    // root too, as there is no current folder per drive. A digit before the colon makes no drive,
    // and a relative path maps to an empty string instead of to the current folder. In a path that
    // starts with a slash, a colon is an ordinary character, as in "klo 12:30.txt".
    const struct {
        const char* text;
        const char* native;
    } cases[] = {
        {"c:\\a\\b.txt", "/r/a/b.txt"},
        {"Z:", "/r/"},
        {"c:x\\y", "/r/x/y"},
        {"/tmp/a\\b", "/tmp/a/b"},
        {"\\a\\b", "/a/b"},
        {"suhteellinen\\x", ""},
        {"", ""},
        {"1:\\x", ""},
        {"/t/klo 12:30.txt", "/t/klo 12:30.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(os::nativePath(c.text), c.native) << c.text;
    // A root that is only a slash must not give "//x".
    os::setDriveRoot("/");
    EXPECT_EQ(os::nativePath("c:\\x"), "/x");
    os::setDriveRoot({});
}

TEST(OsPaths, MasksMatchAsTheDesktopSearchDoes)
{
    // "*.*" and "abc.*" also match a name without a dot, while "?" stands for exactly one
    // character: "abc?.txt" takes abcd.txt but not abc.txt. The mask must cover the whole name, so
    // "*.tx" refuses a.txt and "*.txt" refuses a.txt.bak. Plus signs and brackets are plain text,
    // and letter case is ignored for ä and ö as well.
    const struct {
        const char* name;
        const char* mask;
        bool matches;
    } cases[] = {
        {"abc.txt", "*.txt", true},     {"ABC.TXT", "*.txt", true},       {"abc", "*.*", true},
        {"abc", "abc.*", true},         {"abc.txt", "abc.*", true},       {"abcd.txt", "abc?.txt", true},
        {"abc.txt", "abc?.txt", false}, {"a.txt", "*.tx", false},         {"a+b(1).txt", "a+b(1).*", true},
        {"yrityk.kvo", "*.kv?", true},  {"ääkkö.oma", "ÄÄKKÖ.OMA", true}, {"a.txt.bak", "*.txt", false},
    };
    for (const auto& c : cases) EXPECT_EQ(os::matchesMask(c.name, c.mask), c.matches) << c.name << " " << c.mask;
}

TEST_F(OsFiles, PlainFilesLeaveOutHiddenFilesAndFoldersInNameOrder)
{
    make("k/b.txt");
    make("k/A.txt");
    make("k/.piilo.txt");
    make("k/c.dat");
    // The folder's name fits the mask "*.txt", so only its being a folder can keep it out of the
    // list.
    QDir(dir.path()).mkpath("k/alikansio.txt");
    EXPECT_EQ(os::plainFiles(path("k"), "*.txt"), QStringList({"A.txt", "b.txt"}));
    // Without a mask the three are A.txt, b.txt and c.dat; the hidden file and the folder are not
    // counted.
    EXPECT_EQ(os::plainFiles("c:\\k").size(), 3);
    EXPECT_TRUE(os::plainFiles(path("puuttuu")).isEmpty());
    EXPECT_FALSE(os::isPlainFile(path("k/.piilo.txt")));
    EXPECT_FALSE(os::isPlainFile(path("k/alikansio.txt")));
}

// The copy that waits for the disk and the one made many at a time behave alike.
using CopyFunction = std::function<void(const QString&, const QString&, bool)>;
const std::pair<const char*, CopyFunction> copyFunctions[] = {
    {"copyFile", os::copyFile},
    {"copyFileCached", [](const QString& from, const QString& to, bool overwrite) { os::copyFileCached(from, to, overwrite); }},
};

// A copy over a file keeps what the file's owner let others do with it; a new copy has the source's
// permissions.
TEST_F(OsFiles, CopyReplacesTheTargetKeepingItsPermissions)
{
    const QString source = make("a.txt", "uusi");
    // The source lets the group read and the target below does not, so the result shows whose
    // permissions were taken.
    QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    for (const auto& [name, copy] : copyFunctions) {
        const QString target = make("b.txt", "vanha sisältö");
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        copy("c:\\a.txt", target, true);
        EXPECT_EQ(readBytes(target), "uusi") << name;
        // The mask drops Qt's separate owner bits and keeps those of the user, the group and
        // others. 0x0600 is read and write for the user alone; the source's permissions would have
        // given 0x0640.
        EXPECT_EQ(QFileInfo(target).permissions() & 0x0FFF, 0x0600) << name;
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 2) << name << ": nothing is left beside them";
        // With the target gone the next copy makes a new file, so it may run without overwriting
        // and takes the source's permissions.
        ASSERT_TRUE(QFile::remove(target));
        copy("c:\\a.txt", target, false);
        EXPECT_EQ(QFileInfo(target).permissions() & 0x0FFF, QFileInfo(source).permissions() & 0x0FFF) << name;
    }
}

// A link standing in the target folder is replaced by the copy: the file it leads to, outside the
// folder, is neither overwritten nor created.
TEST_F(OsFiles, CopyReplacesALinkInTheTargetInsteadOfWritingThroughIt)
{
    const QString source = make("a.txt", "uusi");
    QDir(dir.path()).mkpath("kohde");
    for (const auto& [name, copy] : copyFunctions) {
        const QString outside = make("ulko/perus.oma", "ulkopuolinen");
        // The first link leads to an existing file, which could be overwritten; the second leads
        // to nothing, so writing through it would create ulko/uusi.oma.
        const struct {
            const char* link;
            QString leadsTo;
        } cases[] = {{"kohde/perus.oma", outside}, {"kohde/roikkuva.oma", path("ulko/uusi.oma")}};
        for (const auto& c : cases) {
            // Removes the link or the copy left by the previous copy function, not the file a link
            // leads to. QFile::link fails when the name is already taken.
            QFile::remove(path(c.link));
            ASSERT_TRUE(QFile::link(c.leadsTo, path(c.link)));
            copy(source, path(c.link), true);
            EXPECT_FALSE(QFileInfo(path(c.link)).isSymLink()) << name << " " << c.link;
            EXPECT_EQ(readBytes(path(c.link)), "uusi") << name << " " << c.link;
        }
        EXPECT_EQ(readBytes(outside), "ulkopuolinen") << name;
        EXPECT_FALSE(QFileInfo::exists(path("ulko/uusi.oma"))) << name;
    }
}

TEST_F(OsFiles, CopyFailuresCarryTheRunTimeNumbersAndLeaveTheTargetAlone)
{
    const QString source = make("a.txt", "lähde");
    const QString target = make("b.txt", "kohde");
    const QString readOnly = make("ro.txt", "suojattu");
    makeReadOnly(readOnly);
    QDir(dir.path()).mkpath("kansio");
    // A missing source gives 53 and a missing target folder 76. An existing target gives 58 when
    // overwriting is not allowed; when it is, a write-protected one gives 70 and a folder 75.
    // Copying a file onto itself is refused with 70 even with overwriting on, and a relative
    // target counts as a missing folder.
    const struct {
        QString from;
        QString to;
        bool overwrite;
        int error;
    } cases[] = {
        {path("puuttuu.txt"), path("c.txt"), true, 53},
        {source, path("ei/ole/c.txt"), true, 76},
        {source, target, false, 58},
        {source, source, true, 70},
        {source, readOnly, true, 70},
        {source, path("kansio"), true, 75},
        {source, "suhteellinen.txt", true, 76},
    };
    for (const auto& [name, copy] : copyFunctions)
        for (const auto& c : cases)
            EXPECT_EQ(errorNumberOf([&] { copy(c.from, c.to, c.overwrite); }), c.error)
                << name << " " << c.to.toStdString();
    // The three are the source, the target and the read-only file, so neither c.txt nor a visible
    // leftover was made.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 3) << "nothing is left beside them";
    EXPECT_EQ(readBytes(source), "lähde");
    EXPECT_EQ(readBytes(target), "kohde");
    EXPECT_EQ(readBytes(readOnly), "suojattu");
}

TEST_F(OsFiles, FlushingToDiskLeavesTheContentAndNamesAMissingFile)
{
    const QString file = make("a.txt", "sisältö");
    os::flushToDisk("c:\\a.txt");
    EXPECT_EQ(readBytes(file), "sisältö");
    EXPECT_EQ(errorNumberOf([&] { os::flushToDisk(path("puuttuu.txt")); }), 53);
    // A relative path maps to no file, so it is reported like a missing one.
    EXPECT_EQ(errorNumberOf([&] { os::flushToDisk("suhteellinen.txt"); }), 53);
}

// Where no rename reaches (another file system), the file is copied over the target and then
// taken from its old place; any other refusal leaves both files as they were.
TEST_F(OsFiles, ReplacingAFileRenamesOrCopiesAcrossFileSystems)
{
    const struct {
        const char* name;
        // The zero value stands for no refusal: the rename function is then left as it is and a
        // real rename takes place.
        std::errc refusal;
        int error;
    } cases[] = {
        {"rename", std::errc(), 0},
        {"another file system", std::errc::cross_device_link, 0},
        {"refused", std::errc::permission_denied, 70},
    };
    for (const auto& c : cases) {
        const QString source = make("muu/uusi.tmp", "uusi");
        const QString target = make("kohde.db", "vanha");
        QFile::setPermissions(source, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The replacement refuses every rename with the case's code and touches no file. It refers
        // to the loop's variable, so it is cleared straight after the call; errorNumberOf has
        // caught the vb::Error by then, so the clearing is reached in the refused case too.
        if (c.refusal != std::errc())
            os::setRename([&](const QString&, const QString&) { return std::make_error_code(c.refusal); });
        EXPECT_EQ(errorNumberOf([&] { os::replaceFile(source, target); }), c.error) << c.name;
        os::setRename({});
        EXPECT_EQ(readBytes(target), c.error ? "vanha" : "uusi") << c.name;
        EXPECT_EQ(QFileInfo::exists(source), c.error != 0) << c.name;
        if (!c.error) {
            EXPECT_EQ(QFileInfo(target).permissions() & 0x0FFF, 0x0600) << c.name << ": the replaced file's";
        }
        // The source lies in the subfolder muu, so the target should be alone here. Hidden files
        // are listed as well, which would reveal a partial copy.
        EXPECT_EQ(QDir(path("")).entryList(QDir::Files | QDir::Hidden), QStringList{"kohde.db"}) << c.name;
    }
}

// A writer killed before its file took the target's place leaves its partial file beside the
// target; the next writer of a whole file into the folder removes it, whatever its target, and
// nothing else: not the partial file of a writer still at work, nor a file whose name only looks
// like one.
TEST_F(OsFiles, TheNextWriterRemovesWhatKilledWritersLeftBesideTheirTargets)
{
    for (const auto& writer : wholeFileWriters) {
        SCOPED_TRACE(writer.name);
        // SIGKILL ends the whole process that raises it, so the action must run in a process apart
        // from the test. The hook is set inside that action and therefore does not stop the writer
        // called further down.
        SecondWorkstation killed;
        killed.start([&] {
            os::beforePlacing() = [](const QString&) { std::raise(SIGKILL); };
            writer.write(path("out.xml"));
            return true;
        });
        EXPECT_FALSE(killed.endedWell());
        // The partial file is hidden and carries the target's name: a dot, out.xml, ".kopio-" and
        // a random part.
        EXPECT_EQ(QDir(dir.path()).entryList({".out.xml.kopio-*"}, QDir::Files | QDir::Hidden).size(), 1);
        EXPECT_FALSE(QFileInfo::exists(path("out.xml")));
        // Holding the lock on a file of the partial form marks its writer as still at work, which
        // is what keeps the clean-up from taking it.
        os::RunLock stillWriting;
        ASSERT_TRUE(stillWriting.take(make(".tosno.oma.kopio-Xy34Zw"), false));
        make("out.xml.Ab12Cd");

        // The target differs from the killed writer's out.xml, so the clean-up has to look through
        // the folder and not just for its own target's leftovers.
        writer.write(path("suortosn.oma"));

        EXPECT_EQ(readBytes(path("suortosn.oma")), "7\r\n");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
                  (QStringList{".tosno.oma.kopio-Xy34Zw", "out.xml.Ab12Cd", "suortosn.oma"}));
        // The next writer in the loop expects a folder without this file and without suortosn.oma.
        stillWriting.removeAndRelease();
        QFile::remove(path("suortosn.oma"));
    }
}

// Files written in a batch take their places together at put(), each as writeWholeFile would: a
// file a link leads to is replaced too, the link kept, and a pipe or a folder is never written.
TEST_F(OsFiles, ABatchPutsWholeFilesInPlaceTogetherAndWritesNoPipe)
{
    make("vanha.xml", "vanha");
    make("kohde.txt", "x");
    QFile::link(path("kohde.txt"), path("linkki.xml"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("putki.xml")).constData(), 0600), 0);
    QDir(dir.path()).mkpath("kansio.xml");
    os::CopyBatch batch(
        [](const QString& source, const QString& why) { ADD_FAILURE() << qPrintable(source + u' ' + why); });
    batch.write(path("uusi.xml"), "1", {});
    batch.write(path("vanha.xml"), "2", {});
    batch.write(path("linkki.xml"), "3", {});
    // The refusal comes from write() itself, before put(), and the files already in the batch are
    // still put in place afterwards.
    for (const char* refused : {"putki.xml", "kansio.xml"})
        EXPECT_EQ(errorNumberOf([&] { batch.write(path(refused), "4", {}); }), 75) << refused;
    // Until put() a new target does not exist and old ones keep their content, also the file
    // behind the link.
    EXPECT_FALSE(QFileInfo::exists(path("uusi.xml")));
    EXPECT_EQ(readBytes(path("vanha.xml")), "vanha");
    EXPECT_EQ(readBytes(path("kohde.txt")), "x");

    batch.put();

    EXPECT_EQ(readBytes(path("uusi.xml")), "1");
    EXPECT_EQ(readBytes(path("vanha.xml")), "2");
    EXPECT_EQ(readBytes(path("kohde.txt")), "3");
    EXPECT_TRUE(QFileInfo(path("linkki.xml")).isSymLink());
    EXPECT_EQ(QDir(dir.path()).entryList({".*.kopio-*"}, QDir::Files | QDir::Hidden), QStringList());
}

// Beside a whole file written into a shared folder, what only resembles a partial file is a user's
// and stays as it is: a name in another letter case, a random part of another alphabet or length, a
// folder, a link or a pipe of the partial form. The partial file a kill left goes.
TEST_F(OsFiles, AWritersCleanUpTakesOnlyPartialFilesOfItsOwnForm)
{
    using Kind = Neighbour::Kind;
    // The form is a dot, the target's name, ".kopio-" and exactly six ASCII letters or digits.
    // Each name misses it in one way: "2024-1" and "ab_c12" have six characters but not all
    // letters or digits, "Ab12C" has five and "Ab12Cd3" seven, one lacks the dot in front, and one
    // goes on after the random part. The last three have a fitting name and differ only in not
    // being regular files.
    const QList<Neighbour> neighbours{
        {".Budjetti.ods.KOPIO-vanha1"},
        {".muistio.txt.kopio-2024-1"},
        {".perus.oma.kopio-ab_c12"},
        {".perus.oma.Kopio-Ab12Cd"},
        {".perus.oma.kopio-Ab12C"},
        {".perus.oma.kopio-Ab12Cd3"},
        {"perus.oma.kopio-Ab12Cd"},
        {".perus.oma.kopio-Äb12Cd"},
        {"..kopio-Ab12Cd.x"},
        {".kansio.kopio-Ab12Cd", Kind::Folder},
        {".linkki.kopio-Ab12Cd", Kind::Link},
        {".putki.kopio-Ab12Cd", Kind::Pipe},
    };
    for (const auto& writer : wholeFileWriters) {
        SCOPED_TRACE(writer.name);
        // A new folder for each writer, so that none profits from what the one before it removed.
        QTemporaryDir shared;
        // Must be made before the writer runs, as changed() tells what has happened to the
        // neighbours since.
        const Neighbours kept(shared.path(), neighbours);
        writeBytes(shared.filePath(".perus.oma.kopio-Ab12Cd"), "osittainen");

        writer.write(shared.filePath("perus.oma"));

        EXPECT_EQ(kept.changed(), QStringList());
        EXPECT_FALSE(QFileInfo::exists(shared.filePath(".perus.oma.kopio-Ab12Cd")));
    }
}

// Another program's clean-up of abandoned work folders may come between the making of a run's
// folder and its lock, when the folder holds no run's lock yet. It leaves a folder without the
// program's mark, which the run goes on to lock; one still at the folder's lock file makes the run
// work in a folder of its own, locked, and the clean-up's folder is not used.
TEST_F(OsFiles, AWorkFolderMetByAnotherCleanUpBeforeItsLockIsTheRunsOwn)
{
    // Declared outside the loop so that the lock taken in the second case is still held while the
    // run looks for a folder and during the clean-up after it.
    os::RunLock cleaning;
    const struct {
        const char* cleanUp;
        std::function<void(const QString& folder)> comeBetween;
        bool sameFolder;
    } cases[] = {
        {"done", [this](const QString&) { os::removeAbandonedWorkFolders(dir.path(), workFolder); }, true},
        {"still at it",
         [&cleaning](const QString& folder) { ASSERT_TRUE(cleaning.take(QDir(folder).filePath(".kaytossa"), true)); },
         false},
    };
    for (const auto& tapaus : cases) {
        SCOPED_TRACE(tapaus.cleanUp);
        QString takenFolder;
        os::WorkFolder::madeBeforeLock() = [&](const QString& folder) {
            // Only the first folder is interfered with. In the second case the run makes another
            // one, and without this line that would be locked too and takenFolder would no longer
            // name the first.
            if (!takenFolder.isEmpty()) return;
            takenFolder = folder;
            tapaus.comeBetween(folder);
        };
        // Held outside the lambda so that the work folder and its lock live on for the checks
        // below.
        std::unique_ptr<os::WorkFolder> work;
        ASSERT_EQ(errorNumberOf([&] { work = std::make_unique<os::WorkFolder>(dir.path(), workFolder); }), 0);
        // The hook refers to variables of this round, so it must not outlast them.
        os::WorkFolder::madeBeforeLock() = {};
        EXPECT_EQ(work->path() == takenFolder, tapaus.sameFolder);
        EXPECT_TRUE(QFileInfo(work->path()).isDir());
        EXPECT_TRUE(os::removeAbandonedWorkFolders(dir.path(), workFolder).isEmpty());
        EXPECT_TRUE(QFileInfo(work->path()).isDir()) << "a clean-up passes a folder whose run holds its lock";
    }
}

// A folder another user made in a folder all share is left to its maker, also by a clean-up that
// could enter it: the maker could swap what it holds for links while it is removed.
TEST_F(OsFiles, AWorkFolderOfAnotherUserIsLeftToItsMaker)
{
    // Handing a folder to another user needs root's rights, so the test is skipped for everyone
    // else.
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
    // The name fits the work folder form, ".työ-" and six letters or digits, and no run holds it,
    // so only its owner can be the reason to leave it.
    const QString others = path(".työ-Ab12Cd");
    ASSERT_TRUE(QDir().mkpath(others + "/sisalla"));
    for (const QString& entry : {others, others + "/sisalla"})
        ASSERT_EQ(::chown(QFile::encodeName(entry).constData(), 65534, 65534), 0);
    EXPECT_TRUE(os::removeAbandonedWorkFolders(dir.path(), workFolder).isEmpty());
    // The inner folder is checked because a clean-up that began and then stopped could leave the
    // outer one standing but emptied.
    EXPECT_TRUE(QFileInfo::exists(others + "/sisalla"));
}

TEST_F(OsFiles, CreateAndSizeFailures)
{
    QDir(dir.path()).mkpath("olemassa");
    EXPECT_EQ(errorNumberOf([&] { os::createFolder(path("olemassa")); }), 75);
    // Missing parents are not made on the way: the call fails with 76 instead of creating both
    // folders.
    EXPECT_EQ(errorNumberOf([&] { os::createFolder(path("ei/ole")); }), 76);
    // A backslash at the end of the path does no harm, and 0 means that the folder was made.
    EXPECT_EQ(errorNumberOf([&] { os::createFolder("c:\\uusi\\"); }), 0);
    EXPECT_TRUE(QFileInfo(path("uusi")).isDir());

    EXPECT_EQ(os::fileSize(make("koko.txt", "12345")), 5);
    EXPECT_EQ(errorNumberOf([&] { os::fileSize(path("puuttuu.txt")); }), 53);
}

TEST_F(OsFiles, OpenFailuresGetTheRunTimeNumberOfTheirCause)
{
    QDir(dir.path()).mkpath("kansio");
    const struct {
        const char* path;
        // A missing file explains a failed read, hence 53, but not a failed write, which would
        // have created it; that one gets 75. A missing folder gives 76 both ways.
        int read, write;
    } cases[] = {
        {"ei/ole.txt", 76, 76},
        {"puuttuu.txt", 53, 75},
        {"kansio", 75, 75},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(errorNumberOf([&] { os::raiseReadError(path(c.path)); }), c.read) << c.path;
        EXPECT_EQ(errorNumberOf([&] { os::raiseWriteError(path(c.path)); }), c.write) << c.path;
    }
}

TEST_F(OsFiles, OnlyRegularFilesOpenForReadingAndAPipeDoesNotBlock)
{
    make("tiedosto.txt");
    QDir(dir.path()).mkpath("kansio");
    // Opening a pipe for reading normally waits until someone writes to it, and nobody does here,
    // so a plain open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(path("putki")).constData(), 0600), 0);
    QFile::link(path("tiedosto.txt"), path("linkki"));
    const struct {
        const char* path;
        bool opens;
        int error;
    } cases[] = {
        {"tiedosto.txt", true, 0}, {"linkki", true, 0},    {"putki", false, 75},
        {"kansio", false, 75},     {"puuttuu", false, 53},
    };
    for (const auto& c : cases) {
        QFile file;
        EXPECT_EQ(os::openRegularFile(file, path(c.path)), c.opens) << c.path;
        EXPECT_EQ(file.isOpen(), c.opens) << c.path;
        if (c.opens) {
            EXPECT_EQ(file.readAll(), "x") << c.path;
        }
        // A separate object, since the first one may already be open from the call above.
        QFile again;
        EXPECT_EQ(errorNumberOf([&] { os::openRegularFileOrRaise(again, path(c.path)); }), c.error) << c.path;
    }
}

TEST_F(OsFiles, AppendsOnlyToARegularFileReachedWithoutALinkAndAPipeDoesNotBlock)
{
    make("loki.txt", "vanha\n");
    QDir(dir.path()).mkpath("kansio");
    QDir(dir.path()).mkpath("linkitetty");
    // A link among the folders on the way is followed; only a link in the last place of the path
    // is refused. The file behind kansion_linkki is new, so it holds just the appended line.
    QFile::link(path("linkitetty"), path("kansion_linkki"));
    const HostileTarget linkOut(Hostile::LinkOut, path("linkki"), path("linkitetty/ulkona.txt"));
    const HostileTarget pipe(Hostile::Pipe, path("putki"), {});
    // Leads to a file that does not exist, so an append that followed the link would create it.
    QFile::link(path("ei_mitaan"), path("tyhja_linkki"));
    const struct {
        const char* path;
        int error;
        QByteArray after;
    } cases[] = {
        {"loki.txt", 0, "vanha\nuusi\n"},
        {"uusi.txt", 0, "uusi\n"},
        {"kansion_linkki/loki.txt", 0, "uusi\n"},
        {"linkki", 75, {}},
        {"tyhja_linkki", 75, {}},
        {"putki", 75, {}},
        {"kansio", 75, {}},
        {"ei/ole.txt", 76, {}},
    };
    for (const auto& c : cases) {
        // For an expected failure this starts false and only the catch block can make it true. A
        // call that wrongly succeeds is therefore caught as well as an error whose text leaves out
        // the path.
        bool named = c.error == 0;
        try {
            os::appendToFile(path(c.path), "uusi\n");
        } catch (const vb::Error& e) {
            EXPECT_EQ(e.number(), c.error) << c.path;
            named = e.description().contains(QDir::toNativeSeparators(path(c.path)));
        }
        EXPECT_TRUE(named) << c.path;
        if (c.error == 0) {
            EXPECT_EQ(readBytes(path(c.path)), c.after) << c.path;
        }
    }
    EXPECT_TRUE(linkOut.untouched());
    EXPECT_TRUE(pipe.untouched());
    EXPECT_FALSE(QFileInfo::exists(path("ei_mitaan")));
}

TEST_F(OsFiles, DocumentsAndAddressesOpenWithTheDesktopsProgram)
{
    // The launcher is not passed to any call; while it exists, openings are recorded in it.
    os::RecordingLauncher launcher;
    const QString document = make("raportti.txt");
    EXPECT_EQ(os::openDocument("https://esimerkki.fi/haku?a=1&b=2"), os::LaunchResult::Started);
    EXPECT_EQ(os::openDocument("www.esimerkki.fi"), os::LaunchResult::Started);
    EXPECT_EQ(os::openDocument("c:\\raportti.txt"), os::LaunchResult::Started);
    EXPECT_EQ(os::openDocument("c:\\puuttuu.txt"), os::LaunchResult::NotFound);
    // The missing document is not in the list: NotFound is settled before anything is handed to
    // the desktop. The address without a scheme has been given http.
    EXPECT_EQ(launcher.opened,
              QList<QUrl>({QUrl("https://esimerkki.fi/haku?a=1&b=2"), QUrl("http://www.esimerkki.fi"),
                           QUrl::fromLocalFile(document)}));
    launcher.succeeds = false;
    EXPECT_EQ(os::openDocument(document), os::LaunchResult::Failed);
}

TEST_F(OsFiles, ProgramsStartDirectlyWithTheirArgumentsUntouched)
{
    os::RecordingLauncher launcher;
    // The space, the semicolon and the dollar sign would each be changed or split by a shell; here
    // they must arrive as three arguments exactly as written.
    const QStringList arguments{"a b", "c;d", "$(rm -rf x)"};
    EXPECT_EQ(os::startProgram("true", arguments), os::LaunchResult::Started);
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_TRUE(launcher.started[0].program.endsWith("/true"));
    EXPECT_EQ(launcher.started[0].arguments, arguments);
    EXPECT_EQ(os::startProgram("no-such-program-anywhere", {}), os::LaunchResult::NotFound);
    // The Windows form of the name is reduced to the program "true": the ending .EXE is dropped
    // and letter case is ignored.
    EXPECT_EQ(os::runProgram("TRUE.EXE", {}), 0);
    EXPECT_TRUE(launcher.started.last().waited);
}

TEST_F(OsFiles, WindowsProgramNamesMapToThisDesktop)
{
    os::RecordingLauncher launcher;
    const QString document = make("taulukko.csv");
    // With no text editor set, Excel and Notepad both come down to opening the document with the
    // desktop's own program, so nothing is recorded as started.
    EXPECT_EQ(os::startProgram("EXCEL", {document}), os::LaunchResult::Started);
    EXPECT_EQ(os::startProgram("notepad.exe", {document}), os::LaunchResult::Started);
    EXPECT_EQ(os::startProgram(document, {}), os::LaunchResult::Started);  // a document in place of a program
    EXPECT_EQ(launcher.opened, QList<QUrl>(3, QUrl::fromLocalFile(document)));
    EXPECT_TRUE(launcher.started.isEmpty());

    os::setTextEditor("oma-editori");
    EXPECT_EQ(os::startProgram("NOTEPAD", {document}), os::LaunchResult::Started);
    // Cleared before the ASSERT below, which would leave the test at once and let the setting
    // reach later ones.
    os::setTextEditor({});
    ASSERT_EQ(launcher.started.size(), 1);
    EXPECT_EQ(launcher.started[0].program, "oma-editori");
    EXPECT_EQ(launcher.started[0].arguments, QStringList{document});
}

// Runs real programs with no recording launcher in place, so "true" and "false" must be installed.
// The result is the program's own exit code, and a program that is not found gives -2.
TEST(OsProcess, WaitingGivesTheProgramsExitCode)
{
    EXPECT_EQ(os::runProgram("false", {}), 1);
    EXPECT_EQ(os::runProgram("true", {}), 0);
    EXPECT_EQ(os::runProgram("no-such-program-anywhere", {}), -2);
}
