/*
 * Tests the step that begins a print: which printer is current, whether the user is asked and what
 * is prepared before printing. The fixture puts a callback in place of the printer question; it
 * counts the calls, notes the printer that was current, switches to the chosen one and accepts or
 * cancels. Settings reach the code through kysytulo.oma, and the globals gTulostusPeruttu and
 * gHiljennaPDF482 carry results out.
 */
#include "common/zorivuduru2.h"

#include "core/asetukset.h"
#include "core/globals.h"
#include "platform/print/recording.h"
#include "support/testenv.h"

namespace {

class AloitaTulostus : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        print::setPrinterQuestion([this] {
            ++kysymyksia;
            kysyttaessa = print::current().deviceName();
            print::makeCurrent(valinta);
            return hyvaksytaan;
        });
    }
    void TearDown() override
    {
        // The callback holds a pointer to this fixture, so it must be gone before the fixture is.
        print::setPrinterQuestion({});
        TestEnv::TearDown();
    }
    void aseta(const QString& avain, const QString& arvo)
    {
        se_IniKirjoita(rootPath(QStringLiteral("kysytulo.oma")), QString(), avain, arvo);
    }

    print::RecordingSystem printers{QStringList{QStringLiteral("Oletus"), QStringLiteral("Toinen")}};
    int kysymyksia = 0;
    QString kysyttaessa;
    QString valinta = QStringLiteral("Toinen");
    bool hyvaksytaan = true;
};

TEST_F(AloitaTulostus, AsksThePrinterStartingFromTheDefaultAndSetsCentimetres)
{
    // Printer and flag start at the wrong values, so the return to the default and the cleared
    // flag can be seen.
    print::makeCurrent(QStringLiteral("Toinen"));
    gTulostusPeruttu = true;
    EXPECT_TRUE(fe_AloitaTulostus());
    EXPECT_EQ(kysymyksia, 1);
    EXPECT_EQ(kysyttaessa, QStringLiteral("Oletus"));
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Toinen"));
    EXPECT_EQ(print::current().scaleMode(), print::vbCentimeters);
    EXPECT_TRUE(print::current().fontTransparent());
    EXPECT_FALSE(gTulostusPeruttu);
}

TEST_F(AloitaTulostus, SwitchedOffQuestionPrintsOnTheDefaultPrinter)
{
    aseta(QStringLiteral("chkKysyTulostin"), QStringLiteral("0"));
    print::makeCurrent(QStringLiteral("Toinen"));
    EXPECT_TRUE(fe_AloitaTulostus());
    EXPECT_EQ(kysymyksia, 0);
    EXPECT_EQ(print::current().deviceName(), QStringLiteral("Oletus"));
    // Empty means that the silence setting was not read at all; a read gives "kyllä" or "ei", also
    // when the key has no value.
    EXPECT_EQ(gHiljennaPDF482, QString());
}

TEST_F(AloitaTulostus, CancelledQuestionStopsThePrint)
{
    hyvaksytaan = false;
    EXPECT_FALSE(fe_AloitaTulostus());
    EXPECT_TRUE(prompts.messages.isEmpty());
}

TEST_F(AloitaTulostus, SilenceSettingIsReadOnceARun)
{
    for (const auto& [arvo, odotettu] : {std::pair{"1", "kyllä"}, {"0", "ei"}, {"", "ei"}}) {
        // A value already there would be kept, so each case clears it to force a new read.
        gHiljennaPDF482.clear();
        aseta(QStringLiteral("chkHiljennaMicrosoftPrintToPDF482"), QString::fromLatin1(arvo));
        fe_AloitaTulostus();
        EXPECT_EQ(gHiljennaPDF482, QString::fromUtf8(odotettu)) << arvo;
    }
    // Not cleared this time: "ei" from the last case stands although the file now says 1.
    aseta(QStringLiteral("chkHiljennaMicrosoftPrintToPDF482"), QStringLiteral("1"));
    fe_AloitaTulostus();
    EXPECT_EQ(gHiljennaPDF482, QStringLiteral("ei"));
}

TEST_F(AloitaTulostus, UnusablePrinterIsToldAndStopsThePrint)
{
    // Takes the place of the fixture's two printers; with the question off, no other printer can
    // be chosen.
    print::RecordingSystem rikki{{print::RecordingPrinterSpec{QStringLiteral("Rikki"), QSizeF(20, 28.7), 100, false}}};
    aseta(QStringLiteral("chkKysyTulostin"), QStringLiteral("0"));
    EXPECT_FALSE(fe_AloitaTulostus());
    EXPECT_EQ(prompts.messageTexts(),
              QStringList{QStringLiteral(
                  "Pulma: Tulostinta ei löydy. Tarkista kirjoitinasetukset tai vaihda kirjoitinporttia.")});
    EXPECT_TRUE(prompts.problems.isEmpty());
}

}  // namespace
