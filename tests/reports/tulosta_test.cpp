#include "reports/tulosta.h"

#include "core/asetukset.h"
#include "platform/print/recording.h"
#include "support/testenv.h"

namespace {

class Vaakasuunta : public TestEnv {
protected:
    void asetus(const QString& avain, const QString& arvo)
    {
        se_IniKirjoita(rootPath(QStringLiteral("kysytulo.oma")), QString(), avain, arvo);
    }
    print::RecordingSystem printers{QStringList{QStringLiteral("Pysty"), QStringLiteral("Vaaka A3")}};
};

TEST_F(Vaakasuunta, TurnsTheCurrentPrinterWithoutAPrinterOfItsOwn)
{
    AsetaTulostusVaakasuuntaan();
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Pysty"));
    EXPECT_EQ(print::current().orientation(), print::vbPRORLandscape);
}

TEST_F(Vaakasuunta, SwitchesToTheLandscapePrinterSetUpForCentimetres)
{
    asetus(QStringLiteral("chkVaakaKirjoitin"), QStringLiteral("1"));
    asetus(QStringLiteral("cboVaakaKirjoitin"), QStringLiteral("Vaaka A3"));
    AsetaTulostusVaakasuuntaan();
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Vaaka A3"));
    EXPECT_EQ(print::current().orientation(), print::vbPRORPortrait);
    EXPECT_EQ(print::current().scaleMode(), print::vbCentimeters);
    EXPECT_EQ(print::current().fontName(), QStringLiteral("Times New Roman"));
}

TEST_F(Vaakasuunta, TickedWithoutAPrinterChangesNothing)
{
    asetus(QStringLiteral("chkVaakaKirjoitin"), QStringLiteral("1"));
    AsetaTulostusVaakasuuntaan();
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Pysty"));
    EXPECT_EQ(print::current().orientation(), print::vbPRORPortrait);
}

}  // namespace
