#include "platform/jet/schema.h"

#include "platform/jet/connection.h"
#include "platform/jet/rowidentity.h"

#include <algorithm>

namespace jet::detail {

QString schemaPrefix(const QString& schema)
{
    return quoteSqliteName(schema.isEmpty() ? QStringLiteral("main") : schema) + QLatin1Char('.');
}

namespace {

bool isMain(const QString& schema)
{
    return schema.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0;
}

QStringList readTables(const Connection& connection, const QString& schema)
{
    const CachedStatement statement = connection.cached(
        QStringLiteral("SELECT name FROM %1sqlite_master WHERE type = 'table' ORDER BY name COLLATE FINNISH")
            .arg(schemaPrefix(schema)));
    QStringList names;
    while (statement->step()) {
        // The layer's own record of row ids is no table of the program's.
        const QString name = statement->value(0).toString();
        if (!isOwnTableName(name)) names.append(name);
    }
    return names;
}

// The main file's tables are read once per schema version: a statement looks its tables up
// several times, and the same statements run again and again.
QStringList allTables(const Connection& connection, const QString& schema)
{
    if (!isMain(schema)) return readTables(connection, schema);
    SchemaCache& cache = connection.schemaCache();
    if (!cache.tables) cache.tables = readTables(connection, schema);
    return *cache.tables;
}

// The schema kept with the main file's tables by their names folded to one case (the first in
// Finnish order where two differ only by case).
const SchemaCache& mainTableNames(const Connection& connection)
{
    SchemaCache& cache = connection.schemaCache();
    if (cache.storedNames.isEmpty()) {
        for (const QString& table : allTables(connection, QStringLiteral("main"))) {
            const QString folded = table.toCaseFolded();
            if (!cache.storedNames.contains(folded)) cache.storedNames.insert(folded, table);
            cache.longestName = std::max(cache.longestName, table.size());
        }
    }
    return cache;
}

QList<FieldDef> readFields(const Connection& connection, const QString& table, const QString& schema)
{
    // Not from the cache: the pragma writes the columns into the statement when it is prepared.
    Statement statement =
        connection.prepare(QStringLiteral("PRAGMA %1table_info(%2)").arg(schemaPrefix(schema), quoteSqliteName(table)));
    QList<FieldDef> fields;
    int keyColumns = 0;
    while (statement.step()) {
        const QString name = statement.value(1).toString();
        const QString declared = statement.value(2).toString();
        // A column without a type the layer knows reads as text of any length.
        FieldDef field = fieldFromDeclaredType(name, declared).value_or(FieldDef{name, DaoType::Memo, 0});
        field.required = statement.value(3).toInt() != 0;
        const bool key = statement.value(5).toInt() > 0;
        keyColumns += key ? 1 : 0;
        // SQLite numbers an INTEGER PRIMARY KEY itself: that is the engine's counter.
        field.counter = key && declared.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        fields.append(field);
    }
    if (keyColumns > 1) {
        for (FieldDef& field : fields) field.counter = false;
    }
    return fields;
}

// The CREATE TABLE statement SQLite keeps for the table: read and compared, never run.
std::optional<QString> storedDeclaration(const Connection& connection, const QString& schema, const QString& table)
{
    Statement statement = connection.prepare(
        QStringLiteral("SELECT sql FROM %1sqlite_master WHERE type = 'table' AND name = ?1").arg(schemaPrefix(schema)));
    statement.bindAll({table});
    if (!statement.step()) return std::nullopt;
    return statement.value(0).toString();
}

}  // namespace

// Also after the layer's ADD COLUMN, which SQLite writes into the same statement.
bool declaredAsTheLayerDoes(const Connection& connection, const QString& schema, const QString& table,
                            const QList<FieldDef>& fields)
{
    const std::optional<QString> declared = storedDeclaration(connection, schema, table);
    return declared
        && (*declared == createTableSql(table, fields, true) || *declared == createTableSql(table, fields, false));
}

bool textsFitFields(const Connection& connection, const QString& schema, const QString& table,
                    const QList<FieldDef>& fields)
{
    const std::optional<QString> stored = findTableIn(connection, table, schema);
    if (!stored) return false;
    const QList<FieldDef> own = fieldsOf(connection, *stored, schema).value_or(QList<FieldDef>());
    if (!declaredAsTheLayerDoes(connection, schema, *stored, own)) return false;
    return std::all_of(fields.begin(), fields.end(), [&](const FieldDef& target) {
        if (target.type != DaoType::Text) return true;
        const std::optional<FieldDef> source = fieldNamed(own, target.name);
        return !source || (source->type == DaoType::Text && textSize(*source) <= textSize(target));
    });
}

std::optional<qsizetype> leadingFieldsDeclared(const Connection& connection, const QString& schema,
                                               const QString& table, const QList<FieldDef>& fields,
                                               bool finnishCollation)
{
    const qsizetype count = fieldsOf(connection, table, schema).value_or(QList<FieldDef>()).size();
    if (count == 0 || count > fields.size()) return std::nullopt;
    const std::optional<QString> declared = storedDeclaration(connection, schema, table);
    if (!declared || *declared != createTableSql(table, fields.first(count), finnishCollation)) return std::nullopt;
    return count;
}

QStringList tablesOf(const Connection& connection, const QString& schema, bool includeSystemTables)
{
    QStringList names = allTables(connection, schema);
    if (!includeSystemTables)
        names.removeIf(
            [](const QString& name) { return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); });
    return names;
}

std::optional<QString> findTableIn(const Connection& connection, const QString& name, const QString& schema)
{
    if (isMain(schema)) {
        const SchemaCache& cache = mainTableNames(connection);
        // A statement passed where a table name may be is not folded only to be missed.
        if (name.size() > cache.longestName) return std::nullopt;
        const auto stored = cache.storedNames.constFind(name.toCaseFolded());
        if (stored == cache.storedNames.constEnd()) return std::nullopt;
        return *stored;
    }
    for (const QString& table : tablesOf(connection, schema, true)) {
        if (table.compare(name, Qt::CaseInsensitive) == 0) return table;
    }
    return std::nullopt;
}

std::optional<QList<FieldDef>> fieldsOf(const Connection& connection, const QString& table, const QString& schema)
{
    const std::optional<QString> stored = findTableIn(connection, table, schema);
    if (!stored) return std::nullopt;
    if (!isMain(schema)) return readFields(connection, *stored, schema);
    SchemaCache& cache = connection.schemaCache();
    const auto kept = cache.fields.constFind(*stored);
    if (kept != cache.fields.constEnd()) return *kept;
    return *cache.fields.insert(*stored, readFields(connection, *stored, schema));
}

}  // namespace jet::detail
