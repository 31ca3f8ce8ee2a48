/*
 * Checks the scrambling of texts under a key, the setting that key comes from, and the salted
 * password hash with its stored line. The two helpers put SimpleCrypt's output into an empty
 * string, so each scrambling test compares returned values. Reported problems collect in the
 * fixture's prompts, where the tests count them.
 */
#include "support/testenv.h"

#include "core/globals.h"
#include "platform/os/codepage.h"
#include "shell/zavaloitus.h"

namespace {

QString salaa(QString selva, const QString& avain)
{
    QString salattu;
    SimpleCrypt(selva, salattu, avain);
    return salattu;
}

// Same call and argument order as in salaa; here the plain text goes in empty and is filled from
// the scrambled one.
QString pura(QString salattu, const QString& avain)
{
    QString selva;
    SimpleCrypt(selva, salattu, avain);
    return selva;
}

class ZavAloitus : public TestEnv {};

}  // namespace

TEST_F(ZavAloitus, ScramblingRoundTripsWithTheSameKeyOnly)
{
    const QString avain = QStringLiteral("q7rwp2nd5hb");
    // The second text outruns the 11-character key, so the key has to start over.
    for (const QString& teksti : {QStringLiteral("a"), QStringLiteral("pumpulikaramellit"),
                                  QStringLiteral("Åke Öljynen €25 ¿"), QString(300, u'x')}) {
        const QString salattu = salaa(teksti, avain);
        EXPECT_EQ(salattu.size(), teksti.size());
        EXPECT_NE(salattu, teksti);
        EXPECT_EQ(pura(salattu, avain), teksti) << teksti.toStdString();
        EXPECT_NE(pura(salattu, QStringLiteral("toinenavain")), teksti);
    }
    // Worked by hand from the rule: code XOR key XOR previous plain code (173 at first) XOR
    // half the position, halves rounded to even.
    EXPECT_EQ(os::encode(salaa(QStringLiteral("pumpulikaramellit"), avain), os::CodePage::Windows1252),
              QByteArray("\xac"
                         "3hhw(ob;~w{9|\x7f}'"));
    // The first character hangs on the first input character and the first key character only.
    EXPECT_EQ(salaa(QStringLiteral("abc"), avain).at(0), salaa(QStringLiteral("axy"), QStringLiteral("qzzzz")).at(0));
    // The second characters differ already: b gives 0x62 ^ 0x37 ^ 0x61 ^ 1 = 0x35, x gives 0x2f.
    EXPECT_NE(salaa(QStringLiteral("abc"), avain).mid(1), salaa(QStringLiteral("axy"), avain).mid(1));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(ZavAloitus, ScramblingWithoutKeyIsReportedAndLeavesTheOutput)
{
    expectProblemReports();
    QString selva = QStringLiteral("salasana");
    QString salattu = QStringLiteral("ennallaan");
    SimpleCrypt(selva, salattu, QString());
    EXPECT_EQ(salattu, QStringLiteral("ennallaan"));
    // Stops the test here on a wrong count, since the next line indexes the list.
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("Moduulista   ZavAloitus")));
}

TEST_F(ZavAloitus, KeyIsASettingOfTheInstallation)
{
    EXPECT_EQ(fe_SalausAvain(), QStringLiteral("q7rwp2nd5hb"));
    // Written after the first call, so a key remembered from that call would fail the next check.
    writeBytes(rootPath(QStringLiteral("asennus.oma")), "SALAUSAVAIN = k3y0ftheh0us\r\n");
    EXPECT_EQ(fe_SalausAvain(), QStringLiteral("k3y0ftheh0us"));
}

TEST_F(ZavAloitus, HashLinesAreSaltedOneLineAndCheckedExactly)
{
    const QString tiiviste = salasananTiiviste(QStringLiteral("Salainen"));
    EXPECT_TRUE(onTiiviste(tiiviste));
    EXPECT_FALSE(tiiviste.contains(u'\n') || tiiviste.contains(u'\r'));
    // The salt makes each hash differ, so a password cannot be checked by hashing it again and
    // comparing lines.
    EXPECT_NE(salasananTiiviste(QStringLiteral("Salainen")), tiiviste);
    EXPECT_TRUE(salasanaKelpaa(tiiviste, QStringLiteral("Salainen")));
    EXPECT_FALSE(salasanaKelpaa(tiiviste, QStringLiteral("salainen")));

    kirjoitaSalasanarivi(tiiviste);
    EXPECT_EQ(lueSalasanarivi(), tiiviste);
}
