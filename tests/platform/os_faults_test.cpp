#include "platform/os/copybatch.h"
#include "platform/os/files.h"
#include "platform/os/runlock.h"
#include "platform/os/savefile.h"
#include "platform/os/writing.h"
#include "platform/vb/error.h"
#include "raised_error.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/stat.h>
#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <system_error>

// Writers meeting what goes wrong under them: a full disk, a lock never had, a kill before the new
// file takes its name. Whatever it is, the target is its old file or the whole new one, and nothing
// of the writer's is left beside it for long.

namespace {

// While it lives, no file of this process grows past the limit: a write that would is refused, as a
// full disk refuses it, and the limit lifted lets the next one through, as freed room does.
class SizeLimit {
public:
    explicit SizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN))
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        struct rlimit limited = old_;
        limited.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~SizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, signal_);
    }
    SizeLimit(const SizeLimit&) = delete;
    SizeLimit& operator=(const SizeLimit&) = delete;

private:
    struct rlimit old_ {};
    void (*signal_)(int);
};

qint64 sizeOnDisk(int handle)
{
    struct stat info {};
    return ::fstat(handle, &info) == 0 ? info.st_size : -1;
}

void saveWhole(const QString& target, const QByteArray& bytes)
{
    os::SaveFile file(target);
    if (!os::openForWriting(file)) vb::raise(75, file.errorString());
    file.write(bytes);
    if (!file.commit()) vb::raise(75, file.errorString());
}

void writeInBatch(const QString& target, const QByteArray& bytes)
{
    os::CopyBatch batch([](const QString& source, const QString& why) { vb::raise(75, source + u' ' + why); });
    batch.write(target, bytes, {});
    batch.put();
}

// A source holding the bytes, in a folder of its own beside the target's: one made before a fault
// begins is used as it is.
QString sourceFor(const QString& target, const QByteArray& bytes)
{
    const QString folder = QFileInfo(target).dir().filePath(QStringLiteral("../lahde"));
    QDir().mkpath(folder);
    const QString source = QDir(folder).filePath(QStringLiteral("lahde.dat"));
    if (!QFileInfo::exists(source) || readBytes(source) != bytes) writeBytes(source, bytes);
    return source;
}

// Runs the action when it goes: the end of a fault.
class Undo {
public:
    explicit Undo(std::function<void()> undo) : undo_(std::move(undo)) {}
    ~Undo() { undo_(); }
    Undo(const Undo&) = delete;
    Undo& operator=(const Undo&) = delete;

private:
    std::function<void()> undo_;
};

// A replaceFile whose rename cannot reach the target: it copies across, as between two mounts.
void replaceAcrossMounts(const QString& target, const QByteArray& bytes)
{
    os::setRename([](const QString&, const QString&) { return std::make_error_code(std::errc::cross_device_link); });
    os::replaceFile(sourceFor(target, bytes), target);
}

// The writers that put a new file in the place of one, each given the whole new content.
const struct {
    const char* name;
    std::function<void(const QString& target, const QByteArray& bytes)> write;
} writers[] = {
    {"whole file", [](const QString& target, const QByteArray& bytes) { os::writeWholeFile(target, bytes); }},
    {"whole file in pieces",
     [](const QString& target, const QByteArray& bytes) {
         os::writeWholeFileInPieces(target, [&](const os::PieceWriter& put) {
             put(QByteArrayView(bytes).first(bytes.size() / 2));
             put(QByteArrayView(bytes).sliced(bytes.size() / 2));
         });
     }},
    {"save file", saveWhole},
    {"append", [](const QString& target, const QByteArray& bytes) { os::appendToFile(target, bytes); }},
    {"copy", [](const QString& target, const QByteArray& bytes) { os::copyFile(sourceFor(target, bytes), target, true); }},
    {"replace across mounts", replaceAcrossMounts},
    {"batch", writeInBatch},
};

class OsFaults : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkpath(QStringLiteral("kohde"));
    }
    void TearDown() override
    {
        os::setRunLockFunction({});
        os::setRename({});
        os::beforePlacing() = {};
    }

    QString target(const QString& name = QStringLiteral("perus.oma")) const
    {
        return dir.filePath(QStringLiteral("kohde/") + name);
    }
    QStringList inTargetFolder() const
    {
        return QDir(dir.filePath(QStringLiteral("kohde"))).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }

    QTemporaryDir dir;
};

}  // namespace

// A save written in pieces that lost one of them is no save: a flush of its buffer that the disk
// refused (a failure the next write hides from the file's error) fails the commit, and the old file
// stays, whichever flush it was.
TEST_F(OsFaults, ASaveFileThatLostAWriteIsNotPlaced)
{
    const QByteArray piece(1000, 'x');
    for (int failedFlush = 1; failedFlush <= 3; ++failedFlush) {
        SCOPED_TRACE(failedFlush);
        writeBytes(target(), "vanha");
        os::SaveFile file(target());
        ASSERT_TRUE(os::openForWriting(file));
        int flushes = 0;
        bool refused = false;
        for (int i = 0; i < 50; ++i) {
            // Only the flush asked for meets the full disk, and only once.
            const bool fault = flushes == failedFlush - 1 && !refused;
            const qint64 before = sizeOnDisk(file.handle());
            qint64 written = 0;
            {
                std::unique_ptr<SizeLimit> full;
                if (fault) full = std::make_unique<SizeLimit>(rlim_t(before));
                written = file.write(piece);
            }
            if (sizeOnDisk(file.handle()) > before) ++flushes;
            refused = refused || (fault && written < 0);
        }
        ASSERT_TRUE(refused) << "the disk refused a flush";

        EXPECT_FALSE(file.commit());
        EXPECT_EQ(readBytes(target()), "vanha");
        EXPECT_EQ(inTargetFolder(), QStringList{QStringLiteral("perus.oma")});
    }
}

// Every writer that meets a full disk, or cannot lock the partial file it writes, fails with an
// error and leaves the old file as it was and nothing beside it.
TEST_F(OsFaults, EveryWriterMeetingAFaultLeavesTheOldFileAndNothingBesideIt)
{
    const QByteArray bytes(50'000, 'u');
    const struct {
        const char* name;
        std::function<std::shared_ptr<void>()> begin;  // the fault, ending when what it gives goes
    } faults[] = {
        {"a full disk", [] { return std::make_shared<SizeLimit>(16'384); }},
        {"no lock",
         [] {
             os::setRunLockFunction([](int) {
                 errno = ENOLCK;
                 return false;
             });
             return std::make_shared<Undo>([] { os::setRunLockFunction({}); });
         }},
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        for (const auto& writer : writers) {
            SCOPED_TRACE(writer.name);
            writeBytes(target(), "vanha");
            sourceFor(target(), bytes);
            int number = 0;
            {
                const std::shared_ptr<void> during = fault.begin();
                number = raisedBy([&] { writer.write(target(), bytes); }).number();
            }
            os::setRename({});
            EXPECT_NE(number, 0);
            EXPECT_EQ(readBytes(target()), "vanha");
            EXPECT_EQ(inTargetFolder(), QStringList{QStringLiteral("perus.oma")});
        }
    }
}

// A whole file written through a link replaces what the link leads to as any file is replaced: by
// a new copy made beside it, which takes its name only complete. A kill before that leaves the old
// file whole, never one cut short; the link stays a link, and nothing is made beside it.
TEST_F(OsFaults, AFileALinkLeadsToIsReplacedWholeAndTheLinkStays)
{
    const QString real = dir.filePath(QStringLiteral("oikea/perus.oma"));
    QDir(dir.path()).mkpath(QStringLiteral("oikea"));
    const QString link = target();
    ASSERT_TRUE(QFile::link(real, link));
    for (const auto& writer : writers) {
        if (QByteArray(writer.name) != "whole file" && QByteArray(writer.name) != "batch") continue;
        SCOPED_TRACE(writer.name);
        writeBytes(real, "vanha");

        EXPECT_TRUE(killedInChild([&] {
            os::beforePlacing() = [](const QString&) { std::raise(SIGKILL); };
            writer.write(link, "uusi");
        }));
        EXPECT_EQ(readBytes(real), "vanha");

        writer.write(link, "uusi");
        EXPECT_EQ(readBytes(real), "uusi");
        EXPECT_TRUE(QFileInfo(link).isSymLink());
        EXPECT_EQ(inTargetFolder(), QStringList{QStringLiteral("perus.oma")});
        EXPECT_EQ(QDir(QFileInfo(real).path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("perus.oma")})
            << "what the kill left beside the file went with the next write";
    }
}

// A name as long as a folder lets a name be, in bytes, letters of two bytes among them, can be
// saved, added to and copied onto by every writer: the partial file's name is cut short to fit.
// What a killed writer left under such a name goes at the next write.
TEST_F(OsFaults, EveryNameAFileMayHaveCanBeWritten)
{
    const QString names[] = {QString(242, u'a'), QString(255, u'a'), QString(127, u'ä'), QString(127, u'ä') + u'a'};
    for (const QString& name : names) {
        SCOPED_TRACE(QFile::encodeName(name).size());
        for (const auto& writer : writers) {
            SCOPED_TRACE(writer.name);
            writeBytes(target(name), "1");
            const bool appends = QByteArray(writer.name) == "append";
            EXPECT_EQ(raisedBy([&] { writer.write(target(name), "2"); }).number(), 0);
            os::setRename({});
            EXPECT_EQ(readBytes(target(name)), appends ? "12" : "2");
            EXPECT_EQ(inTargetFolder(), QStringList{name});
        }
        EXPECT_TRUE(killedInChild([&] {
            os::beforePlacing() = [](const QString&) { std::raise(SIGKILL); };
            os::writeWholeFile(target(name), "3");
        }));
        EXPECT_EQ(inTargetFolder().size(), 2);
        os::writeWholeFile(target(name), "4");
        EXPECT_EQ(inTargetFolder(), QStringList{name});
        QFile::remove(target(name));
    }
}

// A copy that a kill ended before its partial file took the target's name leaves that file; the
// next copy into the folder removes it.
TEST_F(OsFaults, TheNextCopyRemovesWhatAKilledCopyLeft)
{
    for (const auto& writer : writers) {
        const QByteArray name(writer.name);
        if (name != "copy" && name != "replace across mounts") continue;
        SCOPED_TRACE(writer.name);
        writeBytes(target(), "vanha");
        EXPECT_TRUE(killedInChild([&] {
            os::beforePlacing() = [](const QString&) { std::raise(SIGKILL); };
            writer.write(target(), "uusi");
        }));
        EXPECT_EQ(inTargetFolder().size(), 2) << "the partial copy beside the target";

        writer.write(target(), "uusi");
        os::setRename({});

        EXPECT_EQ(readBytes(target()), "uusi");
        EXPECT_EQ(inTargetFolder(), QStringList{QStringLiteral("perus.oma")});
    }
}
