/*
 * Checks the code page conversions against the C library's iconv, used as an independent
 * reference. Two parameterized tests run for each page: one decodes all 256 bytes and encodes them
 * back, the other encodes the BMP characters except NUL and the surrogates. Two plain tests then
 * cover a character beyond the BMP and the conversion between the OEM and ANSI pages.
 */
#include "platform/os/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <optional>

using os::CodePage;

namespace {

struct PageCase {
    CodePage page;
    const char* iconvName;
};

const PageCase pages[] = {
    {CodePage::Windows1252, "CP1252"},
    {CodePage::Dos850, "CP850"},
    {CodePage::Iso8859_15, "ISO-8859-15"},
};

// One conversion through the C library's iconv; nullopt when iconv rejects the input.
std::optional<QByteArray> viaIconv(const char* to, const char* from, QByteArray input)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1)) return std::nullopt;
    char out[16];
    // iconv wants a writable pointer and advances it, so the input is taken by value.
    char* in = input.data();
    size_t inLeft = input.size();
    char* outPtr = out;
    size_t outLeft = sizeof out;
    const size_t done = iconv(cd, &in, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    // Other results count irreversible conversions and are accepted; 16 bytes of output are ample
    // for the single characters passed here.
    if (done == size_t(-1)) return std::nullopt;
    return QByteArray(out, outPtr - out);
}

// GoogleTest finds this by argument-dependent lookup and shows the page's name instead of raw
// bytes in failures.
void PrintTo(const PageCase& c, std::ostream* out)
{
    *out << c.iconvName;
}

class CodePageTables : public ::testing::TestWithParam<PageCase> {};

}  // namespace

TEST_P(CodePageTables, EveryByteDecodesAsIconvReadsItAndEncodesBack)
{
    const PageCase c = GetParam();
    // Without this probe an unknown page name would give nullopt for every byte and look like a
    // page full of holes.
    ASSERT_TRUE(viaIconv("UTF-8", c.iconvName, "A")) << "iconv lacks " << c.iconvName;
    QByteArray undefinedInIconv;
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString ours = os::decode(byte, c.page);
        if (auto theirs = viaIconv("UTF-8", c.iconvName, byte))
            EXPECT_EQ(ours, QString::fromUtf8(*theirs)) << "byte " << b;
        else
            undefinedInIconv.append(char(b));
        EXPECT_EQ(os::encode(ours, c.page), byte) << "byte " << b;
    }
    // Only Windows-1252 has holes; we read them as the C1 controls, as Windows does.
    if (c.page == CodePage::Windows1252) {
        EXPECT_EQ(undefinedInIconv, QByteArray("\x81\x8D\x8F\x90\x9D"));
        EXPECT_EQ(os::decode("\x81", c.page), QString(QChar(0x81)));
    } else {
        EXPECT_TRUE(undefinedInIconv.isEmpty());
    }
}

TEST_P(CodePageTables, EveryBmpCharacterEncodesAsIconvWritesItOrAsQuestionMark)
{
    const PageCase c = GetParam();
    for (char32_t u = 1; u < 0x10000; ++u) {
        // Surrogate halves are no characters on their own and have no valid UTF-8 form to give
        // iconv.
        if (u >= 0xD800 && u < 0xE000) continue;
        const QString character{QChar(char16_t(u))};
        const QByteArray ours = os::encode(character, c.page);
        // iconv swallows a byte-order mark instead of rejecting it.
        const auto theirs = viaIconv(c.iconvName, "UTF-8", character.toUtf8());
        if (theirs && !theirs->isEmpty()) {
            EXPECT_EQ(ours, *theirs) << "U+" << std::hex << unsigned(u);
            EXPECT_TRUE(os::hasCharacter(u, c.page)) << "U+" << std::hex << unsigned(u);
        } else if (!(c.page == CodePage::Windows1252 && os::decode(ours, c.page) == character)) {
            EXPECT_EQ(ours, "?") << "U+" << std::hex << unsigned(u);
            EXPECT_FALSE(os::hasCharacter(u, c.page));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllPages, CodePageTables, ::testing::ValuesIn(pages));

TEST(CodePage, CharacterOutsideBmpBecomesOneQuestionMark)
{
    // The literal is split because \x80b would be read as one hex escape. The emoji takes two
    // UTF-16 units but must give one question mark.
    EXPECT_EQ(os::encode(QString::fromUtf8("a\xF0\x9F\x98\x80"
                                           "b"),
                         CodePage::Windows1252),
              "a?b");
}

TEST(CodePage, OemAndAnsiConvertFinnishLettersAndMarkTheRest)
{
    const QByteArray ansi = os::encode(QString::fromUtf8("Äö å €"), CodePage::Windows1252);
    const QByteArray oem = os::ansiToOem(ansi);
    // The euro sign has no place in code page 850, so it is lost here and stays a question mark on
    // the way back.
    EXPECT_EQ(oem, QByteArray("\x8E\x94 \x86 ?"));
    EXPECT_EQ(os::oemToAnsi(oem), os::encode(QString::fromUtf8("Äö å ?"), CodePage::Windows1252));
    EXPECT_EQ(os::oemToAnsi("\xB3"), "?");  // a box-drawing line has no ANSI character
}
