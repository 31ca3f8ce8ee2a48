#include "platform/jet/functions.h"

#include "platform/jet/collation.h"
#include "platform/jet/errors.h"
#include "platform/vb/datetime.h"
#include "platform/vb/format.h"
#include "platform/vb/numbers.h"
#include "platform/vb/strings.h"

#include <sqlite3.h>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>
#include <variant>
#include <vector>

namespace jet {

namespace {

using sql::ValueType;
using Result = std::variant<std::monostate, qint64, double, QString>;

const QLatin1String errorPrefix("jet run-time error ");

[[noreturn]] void invalidUseOfNull()
{
    vb::raise(94);
}

// The arguments of one call, read with the run-time's conversions.
class Arguments {
public:
    Arguments(int count, sqlite3_value** values) : count_(count), values_(values) {}

    int count() const { return count_; }
    int type(int i) const { return sqlite3_value_type(values_[i]); }
    bool isNull(int i) const { return type(i) == SQLITE_NULL; }
    sqlite3_value* raw(int i) const { return values_[i]; }

    // Numbers as the run-time turns them into text: the decimal comma.
    QString text(int i) const
    {
        switch (type(i)) {
        case SQLITE_INTEGER: return QString::number(sqlite3_value_int64(values_[i]));
        case SQLITE_FLOAT: return vb::CStr(sqlite3_value_double(values_[i]));
        case SQLITE_NULL: invalidUseOfNull();
        default:
            return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(values_[i])),
                                     sqlite3_value_bytes(values_[i]));
        }
    }

    // A text is read as a regional number; one that is none is a type mismatch.
    double number(int i) const
    {
        switch (type(i)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return sqlite3_value_double(values_[i]);
        case SQLITE_NULL: invalidUseOfNull();
        default: return vb::CDbl(text(i));
        }
    }

    qint32 whole(int i) const { return vb::CLng(number(i)); }

    // A number is a date serial; a text is read as a regional date.
    double serial(int i) const
    {
        switch (type(i)) {
        case SQLITE_INTEGER:
        case SQLITE_FLOAT: return sqlite3_value_double(values_[i]);
        case SQLITE_NULL: invalidUseOfNull();
        default: return vb::toDateSerial(vb::CDate(text(i)));
        }
    }

    QDateTime date(int i) const { return vb::fromDateSerial(serial(i)); }

    // The value as the vb layer's Format takes it.
    QVariant variant(int i, bool isDate) const
    {
        switch (type(i)) {
        case SQLITE_NULL: return QVariant();
        case SQLITE_INTEGER: return isDate ? QVariant(date(i)) : QVariant(qlonglong(sqlite3_value_int64(values_[i])));
        case SQLITE_FLOAT: return isDate ? QVariant(date(i)) : QVariant(sqlite3_value_double(values_[i]));
        default: return text(i);
        }
    }

    bool isWhole(int i) const { return type(i) == SQLITE_INTEGER; }
    qint64 wholeValue(int i) const { return sqlite3_value_int64(values_[i]); }

private:
    int count_;
    sqlite3_value** values_;
};

using Implementation = Result (*)(const Arguments&);

Result nullOr(const Arguments& a, Result (*body)(const Arguments&))
{
    for (int i = 0; i < a.count(); ++i) {
        if (a.isNull(i)) return {};
    }
    return body(a);
}

double dateOnly(const QDateTime& value)
{
    return vb::toDateSerial(value.date());
}

double timeOnly(const QDateTime& value)
{
    return vb::toDateSerial(QDateTime(QDate(1899, 12, 30), value.time()));
}

qint32 atLeast(const Arguments& a, int i, int lowest)
{
    const qint32 value = a.whole(i);
    if (value < lowest) vb::raise(5);
    return value;
}

bool dateFlag(const Arguments& a)
{
    return sqlite3_value_int(a.raw(a.count() - 1)) != 0;
}

// ---- run-time functions ----

// Text of plain digits, as stored identifiers are, read straight from its bytes: a scan of a
// whole table for its largest identifier does not convert every row through a QString.
std::optional<double> plainDigits(sqlite3_value* value)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    const auto* text = sqlite3_value_text(value);
    const int length = sqlite3_value_bytes(value);
    if (length == 0 || length > 15)  // more digits than a double holds exactly
        return std::nullopt;
    qint64 number = 0;
    for (int i = 0; i < length; ++i) {
        if (text[i] < '0' || text[i] > '9') return std::nullopt;
        number = number * 10 + (text[i] - '0');
    }
    return double(number);
}

Result fnVal(const Arguments& a)
{
    if (a.isNull(0)) return 0.0;
    if (const std::optional<double> digits = plainDigits(a.raw(0))) return *digits;
    return vb::Val(a.text(0));
}

Result fnCDate(const Arguments& a)
{
    return a.serial(0);
}
Result fnDateValue(const Arguments& a)
{
    return dateOnly(a.date(0));
}
Result fnTimeValue(const Arguments& a)
{
    return timeOnly(a.date(0));
}

Result fnIsDate(const Arguments& a)
{
    if (a.isNull(0)) return qint64(0);
    if (dateFlag(a)) return qint64(-1);
    const bool isText = a.type(0) == SQLITE_TEXT;
    return qint64(isText && vb::IsDate(a.text(0)) ? -1 : 0);
}

Result fnMid(const Arguments& a)
{
    if (a.isNull(0)) return {};
    const QString s = a.text(0);
    const qint32 start = atLeast(a, 1, 1);
    const qint32 length = a.count() > 2 ? atLeast(a, 2, 0) : qint32(s.size());
    return s.mid(start - 1, length);
}

Result fnLeft(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return x.text(0).left(atLeast(x, 1, 0)); });
}

Result fnRight(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return x.text(0).right(atLeast(x, 1, 0)); });
}

// The length of a text of ASCII characters alone is its byte count, read without making a
// QString of every row's value a query measures.
std::optional<qint64> asciiLength(sqlite3_value* value)
{
    if (sqlite3_value_type(value) != SQLITE_TEXT) return std::nullopt;
    const auto* text = sqlite3_value_text(value);
    const int length = sqlite3_value_bytes(value);
    for (int i = 0; i < length; ++i) {
        if (text[i] >= 0x80) return std::nullopt;
    }
    return length;
}

Result fnLen(const Arguments& a)
{
    if (const std::optional<qint64> length = asciiLength(a.raw(0))) return *length;
    return nullOr(a, [](const Arguments& x) -> Result { return qint64(x.text(0).size()); });
}

// InStr([start,] text, sought[, compare]): text compare (case ignored) unless compare is 0.
Result fnInStr(const Arguments& a)
{
    const int first = a.count() >= 3 ? 1 : 0;
    const qint32 start = first ? atLeast(a, 0, 1) : 1;
    if (a.isNull(first) || a.isNull(first + 1)) return {};
    const QString text = a.text(first);
    const QString sought = a.text(first + 1);
    const bool binary = a.count() == 4 && a.whole(3) == 0;
    if (start > text.size()) return qint64(0);
    if (sought.isEmpty()) return qint64(start);
    const auto found = text.indexOf(sought, start - 1, binary ? Qt::CaseSensitive : Qt::CaseInsensitive);
    return qint64(found + 1);
}

Result fnTrim(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return vb::Trim(x.text(0)); });
}

Result fnLTrim(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return vb::LTrim(x.text(0)); });
}

Result fnRTrim(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return vb::RTrim(x.text(0)); });
}

Result fnUCase(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return vb::UCase(x.text(0)); });
}

Result fnLCase(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return vb::LCase(x.text(0)); });
}

// Format(value[, mask], dateFlag)
Result fnFormat(const Arguments& a)
{
    const QString mask = a.count() > 2 && !a.isNull(1) ? a.text(1) : QString();
    return vb::Format(a.variant(0, dateFlag(a)), mask);
}

// A whole number stays whole and exact: Int(5) is 5, Int(5.5) the Double 5.
Result fnInt(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result {
        return x.isWhole(0) ? Result(x.wholeValue(0)) : Result(vb::Int(x.number(0)));
    });
}

Result fnFix(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result {
        return x.isWhole(0) ? Result(x.wholeValue(0)) : Result(vb::Fix(x.number(0)));
    });
}

[[noreturn]] void overflow()
{
    vb::raise(6);
}

// The smallest whole number has no positive counterpart.
Result fnAbs(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result {
        if (!x.isWhole(0)) return std::fabs(x.number(0));
        if (x.wholeValue(0) == std::numeric_limits<qint64>::min()) overflow();
        return qint64(std::llabs(x.wholeValue(0)));
    });
}

Result fnRound(const Arguments& a)
{
    if (a.isNull(0)) return {};
    return vb::Round(a.number(0), a.count() > 1 ? a.whole(1) : 0);
}

// Str(value, dateFlag): a date gives its text, a number the invariant form.
Result fnStr(const Arguments& a)
{
    if (a.isNull(0)) return {};
    if (dateFlag(a)) return vb::dateText(a.date(0));
    return vb::Str(a.number(0));
}

Result fnCStr(const Arguments& a)
{
    if (a.isNull(0)) invalidUseOfNull();
    if (dateFlag(a)) return vb::dateText(a.date(0));
    return a.text(0);
}

Result fnCDbl(const Arguments& a)
{
    return a.number(0);
}
Result fnCLng(const Arguments& a)
{
    return qint64(a.whole(0));
}

Result fnYear(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return qint64(x.date(0).date().year()); });
}

Result fnMonth(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return qint64(x.date(0).date().month()); });
}

Result fnDay(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return qint64(x.date(0).date().day()); });
}

Result fnWeekday(const Arguments& a)
{
    if (a.isNull(0)) return {};
    return qint64(vb::Weekday(a.date(0).date(), a.count() > 1 ? a.whole(1) : 1));
}

Result fnHour(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return qint64(x.date(0).time().hour()); });
}

Result fnMinute(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return qint64(x.date(0).time().minute()); });
}

Result fnSecond(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return qint64(x.date(0).time().second()); });
}

Result fnDateSerial(const Arguments& a)
{
    return vb::toDateSerial(vb::DateSerial(a.whole(0), a.whole(1), a.whole(2)));
}

Result fnDateAdd(const Arguments& a)
{
    if (a.isNull(2)) return {};
    return vb::toDateSerial(vb::DateAdd(a.text(0), a.number(1), a.date(2)));
}

Result fnDateDiff(const Arguments& a)
{
    if (a.isNull(1) || a.isNull(2)) return {};
    return qint64(vb::DateDiff(a.text(0), a.date(1), a.date(2)));
}

Result fnNow(const Arguments&)
{
    return vb::toDateSerial(vb::Now());
}
Result fnDate(const Arguments&)
{
    return vb::toDateSerial(vb::Date());
}

// ---- helpers of the translated SQL ----

Result fnNumber(const Arguments& a)
{
    if (a.isNull(0)) return {};
    if (a.type(0) == SQLITE_INTEGER) return qint64(sqlite3_value_int64(a.raw(0)));
    return a.number(0);
}

Result fnText(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return x.text(0); });
}

Result fnDateText(const Arguments& a)
{
    if (a.isNull(0)) return {};
    if (a.type(0) == SQLITE_TEXT) return a.text(0);
    return vb::dateText(a.date(0));
}

// &: Null counts as an empty text; only Nulls give Null.
Result fnConcat(const Arguments& a)
{
    QString joined;
    bool allNull = true;
    for (int i = 0; i < a.count(); ++i) {
        if (a.isNull(i)) continue;
        allNull = false;
        joined += a.text(i);
    }
    if (allNull) return {};
    return joined;
}

// + of values whose kind is known only when the statement runs: two texts are joined, anything
// else is added as numbers.
Result fnAdd(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result {
        if (x.type(0) == SQLITE_TEXT && x.type(1) == SQLITE_TEXT) return x.text(0) + x.text(1);
        if (x.isWhole(0) && x.isWhole(1)) {
            qint64 sum = 0;
            if (__builtin_add_overflow(x.wholeValue(0), x.wholeValue(1), &sum)) overflow();
            return sum;
        }
        return x.number(0) + x.number(1);
    });
}

Result fnDivide(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result {
        const double divisor = x.number(1);
        if (divisor == 0) vb::raise(11);
        return x.number(0) / divisor;
    });
}

// \ and Mod round both operands to whole numbers first, as the run-time does.
qint32 wholeDivisor(const Arguments& a)
{
    const qint32 divisor = a.whole(1);
    if (divisor == 0) vb::raise(11);
    return divisor;
}

Result fnIntegerDivide(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result {
        const qint32 divisor = wholeDivisor(x);
        return qint64(x.whole(0)) / divisor;
    });
}

Result fnModulo(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result {
        const qint32 divisor = wholeDivisor(x);
        return qint64(x.whole(0)) % divisor;
    });
}

Result fnPower(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result {
        const double result = std::pow(x.number(0), x.number(1));
        if (std::isnan(result)) vb::raise(5);
        if (std::isinf(result)) overflow();
        return result;
    });
}

Result fnToDate(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return x.serial(0); });
}

Result fnToWhole(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return qint64(x.whole(0)); });
}

Result fnToBoolean(const Arguments& a)
{
    return nullOr(a, [](const Arguments& x) -> Result { return qint64(x.number(0) != 0 ? -1 : 0); });
}

// ---- calling convention ----

struct Helper {
    const char* name;
    int arguments;  // -1: any number
    Implementation implementation;
    bool deterministic = true;
};

const Helper helpers[] = {
    {"val", 1, fnVal},
    {"cdate", 1, fnCDate},
    {"datevalue", 1, fnDateValue},
    {"timevalue", 1, fnTimeValue},
    {"isdate", 2, fnIsDate},
    {"mid", -1, fnMid},
    {"left", 2, fnLeft},
    {"right", 2, fnRight},
    {"len", 1, fnLen},
    {"instr", -1, fnInStr},
    {"trim", 1, fnTrim},
    {"ltrim", 1, fnLTrim},
    {"rtrim", 1, fnRTrim},
    {"ucase", 1, fnUCase},
    {"lcase", 1, fnLCase},
    {"format", -1, fnFormat},
    {"int", 1, fnInt},
    {"fix", 1, fnFix},
    {"abs", 1, fnAbs},
    {"round", -1, fnRound},
    {"str", 2, fnStr},
    {"cstr", 2, fnCStr},
    {"cdbl", 1, fnCDbl},
    {"clng", 1, fnCLng},
    {"year", 1, fnYear},
    {"month", 1, fnMonth},
    {"day", 1, fnDay},
    {"weekday", -1, fnWeekday},
    {"hour", 1, fnHour},
    {"minute", 1, fnMinute},
    {"second", 1, fnSecond},
    {"dateserial", 3, fnDateSerial},
    {"dateadd", 3, fnDateAdd},
    {"datediff", 3, fnDateDiff},
    {"now", 0, fnNow, false},
    {"date", 0, fnDate, false},
    {"num", 1, fnNumber},
    {"text", 1, fnText},
    {"datetext", 1, fnDateText},
    {"concat", -1, fnConcat},
    {"add", 2, fnAdd},
    {"div", 2, fnDivide},
    {"intdiv", 2, fnIntegerDivide},
    {"mod", 2, fnModulo},
    {"pow", 2, fnPower},
    {"todate", 1, fnToDate},
    {"towhole", 1, fnToWhole},
    {"tobool", 1, fnToBoolean},
};

// The user data of a registration: which function, and whether a failure gives Null.
struct Binding {
    Implementation implementation;
    bool nullOnError;
};

void setResult(sqlite3_context* context, const Result& result)
{
    if (std::holds_alternative<qint64>(result)) {
        sqlite3_result_int64(context, std::get<qint64>(result));
    } else if (std::holds_alternative<double>(result)) {
        sqlite3_result_double(context, std::get<double>(result));
    } else if (std::holds_alternative<QString>(result)) {
        const QByteArray utf8 = std::get<QString>(result).toUtf8();
        sqlite3_result_text(context, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_result_null(context);
    }
}

void reportError(sqlite3_context* context, int number, const QString& description)
{
    const QByteArray message = (errorPrefix + QString::number(number) + QLatin1String(": ") + description).toUtf8();
    sqlite3_result_error(context, message.constData(), int(message.size()));
}

// & of texts in plain ASCII, as a grouping or a sort joins them for every row, joined byte by byte:
// the same text the general join gives, without a round trip through QString. False for any
// other arguments, and for Nulls only.
bool joinPlainTexts(sqlite3_context* context, int count, sqlite3_value** values)
{
    QVarLengthArray<char, 64> joined;
    bool allNull = true;
    for (int i = 0; i < count; ++i) {
        const int type = sqlite3_value_type(values[i]);
        if (type == SQLITE_NULL) continue;
        if (type != SQLITE_TEXT) return false;
        const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(values[i]));
        const int length = sqlite3_value_bytes(values[i]);
        for (int k = 0; k < length; ++k)
            if (static_cast<unsigned char>(text[k]) >= 0x80) return false;
        joined.append(text, length);
        allNull = false;
    }
    if (allNull) return false;
    sqlite3_result_text(context, joined.constData(), int(joined.size()), SQLITE_TRANSIENT);
    return true;
}

void callScalar(sqlite3_context* context, int count, sqlite3_value** values)
{
    const auto* binding = static_cast<const Binding*>(sqlite3_user_data(context));
    if (binding->implementation == fnConcat && joinPlainTexts(context, count, values)) return;
    try {
        setResult(context, binding->implementation(Arguments(count, values)));
    } catch (const vb::Error& e) {
        if (binding->nullOnError)
            sqlite3_result_null(context);
        else if (e.number() == 13)  // the engine reports a type mismatch in a query as its own
            reportError(context, errTypeMismatchInCriteria, errorMessage(errTypeMismatchInCriteria));
        else
            reportError(context, e.number(), e.description());
    } catch (const std::exception& e) {
        reportError(context, 5, QString::fromLocal8Bit(e.what()));
    }
}

const std::vector<Binding>& bindings()
{
    static const auto* all = new std::vector<Binding>([] {
        std::vector<Binding> list;
        for (const Helper& helper : helpers) {
            list.push_back({helper.implementation, false});
            list.push_back({helper.implementation, true});
        }
        return list;
    }());
    return *all;
}

// Like(value, pattern): the compiled pattern stays with the statement while it runs.
void callLike(sqlite3_context* context, int, sqlite3_value** values)
{
    if (sqlite3_value_type(values[0]) == SQLITE_NULL || sqlite3_value_type(values[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    try {
        const Arguments a(2, values);
        const auto matches = [&](const LikePattern& pattern) {
            if (a.type(0) != SQLITE_TEXT) return pattern.matches(a.text(0));
            return pattern.matchesUtf8(reinterpret_cast<const char*>(sqlite3_value_text(values[0])),
                                       sqlite3_value_bytes(values[0]));
        };
        bool matched = false;
        if (const auto* kept = static_cast<const LikePattern*>(sqlite3_get_auxdata(context, 1))) {
            matched = matches(*kept);
        } else {
            auto* compiled = new LikePattern(a.text(1));
            matched = matches(*compiled);
            // SQLite owns the pattern from here on and may free it at once.
            sqlite3_set_auxdata(context, 1, compiled, [](void* p) { delete static_cast<LikePattern*>(p); });
        }
        sqlite3_result_int(context, matched ? 1 : 0);
    } catch (const vb::Error& e) {
        reportError(context, e.number(), e.description());
    }
}

// First and Last keep a copy of the group's first or latest value, Null included.
struct KeptValue {
    sqlite3_value* value;
    bool seen;
};

template <bool keepLatest>
void stepKeep(sqlite3_context* context, int, sqlite3_value** values)
{
    auto* kept = static_cast<KeptValue*>(sqlite3_aggregate_context(context, sizeof(KeptValue)));
    if (!kept) {
        sqlite3_result_error_nomem(context);
        return;
    }
    if (kept->seen && !keepLatest) return;
    sqlite3_value_free(kept->value);
    kept->value = sqlite3_value_dup(values[0]);
    kept->seen = true;
}

void finalKeep(sqlite3_context* context)
{
    auto* kept = static_cast<KeptValue*>(sqlite3_aggregate_context(context, 0));
    if (!kept || !kept->value) {
        sqlite3_result_null(context);
        return;
    }
    sqlite3_result_value(context, kept->value);
    sqlite3_value_free(kept->value);
}

int collateFinnish(void*, int aLength, const void* a, int bLength, const void* b)
{
    return compareFinnishUtf8(static_cast<const char*>(a), aLength, static_cast<const char*>(b), bLength);
}

const SqlFunction sqlFunctions[] = {
    // name, helper, min, max, result, type, arguments, aggregate, native, dateFlag
    {"Val", "val", 1, 1, SqlFunction::Result::Fixed, ValueType::Double, "t", false, false, false},
    {"CDate", "cdate", 1, 1, SqlFunction::Result::Fixed, ValueType::Date, "a", false, false, false},
    {"DateValue", "datevalue", 1, 1, SqlFunction::Result::Fixed, ValueType::Date, "a", false, false, false},
    {"TimeValue", "timevalue", 1, 1, SqlFunction::Result::Fixed, ValueType::Date, "a", false, false, false},
    {"IsDate", "isdate", 1, 1, SqlFunction::Result::Fixed, ValueType::Boolean, "a", false, false, true},
    {"IsNull", "", 1, 1, SqlFunction::Result::Fixed, ValueType::Boolean, "a", false, false, false},
    {"IIf", "", 3, 3, SqlFunction::Result::Fixed, ValueType::Unknown, "a", false, false, false},
    {"Nz", "", 1, 2, SqlFunction::Result::FirstArgument, ValueType::Unknown, "a", false, false, false},
    {"Mid", "mid", 2, 3, SqlFunction::Result::Fixed, ValueType::Text, "t", false, false, false},
    {"Left", "left", 2, 2, SqlFunction::Result::Fixed, ValueType::Text, "t", false, false, false},
    {"Right", "right", 2, 2, SqlFunction::Result::Fixed, ValueType::Text, "t", false, false, false},
    {"Len", "len", 1, 1, SqlFunction::Result::Fixed, ValueType::Integer, "t", false, false, false},
    {"InStr", "instr", 2, 4, SqlFunction::Result::Fixed, ValueType::Integer, "a", false, false, false},
    {"Trim", "trim", 1, 1, SqlFunction::Result::Fixed, ValueType::Text, "t", false, false, false},
    {"LTrim", "ltrim", 1, 1, SqlFunction::Result::Fixed, ValueType::Text, "t", false, false, false},
    {"RTrim", "rtrim", 1, 1, SqlFunction::Result::Fixed, ValueType::Text, "t", false, false, false},
    {"UCase", "ucase", 1, 1, SqlFunction::Result::Fixed, ValueType::Text, "t", false, false, false},
    {"LCase", "lcase", 1, 1, SqlFunction::Result::Fixed, ValueType::Text, "t", false, false, false},
    {"Format", "format", 1, 2, SqlFunction::Result::Fixed, ValueType::Text, "at", false, false, true},
    {"Int", "int", 1, 1, SqlFunction::Result::Numeric, ValueType::Unknown, "a", false, false, false},
    {"Fix", "fix", 1, 1, SqlFunction::Result::Numeric, ValueType::Unknown, "a", false, false, false},
    {"Abs", "abs", 1, 1, SqlFunction::Result::Numeric, ValueType::Unknown, "a", false, false, false},
    {"Round", "round", 1, 2, SqlFunction::Result::Fixed, ValueType::Double, "a", false, false, false},
    {"Str", "str", 1, 1, SqlFunction::Result::Fixed, ValueType::Text, "a", false, false, true},
    {"CStr", "cstr", 1, 1, SqlFunction::Result::Fixed, ValueType::Text, "a", false, false, true},
    {"CDbl", "cdbl", 1, 1, SqlFunction::Result::Fixed, ValueType::Double, "a", false, false, false},
    {"CLng", "clng", 1, 1, SqlFunction::Result::Fixed, ValueType::Integer, "a", false, false, false},
    {"Year", "year", 1, 1, SqlFunction::Result::Fixed, ValueType::Integer, "a", false, false, false},
    {"Month", "month", 1, 1, SqlFunction::Result::Fixed, ValueType::Integer, "a", false, false, false},
    {"Day", "day", 1, 1, SqlFunction::Result::Fixed, ValueType::Integer, "a", false, false, false},
    {"Weekday", "weekday", 1, 2, SqlFunction::Result::Fixed, ValueType::Integer, "a", false, false, false},
    {"Hour", "hour", 1, 1, SqlFunction::Result::Fixed, ValueType::Integer, "a", false, false, false},
    {"Minute", "minute", 1, 1, SqlFunction::Result::Fixed, ValueType::Integer, "a", false, false, false},
    {"Second", "second", 1, 1, SqlFunction::Result::Fixed, ValueType::Integer, "a", false, false, false},
    {"DateSerial", "dateserial", 3, 3, SqlFunction::Result::Fixed, ValueType::Date, "a", false, false, false},
    {"DateAdd", "dateadd", 3, 3, SqlFunction::Result::Fixed, ValueType::Date, "t", false, false, false},
    {"DateDiff", "datediff", 3, 3, SqlFunction::Result::Fixed, ValueType::Integer, "t", false, false, false},
    {"Now", "now", 0, 0, SqlFunction::Result::Fixed, ValueType::Date, "", false, false, false},
    {"Date", "date", 0, 0, SqlFunction::Result::Fixed, ValueType::Date, "", false, false, false},
    {"Sum", "sum", 1, 1, SqlFunction::Result::Numeric, ValueType::Unknown, "a", true, true, false},
    {"Avg", "avg", 1, 1, SqlFunction::Result::Fixed, ValueType::Double, "a", true, true, false},
    {"Count", "count", 1, 1, SqlFunction::Result::Fixed, ValueType::Integer, "a", true, true, false},
    {"Min", "min", 1, 1, SqlFunction::Result::FirstArgument, ValueType::Unknown, "a", true, true, false},
    {"Max", "max", 1, 1, SqlFunction::Result::FirstArgument, ValueType::Unknown, "a", true, true, false},
    {"First", "first", 1, 1, SqlFunction::Result::FirstArgument, ValueType::Unknown, "a", true, false, false},
    {"Last", "last", 1, 1, SqlFunction::Result::FirstArgument, ValueType::Unknown, "a", true, false, false},
};

}  // namespace

void registerJetFunctions(sqlite3* db)
{
    sqlite3_create_collation_v2(db, "FINNISH", SQLITE_UTF8, nullptr, collateFinnish, nullptr);
    const std::vector<Binding>& all = bindings();
    for (std::size_t i = 0; i < std::size(helpers); ++i) {
        const Helper& helper = helpers[i];
        const int flags = SQLITE_UTF8 | (helper.deterministic ? SQLITE_DETERMINISTIC : 0);
        const QByteArray name = QByteArray(helper.name);
        auto* strict = const_cast<Binding*>(&all[2 * i]);
        auto* lenient = const_cast<Binding*>(&all[2 * i + 1]);
        sqlite3_create_function_v2(db, QByteArray("jet_" + name).constData(), helper.arguments, flags, strict,
                                   callScalar, nullptr, nullptr, nullptr);
        sqlite3_create_function_v2(db, QByteArray("jetnull_" + name).constData(), helper.arguments, flags, lenient,
                                   callScalar, nullptr, nullptr, nullptr);
    }
    sqlite3_create_function_v2(db, "jet_like", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, callLike, nullptr,
                               nullptr, nullptr);
    sqlite3_create_function_v2(db, "jet_first", 1, SQLITE_UTF8, nullptr, nullptr, stepKeep<false>, finalKeep, nullptr);
    sqlite3_create_function_v2(db, "jet_last", 1, SQLITE_UTF8, nullptr, nullptr, stepKeep<true>, finalKeep, nullptr);
}

std::optional<vb::Error> functionError(const QString& sqliteMessage)
{
    static const auto* pattern = new QRegularExpression(
        QStringLiteral("^") + QRegularExpression::escape(errorPrefix) + QStringLiteral("(\\d+): (.*)$"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = pattern->match(sqliteMessage);
    if (!match.hasMatch()) return std::nullopt;
    return vb::Error(match.captured(1).toInt(), match.captured(2));
}

const SqlFunction* findFunction(const QString& jetName)
{
    const QString name = jetName.endsWith(QLatin1Char('$')) ? jetName.chopped(1) : jetName;
    for (const SqlFunction& function : sqlFunctions) {
        if (name.compare(QLatin1String(function.jetName), Qt::CaseInsensitive) == 0) return &function;
    }
    return nullptr;
}

}  // namespace jet
