#include "platform/vb/numbers.h"

#include "platform/vb/error.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace vb {

namespace {

constexpr QChar kNoBreakSpace(0x00A0);

// Digits of other scripts are refused, because takeDigits narrows what passes here to char and
// digitValue subtracts '0' from it.
bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool isValSkipped(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isGroupBlank(QChar c)
{
    return c == u' ' || c == kNoBreakSpace;
}

int digitValue(QChar c, int radix)
{
    // 99 lies above both radixes, so a character that is no digit fails the same test as an 8 in
    // an octal number.
    const int v = isAsciiDigit(c)                      ? c.unicode() - u'0'
        : (c.toUpper() >= u'A' && c.toUpper() <= u'F') ? c.toUpper().unicode() - u'A' + 10
                                                       : 99;
    return v < radix ? v : -1;
}

// "&H" or "&O" at position i; gives the radix or 0.
int radixPrefix(const QString& s, qsizetype i)
{
    if (i + 1 >= s.size() || s[i] != u'&') return 0;
    const QChar kind = s[i + 1].toUpper();
    return kind == u'H' ? 16 : kind == u'O' ? 8 : 0;
}

// Reads the digits of a radix integer from position i; sets end to where they stop. The
// run-time gives the value the type of the smallest integer that holds its bits, so &HFFFF
// is -1 and &H10000 is 65536.
double radixInteger(const QString& s, qsizetype i, int radix, qsizetype* end)
{
    quint64 value = 0;
    for (; i < s.size() && digitValue(s[i], radix) >= 0; ++i) {
        value = value * quint64(radix) + quint64(digitValue(s[i], radix));
        // Tested at each digit, so value is at most 32 bits before the next multiplication and
        // cannot wrap in 64.
        if (value > 0xFFFFFFFFull) raise(6);
    }
    *end = i;
    // The sign comes from the narrower type: &H7FFF is 32767, but &H8000 is -32768.
    if (value <= 0xFFFF) return qint16(quint16(value));
    return qint32(quint32(value));
}

// Decimal magnitude of a plain "[-]digits[.digits][e[-]digits]" text, to tell an overflow
// from an underflow when the conversion is out of range.
bool exceedsOne(const std::string& number)
{
    const auto e = number.find('e');
    const std::string mantissa = number.substr(0, e);
    // Cut to 18 characters so that stoll cannot itself overflow on an absurdly long exponent.
    const long long exponent = e == std::string::npos ? 0 : std::stoll(number.substr(e + 1).substr(0, 18));
    const auto point = mantissa.find('.');
    const auto firstNonZero = mantissa.find_first_not_of("-0.");
    if (firstNonZero == std::string::npos) return false;
    // For "123.4e400" this is 3, and 3 + 400 is positive: an overflow. For "1e-400" it is 1 - 400,
    // an underflow.
    const long long intDigits = (point == std::string::npos ? mantissa.size() : point) - (long long)firstNonZero;
    return intDigits + exponent > 0;
}

// The text must carry no leading plus, which from_chars does not accept; both readers drop it.
// Overflow raises error 6, underflow gives 0.
double toDouble(const std::string& number)
{
    double value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    Q_UNUSED(ptr);
    if (ec == std::errc::result_out_of_range) {
        if (exceedsOne(number)) raise(6);
        return 0;
    }
    if (!std::isfinite(value)) raise(6);
    return value == 0 ? 0 : value;  // never a negative zero
}

// Appends the digits from position i to out; returns how many there were.
int takeDigits(const QString& s, qsizetype& i, std::string& out)
{
    int count = 0;
    for (; i < s.size() && isAsciiDigit(s[i]); ++i, ++count) out += char(s[i].unicode());
    return count;
}

// "E" with an optionally signed integer, appended as "e..." when present.
void takeExponent(const QString& s, qsizetype& i, std::string& out)
{
    if (i >= s.size() || s[i].toUpper() != u'E') return;
    qsizetype j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) {
        if (s[j] == u'-') exponent += '-';
        ++j;
    }
    // With no digits after the "E", i and out stay untouched: Val then reads "5E" as 5, and
    // readRegional refuses it.
    if (takeDigits(s, j, exponent) == 0) return;
    out += exponent;
    i = j;
}

std::string generalForm(double value)
{
    char buffer[64];
    // Fifteen digits hide binary noise, so 0.1 + 0.2 is written as 0.3.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == 'e') c = 'E';
    return text == "-0" ? "0" : text;
}

}  // namespace

double Val(const QString& text)
{
    QString s;
    s.reserve(text.size());
    // Blanks go even from between digits, so "1 2" reads as 12.
    for (QChar c : text)
        if (!isValSkipped(c)) s += c;

    qsizetype i = 0;
    if (const int radix = radixPrefix(s, 0)) {
        qsizetype end = 0;
        return radixInteger(s, 2, radix, &end);
    }
    std::string number;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-') number += '-';
        ++i;
    }
    int digits = takeDigits(s, i, number);
    if (i < s.size() && s[i] == u'.') {
        number += '.';
        ++i;
        digits += takeDigits(s, i, number);
    }
    // A text that does not begin with a number is 0, not an error; "1,5" gives 1, since the comma
    // ends the number.
    if (digits == 0) return 0;
    takeExponent(s, i, number);
    return toDouble(number);
}

QString invariantNumberText(double value)
{
    return QString::fromStdString(generalForm(value));
}

// The zero before the point is dropped and a blank holds the place of a plus: 0.5 gives " .5" and
// -0.5 gives "-.5".
QString Str(double value)
{
    QString text = invariantNumberText(value);
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text.startsWith(u'-') ? text : u' ' + text;
}

QString CStr(double value)
{
    return invariantNumberText(value).replace(u'.', u',');
}

namespace {

// The regional reading; gives false when the text is no number.
bool readRegional(const QString& text, double* result)
{
    QString s = text.trimmed();
    bool negative = false;
    if (s.size() >= 2 && s.front() == u'(' && s.back() == u')') {
        // Parentheses mean negative, and an inner sign toggles that, so "(-5)" is 5.
        negative = true;
        s = s.mid(1, s.size() - 2).trimmed();
    }
    const auto stripCurrency = [&s] {
        if (s.startsWith(u'€')) s = s.mid(1).trimmed();
        if (s.endsWith(u'€')) {
            s.chop(1);
            s = s.trimmed();
        }
    };
    stripCurrency();
    if (!s.isEmpty() && (s.front() == u'+' || s.front() == u'-')) {
        negative = negative != (s.front() == u'-');
        s = s.mid(1).trimmed();
    } else if (!s.isEmpty() && (s.back() == u'+' || s.back() == u'-')) {
        negative = negative != (s.back() == u'-');
        s.chop(1);
        s = s.trimmed();
    }
    // Repeated because the sign may have hidden the currency mark: "€-5" loses it in the first
    // pass, "-€5" only here.
    stripCurrency();

    double value = 0;
    if (const int radix = radixPrefix(s, 0)) {
        qsizetype end = 0;
        value = radixInteger(s, 2, radix, &end);
        // end is still 2 when no digit followed the prefix.
        if (end == 2 || end != s.size()) return false;
    } else {
        std::string number;
        qsizetype i = 0;
        int digits = 0;
        while (i < s.size()) {
            digits += takeDigits(s, i, number);
            // A blank counts only between two integer digits, but group length is not checked: "1
            // 234" and "12 34" both read as 1234.
            const bool groupMark = i + 1 < s.size() && isGroupBlank(s[i]) && isAsciiDigit(s[i + 1]) && digits > 0;
            if (!groupMark) break;
            ++i;
        }
        if (i < s.size() && s[i] == u',') {
            number += '.';
            ++i;
            digits += takeDigits(s, i, number);
        }
        if (digits == 0) return false;
        const qsizetype beforeExponent = i;
        takeExponent(s, i, number);
        if (i == beforeExponent && i < s.size() && s[i].toUpper() == u'E') return false;
        if (i != s.size()) return false;
        value = toDouble(number);
    }
    *result = negative && value != 0 ? -value : value;
    return true;
}

}  // namespace

double CDbl(const QString& text)
{
    double value = 0;
    if (!readRegional(text, &value)) raise(13);
    return value;
}

bool IsNumeric(const QString& text)
{
    double value = 0;
    try {
        return readRegional(text, &value);
    } catch (const Error&) {
        return true;  // a number, only too large to hold
    }
}

double Round(double value, int digits)
{
    if (digits < 0) raise(5);
    const double scale = std::pow(10.0, digits);
    const double scaled = value * scale;
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 4503599627370496.0)  // 2^52: already whole
        return value;
    // In the default rounding mode ties go to the even neighbour: 0.125 to two digits is 0.12,
    // where Format with "0.00" prints 0,13.
    const double rounded = std::nearbyint(scaled) / scale;
    return rounded == 0 ? 0 : rounded;
}

// Goes down, so -2.5 gives -3, where Fix cuts toward zero and gives -2.
double Int(double value)
{
    return std::floor(value);
}

double Fix(double value)
{
    return std::trunc(value);
}

qint32 CLng(double value)
{
    const double rounded = std::nearbyint(value);
    // Written as a negated range test so that NaN, which fails both comparisons, raises error 6
    // instead of reaching the cast.
    if (!(rounded >= std::numeric_limits<qint32>::min() && rounded <= std::numeric_limits<qint32>::max())) raise(6);
    return qint32(rounded);
}

}  // namespace vb
