#include "platform/vb/datetime.h"
#include "platform/vb/serialday.h"

#include "platform/resettable.h"
#include "platform/vb/error.h"
#include "platform/vb/numbers.h"

#include <QHash>
#include <QTimeZone>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>

namespace vb {

namespace {

const QDate kEpoch(1899, 12, 30);
constexpr int kSecondsPerDay = 86400;

bool inRange(const QDate& date)
{
    return date.isValid() && date.year() >= 100 && date.year() <= 9999;
}

// The regional window for years written with two digits.
int windowedYear(int year)
{
    if (year < 0 || year > 99) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

qint64 floorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::function<QDateTime()>& clockOverride()
{
    static auto* clock = new platform::Resettable<std::function<QDateTime()>>;
    return **clock;
}

// A date and a time of the run-time are a wall-clock reading with no zone. The local zone
// holds all but the hour skipped when summer time starts; such a reading keeps its digits in UTC
// instead of becoming an invalid date-time.
QDateTime madeWallClock(const QDate& date, const QTime& time)
{
    const QDateTime local(date, time);
    return local.isValid() ? local : QDateTime(date, time, Qt::UTC);
}

// Making a local date-time asks the C library for the zone's offset, and the library looks at
// the system's zone file again at every call: a ledger's thousands of dates would pay that each.
// The date-times made are kept by their wall-clock reading for as long as the zone stays the same:
// TZ is compared at every call (it changes at once when set), the system's zone at most once a
// second.
class LocalReadings {
public:
    QDateTime at(const QDate& date, const QTime& time)
    {
        if (!date.isValid() || !time.isValid()) return madeWallClock(date, time);
        if (zoneChanged() || made_.size() >= capacity) made_.clear();
        const qint64 key = date.toJulianDay() * kMSecsPerDay + time.msecsSinceStartOfDay();
        const auto kept = made_.constFind(key);
        if (kept != made_.constEnd()) return *kept;
        return *made_.insert(key, madeWallClock(date, time));
    }

private:
    static constexpr qint64 kMSecsPerDay = 86400000;
    static constexpr qsizetype capacity = 1 << 16;

    bool zoneChanged()
    {
        const char* tz = std::getenv("TZ");
        const bool tzChanged = (tz != nullptr) != tzSet_ || (tz && tz_ != tz);
        if (tzChanged) {
            tzSet_ = tz != nullptr;
            tz_ = tz;
        }
        const auto now = std::chrono::steady_clock::now();
        if (!tzChanged && now - checked_ < std::chrono::seconds(1)) return false;
        checked_ = now;
        QByteArray zone = QTimeZone::systemTimeZoneId();
        const bool systemChanged = zone != systemZone_;
        systemZone_ = std::move(zone);
        return tzChanged || systemChanged;
    }

    QHash<qint64, QDateTime> made_;
    bool tzSet_ = false;
    QByteArray tz_;
    QByteArray systemZone_;
    std::chrono::steady_clock::time_point checked_;
};

QDateTime wallClock(const QDate& date, const QTime& time)
{
    thread_local LocalReadings readings;
    return readings.at(date, time);
}

QDateTime wholeSeconds(const QDateTime& value)
{
    const QTime t = value.time();
    return wallClock(value.date(), QTime(t.hour(), t.minute(), t.second()));
}

QDateTime fromWallSeconds(qint64 seconds)
{
    const QDate date = QDate::fromJulianDay(floorDiv(seconds, kSecondsPerDay));
    if (!inRange(date)) raise(5);
    const qint64 ofDay = seconds - floorDiv(seconds, kSecondsPerDay) * kSecondsPerDay;
    return wallClock(date, QTime::fromMSecsSinceStartOfDay(int(ofDay) * 1000));
}

qint64 wallSeconds(const QDateTime& value)
{
    return value.date().toJulianDay() * kSecondsPerDay + value.time().msecsSinceStartOfDay() / 1000;
}

// Reads the date and time forms of the regional settings from a trimmed text.
class DateReader {
public:
    explicit DateReader(const QString& text) : s_(text.trimmed()) {}

    std::optional<QDateTime> read()
    {
        if (auto time = timePart(false); time && atEnd()) return wallClock(kEpoch, *time);
        i_ = 0;
        const auto date = datePart();
        if (!date) return std::nullopt;
        if (atEnd()) return wallClock(*date, QTime(0, 0));
        if (!peek().isSpace()) return std::nullopt;
        skipBlanks();
        const auto time = timePart(true);
        if (!time || !atEnd()) return std::nullopt;
        return wallClock(*date, *time);
    }

private:
    bool atEnd() const { return i_ >= s_.size(); }
    QChar peek() const { return atEnd() ? QChar() : s_[i_]; }
    void skipBlanks()
    {
        while (!atEnd() && peek().isSpace()) ++i_;
    }
    bool isDateSeparator(QChar c) const { return c == u'.' || c == u'-' || c == u'/'; }

    // Reads up to maxDigits digits; gives their count (0 when there are none or too many).
    int number(int* value, int maxDigits)
    {
        int count = 0;
        *value = 0;
        while (!atEnd() && peek() >= u'0' && peek() <= u'9') {
            if (++count > maxDigits) return 0;
            *value = *value * 10 + (peek().unicode() - u'0');
            ++i_;
        }
        return count;
    }

    bool separator()
    {
        if (!isDateSeparator(peek())) return false;
        ++i_;
        skipBlanks();
        return true;
    }

    std::optional<QDate> datePart()
    {
        int first = 0, second = 0, third = 0;
        const int firstDigits = number(&first, 4);
        if (firstDigits == 0 || !separator() || number(&second, 2) == 0) return std::nullopt;
        if (!separator() || atEnd() || peek().isSpace())  // D.M and D.M. lie in the current year
            return validDate(Date().year(), second, first);
        const int thirdDigits = number(&third, 4);
        if (thirdDigits == 0) return std::nullopt;
        if (firstDigits == 4) {
            if (thirdDigits > 2) return std::nullopt;
            return validDate(first, second, third);
        }
        if (firstDigits > 2) return std::nullopt;
        if (peek() == u'.') ++i_;
        return validDate(windowedYear(third), second, first);
    }

    static std::optional<QDate> validDate(int year, int month, int day)
    {
        if (year < 100 || year > 9999 || month < 1 || month > 12 || day < 1
            || day > QDate(year, month, 1).daysInMonth())
            return std::nullopt;
        return QDate(year, month, day);
    }

    std::optional<QTime> timePart(bool dotAllowed)
    {
        int hour = 0, minute = 0, second = 0;
        if (number(&hour, 2) == 0) return std::nullopt;
        const QChar sep = peek();
        if (sep != u':' && !(dotAllowed && sep == u'.')) return std::nullopt;
        ++i_;
        if (number(&minute, 2) == 0) return std::nullopt;
        if (peek() == sep) {
            ++i_;
            if (number(&second, 2) == 0) return std::nullopt;
        }
        if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
        return QTime(hour, minute, second);
    }

    QString s_;
    qsizetype i_ = 0;
};

}  // namespace

double toDateSerial(const QDateTime& value)
{
    if (!value.date().isValid()) raise(13);
    const qint64 day = kEpoch.daysTo(value.date());
    const double fraction = double(value.time().msecsSinceStartOfDay() / 1000) / kSecondsPerDay;
    return day >= 0 ? double(day) + fraction : double(day) - fraction;
}

double toDateSerial(const QDate& value)
{
    if (!value.isValid()) raise(13);
    return double(kEpoch.daysTo(value));
}

namespace {

struct DayAndTime {
    qint64 day;  // from the epoch
    qint64 seconds;  // of the day
};

DayAndTime splitSerial(double serial)
{
    if (!(serial > -657435.0 && serial < 2958466.0)) raise(6);
    qint64 day = qint64(std::trunc(serial));
    qint64 seconds = std::llround(std::fabs(serial - double(day)) * kSecondsPerDay);
    if (seconds >= kSecondsPerDay) {  // 24:00 of a day is the next midnight, before or after the epoch
        ++day;
        seconds -= kSecondsPerDay;
    }
    if (!inRange(kEpoch.addDays(day))) raise(6);
    return {day, seconds};
}

}  // namespace

QDateTime fromDateSerial(double serial)
{
    const DayAndTime split = splitSerial(serial);
    return wallClock(kEpoch.addDays(split.day), QTime::fromMSecsSinceStartOfDay(int(split.seconds) * 1000));
}

qint64 serialDay(double serial)
{
    return splitSerial(serial).day;
}

QDateTime Now()
{
    const auto& clock = clockOverride();
    return wholeSeconds(clock ? clock() : QDateTime::currentDateTime());
}

QDate Date()
{
    return Now().date();
}

void setClock(std::function<QDateTime()> clock)
{
    clockOverride() = std::move(clock);
}

std::optional<QDateTime> parseDate(const QString& text)
{
    return DateReader(text).read();
}

bool IsDate(const QString& text)
{
    return parseDate(text).has_value();
}

QDateTime CDate(const QString& text)
{
    const auto value = parseDate(text);
    if (!value) raise(13);
    return *value;
}

QDate DateSerial(int year, int month, int day)
{
    const qint64 months = qint64(windowedYear(year)) * 12 + (month - 1);
    const qint64 carriedYear = floorDiv(months, 12);
    if (carriedYear < 1 || carriedYear > 9999) raise(5);
    const QDate first(int(carriedYear), int(months - carriedYear * 12) + 1, 1);
    const QDate result = first.addDays(qint64(day) - 1);
    if (!inRange(result)) raise(5);
    return result;
}

QDateTime DateAdd(const QString& interval, double number, const QDateTime& date)
{
    const QString unit = interval.toLower();
    const qint64 n = CLng(number);
    const auto onDate = [&date](const QDate& moved) {
        if (!inRange(moved)) raise(5);
        return wallClock(moved, date.time());
    };
    if (unit == u"yyyy") return onDate(date.date().addYears(int(n)));
    if (unit == u"q") return onDate(date.date().addMonths(int(n * 3)));
    if (unit == u"m") return onDate(date.date().addMonths(int(n)));
    if (unit == u"y" || unit == u"d" || unit == u"w") return onDate(date.date().addDays(n));
    if (unit == u"ww") return onDate(date.date().addDays(n * 7));
    if (unit == u"h") return fromWallSeconds(wallSeconds(date) + n * 3600);
    if (unit == u"n") return fromWallSeconds(wallSeconds(date) + n * 60);
    if (unit == u"s") return fromWallSeconds(wallSeconds(date) + n);
    raise(5);
}

qint64 DateDiff(const QString& interval, const QDateTime& date1, const QDateTime& date2)
{
    const QString unit = interval.toLower();
    const QDate d1 = date1.date(), d2 = date2.date();
    const auto sundayOnOrBefore = [](const QDate& d) { return d.toJulianDay() - d.dayOfWeek() % 7; };
    if (unit == u"yyyy") return d2.year() - d1.year();
    if (unit == u"q") return (d2.year() * 4 + (d2.month() - 1) / 3) - (d1.year() * 4 + (d1.month() - 1) / 3);
    if (unit == u"m") return (d2.year() * 12 + d2.month()) - (d1.year() * 12 + d1.month());
    if (unit == u"y" || unit == u"d") return d1.daysTo(d2);
    if (unit == u"w") return d1.daysTo(d2) / 7;
    if (unit == u"ww") return (sundayOnOrBefore(d2) - sundayOnOrBefore(d1)) / 7;
    if (unit == u"h") return floorDiv(wallSeconds(date2), 3600) - floorDiv(wallSeconds(date1), 3600);
    if (unit == u"n") return floorDiv(wallSeconds(date2), 60) - floorDiv(wallSeconds(date1), 60);
    if (unit == u"s") return wallSeconds(date2) - wallSeconds(date1);
    raise(5);
}

int Weekday(const QDate& date, int firstDayOfWeek)
{
    if (firstDayOfWeek == 0) firstDayOfWeek = 2;  // the regional week starts on Monday
    if (firstDayOfWeek < 1 || firstDayOfWeek > 7) raise(5);
    const int sundayBased = date.dayOfWeek() % 7 + 1;
    return (sundayBased - firstDayOfWeek + 7) % 7 + 1;
}

namespace {

QString timeText(const QTime& t)
{
    return QString::number(t.hour()) + u':' + QString::number(t.minute()).rightJustified(2, u'0') + u':'
        + QString::number(t.second()).rightJustified(2, u'0');
}

QString dayText(const QDate& d)
{
    // Written in one piece from one reading of the day number: a report writes a date per row.
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    constexpr int widestNumber = 11;  // digits and sign of any int
    char text[3 * (widestNumber + 1)];
    char* end = std::to_chars(text, text + widestNumber, day).ptr;
    *end++ = '.';
    end = std::to_chars(end, end + widestNumber, month).ptr;
    *end++ = '.';
    end = std::to_chars(end, end + widestNumber, year).ptr;
    return QString::fromLatin1(text, end - text);
}

}  // namespace

// Reports and journals write a date per row: the parts are put together without a format string,
// and the time only when it is shown.
QString dateText(const QDateTime& value)
{
    const QDate d = value.date();
    const QTime t = value.time();
    if (d == kEpoch) return timeText(t);
    return t == QTime(0, 0) ? dayText(d) : dayText(d) + u' ' + timeText(t);
}

QString dateText(const QDate& value)
{
    return value == kEpoch ? timeText(QTime(0, 0)) : dayText(value);
}

}  // namespace vb
