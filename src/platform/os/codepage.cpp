/*
 * Converts text between UTF-16 and three single-byte character sets. One table per page gives the
 * character of each byte from 0x80 up; decoding indexes it directly, and encoding looks the
 * character up in a hash built from the same table, so the two directions cannot drift apart.
 * ASCII bypasses the tables both ways, and a character the page lacks is encoded as '?'. The OEM
 * and ANSI conversions are a decode followed by an encode.
 */
#include "platform/os/codepage.h"

#include <QHash>
#include <array>

namespace os {
namespace {

// Bytes 0x00-0x7F are ASCII in all three pages; the tables hold the upper half.
using UpperHalf = std::array<char16_t, 128>;

// byte must be 0x80 or more, as latin1With subtracts 0x80 to index the table; a lower one fails to
// compile, the tables being constexpr.
struct Override {
    unsigned char byte;
    char16_t character;
};

// Windows-1252 and ISO 8859-15 are Latin-1 with a few positions changed.
template <std::size_t N>
constexpr UpperHalf latin1With(const Override (&changes)[N])
{
    UpperHalf table{};
    for (int i = 0; i < 128; ++i) table[i] = char16_t(0x80 + i);
    for (const Override& change : changes) table[change.byte - 0x80] = change.character;
    return table;
}

// The bytes not listed, 0x81, 0x8D, 0x8F, 0x90 and 0x9D, keep the control character of the same
// number, so they survive decoding and encoding again.
constexpr Override windows1252Changes[] = {
    {0x80, 0x20AC}, {0x82, 0x201A}, {0x83, 0x0192}, {0x84, 0x201E}, {0x85, 0x2026}, {0x86, 0x2020}, {0x87, 0x2021},
    {0x88, 0x02C6}, {0x89, 0x2030}, {0x8A, 0x0160}, {0x8B, 0x2039}, {0x8C, 0x0152}, {0x8E, 0x017D}, {0x91, 0x2018},
    {0x92, 0x2019}, {0x93, 0x201C}, {0x94, 0x201D}, {0x95, 0x2022}, {0x96, 0x2013}, {0x97, 0x2014}, {0x98, 0x02DC},
    {0x99, 0x2122}, {0x9A, 0x0161}, {0x9B, 0x203A}, {0x9C, 0x0153}, {0x9E, 0x017E}, {0x9F, 0x0178},
};

// The Latin-1 characters displaced here are gone from the page: U+00A4 is encoded as '?', its byte
// 0xA4 now being the euro sign.
constexpr Override iso8859_15Changes[] = {
    {0xA4, 0x20AC}, {0xA6, 0x0160}, {0xA8, 0x0161}, {0xB4, 0x017D},
    {0xB8, 0x017E}, {0xBC, 0x0152}, {0xBD, 0x0153}, {0xBE, 0x0178},
};

constexpr UpperHalf windows1252 = latin1With(windows1252Changes);
constexpr UpperHalf iso8859_15 = latin1With(iso8859_15Changes);

// The position is the byte: 0x84 is the fifth entry of the first row, U+00E4. A missing entry
// would still compile, shifting those after it and leaving a zero at the end.
constexpr UpperHalf dos850 = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,  // 98
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,  // B0
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,  // B8
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,  // C8
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,  // D0
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,  // D8
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,  // E0
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,  // E8
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,  // F0
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,  // F8
};

const UpperHalf& upperHalf(CodePage page)
{
    switch (page) {
    case CodePage::Dos850: return dos850;
    case CodePage::Iso8859_15: return iso8859_15;
    case CodePage::Windows1252: break;
    }
    return windows1252;
}

using ReverseTable = QHash<char32_t, char>;

ReverseTable reverseOf(const UpperHalf& table)
{
    ReverseTable reverse;
    for (int i = 0; i < 128; ++i) reverse.insert(table[i], char(0x80 + i));
    return reverse;
}

const ReverseTable& reverseTable(CodePage page)
{
    // All three are built at the first call and never freed, so the references returned stay valid
    // to the end of the program.
    static const auto* forWindows1252 = new ReverseTable(reverseOf(windows1252));
    static const auto* forDos850 = new ReverseTable(reverseOf(dos850));
    static const auto* forIso8859_15 = new ReverseTable(reverseOf(iso8859_15));
    switch (page) {
    case CodePage::Dos850: return *forDos850;
    case CodePage::Iso8859_15: return *forIso8859_15;
    case CodePage::Windows1252: break;
    }
    return *forWindows1252;
}

}  // namespace

bool hasCharacter(char32_t codePoint, CodePage page)
{
    return codePoint < 0x80 || reverseTable(page).contains(codePoint);
}

QByteArray encode(const QString& text, CodePage page)
{
    const ReverseTable& reverse = reverseTable(page);
    // One byte per unit is the most that can be needed; surrogate pairs leave a surplus, which
    // truncate cuts off.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    // Read through the text's own units: a record of a payment file is hundreds of them.
    const QChar* units = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = units[i].unicode();
        if (unit < 0x80) {
            *out++ = char(unit);
            continue;
        }
        // By code point, so that a character outside the BMP becomes one '?', not two.
        char32_t codePoint = unit;
        // A surrogate without its partner stays as it is, is in no table and becomes '?'.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && units[i + 1].isLowSurrogate())
            codePoint = QChar::surrogateToUcs4(unit, units[++i].unicode());
        *out++ = reverse.value(codePoint, '?');
    }
    bytes.truncate(out - bytes.constData());
    return bytes;
}

QString decode(const QByteArray& bytes, CodePage page)
{
    QString text;
    decodeInto(text, bytes, page);
    return text;
}

void decodeInto(QString& text, QByteArrayView bytes, CodePage page)
{
    const UpperHalf& upper = upperHalf(page);
    text.resize(bytes.size());
    QChar* out = text.data();
    for (const char c : bytes) {
        // char may be signed: 0x84 would then be negative, pass for ASCII and never reach the
        // table.
        const auto byte = static_cast<unsigned char>(c);
        *out++ = QChar(byte < 0x80 ? char16_t(byte) : upper[byte - 0x80]);
    }
}

QByteArray oemToAnsi(const QByteArray& oem)
{
    // 0x84 decodes to U+00E4 and encodes to 0xE4; a box-drawing byte such as 0xC4 has no
    // counterpart and becomes '?'.
    return encode(decode(oem, CodePage::Dos850), CodePage::Windows1252);
}

QByteArray ansiToOem(const QByteArray& ansi)
{
    // This direction loses characters too: the euro sign, 0x80, is not in the DOS page and becomes
    // '?'.
    return encode(decode(ansi, CodePage::Windows1252), CodePage::Dos850);
}

}  // namespace os
