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

// What a comparison writes in its mark, and so what proves a file of the mark's form one of its
// marks.
QByteArray markContent(const QString& name)
{
    return "kansiovertailun merkki " + name.toUtf8() + "\n";
}

// A mark a killed comparison left goes with the next comparison in that folder; a file named like
// one of another form, one whose run still holds it, or a user's file of the exact form that does
// not hold what a mark holds stays.
TEST_F(FolderIdentity, MarksOfEndedComparisonsGoOthersStay)
{
    const QStringList left{".samakansio-Ab12Cd"};
    const QStringList stay{".samakansio-Ab12C",  ".SAMAKANSIO-Ab12Cd", ".samakansio-Ab12Cd7",
                           ".samakansio-Ab_2Cd", "samakansio-Ab12Cd",  ".samakansio-Zz99Yy"};
    const QString abc = path("data/abc") + u'/';
    for (const QString& name : left + stay) writeBytes(abc + name, markContent(name));
    const QStringList users{".samakansio-Us3r00", ".samakansio-Us3r01", ".samakansio-Us3r02"};
    writeBytes(abc + users[0], "");
    writeBytes(abc + users[1], "omat muistiinpanot");
    writeBytes(abc + users[2], markContent(".samakansio-Ab12Cd"));
    os::RunLock held;
    ASSERT_TRUE(held.take(abc + ".samakansio-Zz99Yy", false));
    os::setSameFileCheck([](const QString&, const QString&) { return false; });
    EXPECT_EQ(os::meetGuardedFolders(path("other"), {path("data/abc")}), os::FolderMeeting::Apart);
    for (const QString& name : left) EXPECT_FALSE(QFile::exists(abc + name)) << name.toStdString();
    for (const QString& name : stay + users) EXPECT_TRUE(QFile::exists(abc + name)) << name.toStdString();
}

// Marks are made only in the guarded folders themselves: not in the folder asked about, and not
// where a link among the data root's folders leads out of it. What stands there, a mark of the
// exact form left by a kill among it, is not touched.
TEST_F(FolderIdentity, NoMarkIsMadeOutsideTheGuardedFolders)
{
    QDir(dir.path()).mkpath("outside");
    ASSERT_TRUE(QFile::link(path("outside"), path("data/ulos")));
    const QString mark = ".samakansio-Ab12Cd";
    for (const char* folder : {"outside", "other", "dataset"})
        writeBytes(path(folder) + u'/' + mark, markContent(mark));
    const QStringList before = entries();
    os::setSameFileCheck([](const QString&, const QString&) { return false; });
    const QStringList guarded{path("data"), path("data/abc"), path("data/ulos")};
    EXPECT_EQ(os::meetGuardedFolders(path("other"), guarded), os::FolderMeeting::Apart);
    EXPECT_EQ(os::meetGuardedFolders(path("dataset"), guarded), os::FolderMeeting::Apart);
    EXPECT_EQ(os::meetGuardedFolders(dir.path(), guarded), os::FolderMeeting::Holds);
    EXPECT_EQ(os::meetGuardedFolders(path("link/x"), guarded), os::FolderMeeting::Inside);
    EXPECT_EQ(entries(), before);
    for (const char* folder : {"outside", "other", "dataset"})
        EXPECT_EQ(readBytes(path(folder) + u'/' + mark), markContent(mark)) << folder;
}

}  // namespace
