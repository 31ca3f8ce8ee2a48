#include "platform/jet/own_indexes.h"

#include "platform/jet/connection.h"
#include "platform/jet/errors.h"
#include "platform/jet/schema.h"
#include "platform/jet/trace.h"
#include "platform/jet/translate.h"
#include "platform/jet/types.h"
#include "platform/resettable.h"
#include "platform/vb/error.h"

#include <QHash>
#include <QMutex>

#include <algorithm>
#include <optional>

namespace jet {

namespace {

const QLatin1String ownPrefix("jet_own_");

QList<OwnIndex>& declarations()
{
    static auto* declared = new QList<OwnIndex>;
    return *declared;
}

QString storedName(const OwnIndex& index)
{
    return ownPrefix + index.name;
}

// The values a number index orders by their number: digits alone, no more than a double holds
// exactly, of which SQLite's CAST gives the number Val gives.
QString wholeNumber(const QString& column)
{
    return QStringLiteral("%1 GLOB '[0-9]*' AND NOT %1 GLOB '*[^0-9]*' AND length(%1) <= 15").arg(column);
}

// Null too, which Val reads as 0.
QString notWholeNumber(const QString& column)
{
    return QLatin1Char('(') + wholeNumber(column) + QLatin1String(") IS NOT TRUE");
}

QString asWholeNumber(const QString& column)
{
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(column);
}

}  // namespace

bool keepOwnIndex(const OwnIndex& index)
{
    declarations().append(index);
    return true;
}

bool keepNumberIndex(const QString& name, const QString& table, const QString& field)
{
    return keepOwnIndex({name + QLatin1String("_numbers"), table, {field}, {}, OwnIndex::Holds::WholeNumbers})
        && keepOwnIndex({name + QLatin1String("_others"), table, {field}, {}, OwnIndex::Holds::OtherValues});
}

bool isOwnIndexName(const QString& storedName)
{
    return storedName.startsWith(ownPrefix, Qt::CaseInsensitive);
}

namespace detail {

namespace {

// What the main file's schema holds for the layer's own indexes: each table's and own index's
// statement as SQLite keeps it, the tables by case-folded name (a null statement where two
// tables share one), the indexes by name in lower case.
struct StoredSchema {
    QHash<QString, QString> tables;
    QHash<QString, QString> ownIndexes;
};

StoredSchema storedSchema(const Connection& connection)
{
    Statement rows = connection.prepare(
        QStringLiteral("SELECT type, name, sql FROM main.sqlite_master WHERE type IN ('table', 'index')"));
    const StatementRun run(rows);
    StoredSchema stored;
    while (rows.step()) {
        const QString name = rows.value(1).toString();
        if (rows.value(0).toString() == QLatin1String("table")) {
            // Names that differ only in case beyond ASCII are two tables to SQLite: which of them
            // the index is on is left to the table look-up.
            const QString folded = name.toCaseFolded();
            stored.tables.insert(folded, stored.tables.contains(folded) ? QString() : rows.value(2).toString());
        }
        else if (isOwnIndexName(name))
            stored.ownIndexes.insert(name.toLower(), rows.value(2).toString());
    }
    return stored;
}

// The statement that makes the index in this file, when the file has its table and columns, in
// the form SQLite keeps of it.
std::optional<QString> definition(const Connection& connection, const OwnIndex& index)
{
    const std::optional<QString> table = findTableIn(connection, index.table);
    if (!table) return std::nullopt;
    const QList<FieldDef> fields = fieldsOf(connection, *table).value_or(QList<FieldDef>());
    QStringList columns;
    for (const QString& column : index.columns) {
        const std::optional<FieldDef> field = fieldNamed(fields, column);
        if (!field) return std::nullopt;
        columns.append(quoteSqliteName(field->name));
    }
    QString condition = index.condition.isEmpty() ? QString() : translateExpression(index.condition, fields);
    if (index.holds == OwnIndex::Holds::WholeNumbers) {
        condition = wholeNumber(columns.constFirst());
        columns = QStringList{asWholeNumber(columns.constFirst())};
    } else if (index.holds == OwnIndex::Holds::OtherValues) {
        condition = notWholeNumber(columns.constFirst());
        // Compared byte by byte: a program without the Finnish collation can write the table.
        columns = QStringList{columns.constFirst() + QLatin1String(" COLLATE BINARY")};
    }
    QString sql = QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                      .arg(quoteSqliteName(storedName(index)), quoteSqliteName(*table), columns.join(QLatin1String(", ")));
    if (!condition.isEmpty()) sql += QLatin1String(" WHERE ") + condition;
    return sql;
}

// The definition depends only on the table's statement: worked out once for each statement the
// program meets, not at every open of a file.
std::optional<QString> definitionFor(const Connection& connection, const OwnIndex& index, const StoredSchema& stored)
{
    const auto table = stored.tables.constFind(index.table.toCaseFolded());
    if (table == stored.tables.constEnd()) return std::nullopt;
    if (table->isNull()) return definition(connection, index);
    static QBasicMutex mutex;
    static auto* known = new platform::Resettable<QHash<QString, std::optional<QString>>>;
    // The whole declaration with the table's statement: a name alone may stand for another index.
    const QString key =
        QStringList{index.name, index.table, index.columns.join(u'\t'), index.condition, *table}.join(u'\n');
    QHash<QString, std::optional<QString>>& definitions = **known;
    {
        const QMutexLocker lock(&mutex);
        const auto found = definitions.constFind(key);
        if (found != definitions.constEnd()) return *found;
    }
    const std::optional<QString> made = definition(connection, index);
    const QMutexLocker lock(&mutex);
    definitions.insert(key, made);
    return made;
}

// SQLite keeps the statement without the schema the layer names to make the index in the main file.
QString makingInMain(const QString& definition)
{
    const QLatin1String create("CREATE INDEX ");
    return create + QLatin1String("main.") + definition.mid(create.size());
}

// An index made by an earlier version of the program with other columns or another condition is
// made again, so that the statements written for the declared one find it.
QStringList missingIndexes(const Connection& connection, const QString& table)
{
    const StoredSchema schema = storedSchema(connection);
    QStringList statements;
    for (const OwnIndex& index : declarations()) {
        if (!table.isEmpty() && index.table.compare(table, Qt::CaseInsensitive) != 0) continue;
        const std::optional<QString> sql = definitionFor(connection, index, schema);
        if (!sql) continue;
        const auto stored = schema.ownIndexes.constFind(storedName(index).toLower());
        if (stored != schema.ownIndexes.constEnd()) {
            if (*stored == *sql) continue;
            statements.append(QStringLiteral("DROP INDEX main.") + quoteSqliteName(storedName(index)));
        }
        statements.append(makingInMain(*sql));
    }
    return statements;
}

// In a transaction of the caller's the indexes come with its other changes; alone, they wait only
// briefly for another program's lock.
void runMaking(Connection& connection, const QStringList& statements)
{
    if (!sqlite3_get_autocommit(connection.db())) {
        for (const QString& sql : statements) connection.run(sql);
        return;
    }
    const BriefLockWait brief(connection);
    connection.run(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        for (const QString& sql : statements) connection.run(sql);
        connection.run(QStringLiteral("COMMIT"));
    } catch (const vb::Error&) {
        if (!sqlite3_get_autocommit(connection.db())) connection.run(QStringLiteral("ROLLBACK"));
        connection.rolledBack();
        throw;
    }
}

}  // namespace

void makeOwnIndexes(Connection& connection, const QString& table)
{
    if (declarations().isEmpty() || !connection.finnishCollation() || connection.readOnly()) return;
    try {
        const QStringList statements = [&] {
            // One read of the schema for every index, not a lock taken for each table looked at.
            const ReadScope scope(connection);
            return missingIndexes(connection, table);
        }();
        if (!statements.isEmpty()) runMaking(connection, statements);
    } catch (const vb::Error&) {
        // Left for the next open.
    }
}

namespace {

bool hasNumberIndex(const QString& table, const QString& field)
{
    return std::any_of(declarations().cbegin(), declarations().cend(), [&](const OwnIndex& index) {
        return index.holds == OwnIndex::Holds::WholeNumbers && index.table.compare(table, Qt::CaseInsensitive) == 0
            && index.columns.constFirst().compare(field, Qt::CaseInsensitive) == 0;
    });
}

std::optional<double> largestOf(const Connection& connection, const QString& sql)
{
    StatementTrace trace(sql);
    const CachedStatement statement = connection.cached(sql);
    if (!statement->step()) return std::nullopt;
    const QVariant largest = statement->value(0);
    if (largest.isNull()) return std::nullopt;
    return largest.toDouble();
}

// The statements that give the largest number of the field: of a field with a number index, the
// whole numbers read at the end of their index and the few other values one by one. The number is
// compared as the index holds it: under its text's collation, which a CAST keeps, SQLite would read
// every entry of the index.
QStringList largestNumberStatements(const Connection& connection, const QString& table, const QString& field)
{
    const std::optional<QString> stored = findTableIn(connection, table);
    if (!stored) raise(errNoSuchTable, table);
    const std::optional<FieldDef> definition = fieldNamed(fieldsOf(connection, *stored).value_or(QList<FieldDef>()), field);
    if (!definition) raise(errItemNotFound, field);
    const QString column = quoteSqliteName(definition->name);
    const QString from = QLatin1String(" FROM main.") + quoteSqliteName(*stored);
    // Val as the layer's statements read it, Null as 0.
    const QString value = QStringLiteral("max(jet_val(%1))").arg(column);
    if (!hasNumberIndex(table, field)) return {QLatin1String("SELECT ") + value + from};
    return {QStringLiteral("SELECT max(%1 COLLATE BINARY)").arg(asWholeNumber(column)) + from + QLatin1String(" WHERE ")
                + wholeNumber(column),
            QLatin1String("SELECT ") + value + from + QLatin1String(" WHERE ") + notWholeNumber(column)};
}

}  // namespace

std::optional<double> largestNumber(Connection& connection, const QString& table, const QString& field)
{
    const ReadScope scope(connection);
    const QString key = table + QLatin1Char('\n') + field;
    QStringList statements = connection.schemaCache().largestNumbers.value(key);
    if (statements.isEmpty()) {
        statements = largestNumberStatements(connection, table, field);
        connection.schemaCache().largestNumbers.insert(key, statements);
    }
    std::optional<double> largest;
    for (const QString& sql : statements) {
        const std::optional<double> found = largestOf(connection, sql);
        if (found && (!largest || *found > *largest)) largest = found;
    }
    return largest;
}

}  // namespace detail

}  // namespace jet
