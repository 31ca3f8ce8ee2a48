/*
 * Checks how the table of VAT rates in the company's perusalv.oma is seeded: which rates and
 * accounts go in from the settings in perus.oma, and when nothing is seeded. The tests write the
 * settings, call alv_AlustaPerusAlv and read the whole table back, so the order of the rows counts
 * too.
 */
#include "support/testenv.h"

#include "core/globals.h"
#include "ledger/alv.h"
#include "platform/jet/database.h"

#include <QFile>

namespace {

class AlvTilit : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
    }

    QString perusalv() const { return gYrityksenHakemisto + QStringLiteral("perusalv.oma"); }
    QStringList rivit() const { return databaseRows(perusalv(), QStringLiteral("SELECT * FROM AlvTilit")); }
};

}  // namespace

TEST_F(AlvTilit, SeedsElevenRatesWithTheAccountsOfTheSettings)
{
    QByteArray asetukset = "txtNimi = Testi Oy\r\n";
    // Settings for 0 to 8 are written, but K4 and Y4 come up in no row, and the last three rates
    // get no accounts.
    for (int i = 0; i <= 8; ++i)
        asetukset += QStringLiteral("txtKassaAleTili(%1) = K%1\r\ntxtYlikorkoTili(%1) = Y%1\r\n").arg(i).toLatin1();
    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), asetukset);

    alv_AlustaPerusAlv();

    EXPECT_EQ(rivit(),
              (QStringList{"22|K0|Y0", "17|K1|Y1", "8|K2|Y2", "0|K3|Y3", "12|K5|Y5", "23|K6|Y6", "13|K7|Y7", "9|K8|Y8",
                           "24||", "14||", "10||"}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(AlvTilit, LeavesAnEmptyTableWithoutSettingsAndNeverReseeds)
{
    alv_AlustaPerusAlv();
    ASSERT_TRUE(QFile::exists(perusalv()));
    EXPECT_TRUE(rivit().isEmpty()) << "no perus.oma: nothing to seed from";

    writeBytes(gYrityksenHakemisto + QStringLiteral("perus.oma"), "txtKassaAleTili(0) = 3580\r\n");
    {
        jet::Database kanta = jet::Database::open(perusalv());
        kanta.execute(QStringLiteral("INSERT INTO AlvTilit (Prosentti) VALUES (25.5)"));
    }
    alv_AlustaPerusAlv();
    EXPECT_EQ(rivit(), QStringList{"25.5|<null>|<null>"}) << "a table with a row keeps it alone";

    // Emptied again, the table is seeded at the next call. The settings now hold only
    // txtKassaAleTili(0), so the first row is 22 with 3580 and an empty second account.
    jet::Database::open(perusalv()).execute(QStringLiteral("DELETE * FROM AlvTilit"));
    alv_AlustaPerusAlv();
    ASSERT_EQ(rivit().size(), 11);
    EXPECT_EQ(rivit().first(), QStringLiteral("22|3580|")) << "a missing key gives an empty account";
    EXPECT_TRUE(prompts.problems.isEmpty());
}
