/*
 * Checks that the trims take only plain blanks from their own side, leaving tabs, line ends and
 * no-break spaces, and that case changes work one character at a time.
 */
#include "platform/vb/strings.h"

#include <gtest/gtest.h>

TEST(VbStrings, TrimsRemoveBlanksOnlyFromTheirSides)
{
    const struct {
        QString text, trim, ltrim, rtrim;
    } cases[] = {
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"  a b  ", "a b", "a b  ", "  a b"},
        // Other white space is text: it stays, and blanks inside it stay too.
        {"\t a \n", "\t a \n", "\t a \n", "\t a \n"},
        {QStringLiteral(" \u00A0x\u00A0 "), QStringLiteral("\u00A0x\u00A0"), QStringLiteral("\u00A0x\u00A0 "),
         QStringLiteral(" \u00A0x\u00A0")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(vb::Trim(c.text), c.trim) << c.text.toStdString();
        EXPECT_EQ(vb::LTrim(c.text), c.ltrim) << c.text.toStdString();
        EXPECT_EQ(vb::RTrim(c.text), c.rtrim) << c.text.toStdString();
    }
}

TEST(VbStrings, CaseChangesKeepEveryCharacterInItsPlace)
{
    // The sharp s has no single capital in the common mapping; writing SS would lengthen the text
    // and shift what follows it.
    EXPECT_EQ(vb::UCase(QStringLiteral("åäö straße fi12")), QStringLiteral("ÅÄÖ STRAßE FI12"));
    EXPECT_EQ(vb::LCase(QStringLiteral("ÅÄÖ FI12")), QStringLiteral("åäö fi12"));
}
