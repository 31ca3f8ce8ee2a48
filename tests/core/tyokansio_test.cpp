#include "core/tyokansio.h"

#include "support/testenv.h"
#include "support/workstations.h"

#include <QDir>
#include <QFileInfo>

#include <csignal>

namespace {

// The folder for temporary files, a folder of the test's own.
class Tyokansio : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        vanhaTemp_ = qgetenv("TEMP");
        QDir(root.path()).mkpath(QStringLiteral("temp"));
        qputenv("TEMP", rootPath(QStringLiteral("temp")).toUtf8());
    }
    void TearDown() override
    {
        TestEnv::TearDown();
        qputenv("TEMP", vanhaTemp_);
    }

    QStringList tyokansiot() const
    {
        return QDir(rootPath(QStringLiteral("temp"))).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    }

private:
    QByteArray vanhaTemp_;
};

}  // namespace

// A run that a kill ended leaves its work folder behind; the next run's first work folder takes
// it away, and nothing else: not the folder of a run still at work, nor a folder of another's
// making whose name only looks like one.
TEST_F(Tyokansio, TheNextRunRemovesTheWorkFoldersOfKilledRunsOnly)
{
    StartedWorkstation tapettu;
    if (playingSecondWorkstation("tapettu")) {
        ajonTyokansio();
        std::raise(SIGKILL);
    }
    tapettu.start("tapettu");
    EXPECT_TRUE(tapettu.killedInRole());
    ASSERT_EQ(tyokansiot().size(), 1);
    const std::unique_ptr<os::WorkFolder> kaynnissa = uusiTyokansio();
    ASSERT_TRUE(QDir(rootPath(QStringLiteral("temp"))).mkpath(QStringLiteral("ostoreskontra-kopiot")));
    writeBytes(rootPath(QStringLiteral("temp/ostoreskontra-kopiot/lasku.pdf")), "oma");

    const QString oma = QFileInfo(QDir::cleanPath(ajonTyokansio())).fileName();

    QStringList jaljella{oma, QFileInfo(kaynnissa->path()).fileName(), QStringLiteral("ostoreskontra-kopiot")};
    jaljella.sort();
    EXPECT_EQ(tyokansiot(), jaljella);
}
