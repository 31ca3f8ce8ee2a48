#include "support/testenv.h"

#include "core/globals.h"
#include "platform/os/codepage.h"
#include "shell/aloitus.h"
#include "shell/frmsalaasetus.h"
#include "shell/zavaloitus.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class SalaAsetus : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        gSalausAvain = fe_SalausAvain();
    }

    QString tiedosto() const { return rootPath(QStringLiteral("kvtalma.oma")); }
    QString tallennettu() const { return os::decode(readBytes(tiedosto()), os::CodePage::Windows1252).trimmed(); }
    // The state a start leaves behind with this line in the file.
    void kaynnistetty(const QString& rivi)
    {
        writeBytes(tiedosto(), rivi.toLatin1() + "\r\n");
        gSalasana = onUusiAsennus(rivi) ? QString() : rivi;
    }

    // Fills the three boxes and presses OK; true when the dialog closed.
    bool aseta(const QString& vanha, const QString& uusi1, const QString& uusi2)
    {
        frmSalaAsetus lomake;
        lomake.show();
        lomake.findChild<QLineEdit*>(QStringLiteral("txtVanha"))->setText(vanha);
        lomake.findChild<QLineEdit*>(QStringLiteral("txtUusi1"))->setText(uusi1);
        lomake.findChild<QLineEdit*>(QStringLiteral("txtUusi2"))->setText(uusi2);
        QTest::mouseClick(lomake.findChild<QPushButton*>(QStringLiteral("cmndOK")), Qt::LeftButton);
        return !lomake.isVisible();
    }
};

}  // namespace

TEST_F(SalaAsetus, NewInstallationNeedsAnEmptyOldBoxThenTakesTheNewPassword)
{
    kaynnistetty(QStringLiteral("7152984370"));
    EXPECT_FALSE(aseta(QStringLiteral("jotain"), QStringLiteral("uusi"), QStringLiteral("uusi")));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Syötä vanha salasana oikein!")});
    EXPECT_EQ(tallennettu(), QStringLiteral("7152984370"));

    EXPECT_TRUE(aseta(QString(), QStringLiteral("uusi"), QStringLiteral("uusi")));
    EXPECT_TRUE(salasanaKelpaa(tallennettu(), QStringLiteral("uusi")));
    EXPECT_EQ(gSalasana, tallennettu());

    // Changed again in the same run, the new password is the old one.
    EXPECT_TRUE(aseta(QStringLiteral("uusi"), QStringLiteral("kolmas"), QStringLiteral("kolmas")));
    EXPECT_TRUE(salasanaKelpaa(tallennettu(), QStringLiteral("kolmas")));
}

TEST_F(SalaAsetus, WrongOldOrDifferingNewPasswordsLeaveTheFile)
{
    const QString rivi = salasananTiiviste(QStringLiteral("Salainen"));
    kaynnistetty(rivi);
    EXPECT_FALSE(aseta(QStringLiteral("salainen"), QStringLiteral("a"), QStringLiteral("a")));
    EXPECT_FALSE(aseta(QStringLiteral("Salainen"), QStringLiteral("a"), QStringLiteral("b")));
    EXPECT_EQ(prompts.messageTexts(),
              QStringList({QStringLiteral("Syötä vanha salasana oikein!"),
                           QStringLiteral("Syötä uusi salasana kahdesti samalla tavalla!")}));
    EXPECT_EQ(tallennettu(), rivi);
    EXPECT_EQ(gSalasana, rivi);
}

TEST_F(SalaAsetus, EmptyNewPasswordClearsItAndTheOldBoxIsThenNotLookedAt)
{
    kaynnistetty(salasananTiiviste(QStringLiteral("Salainen")));
    EXPECT_TRUE(aseta(QStringLiteral("Salainen"), QString(), QString()));
    EXPECT_TRUE(salasanaKelpaa(tallennettu(), eiSalasanaa));
    EXPECT_TRUE(SaaKaynnistaa());

    EXPECT_TRUE(aseta(QStringLiteral("mitä tahansa"), QStringLiteral("x"), QStringLiteral("x")));
    EXPECT_TRUE(salasanaKelpaa(tallennettu(), QStringLiteral("x")));
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(SalaAsetus, CancelAndFailedWriteKeepThePasswordInForce)
{
    expectProblemReports();
    const QString rivi = salasananTiiviste(QStringLiteral("Salainen"));
    kaynnistetty(rivi);
    {
        frmSalaAsetus lomake;
        lomake.show();
        auto* vanha = lomake.findChild<QLineEdit*>(QStringLiteral("txtVanha"));
        QTest::keyClicks(vanha, QStringLiteral("Salainen"));
        QTest::mouseClick(lomake.findChild<QPushButton*>(QStringLiteral("cmndPeruuta")), Qt::LeftButton);
        EXPECT_FALSE(lomake.isVisible());
        EXPECT_TRUE(vanha->text().isEmpty());
    }
    EXPECT_EQ(tallennettu(), rivi);

    // A file that cannot be written is reported, and the old password stays in force.
    const QString juuri = gJuurenPolku;
    gJuurenPolku = rootPath(QStringLiteral("puuttuva/"));
    EXPECT_FALSE(aseta(QStringLiteral("Salainen"), QStringLiteral("uusi"), QStringLiteral("uusi")));
    gJuurenPolku = juuri;
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("Rutiinista     cmndOK_Click")));
    EXPECT_EQ(gSalasana, rivi);
    EXPECT_EQ(tallennettu(), rivi);
}
