#include "support/testenv.h"

#include "ledger/frmmaaritatiliointinettobrutto.h"
#include "ledger/tiliointi.h"

#include <QPushButton>
#include <QRadioButton>

class MaaritaTiliointiNettoBrutto : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        openCompany();
    }
};

TEST_F(MaaritaTiliointiNettoBrutto, KeepsItsChoiceInTheCompanyFolder)
{
    {
        frmMaaritaTiliointiNettoBrutto dialogi;
        EXPECT_TRUE(dialogi.findChild<QRadioButton*>(QStringLiteral("optBrutto"))->isChecked());
        dialogi.findChild<QRadioButton*>(QStringLiteral("optNetto"))->setChecked(true);
        dialogi.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    }
    EXPECT_FALSE(tiliointi::bruttokirjaus());
    frmMaaritaTiliointiNettoBrutto dialogi;
    EXPECT_TRUE(dialogi.findChild<QRadioButton*>(QStringLiteral("optNetto"))->isChecked());
    dialogi.findChild<QRadioButton*>(QStringLiteral("optBrutto"))->setChecked(true);
    dialogi.findChild<QPushButton*>(QStringLiteral("cmdPeruuta"))->click();
    EXPECT_FALSE(tiliointi::bruttokirjaus());
}
