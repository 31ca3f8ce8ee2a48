#include "support/testenv.h"

#include "core/globals.h"
#include "ledger/ostolaskut.h"

namespace {

class MaksuaineistoTesti : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        MaksulistaIkkunat& ikkunat = maksulistaIkkunat();
        ikkunat.kysyMaksutili = [this](const QString& otsikko) {
            otsikot << otsikko + u'/' + gMaksuaineisto;
            return tiliValitaan;
        };
        ikkunat.avaaLmp = [this] { avatut << QStringLiteral("LMP"); };
        ikkunat.avaaSepa = [this] { avatut << QStringLiteral("SEPA"); };
    }
    void TearDown() override
    {
        maksulistaIkkunat() = {};
        TestEnv::TearDown();
    }

    bool tiliValitaan = true;
    QStringList otsikot;
    QStringList avatut;
};

TEST_F(MaksuaineistoTesti, AccountFirstThenTheFileWindowUnlessCancelled)
{
    MaksuaineistoTiedostoksi(QStringLiteral("LMP"), false);
    MaksuaineistoTiedostoksi(QStringLiteral("SEPA"), false);
    tiliValitaan = false;
    MaksuaineistoTiedostoksi(QStringLiteral("LMP"), false);
    EXPECT_EQ(otsikot, QStringList({QStringLiteral("LMP-tiedoston luonti/LMP"),
                                    QStringLiteral("SEPA-tilisiirron XML-tiedoston luonti/SEPA"),
                                    QStringLiteral("LMP-tiedoston luonti/LMP")}));
    EXPECT_EQ(avatut, QStringList({QStringLiteral("LMP"), QStringLiteral("SEPA")}));
}

TEST_F(MaksuaineistoTesti, TheMenuCommandStopsWhenNothingIsMarked)
{
    MaksuaineistoTiedostoksi(QStringLiteral("SEPA"));
    EXPECT_EQ(prompts.messageTexts(), QStringList{QStringLiteral("Ei maksettavia")});
    EXPECT_TRUE(otsikot.isEmpty());
    EXPECT_TRUE(avatut.isEmpty());
}

}  // namespace
