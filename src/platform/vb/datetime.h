#pragma once
// Date serials and the run-time's date arithmetic. A serial counts days from 30.12.1899; its
// fraction is the time of day, counted forward from midnight even for days before the epoch
// (-1.25 is 29.12.1899 6:00). Dates carry whole seconds and lie between 1.1.100 and
// 31.12.9999. Reading of date texts follows the Finnish regional settings.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace vb {

// Throws vb::Error 13 for an invalid date.
double toDateSerial(const QDateTime& value);
double toDateSerial(const QDate& value);
// Rounds to the nearest second; throws vb::Error 6 outside the run-time's date range.
QDateTime fromDateSerial(double serial);

// The clock, in whole seconds. Tests may replace it; an empty function restores the system
// clock.
QDateTime Now();
QDate Date();
void setClock(std::function<QDateTime()> clock);

// D.M.YYYY, D.M.YY, D.M. (current year), yyyy-mm-dd ("/" and "-" also separate day, month
// and year), each optionally followed by a time H:MM[:SS] (after a date also H.MM[.SS]); a time
// alone lies on 30.12.1899. Two-digit years 00-29 are 20xx, 30-99 are 19xx. Day and month
// must exist: 29.2.2023 is no date.
std::optional<QDateTime> parseDate(const QString& text);
bool IsDate(const QString& text);
// Throws vb::Error 13 when the text is no date.
QDateTime CDate(const QString& text);

// Carries overflowing months and days into the next unit (month 13 is January of the next
// year, day 0 is the last day of the previous month); years 0-99 are placed by the two-digit
// window first. Throws vb::Error 5 when the result is out of range.
QDate DateSerial(int year, int month, int day);

// Intervals: yyyy q m y d w ww h n s (case-insensitive). DateAdd rounds the number to a whole
// one, keeps the time of day and cuts a month-end day to the target month's last day. Unknown
// intervals and results out of range throw vb::Error 5.
QDateTime DateAdd(const QString& interval, double number, const QDateTime& date);
// Counts the boundaries of the interval crossed from date1 to date2; "w" counts whole weeks,
// "ww" Sundays.
qint64 DateDiff(const QString& interval, const QDateTime& date1, const QDateTime& date2);

// 1 = the first day of the week; firstDayOfWeek 1 is Sunday ... 7 Saturday, 0 the regional
// first day (Monday).
int Weekday(const QDate& date, int firstDayOfWeek = 1);

// The general conversion of a date into text: D.M.YYYY, with " H:NN:SS" when the time is not
// midnight; a serial whose day part is 0 gives the time alone.
QString dateText(const QDateTime& value);
// The same of a date at midnight, without making a local date-time of it.
QString dateText(const QDate& value);

}  // namespace vb
