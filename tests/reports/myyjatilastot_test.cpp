#include "reports/myyjatilastot.h"

#include "platform/print/recording.h"
#include "support/testenv.h"

namespace {

class SaraanMahtuen : public TestEnv {
protected:
    print::RecordingSystem printers;
};

TEST_F(SaraanMahtuen, CutsTheTextToTheWidthAndStaysOnTheLine)
{
    print::Printer& p = print::current();
    p.setScaleMode(print::vbPoints);  // 10 points: 5 points a character
    TulostaSaraanMahtuen(QStringLiteral("abcdefgh"), 26.f);
    TulostaSaraanMahtuen(QVariant(), 10.f);
    TulostaSaraanMahtuen(12.5, 100.f);
    p.endDoc();
    EXPECT_EQ(printers.lastJob().texts(), (QStringList{QStringLiteral("abcde"), QStringLiteral("12,5")}));
    EXPECT_TRUE(prompts.problems.isEmpty());
}

TEST_F(SaraanMahtuen, FailureEndsTheJobAndIsReportedWithTheValue)
{
    expectProblemReports();
    print::RecordingSystem rikki{{print::RecordingPrinterSpec{QStringLiteral("Rikki"), QSizeF(20, 28.7), 100, false}}};
    TulostaSaraanMahtuen(QStringLiteral("abc"), 2.5f);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("KoRsTulosta:TulostaSaraanMahtuen")));
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("arvo=abc,leveys=2,5")));
    EXPECT_TRUE(print::current().cancelled());
}

}  // namespace
