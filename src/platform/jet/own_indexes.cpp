#include "platform/jet/own_indexes.h"

#include "platform/jet/connection.h"
#include "platform/jet/schema.h"
#include "platform/jet/translate.h"
#include "platform/jet/types.h"
#include "platform/vb/error.h"

#include <optional>

namespace jet {

namespace {

const QLatin1String ownPrefix("jet_own_");

QList<OwnIndex>& declarations()
{
    static QList<OwnIndex> declared;
    return declared;
}

QString storedName(const OwnIndex& index)
{
    return ownPrefix + index.name;
}

}  // namespace

bool keepOwnIndex(const OwnIndex& index)
{
    declarations().append(index);
    return true;
}

bool isOwnIndexName(const QString& storedName)
{
    return storedName.startsWith(ownPrefix, Qt::CaseInsensitive);
}

namespace detail {

namespace {

QStringList presentOwnIndexes(const Connection& connection)
{
    Statement names = connection.prepare(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'index'"));
    const StatementRun run(names);
    QStringList present;
    while (names.step()) {
        const QString name = names.value(0).toString();
        if (isOwnIndexName(name)) present.append(name);
    }
    return present;
}

// The statement that makes the index in this file, when the file has its table and columns.
std::optional<QString> creation(const Connection& connection, const OwnIndex& index)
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
    QString sql = QStringLiteral("CREATE INDEX IF NOT EXISTS main.%1 ON %2 (%3)")
                      .arg(quoteSqliteName(storedName(index)), quoteSqliteName(*table), columns.join(QLatin1String(", ")));
    if (!index.condition.isEmpty()) sql += QLatin1String(" WHERE ") + translateExpression(index.condition, fields);
    return sql;
}

QStringList missingIndexes(const Connection& connection, const QString& table)
{
    const QStringList present = presentOwnIndexes(connection);
    QStringList statements;
    for (const OwnIndex& index : declarations()) {
        if (!table.isEmpty() && index.table.compare(table, Qt::CaseInsensitive) != 0) continue;
        if (present.contains(storedName(index), Qt::CaseInsensitive)) continue;
        if (const std::optional<QString> sql = creation(connection, index)) statements.append(*sql);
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
        const QStringList statements = missingIndexes(connection, table);
        if (!statements.isEmpty()) runMaking(connection, statements);
    } catch (const vb::Error&) {
        // Left for the next open.
    }
}

}  // namespace detail

}  // namespace jet
