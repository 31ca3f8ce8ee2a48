#include "platform/os/folder_identity.h"
#include "platform/os/files.h"
#include "platform/os/runlock.h"
#include "support/testenv.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

namespace {

class FolderIdentity : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* folder : {"data/abc", "data/def", "dataset", "other/data"}) QDir(dir.path()).mkpath(folder);
        ASSERT_TRUE(QFile::link(path("data/abc"), path("link")));
    }
    void TearDown() override { os::setSameFileCheck({}); }

    QString path(const QString& relative) const { return QDir::cleanPath(dir.filePath(relative)); }

    QStringList entries() const
    {
        QStringList names;
        QDirIterator it(dir.path(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) names << it.next();
        names.sort();
        return names;
    }

    QTemporaryDir dir;
};

// Where a folder meets the data root and its companies, told by what the folders are: by their
// device and inode, and where those cannot be trusted (a check that cannot tell two paths of one
// folder apart, as on a FUSE view) by a mark made in the one and seen through the other, which
// goes again.
TEST_F(FolderIdentity, AFolderIsOneOfInsideOrHoldingTheGuardedFoldersWhateverItsPath)
{
    using M = os::FolderMeeting;
    const struct {
        const char* folder;
        M meeting;
    } cases[] = {
        {"data", M::Same},
        {"data/abc", M::Same},
        {"data/abc/", M::Same},
        {"data/abc/x/y", M::Inside},
        {"other/../data/abc/uusi", M::Inside},
        {"link", M::Same},
        {"link/uusi", M::Inside},
        {".", M::Holds},
        {"dataset/x", M::Apart},
        {"other/data", M::Apart},
        {"other", M::Apart},
    };
    const QStringList guarded{path("data"), path("data/abc"), path("data/def"), path("missing")};
    for (const bool trusted : {true, false}) {
        if (!trusted) os::setSameFileCheck([](const QString&, const QString&) { return false; });
        const QStringList before = entries();
        for (const auto& c : cases) {
            EXPECT_EQ(os::meetGuardedFolders(dir.filePath(QString::fromLatin1(c.folder)), guarded), c.meeting)
                << c.folder << (trusted ? "" : " by content");
        }
        EXPECT_EQ(entries(), before) << "no mark stays";
    }
}

// A mark a killed comparison left goes with the next comparison in that folder; a file named like
// one of another form, or one whose run still holds it, stays.
TEST_F(FolderIdentity, MarksOfEndedComparisonsGoOthersStay)
{
    const QStringList left{".samakansio-Ab12Cd"};
    const QStringList stay{".samakansio-Ab12C",  ".SAMAKANSIO-Ab12Cd", ".samakansio-Ab12Cd7",
                           ".samakansio-Ab_2Cd", "samakansio-Ab12Cd",  ".samakansio-Zz99Yy"};
    const QString abc = path("data/abc") + u'/';
    for (const QString& name : left + stay) writeBytes(abc + name, "");
    os::RunLock held;
    ASSERT_TRUE(held.take(abc + ".samakansio-Zz99Yy", false));
    os::setSameFileCheck([](const QString&, const QString&) { return false; });
    EXPECT_EQ(os::meetGuardedFolders(path("other"), {path("data/abc")}), os::FolderMeeting::Apart);
    for (const QString& name : left) EXPECT_FALSE(QFile::exists(abc + name)) << name.toStdString();
    for (const QString& name : stay) EXPECT_TRUE(QFile::exists(abc + name)) << name.toStdString();
}

}  // namespace
