#include "platform/vb/format.h"

#include "platform/vb/datetime.h"
#include "platform/vb/format_internal.h"
#include "platform/vb/numbers.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QTime>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

namespace vb {

namespace {

constexpr QChar kDecimalComma(u',');
constexpr QChar kGroupSeparator(u' ');

// ---- Decimal form: the digits the run-time formats from ------------------------------------

// A non-negative value as its decimal digits with the point after pointPos of them ("125" with
// pointPos 1 is 1.25, with pointPos -1 it is 0.0125). No digits is zero.
struct Decimal {
    // The 15 significant digits at most and a carry; a report formats one per cell, so they are
    // kept without taking memory.
    std::array<char, 24> digits{};
    int count = 0;
    int pointPos = 0;

    // The value's 15 significant digits, which is where the run-time rounds from: 2.675 is
    // 2.67499999999999982236431605997495353221893310546875 in binary but "2.675" here.
    static Decimal of(double magnitude)
    {
        Decimal d;
        if (magnitude == 0) return d;
        char buffer[40];
        const char* end =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific, 14).ptr;
        const char* e = std::find(static_cast<const char*>(buffer), end, 'e');  // d.dddddddddddddde+XX
        d.digits[std::size_t(d.count++)] = buffer[0];
        for (const char* c = buffer + 2; c < e; ++c) d.digits[std::size_t(d.count++)] = *c;
        int exponent = 0;
        std::from_chars(e + (e[1] == '+' ? 2 : 1), end, exponent);
        d.pointPos = exponent + 1;
        d.dropTrailingZeros();
        return d;
    }

    // Half away from zero.
    void roundTo(int decimals)
    {
        const int keep = pointPos + decimals;
        if (keep >= count) return;
        if (keep < 0) {
            *this = Decimal();
            return;
        }
        const bool up = digits[std::size_t(keep)] >= '5';
        count = keep;
        if (up) {
            int i = keep - 1;
            while (i >= 0 && digits[std::size_t(i)] == '9') digits[std::size_t(i--)] = '0';
            if (i < 0) {
                std::copy_backward(digits.begin(), digits.begin() + count, digits.begin() + count + 1);
                digits[0] = '1';
                ++count;
                ++pointPos;
            } else {
                ++digits[std::size_t(i)];
            }
        }
        dropTrailingZeros();
    }

    bool isZero() const { return count == 0; }

    // Digit i of the decimal form counted from the point's left (0 is the first integer digit
    // when pointPos is 1); a place outside the digits is a zero.
    char at(int i) const { return i >= 0 && i < count ? digits[std::size_t(i)] : '0'; }

    QString integerDigits() const { return digitsFrom(0, std::max(pointPos, 0)); }

    QString fractionDigits(int length) const { return digitsFrom(pointPos, length); }

private:
    QString digitsFrom(int first, int length) const
    {
        QString text(length, Qt::Uninitialized);
        for (int i = 0; i < length; ++i) text[i] = QLatin1Char(at(first + i));
        return text;
    }

    void dropTrailingZeros()
    {
        while (count > 0 && digits[std::size_t(count - 1)] == '0') --count;
        if (count == 0) pointPos = 0;
    }
};

// ---- Mask scanning ---------------------------------------------------------------------------

// A literal at position i ("quoted text" or \x): sets it, moves i to its last character.
bool takeLiteral(const QString& mask, qsizetype& i, QString* literal)
{
    if (mask[i] == u'"') {
        qsizetype close = mask.indexOf(u'"', i + 1);
        if (close < 0) close = mask.size();
        *literal = mask.mid(i + 1, close - i - 1);
        i = close;
        return true;
    }
    if (mask[i] == u'\\') {
        *literal = i + 1 < mask.size() ? QString(mask[i + 1]) : QString();
        i = qMin(i + 1, mask.size());
        return true;
    }
    return false;
}

QStringList splitSections(const QString& mask)
{
    QStringList sections;
    qsizetype start = 0;
    QString ignored;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (takeLiteral(mask, i, &ignored)) continue;
        if (mask[i] == u';') {
            sections << mask.mid(start, i - start);
            start = i + 1;
        }
    }
    sections << mask.mid(start);
    return sections;
}

// What a mask holds outside its literals.
bool maskHas(const QString& mask, const char* characters)
{
    const QString wanted = QString::fromLatin1(characters);
    QString ignored;
    for (qsizetype i = 0; i < mask.size(); ++i) {
        if (takeLiteral(mask, i, &ignored)) continue;
        if (wanted.contains(mask[i], Qt::CaseInsensitive)) return true;
    }
    return false;
}

// Digit placeholders make a number mask; otherwise date letters make a date mask.
bool isDateMask(const QString& mask)
{
    return !maskHas(mask, "0#") && maskHas(mask, "dmyhnsqwct");
}

QString literalText(const QString& section)
{
    QString text, literal;
    for (qsizetype i = 0; i < section.size(); ++i)
        text += takeLiteral(section, i, &literal) ? literal : QString(section[i]);
    return text;
}

// ---- Number masks --------------------------------------------------------------------------

enum class Kind { Zero, Hash, Literal };

struct Item {
    Kind kind;
    QString text;
    bool isPlaceholder() const { return kind != Kind::Literal; }
};

struct NumberMask {
    QList<Item> integerPart;
    QList<Item> fractionPart;
    QList<Item> exponentPart;
    bool hasPoint = false;
    QString exponentSign;  // "+" or "-" when the mask has an exponent
    bool grouping = false;
    int thousandsScale = 0;
    int percents = 0;

    explicit NumberMask(const QString& section)
    {
        QList<Item>* part = &integerPart;
        QList<qsizetype> commas;  // positions in integerPart
        QString literal;
        for (qsizetype i = 0; i < section.size(); ++i) {
            const QChar c = section[i];
            if (takeLiteral(section, i, &literal)) {
                part->append({Kind::Literal, literal});
            } else if (c == u'0' || c == u'#') {
                part->append({c == u'0' ? Kind::Zero : Kind::Hash, {}});
            } else if (c == u'.' && part == &integerPart) {
                hasPoint = true;
                part = &fractionPart;
            } else if (c == u',') {
                if (part == &integerPart) commas << integerPart.size();
            } else if ((c == u'E' || c == u'e') && i + 1 < section.size()
                       && (section[i + 1] == u'+' || section[i + 1] == u'-') && part != &exponentPart) {
                exponentSign = section[++i];
                part = &exponentPart;
            } else {
                if (c == u'%') ++percents;
                part->append({Kind::Literal, QString(c)});
            }
        }
        classifyCommas(commas);
    }

    // A comma between digit placeholders groups; one after the last of them scales by 1000.
    void classifyCommas(const QList<qsizetype>& commas)
    {
        qsizetype firstDigit = -1, lastDigit = -1;
        for (qsizetype k = 0; k < integerPart.size(); ++k)
            if (integerPart[k].isPlaceholder()) {
                if (firstDigit < 0) firstDigit = k;
                lastDigit = k;
            }
        for (qsizetype at : commas) {
            if (at > lastDigit)
                ++thousandsScale;
            else if (at > firstDigit)
                grouping = true;
        }
    }
};

qsizetype placeholderCount(const QList<Item>& items)
{
    return std::count_if(items.begin(), items.end(), [](const Item& item) { return item.isPlaceholder(); });
}

// Digits needed at least: from the first "0" placeholder (integer part) or up to the last one
// (fraction part).
int requiredDigits(const QList<Item>& items, bool fromFirstZero)
{
    int index = 0, required = 0;
    const int count = int(placeholderCount(items));
    for (const Item& item : items) {
        if (!item.isPlaceholder()) continue;
        if (item.kind == Kind::Zero) {
            required = fromFirstZero ? count - index : index + 1;
            if (fromFirstZero) break;
        }
        ++index;
    }
    return required;
}

// Digits fill the placeholders from the right; the leftmost placeholder takes all the digits
// that do not fit. Literals print where they stand, even left of the digits.
QString emitInteger(const QList<Item>& items, QString digits, bool grouping)
{
    digits = digits.rightJustified(requiredDigits(items, true), u'0');
    const qsizetype slots = placeholderCount(items);
    const qsizetype n = digits.size();
    QString text;
    qsizetype slot = 0, emitted = 0;
    const auto emitDigits = [&](qsizetype count) {
        for (qsizetype k = 0; k < count; ++k, ++emitted) {
            text += digits[emitted];
            const qsizetype fromRight = n - 1 - emitted;
            if (grouping && fromRight > 0 && fromRight % 3 == 0) text += kGroupSeparator;
        }
    };
    for (const Item& item : items) {
        if (!item.isPlaceholder()) {
            text += item.text;
            continue;
        }
        const qsizetype wanted = slot == 0 ? n - slots + 1 : (n - slots + slot >= 0 ? 1 : 0);
        emitDigits(qMax<qsizetype>(wanted, 0));
        ++slot;
    }
    if (slots == 0) emitDigits(n);
    return text;
}

QString emitFraction(const QList<Item>& items, QString digits)
{
    const int required = requiredDigits(items, false);
    while (digits.size() > required && digits.endsWith(u'0')) digits.chop(1);
    QString text;
    qsizetype slot = 0;
    for (const Item& item : items) {
        if (!item.isPlaceholder())
            text += item.text;
        else if (slot < digits.size())
            text += digits[slot++];
        else
            ++slot;
    }
    return text;
}

QString emitExponent(const NumberMask& mask, int exponent)
{
    const QString sign = exponent < 0 ? QStringLiteral("-")
        : mask.exponentSign == u"+"   ? QStringLiteral("+")
                                      : QString();
    return QStringLiteral("E") + sign + emitInteger(mask.exponentPart, QString::number(std::abs(exponent)), false);
}

// Formats the value's magnitude by one section; gives whether anything but zero was printed.
QString formatMagnitude(double value, const NumberMask& mask, bool* nonZero)
{
    const int decimals = int(placeholderCount(mask.fractionPart));
    Decimal d = Decimal::of(std::fabs(value) * std::pow(100.0, mask.percents) / std::pow(1000.0, mask.thousandsScale));
    int exponent = 0;
    if (mask.exponentSign.isEmpty()) {
        d.roundTo(decimals);
    } else if (!d.isZero()) {
        const int integerSlots = int(qMax<qsizetype>(1, placeholderCount(mask.integerPart)));
        exponent = d.pointPos - integerSlots;
        d.pointPos = integerSlots;
        d.roundTo(decimals);
        if (d.pointPos > integerSlots) {  // 9.999 became 10.00
            d.pointPos = integerSlots;
            ++exponent;
        }
    }
    *nonZero = !d.isZero();
    QString text = emitInteger(mask.integerPart, d.integerDigits(), mask.grouping);
    if (mask.hasPoint) text += kDecimalComma + emitFraction(mask.fractionPart, d.fractionDigits(decimals));
    if (!mask.exponentSign.isEmpty()) text += emitExponent(mask, exponent);
    return text;
}

struct MaskSection {
    NumberMask mask;
    bool given;  // not empty
};

// A mask's sections, each read into its parts once: a report formats thousands of values by the
// same few masks, and reading a mask costs more than formatting by it.
const QList<MaskSection>& numberSections(const QString& mask)
{
    constexpr qsizetype maxKeptMasks = 256;
    thread_local QHash<QString, QList<MaskSection>> kept;
    const auto found = kept.constFind(mask);
    if (found != kept.constEnd()) return *found;
    if (kept.size() >= maxKeptMasks) kept.clear();
    QList<MaskSection> sections;
    for (const QString& section : splitSections(mask)) sections.append({NumberMask(section), !section.isEmpty()});
    return *kept.insert(mask, sections);
}

// Picks the section by the value's sign. Only the first section prints a minus sign of its
// own; an explicit negative section writes its own marks.
QString formatNumber(double value, const QString& mask)
{
    const QList<MaskSection>& sections = numberSections(mask);
    const auto given = [&sections](int index) { return index < sections.size() && sections[index].given; };
    bool nonZero = false;
    if (value == 0 && given(2)) return formatMagnitude(value, sections[2].mask, &nonZero);
    if (value < 0 && given(1)) return formatMagnitude(value, sections[1].mask, &nonZero);
    const QString text = formatMagnitude(value, sections[0].mask, &nonZero);
    return value < 0 && nonZero ? u'-' + text : text;
}

// ---- Plain masks ---------------------------------------------------------------------------

// A mask of digit placeholders alone, with or without a decimal point ("0", "#0.00",
// "##############0.00######"): what reports format their amounts with, written here straight
// from the value's decimal form, as the mask engine would write it.
struct PlainMask {
    int integerDigits = 0;  // required: from the first "0" of the integer part
    int fractionDigits = 0;  // required: up to the last "0" of the fraction part
    int decimals = 0;  // placeholders of the fraction part
    bool point = false;
};

std::optional<PlainMask> readPlainMask(const QString& mask)
{
    if (mask.isEmpty()) return std::nullopt;
    PlainMask plain;
    int firstZero = -1, placeholders = 0;
    for (const QChar c : mask) {
        if (c == u'.' && !plain.point) {
            plain.point = true;
        } else if (c != u'0' && c != u'#') {
            return std::nullopt;
        } else if (plain.point) {
            ++plain.decimals;
            if (c == u'0') plain.fractionDigits = plain.decimals;
        } else {
            if (c == u'0' && firstZero < 0) firstZero = placeholders;
            ++placeholders;
        }
    }
    plain.integerDigits = firstZero < 0 ? 0 : placeholders - firstZero;
    return plain;
}

// The mask as a plain mask, read once per mask; none when it is any other kind.
const std::optional<PlainMask>& plainMask(const QString& mask)
{
    constexpr qsizetype maxKeptMasks = 256;
    thread_local QHash<QString, std::optional<PlainMask>> kept;
    const auto found = kept.constFind(mask);
    if (found != kept.constEnd()) return *found;
    if (kept.size() >= maxKeptMasks) kept.clear();
    return *kept.insert(mask, readPlainMask(mask));
}

QString formatPlain(double value, const PlainMask& mask)
{
    Decimal d = Decimal::of(std::fabs(value));
    d.roundTo(mask.decimals);
    const int integerDigits = std::max(d.pointPos, 0);
    // Written into its room at once: a report formats an amount or two per row.
    QString text(1 + std::max(integerDigits, mask.integerDigits) + 1 + mask.decimals, Qt::Uninitialized);
    QChar* const start = text.data();
    QChar* out = start;
    if (value < 0 && !d.isZero()) *out++ = u'-';
    for (int i = integerDigits; i < mask.integerDigits; ++i) *out++ = u'0';
    for (int i = 0; i < integerDigits; ++i) *out++ = QLatin1Char(d.at(i));
    if (mask.point) {
        *out++ = kDecimalComma;
        int shown = mask.decimals;
        while (shown > mask.fractionDigits && d.at(d.pointPos + shown - 1) == '0') --shown;
        for (int i = 0; i < shown; ++i) *out++ = QLatin1Char(d.at(d.pointPos + i));
    }
    text.truncate(out - start);
    return text;
}

// ---- Date masks ----------------------------------------------------------------------------

const char* const kMonthNames[] = {"tammikuu", "helmikuu", "maaliskuu", "huhtikuu", "toukokuu",  "kesäkuu",
                                   "heinäkuu", "elokuu",   "syyskuu",   "lokakuu",  "marraskuu", "joulukuu"};
const char* const kMonthAbbreviations[] = {"tammi", "helmi", "maalis", "huhti", "touko",  "kesä",
                                           "heinä", "elo",   "syys",   "loka",  "marras", "joulu"};
const char* const kDayNames[] = {"sunnuntai", "maanantai", "tiistai", "keskiviikko",
                                 "torstai",   "perjantai", "lauantai"};
const char* const kDayAbbreviations[] = {"su", "ma", "ti", "ke", "to", "pe", "la"};

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

QString shortDate(const QDate& d)
{
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

// Weeks begin on Sunday and week 1 holds 1 January.
int weekOfYear(const QDate& d)
{
    const int offset = QDate(d.year(), 1, 1).dayOfWeek() % 7;
    return (d.dayOfYear() - 1 + offset) / 7 + 1;
}

class DateMaskWriter {
public:
    DateMaskWriter(const QDateTime& value, const QString& mask)
        : date_(value.date()),
          time_(value.time()),
          mask_(mask),
          twelveHour_(mask.contains(QLatin1String("am/pm"), Qt::CaseInsensitive)
                      || mask.contains(QLatin1String("a/p"), Qt::CaseInsensitive))
    {}

    QString write()
    {
        QString literal;
        for (i_ = 0; i_ < mask_.size(); ++i_) {
            if (takeLiteral(mask_, i_, &literal))
                text_ += literal;
            else
                token();
        }
        return text_;
    }

private:
    // How many of the same letter follow, counted no further than the longest token (five), so
    // that a long run of one letter is read in steps of a token, not counted again at each.
    qsizetype runLength() const
    {
        constexpr qsizetype longestToken = 5;
        qsizetype n = 0;
        while (n < longestToken && i_ + n < mask_.size() && mask_[i_ + n].toLower() == mask_[i_].toLower()) ++n;
        return n;
    }

    // Emits the text for a token of `length` mask characters.
    void put(const QString& text, qsizetype length, bool hourToken = false)
    {
        text_ += text;
        i_ += length - 1;
        afterHour_ = hourToken;
    }

    void token()
    {
        const QChar c = mask_[i_].toLower();
        const qsizetype run = runLength();
        const int sundayIndex = date_.dayOfWeek() % 7;
        const int hour12 = time_.hour() % 12 == 0 ? 12 : time_.hour() % 12;
        const int hour = twelveHour_ ? hour12 : time_.hour();
        if (c == u'd') {
            const QString forms[] = {QString::number(date_.day()), twoDigits(date_.day()),
                                     QString::fromUtf8(kDayAbbreviations[sundayIndex]),
                                     QString::fromUtf8(kDayNames[sundayIndex]), shortDate(date_)};
            const qsizetype length = qMin<qsizetype>(run, 5);
            put(forms[length - 1], length);
        } else if (c == u'w') {
            if (run >= 2)
                put(QString::number(weekOfYear(date_)), 2);
            else
                put(QString::number(sundayIndex + 1), 1);
        } else if (c == u'm' && afterHour_ && run <= 2) {
            put(run == 2 ? twoDigits(time_.minute()) : QString::number(time_.minute()), run);
        } else if (c == u'm') {
            const QString forms[] = {QString::number(date_.month()), twoDigits(date_.month()),
                                     QString::fromUtf8(kMonthAbbreviations[date_.month() - 1]),
                                     QString::fromUtf8(kMonthNames[date_.month() - 1])};
            const qsizetype length = qMin<qsizetype>(run, 4);
            put(forms[length - 1], length);
        } else if (c == u'q') {
            put(QString::number((date_.month() - 1) / 3 + 1), 1);
        } else if (c == u'y') {
            if (run >= 4)
                put(QString::number(date_.year()), 4);
            else if (run >= 2)
                put(twoDigits(date_.year() % 100), 2);
            else
                put(QString::number(date_.dayOfYear()), 1);
        } else if (c == u'h') {
            put(run >= 2 ? twoDigits(hour) : QString::number(hour), qMin<qsizetype>(run, 2), true);
        } else if (c == u'n') {
            put(run >= 2 ? twoDigits(time_.minute()) : QString::number(time_.minute()), qMin<qsizetype>(run, 2));
        } else if (c == u's') {
            put(run >= 2 ? twoDigits(time_.second()) : QString::number(time_.second()), qMin<qsizetype>(run, 2));
        } else if (c == u't' && run >= 5) {
            put(QStringLiteral("%1:%2:%3").arg(time_.hour()).arg(twoDigits(time_.minute()), twoDigits(time_.second())),
                5);
        } else if (c == u'c') {
            put(dateText(QDateTime(date_, time_)), 1);
        } else if (c == u'/') {
            text_ += u'.';
        } else if (!(c == u'a' && dayHalf())) {
            text_ += mask_[i_];
        }
    }

    // AM/PM or A/P, written in the case the mask uses.
    bool dayHalf()
    {
        const bool pm = time_.hour() >= 12;
        for (const char* form : {"am/pm", "a/p"}) {
            const QString word = QString::fromLatin1(form);
            if (mask_.mid(i_, word.size()).compare(word, Qt::CaseInsensitive) != 0) continue;
            const QString chosen = word.size() == 5 ? mask_.mid(i_ + (pm ? 3 : 0), 2) : mask_.mid(i_ + (pm ? 2 : 0), 1);
            put(chosen, word.size());
            return true;
        }
        return false;
    }

    QDate date_;
    QTime time_;
    QString mask_;
    bool twelveHour_;
    QString text_;
    qsizetype i_ = 0;
    bool afterHour_ = false;
};

// ---- Named formats and values --------------------------------------------------------------

QString namedMask(const QString& mask)
{
    static const auto* names = new QList<QPair<QString, QString>>{
        {QStringLiteral("fixed"), QStringLiteral("0.00")},
        {QStringLiteral("standard"), QStringLiteral("#,##0.00")},
        {QStringLiteral("percent"), QStringLiteral("0.00%")},
        {QStringLiteral("scientific"), QStringLiteral("0.00E+00")},
        {QStringLiteral("short date"), QStringLiteral("d/m/yyyy")},
        {QStringLiteral("long time"), QStringLiteral("h:nn:ss")},
        {QStringLiteral("short time"), QStringLiteral("hh:nn")},
    };
    for (const auto& [name, replacement] : *names)
        if (mask.compare(name, Qt::CaseInsensitive) == 0) return replacement;
    return mask;
}

bool isNamed(const QString& mask, const char* name)
{
    return mask.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

QString formatDateValue(const QDateTime& value, const QString& mask)
{
    if (mask.isEmpty() || isNamed(mask, "general date")) return dateText(value);
    const QString expanded = namedMask(mask);
    if (isDateMask(expanded)) return DateMaskWriter(value, splitSections(expanded).first()).write();
    return formatNumber(toDateSerial(value), expanded);
}

QString formatNumberValue(double value, const QString& mask)
{
    if (const std::optional<PlainMask>& plain = plainMask(mask); plain && std::isfinite(value))
        return formatPlain(value, *plain);
    if (mask.isEmpty() || isNamed(mask, "general number")) return CStr(value);
    const QString expanded = namedMask(mask);
    if (isNamed(mask, "general date") || isDateMask(expanded)) return formatDateValue(fromDateSerial(value), expanded);
    return formatNumber(value, expanded);
}

QString formatText(const QString& text, const QString& mask)
{
    if (mask.isEmpty()) return text;
    const bool dateMask = isNamed(mask, "general date") || isDateMask(namedMask(mask));
    if (dateMask) {
        if (const auto date = parseDate(text)) return formatDateValue(*date, mask);
    }
    if (IsNumeric(text)) return formatNumberValue(CDbl(text), mask);
    return text;
}

QDateTime asDateTime(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::QDate: return QDateTime(value.toDate(), QTime(0, 0));
    case QMetaType::QTime: return QDateTime(QDate(1899, 12, 30), value.toTime());
    default: return value.toDateTime();
    }
}

}  // namespace

QString detail::formatByMaskEngine(double value, const QString& mask)
{
    return formatNumber(value, mask);
}

QString Format(const QVariant& value, const QString& mask)
{
    if (!value.isValid() || value.isNull()) {
        // Without a mask there are no sections to look for: a Null is the empty text.
        if (mask.isEmpty()) return {};
        const QStringList sections = splitSections(mask);
        return sections.size() >= 4 ? literalText(sections[3]) : QString();
    }
    switch (value.typeId()) {
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime: return formatDateValue(asDateTime(value), mask);
    case QMetaType::Bool:
        if (mask.isEmpty()) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        return formatNumberValue(value.toBool() ? -1 : 0, mask);
    case QMetaType::QString: return formatText(value.toString(), mask);
    default: break;
    }
    bool numeric = false;
    const double number = value.toDouble(&numeric);
    return numeric ? formatNumberValue(number, mask) : value.toString();
}

}  // namespace vb
