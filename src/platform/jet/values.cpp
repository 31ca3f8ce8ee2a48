/*
 * Turns values assigned to fields into what SQLite stores, and stored values back into what
 * routines read. On the way in, toStored picks a converter by the field's type; the numeric ones
 * go through numberOf, which settles what a truth value, a date or a text counts for. On the way
 * out, fromColumn reads the common pairings directly and hands the rest to fromStored, so the two
 * must agree on each value. Nothing is kept between calls.
 */
#include "platform/jet/values.h"

#include "platform/jet/connection.h"
#include "platform/jet/errors.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace jet::detail {

namespace {

// Bool is left out, so that callers give it its own meaning: QVariant would make true 1, while the
// layer stores -1.
bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

bool isDate(const QVariant& value)
{
    return value.typeId() == QMetaType::QDateTime || value.typeId() == QMetaType::QDate;
}

double serialOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QDate ? vb::toDateSerial(value.toDate()) : vb::toDateSerial(value.toDateTime());
}

// A number from whatever was assigned, read the way the run-time reads it under the Finnish
// settings (decimal comma).
double numberOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? -1 : 0;
    if (isNumber(value)) return value.toDouble();
    if (isDate(value)) return serialOf(value);
    try {
        return vb::CDbl(value.toString());
    } catch (const vb::Error&) {
        raise(errConversion);
    }
}

QVariant wholeNumber(const QVariant& value, double low, double high)
{
    const double number = numberOf(value);
    // The run-time rounds half to even when a fraction goes into a whole-number field.
    const double rounded = std::nearbyint(number);
    // The range is tested after rounding: for a Byte 255.4 becomes 255 and passes, while 255.5
    // becomes 256 and raises error 6. NaN compares false with both limits, so without isfinite it
    // would reach the cast, which is undefined for it.
    if (!std::isfinite(rounded) || rounded < low || rounded > high) vb::raise(6);
    return QVariant(qint64(rounded));
}

QString textOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::Bool) return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isNumber(value)) return vb::CStr(value.toDouble());
    if (isDate(value)) return vb::Format(value);
    if (value.typeId() == QMetaType::QByteArray) return QString::fromUtf8(value.toByteArray());
    return value.toString();
}

QVariant dateSerial(const QVariant& value)
{
    if (isDate(value)) return serialOf(value);
    // A number is taken as a serial already, the time of day in its fraction; a text of digits is
    // not, as it goes to parseDate below.
    if (isNumber(value) || value.typeId() == QMetaType::Bool) return numberOf(value);
    if (const auto parsed = vb::parseDate(value.toString())) return vb::toDateSerial(*parsed);
    raise(errConversion);
}

QVariant yesNo(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    // The words are looked for only in a string, with blanks around them ignored; other text is
    // read as a number, so "2" gives -1 and "0" gives 0.
    if (value.typeId() == QMetaType::QString) {
        if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return -1;
        if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return 0;
    }
    return numberOf(value) != 0 ? -1 : 0;
}

QVariant naturalNumber(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::LongLong) {
        const qint64 number = stored.toLongLong();
        // An integer that fits is narrowed to int; a larger one keeps its 64 bits rather than lose
        // the upper ones.
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max()) return int(number);
    }
    return stored;
}

}  // namespace

QVariant fromStored(const FieldDef& field, const QVariant& stored)
{
    if (!stored.isValid()) return {};
    const bool numeric = stored.typeId() == QMetaType::LongLong || stored.typeId() == QMetaType::Double;
    switch (field.type) {
    case DaoType::Date:
        if (numeric) return vb::fromDateSerial(stored.toDouble());
        if (const auto parsed = vb::parseDate(stored.toString())) return *parsed;
        // A date text that cannot be parsed is given as it stands, so that reading it raises no
        // error here.
        return stored;
    case DaoType::Boolean: return numeric ? QVariant(stored.toDouble() != 0) : stored;
    case DaoType::Byte:
    case DaoType::Integer:
    case DaoType::Long: return naturalNumber(stored);
    case DaoType::Currency:
    case DaoType::Single:
    case DaoType::Double: return numeric ? QVariant(stored.toDouble()) : stored;
    case DaoType::Text:
    case DaoType::Memo: {
        const int type = stored.typeId();
        return type == QMetaType::QString || type == QMetaType::QByteArray ? stored : QVariant(stored.toString());
    }
    }
    return stored;
}

void makeFromStored(const FieldDef& field, QVariant& value)
{
    const bool text = field.type == DaoType::Text || field.type == DaoType::Memo;
    if (!value.isValid() || (text && value.typeId() == QMetaType::QString)) return;
    value = fromStored(field, value);
}

QVariant fromColumn(const FieldDef& field, sqlite3_stmt* statement, int column)
{
    // The storage class is asked for before any value is read, since SQLite leaves it undefined
    // once a read has converted the column.
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        if (field.type == DaoType::Date) return vb::fromDateSerial(sqlite3_column_double(statement, column));
        if (field.type == DaoType::Currency || field.type == DaoType::Single || field.type == DaoType::Double)
            return sqlite3_column_double(statement, column);
        break;
    case SQLITE_TEXT:
        if (field.type == DaoType::Text || field.type == DaoType::Memo)
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                     sqlite3_column_bytes(statement, column));
        break;
    }
    return fromStored(field, columnValue(statement, column));
}

QVariant toStored(const FieldDef& field, const QVariant& value)
{
    if (!value.isValid() || value.typeId() == QMetaType::Nullptr) return {};
    switch (field.type) {
    case DaoType::Text:
    case DaoType::Memo: return textOf(value);
    case DaoType::Date: return dateSerial(value);
    case DaoType::Boolean: return yesNo(value);
    case DaoType::Byte: return wholeNumber(value, 0, 255);
    case DaoType::Integer: return wholeNumber(value, -32768, 32767);
    case DaoType::Long: return wholeNumber(value, -2147483648.0, 2147483647.0);
    // Currency keeps four decimals: 1.23456 is stored as 1.2346.
    case DaoType::Currency: return vb::Round(numberOf(value), 4);
    // The trip through float leaves only what a Single can hold: 0.1 is stored as
    // 0.10000000149011612.
    case DaoType::Single: return double(float(numberOf(value)));
    case DaoType::Double: return numberOf(value);
    }
    return value;
}

bool sameStored(const QVariant& a, const QVariant& b)
{
    if (a.isValid() != b.isValid()) return false;
    // QVariant's == converts between number types, so the type is compared first: the integer 1
    // and the real 1.0 differ here. Two Nulls are the same.
    return !a.isValid() || (a.typeId() == b.typeId() && a == b);
}

}  // namespace jet::detail
