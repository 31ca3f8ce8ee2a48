#include "platform/jet/types.h"

#include "platform/jet/errors.h"
#include "platform/vb/error.h"

#include <QRegularExpression>

namespace jet {

namespace {

// Jet's largest Text field; longer texts belong in a Memo.
constexpr int maxTextSize = 255;

struct TypeName {
    const char* name;
    DaoType type;
};

// Declared types as this layer writes them. Dates, currency and singles carry "REAL" so that
// SQLite gives them REAL affinity: a date serial of a whole day stays 45000.0 rather than
// becoming the integer 45000, and arithmetic on it never turns into integer division.
QString ownDeclaredType(DaoType type)
{
    switch (type) {
    case DaoType::Boolean: return QStringLiteral("BOOLEAN");
    case DaoType::Byte: return QStringLiteral("TINYINT");
    case DaoType::Integer: return QStringLiteral("SMALLINT");
    case DaoType::Long: return QStringLiteral("INTEGER");
    case DaoType::Currency: return QStringLiteral("CURRENCY REAL");
    case DaoType::Single: return QStringLiteral("SINGLE REAL");
    case DaoType::Double: return QStringLiteral("DOUBLE");
    case DaoType::Date: return QStringLiteral("DATETIME REAL");
    case DaoType::Text: return QStringLiteral("TEXT");
    case DaoType::Memo: return QStringLiteral("LONGTEXT");
    }
    return QStringLiteral("TEXT");
}

// Declared type names met in SQLite files, ours and other programs', without a size.
const TypeName declaredNames[] = {
    {"BOOLEAN", DaoType::Boolean},
    {"BOOL", DaoType::Boolean},
    {"BIT", DaoType::Boolean},
    {"YESNO", DaoType::Boolean},
    {"TINYINT", DaoType::Byte},
    {"BYTE", DaoType::Byte},
    {"SMALLINT", DaoType::Integer},
    {"SHORT", DaoType::Integer},
    {"INT2", DaoType::Integer},
    {"INTEGER", DaoType::Long},
    {"INT", DaoType::Long},
    {"LONG", DaoType::Long},
    {"INT4", DaoType::Long},
    {"BIGINT", DaoType::Long},
    {"CURRENCY REAL", DaoType::Currency},
    {"CURRENCY", DaoType::Currency},
    {"MONEY", DaoType::Currency},
    {"SINGLE REAL", DaoType::Single},
    {"SINGLE", DaoType::Single},
    {"FLOAT4", DaoType::Single},
    {"DOUBLE", DaoType::Double},
    {"DOUBLE PRECISION", DaoType::Double},
    {"REAL", DaoType::Double},
    {"FLOAT", DaoType::Double},
    {"FLOAT8", DaoType::Double},
    {"NUMERIC", DaoType::Double},
    {"NUM", DaoType::Double},
    {"DECIMAL", DaoType::Double},
    {"DATETIME REAL", DaoType::Date},
    {"DATETIME", DaoType::Date},
    {"DATE", DaoType::Date},
    {"TIMESTAMP", DaoType::Date},
    {"TIME", DaoType::Date},
    {"LONGTEXT", DaoType::Memo},
    {"MEMO", DaoType::Memo},
    {"TEXT", DaoType::Memo},
    {"CLOB", DaoType::Memo},
    {"VARCHAR", DaoType::Text},
    {"CHAR", DaoType::Text},
};

// Jet DDL type names and their synonyms.
const TypeName jetNames[] = {
    {"TEXT", DaoType::Text},         {"CHAR", DaoType::Text},         {"VARCHAR", DaoType::Text},
    {"CHARACTER", DaoType::Text},    {"STRING", DaoType::Text},       {"ALPHANUMERIC", DaoType::Text},
    {"NCHAR", DaoType::Text},        {"NVARCHAR", DaoType::Text},     {"MEMO", DaoType::Memo},
    {"LONGTEXT", DaoType::Memo},     {"LONGCHAR", DaoType::Memo},     {"NOTE", DaoType::Memo},
    {"NTEXT", DaoType::Memo},        {"DOUBLE", DaoType::Double},     {"FLOAT", DaoType::Double},
    {"FLOAT8", DaoType::Double},     {"IEEEDOUBLE", DaoType::Double}, {"NUMBER", DaoType::Double},
    {"SINGLE", DaoType::Single},     {"REAL", DaoType::Single},       {"FLOAT4", DaoType::Single},
    {"IEEESINGLE", DaoType::Single}, {"DATETIME", DaoType::Date},     {"DATE", DaoType::Date},
    {"TIME", DaoType::Date},         {"TIMESTAMP", DaoType::Date},    {"SHORT", DaoType::Integer},
    {"SMALLINT", DaoType::Integer},  {"INTEGER2", DaoType::Integer},  {"LONG", DaoType::Long},
    {"INT", DaoType::Long},          {"INTEGER", DaoType::Long},      {"INTEGER4", DaoType::Long},
    {"BYTE", DaoType::Byte},         {"TINYINT", DaoType::Byte},      {"INTEGER1", DaoType::Byte},
    {"CURRENCY", DaoType::Currency}, {"MONEY", DaoType::Currency},    {"YESNO", DaoType::Boolean},
    {"BIT", DaoType::Boolean},       {"LOGICAL", DaoType::Boolean},   {"LOGICAL1", DaoType::Boolean},
    {"BOOLEAN", DaoType::Boolean},
};

const char* const counterNames[] = {"COUNTER", "AUTOINCREMENT", "IDENTITY"};

template <std::size_t N>
std::optional<DaoType> lookUp(const TypeName (&names)[N], const QString& name)
{
    for (const TypeName& entry : names) {
        if (name == QLatin1String(entry.name)) return entry.type;
    }
    return std::nullopt;
}

// "TEXT (50)" -> base "TEXT", size 50; a type without parentheses gives size -1. Anything
// else in the parentheses (such as DECIMAL's scale) is no size of ours.
struct SplitType {
    QString base;
    int size = -1;
    bool valid = true;
};

SplitType splitType(const QString& text)
{
    static const auto* pattern = new QRegularExpression(
        QStringLiteral("^\\s*([A-Za-z][A-Za-z0-9 ]*?)\\s*(?:\\(\\s*([^)]*?)\\s*\\))?\\s*$"));
    const QRegularExpressionMatch match = pattern->match(text);
    if (!match.hasMatch()) return {QString(), -1, false};
    SplitType split{match.captured(1).simplified().toUpper(), -1, true};
    if (match.capturedLength(2) > 0) {
        bool ok = false;
        split.size = match.captured(2).toInt(&ok);
        if (!ok) split.size = -2;
    }
    return split;
}

// SQLite's own affinity rules, for declared types of other programs that no table names.
std::optional<DaoType> byAffinity(const QString& upper)
{
    if (upper.contains(QLatin1String("INT"))) return DaoType::Long;
    if (upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("CLOB"))
        || upper.contains(QLatin1String("TEXT")))
        return DaoType::Memo;
    if (upper.contains(QLatin1String("REAL")) || upper.contains(QLatin1String("FLOA"))
        || upper.contains(QLatin1String("DOUB")))
        return DaoType::Double;
    return std::nullopt;
}

FieldDef makeField(const QString& name, DaoType type, int size)
{
    FieldDef field;
    field.name = name;
    field.type = type;
    field.size = size;
    return field;
}

bool isTextual(DaoType type)
{
    return type == DaoType::Text || type == DaoType::Memo;
}

}  // namespace

bool isNumericType(DaoType type)
{
    switch (type) {
    case DaoType::Byte:
    case DaoType::Integer:
    case DaoType::Long:
    case DaoType::Currency:
    case DaoType::Single:
    case DaoType::Double: return true;
    default: return false;
    }
}

int defaultSize(DaoType type)
{
    switch (type) {
    case DaoType::Boolean:
    case DaoType::Byte: return 1;
    case DaoType::Integer: return 2;
    case DaoType::Long:
    case DaoType::Single: return 4;
    case DaoType::Currency:
    case DaoType::Double:
    case DaoType::Date: return 8;
    case DaoType::Text: return 50;
    case DaoType::Memo: return 0;
    }
    return 0;
}

int fieldAttributes(const FieldDef& field)
{
    if (isTextual(field.type)) return dbVariableField | dbUpdatableField;
    return dbFixedField | dbUpdatableField | (field.counter ? dbAutoIncrField : 0);
}

std::optional<FieldDef> fieldNamed(const QList<FieldDef>& fields, const QString& name)
{
    for (const FieldDef& field : fields) {
        if (field.name.compare(name, Qt::CaseInsensitive) == 0) return field;
    }
    return std::nullopt;
}

QString quoteIdentifier(const QString& name)
{
    if (name.contains(QLatin1Char(']')))
        throw vb::Error(errSyntaxInExpression, errorMessage(errSyntaxInExpression) + QStringLiteral(" '%1'").arg(name));
    return QLatin1Char('[') + name + QLatin1Char(']');
}

QString quoteSqliteName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString quoteText(const QString& text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

int textSize(const FieldDef& field)
{
    return field.size > 0 ? field.size : defaultSize(DaoType::Text);
}

QString declaredType(const FieldDef& field)
{
    if (field.type == DaoType::Text) return QStringLiteral("TEXT(%1)").arg(textSize(field));
    return ownDeclaredType(field.type);
}

// A counter is SQLite's row id alias, so "table order" and the counter agree and AUTOINCREMENT
// never hands a number out twice. A Text field's size is a CHECK, which SQLite reports as a
// constraint failure that the database layer turns into the engine's "field too small".
QString columnDeclaration(const FieldDef& field, bool finnishCollation)
{
    const QString name = quoteSqliteName(field.name);
    QString declaration = name + QLatin1Char(' ') + declaredType(field);
    if (field.counter) return declaration + QLatin1String(" PRIMARY KEY AUTOINCREMENT");
    if (field.required) declaration += QLatin1String(" NOT NULL");
    if (isTextual(field.type) && finnishCollation) declaration += QLatin1String(" COLLATE FINNISH");
    if (field.type == DaoType::Text)
        declaration += QStringLiteral(" CHECK (length(%1) <= %2)").arg(name, QString::number(textSize(field)));
    return declaration;
}

QString createTableSql(const QString& table, const QList<FieldDef>& fields, bool finnishCollation)
{
    QStringList columns;
    for (const FieldDef& field : fields) columns.append(columnDeclaration(field, finnishCollation));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(quoteSqliteName(table), columns.join(QLatin1String(", ")));
}

std::optional<FieldDef> fieldFromDeclaredType(const QString& name, const QString& declared)
{
    const SplitType split = splitType(declared);
    if (!split.valid || split.base.isEmpty()) return std::nullopt;
    std::optional<DaoType> type = lookUp(declaredNames, split.base);
    if (!type) type = byAffinity(split.base);
    if (!type) return std::nullopt;
    // A sized character type is a Text field of that size; an unsized one is a Memo, except
    // VARCHAR and CHAR, which other programs use with Jet's meaning of a 255-character text.
    if (split.size > 0 && (*type == DaoType::Memo || *type == DaoType::Text))
        return makeField(name, DaoType::Text, qMin(split.size, maxTextSize));
    if (*type == DaoType::Text) return makeField(name, DaoType::Text, maxTextSize);
    return makeField(name, *type, defaultSize(*type));
}

std::optional<FieldDef> fieldFromJetType(const QString& name, const QString& jetType, int size)
{
    SplitType split = splitType(jetType);
    if (!split.valid || split.size == -2) return std::nullopt;
    if (size >= 0) {
        if (split.size >= 0) return std::nullopt;
        split.size = size;
    }
    for (const char* counterName : counterNames) {
        if (split.base == QLatin1String(counterName) && split.size < 0) {
            FieldDef field = makeField(name, DaoType::Long, defaultSize(DaoType::Long));
            field.counter = true;
            return field;
        }
    }
    const std::optional<DaoType> type = lookUp(jetNames, split.base);
    if (!type) return std::nullopt;
    if (*type == DaoType::Text) {
        // Jet's DDL gives an unsized text its largest size.
        const int textSize = split.size < 0 ? maxTextSize : split.size;
        if (textSize < 1 || textSize > maxTextSize) return std::nullopt;
        return makeField(name, DaoType::Text, textSize);
    }
    if (split.size >= 0) return std::nullopt;
    return makeField(name, *type, defaultSize(*type));
}

}  // namespace jet
