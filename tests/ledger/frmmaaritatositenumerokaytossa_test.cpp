#include "support/testenv.h"

#include "core/globals.h"
#include "ledger/frmmaaritatositenumerokaytossa.h"

#include <QCheckBox>
#include <QPushButton>

class MaaritaTositenumeroKaytossa : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
    }
};

TEST_F(MaaritaTositenumeroKaytossa, KeepsItsChoiceInTosnotar)
{
    {
        frmMaaritaTositenumeroKaytossa dialogi;
        auto* tarkistetaan = dialogi.findChild<QCheckBox*>(QStringLiteral("chkTarkistetaan"));
        EXPECT_TRUE(tarkistetaan->isChecked());
        tarkistetaan->setChecked(false);
        dialogi.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    }
    EXPECT_EQ(readBytes(gYrityksenHakemisto + QStringLiteral("tosnotar.oma")), QByteArray("chkTarkistetaan = 0\r\n"));
    frmMaaritaTositenumeroKaytossa dialogi;
    EXPECT_FALSE(dialogi.findChild<QCheckBox*>(QStringLiteral("chkTarkistetaan"))->isChecked());
}
