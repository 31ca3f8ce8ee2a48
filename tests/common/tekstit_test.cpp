#include "common/tekstit.h"

#include "platform/os/codepage.h"

#include <gtest/gtest.h>

namespace {

QString qs(const char* text)
{
    return QString::fromUtf8(text);
}

// The text as the bytes of a UTF-8 file read in the ANSI code page.
QString readAsAnsi(const char* utf8)
{
    return os::decode(QByteArray(utf8), os::CodePage::Windows1252);
}

}  // namespace

TEST(Tekstit, KorvaaKaikkiSearchesAgainFromTheStartAndAlwaysEnds)
{
    struct Case {
        const char *text, *find, *replacement, *expected;
    } cases[] = {
        {"a;;b", ";;", ";", "a;b"},
        {"a;;;;b", ";;", ";", "a;b"},
        {"aabb", "ab", "", ""},  // each removal makes a new occurrence to its left
        {"xaab", "ab", "b", "xb"},
        {"AbaB", "ab", "x", "AbaB"},  // case-sensitive
        {"", "a", "b", ""},
        {"bbbbbaaaaa", "ba", "ab", "aaaaabbbbb"},  // 25 swaps, each making the next occurrence
        {"aaab", "ab", "bba", "bbbbbbbbaaa"},  // grows, rebuilds the searched text, and ends
        // These would rewrite for ever: each occurrence of the original is replaced once.
        {"abc", "", "x", "abc"},
        {"a-a", "a", "aa", "aa-aa"},
        {"xaby", "ab", "ab", "xaby"},
        {"aab", "ab", "bbaa", "abbaa"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fe_KorvaaKaikki(c.text, c.find, c.replacement), c.expected)
            << c.text << " / " << c.find << " / " << c.replacement;
}

TEST(Tekstit, LastPositionAndCountIncludeOverlappingOccurrences)
{
    EXPECT_EQ(fe_cposr(qs("c:\\kansio\\tiedosto.txt"), "\\"), 10);
    EXPECT_EQ(fe_cposr("aaa", "aa"), 2);
    EXPECT_EQ(fe_cposr("abc", "x"), 0);
    EXPECT_EQ(fe_cposr("abc", ""), 0);
    EXPECT_EQ(fe_EsiintymiaKpl("aaa", "aa"), 2);
    EXPECT_EQ(fe_EsiintymiaKpl("a.b.c", "."), 2);
    EXPECT_EQ(fe_EsiintymiaKpl("abc", ""), 0);
}

TEST(Tekstit, KenttaTakesTheNthFieldAndEmptyOutsideTheList)
{
    struct Case {
        const char* text;
        int n;
        const char* expected;
    } cases[] = {
        {"a;b;;d", 1, "a"}, {"a;b;;d", 3, ""},  {"a;b;;d", 4, "d"}, {"a;b;;d", 5, ""},
        {"a;b;;d", 0, ""},  {"a;b;;d", -1, ""}, {"abc", 1, "abc"},  {"", 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(fe_Kentta(c.text, c.n, ";"), c.expected) << c.text << " " << c.n;
    EXPECT_EQ(fe_Kentta("abc", 1, ""), "");
}

TEST(Tekstit, CleaningRoutines)
{
    EXPECT_EQ(fe_IlmanValilyonteja(" FI12 3456  7 "), "FI1234567");
    EXPECT_EQ(fe_PolkuIlmanValilyonteja("c:\\oma kansio\\"), "c:\\omakansio\\");
    // Every line-end style goes, and only blanks are trimmed after that.
    EXPECT_EQ(fe_IlmanRivinvaihtoja(" \ta\r\nb\rc\nd\ve f \r\n"), "abcde f");
    EXPECT_EQ(fe_IlmanRivinvaihtoja(qs("\u00A0x ")), qs("\u00A0x"));
    EXPECT_EQ(fe_etunollatpois(" 00120 "), "120");
    EXPECT_EQ(fe_etunollatpois("000"), "");
    EXPECT_EQ(fe_etunollatpois("0"), "");
    EXPECT_EQ(fe_etunollatpois("0 1"), " 1");
    EXPECT_EQ(fe_rv(), "\r\n");
}

TEST(Tekstit, XmlEscapingEscapesTheInputsAmpersandOnce)
{
    EXPECT_EQ(fe_XmlMerkitEntiteeteiksi("a&b<c>"), "a&amp;b&lt;c&gt;");
    EXPECT_EQ(fe_XmlMerkitEntiteeteiksi("\"O'Neil\""), "&quot;O&apos;Neil&quot;");
    EXPECT_EQ(fe_XmlMerkitEntiteeteiksi("&amp;"), "&amp;amp;");
}

TEST(Tekstit, SqlQuotesFromWordProcessorsAreRepaired)
{
    EXPECT_EQ(fe_SqlLainausmerkitKuntoon(qs("WHERE N = \u2019x\u2019 AND M = \u201D\u201D AND v \u2013 1")),
              "WHERE N = 'x' AND M = '''' AND v - 1");
}

TEST(Tekstit, Utf8ReadAsAnsiIsRecognised)
{
    EXPECT_TRUE(fe_OnkoUTF8(readAsAnsi("p\xC3\xA4\xC3\xA4kirja")));
    EXPECT_TRUE(fe_OnkoUTF8(qs("p\u00E3\u00A4")));  // "ã¤": any letter case
    EXPECT_TRUE(
        fe_OnkoUTF8(readAsAnsi("a\xE2\x80\x81"
                               "b")));  // a U+2000-U+203F lead
    EXPECT_TRUE(fe_OnkoUTF8(readAsAnsi("\xEF\xA3\xBF")));  // U+F8FF
    EXPECT_TRUE(fe_OnkoUTF8(readAsAnsi("\xC3\x81")));  // Á: its second byte is a hole of 1252
    EXPECT_FALSE(fe_OnkoUTF8(qs("pääkirja Åke ¿ € ’")));
}

TEST(Tekstit, KorjaaUTF8DecodesOnlyWhatIsUtf8)
{
    EXPECT_EQ(fe_KorjaaUTF8(readAsAnsi("p\xC3\xA4\xC3\xA4kirja\r\nrivi\rrivi\n")), qs("pääkirja\r\nrivi\rrivi\n"));
    EXPECT_EQ(fe_KorjaaUTF8(qs("pääkirja")), qs("pääkirja"));
}

TEST(Tekstit, UTF8AnsiksiKeepsTwoByteAnsiCharactersAndMarksTheRest)
{
    struct Case {
        const char *bytes, *expected;
    } cases[] = {
        {"\xC3\xA4", "ä"},
        {"\xC2\xB0", "°"},
        {"\xE2\x80\x99", "’"},
        {"\xE2\x80\x93", "¿"},  // en dash: three bytes
        {"\xF0\x9F\x98\x80", "¿"},  // four bytes
        {"\xC3\xA4\xA4", "¿"},  // a lead with too many continuation bytes
        {"x\xC3"
         "y",
         "x¿y"},  // a lead with none
        {"\xE4", "¿"},  // an ANSI ä standing alone
        {"\xCE\xA9", "¿"},  // Ω has no place in the ANSI code page
        {"\xC3\xE2\x80\x99\x80", "¿’¿"},
    };
    for (const Case& c : cases) EXPECT_EQ(fe_UTF8Ansiksi(readAsAnsi(c.bytes)), qs(c.expected)) << c.bytes;
}

TEST(Tekstit, AnsiUTF8KoodiksiWritesUtf8BytesThroughTheAnsiCodePage)
{
    EXPECT_EQ(fe_AnsiUTF8Koodiksi(qs("ä")), qs("Ã¤"));
    EXPECT_EQ(fe_AnsiUTF8Koodiksi(qs("€")), qs("â‚¬"));
    EXPECT_EQ(fe_AnsiUTF8Koodiksi(qs("’")), qs("â€™"));
    const QString text = qs("Áke Ðý Œ € ’ x");
    EXPECT_EQ(os::encode(fe_AnsiUTF8Koodiksi(text), os::CodePage::Windows1252), text.toUtf8());
}

TEST(Tekstit, Utf8RoundTripKeepsAnsiCharactersUpToU07FF)
{
    QString kept;
    for (int code = 32; code < 256; ++code)
        if (code < 128 || code >= 160) kept += QChar(code);
    kept += qs("’ŠšŒœŽžŸƒˆ˜");
    EXPECT_EQ(fe_UTF8Ansiksi(fe_AnsiUTF8Koodiksi(kept)), kept);
    EXPECT_EQ(fe_UTF8Ansiksi(fe_AnsiUTF8Koodiksi(qs("€‚„…†‡‰‹‘“”•–—™›"))), QString(16, QChar(0x00BF)));
}
