/*
 * Checks the helpers of a small text editor: searching, the status line, file filter names, the
 * first character that cannot be stored, and writing and reading a text file. All but the last
 * work on plain strings and need no fixture. The file test works in the test's data root and looks
 * at raw bytes, so that line breaks and encoding are checked apart from the reader.
 */
#include "backup/muistio.h"

#include "support/testenv.h"

#include <gtest/gtest.h>

namespace {

using muistio::Eteenpain;
using muistio::Taaksepain;

// A forward search starts at start plus length, so a caret with length 0 can match where it
// stands. A backward search takes matches that end at or before the start: from 8, "ABC" at 6
// would end at 9 and is passed, leaving 0.
TEST(MuistioEtsi, LandsOnTheNextOccurrenceInEitherDirectionAndWraps)
{
    //                     0123456789012345678
    const QString teksti = QStringLiteral("abc x ABC y abc z");
    struct Tapaus {
        muistio::Suunta suunta;
        qsizetype alku, pituus;
        bool samaKoko;
        qsizetype odotettu;
        const char* mita;
    } tapaukset[] = {
        {Eteenpain, 0, 0, false, 0, "from the caret itself"},
        {Eteenpain, 0, 3, false, 6, "after the selection, letter case aside"},
        {Eteenpain, 0, 3, true, 12, "letter case counts when asked"},
        {Eteenpain, 12, 3, false, 0, "the last occurrence wraps to the first"},
        {Taaksepain, 12, 3, false, 6, "the last one ending before the selection"},
        {Taaksepain, 12, 3, true, 0, "backward with letter case"},
        {Taaksepain, 0, 3, false, 12, "the first occurrence wraps to the last"},
        {Taaksepain, 8, 0, false, 0, "an occurrence reaching past the caret is passed"},
    };
    for (const Tapaus& t : tapaukset)
        EXPECT_EQ(muistio::etsi(teksti, QStringLiteral("abc"), t.suunta, t.alku, t.pituus, t.samaKoko), t.odotettu)
            << t.mita;
    EXPECT_EQ(muistio::etsi(teksti, QStringLiteral("ABC"), Taaksepain, 0, 0, false), 12) << "ABC finds abc backward";
    // Text that is absent and an empty search string both give -1, so an empty search never counts
    // as a match.
    EXPECT_EQ(muistio::etsi(teksti, QStringLiteral("q"), Eteenpain, 0, 0, false), -1);
    EXPECT_EQ(muistio::etsi(teksti, QString(), Eteenpain, 0, 0, false), -1);
}

TEST(MuistioAlaohje, ShowsLineAndColumnOrFrom65534CharactersOnOnlyThePosition)
{
    // The five numbers are line, line count, column, position and text length. The place is padded
    // to 25 characters, which keeps the file name in one column in both forms.
    EXPECT_EQ(muistio::alaohje({2, 3, 4, 9, 20}, QStringLiteral("C:\\a.txt"), false, QStringLiteral("viesti")),
              QStringLiteral("Rivi 2/3, Sarake 4       Tiedosto:C:\\a.txt   viesti"));
    EXPECT_EQ(muistio::alaohje({1, 1, 1, 1, 0}, {}, true, {}),
              QStringLiteral("Rivi 1/1, Sarake 1       Tiedosto: (tallettamattomia muutoksia)   "));
    EXPECT_TRUE(muistio::alaohje({1, 1, 1, 1, 65533}, {}, true, {}).startsWith(QStringLiteral("Rivi 1/1")));
    // At a length of 65534 the line and column give way to the fourth number, the position.
    EXPECT_EQ(muistio::alaohje({9, 9, 1, 7, 65534}, QStringLiteral("x"), true, QStringLiteral("m")),
              QStringLiteral("pos: 7                   Tiedosto:x   m"));
}

TEST(MuistioTiedosto, FilterNamesFollowTheExtension)
{
    // The comparison ignores letter case, and "t" falls back to all files just as "*" does.
    const std::pair<const char*, const char*> tapaukset[] = {
        {"oma", "Määrittelytiedosto"}, {"OMA", "Määrittelytiedosto"}, {"exe", "Ohjelmat"},     {"lom", "Lomakesovitus"},
        {"*", "Kaikki tiedostot"},     {"t", "Kaikki tiedostot"},     {"Txt", "txt-tiedostot"}};
    for (const auto& [paate, nimi] : tapaukset)
        EXPECT_EQ(muistio::suodatinNimi(QString::fromUtf8(paate)), QString::fromUtf8(nimi)) << paate;
}

TEST(MuistioTiedosto, TheFirstCharacterWindows1252CannotHold)
{
    EXPECT_EQ(muistio::ensimmainenTallentumaton(QStringLiteral("Åke maksoi 5 € – kiitos")), QString());
    EXPECT_EQ(muistio::ensimmainenTallentumaton(QStringLiteral("ok ✓ ja ☺")), QStringLiteral("✓"));
    // The emoji takes two UTF-16 units, and both must come back together, not half a pair.
    EXPECT_EQ(muistio::ensimmainenTallentumaton(QStringLiteral("a😀b")), QStringLiteral("😀"));
}

class MuistioKirjoitus : public TestEnv {};

TEST_F(MuistioKirjoitus, AddsOneLineBreakOnlyToATextWithoutOne)
{
    const QString polku = rootPath(QStringLiteral("a.txt"));
    muistio::kirjoitaTiedosto(polku, QStringLiteral("rivi\nä"));
    EXPECT_EQ(readBytes(polku), QByteArray("rivi\r\n\xe4\r\n"));
    EXPECT_EQ(muistio::lueTiedosto(polku), QStringLiteral("rivi\nä\n"));
    // The text now ends in a line break, so saving it again adds none.
    muistio::kirjoitaTiedosto(polku, muistio::lueTiedosto(polku));
    EXPECT_EQ(readBytes(polku), QByteArray("rivi\r\n\xe4\r\n")) << "read and saved again: the same bytes";
    expectVbError(
        53, [&] { muistio::lueTiedosto(rootPath(QStringLiteral("ei.txt"))); }, "missing file");
}

}  // namespace
