#include "platform/os/copybatch.h"
#include "platform/os/files.h"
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

void writeInBatch(const QString& target, const QByteArray& bytes)
{
    os::CopyBatch batch([](const QString& source, const QString& why) { vb::raise(75, source + u' ' + why); });
    batch.write(target, bytes, {});
    batch.put();
}

// The writers that put a new file in the place of one, each given the whole new content.
const struct {
    const char* name;
    std::function<void(const QString& target, const QByteArray& bytes)> write;
} writers[] = {
    {"whole file", [](const QString& target, const QByteArray& bytes) { os::writeWholeFile(target, bytes); }},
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
