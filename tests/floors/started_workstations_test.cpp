// A second workstation started as a program of its own: it works on the test's data root and open
// company, meets the test at its steps, shares nothing of the test's process, and its failed check
// fails the test.
#include "core/globals.h"
#include "platform/os/nameform.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>

#include <gtest/gtest-spi.h>

namespace {

class StartedWorkstations : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany(QStringLiteral("firma"));
    }
    static QString inCompany(const QString& name) { return gYrityksenHakemisto + name; }
};

}  // namespace

TEST_F(StartedWorkstations, WorkOnTheTestsCompanyAndMeetAtEachStep)
{
    const QString ownRoot = gJuurenPolku;
    // Made again by the started program on a data root of its own, which it leaves at its role.
    writeBytes(inCompany(QStringLiteral("ennen.txt")), "omalla");
    StartedWorkstation toinen;
    if (playingSecondWorkstation("toinen")) {
        EXPECT_NE(gJuurenPolku, ownRoot);
        EXPECT_FALSE(QFileInfo::exists(ownRoot));
        toinen.meet();
        EXPECT_EQ(readBytes(inCompany(QStringLiteral("ennen.txt"))), "testin");
        writeBytes(inCompany(QStringLiteral("toisen.txt")), "toinen");
        toinen.meet();
        toinen.meet();
        EXPECT_FALSE(QFileInfo::exists(inCompany(QStringLiteral("toisen.txt"))));
        return;
    }
    writeBytes(inCompany(QStringLiteral("ennen.txt")), "testin");
    toinen.start("toinen");
    toinen.meet();
    toinen.meet();
    EXPECT_EQ(readBytes(inCompany(QStringLiteral("toisen.txt"))), "toinen");
    ASSERT_TRUE(QFile::remove(inCompany(QStringLiteral("toisen.txt"))));
    toinen.meet();
    EXPECT_TRUE(toinen.endedWell());
    EXPECT_EQ(QDir(gYrityksenHakemisto).entryList(QDir::Files), QStringList{QStringLiteral("ennen.txt")});
}

// Two programs started apart draw names of their own where forked ones would draw the same.
TEST_F(StartedWorkstations, DrawDifferentRandomNames)
{
    const os::NameForm form = os::NameForm().text(QStringLiteral("~tyo-")).random(8);
    StartedWorkstation toinen;
    StartedWorkstation kolmas;
    for (const char* rooli : {"toinen", "kolmas"})
        if (playingSecondWorkstation(rooli)) {
            writeBytes(inCompany(QString::fromLatin1(rooli)), form.make().toUtf8());
            return;
        }
    toinen.start("toinen");
    kolmas.start("kolmas");
    ASSERT_TRUE(toinen.endedWell());
    ASSERT_TRUE(kolmas.endedWell());
    const QString toisen = QString::fromUtf8(readBytes(inCompany(QStringLiteral("toinen"))));
    const QString kolmannen = QString::fromUtf8(readBytes(inCompany(QStringLiteral("kolmas"))));
    EXPECT_TRUE(form.matches(toisen)) << toisen.toStdString();
    EXPECT_TRUE(form.matches(kolmannen)) << kolmannen.toStdString();
    EXPECT_NE(toisen, kolmannen);
    EXPECT_NE(toisen, form.make());
}

// Routines the body starts are played each by a program of its own, in the order the body starts
// them, with what the body set before; a failed check of a routine's ends its program not well.
TEST_F(StartedWorkstations, PlayTheRoutinesTheBodyStartsWhereItStartsThem)
{
    QString kirjoittaja;
    for (const char* nimi : {"eka", "toka"}) {
        kirjoittaja = QString::fromLatin1(nimi);
        StartedWorkstation ohjelma;
        ohjelma.start([&] {
            writeBytes(inCompany(kirjoittaja), QByteArray::number(QCoreApplication::applicationPid()));
            return true;
        });
        EXPECT_TRUE(ohjelma.endedWell());
    }
    StartedWorkstation epaonnistuva;
    epaonnistuva.start([] {
        EXPECT_TRUE(false) << "failed on purpose";
        return true;
    });
    EXPECT_FALSE(epaonnistuva.endedWell());
    StartedWorkstation epatosi;
    epatosi.start([] { return false; });
    EXPECT_FALSE(epatosi.endedWell());

    const QByteArray eka = readBytes(inCompany(QStringLiteral("eka")));
    const QByteArray toka = readBytes(inCompany(QStringLiteral("toka")));
    EXPECT_FALSE(eka.isEmpty());
    EXPECT_FALSE(toka.isEmpty());
    EXPECT_NE(eka, toka);
    EXPECT_NE(eka, QByteArray::number(QCoreApplication::applicationPid()));
    EXPECT_EQ(QDir(gYrityksenHakemisto).entryList(QDir::Files), (QStringList{"eka", "toka"}));
}

// The started program's failed check, and a body that never asks for the role, end it not well.
TEST_F(StartedWorkstations, EndNotWellWhenTheirCheckFailsOrTheyNeverComeToTheirRole)
{
    StartedWorkstation toinen;
    if (playingSecondWorkstation("toinen")) {
        // The test's process holds no such file: this check fails in the started program only.
        EXPECT_TRUE(QFileInfo::exists(inCompany(QStringLiteral("puuttuu.txt")))) << "failed on purpose";
        return;
    }
    toinen.start("toinen");
    EXPECT_FALSE(toinen.endedWell());
    StartedWorkstation eiRoolia;
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        eiRoolia.start("ei-kysyta");
    }
    EXPECT_EQ(failures.size(), 1);
    EXPECT_FALSE(eiRoolia.endedWell());
}

// What a started program and the test make in their folders for temporary files goes with the
// test, also when a kill ends the program and also under a name that is not valid UTF-8: a folder
// of a medium made in the program's own folder for temporary files, and the test's data root.
TEST_F(StartedWorkstations, LeaveNothingInTheFolderForTemporaryFiles)
{
    const QByteArray kelvotonNimi("nimi-\xff\xfe.txt");
    QString ohjelmanKansio;
    {
        StartedWorkstation tapettu;
        if (playingSecondWorkstation("tapettu")) {
            QTemporaryDir levyke(QDir::tempPath() + QStringLiteral("/levyke-XXXXXX"));
            levyke.setAutoRemove(false);
            writeBytes(levyke.filePath(QStringLiteral("varmuus.kvo")), "kopio");
            const QByteArray kelvoton = QFile::encodeName(levyke.path()) + '/' + kelvotonNimi;
            std::fclose(std::fopen(kelvoton.constData(), "w"));
            writeBytes(inCompany(QStringLiteral("kansio.txt")), QFile::encodeName(QDir::tempPath()));
            std::raise(SIGKILL);
        }
        tapettu.start("tapettu");
        EXPECT_TRUE(tapettu.killedInRole());
        ohjelmanKansio = QString::fromUtf8(readBytes(inCompany(QStringLiteral("kansio.txt"))));
        ASSERT_FALSE(ohjelmanKansio.isEmpty());
        EXPECT_EQ(QDir(ohjelmanKansio).entryList({QStringLiteral("levyke-*")}, QDir::Dirs).size(), 1);
    }
    EXPECT_FALSE(QFileInfo::exists(ohjelmanKansio));

    // The test's data root goes the same way when the test ends.
    QTemporaryDir juuri;
    const QByteArray omaKelvoton = QFile::encodeName(juuri.path()) + '/' + kelvotonNimi;
    std::fclose(std::fopen(omaKelvoton.constData(), "w"));
    removeWholly(juuri.path());
    EXPECT_FALSE(QFileInfo::exists(juuri.path()));
}
