#include "platform/jet/schema.h"

#include "platform/jet/connection.h"

namespace jet::detail {

QString schemaPrefix(const QString& schema)
{
    return quoteSqliteName(schema.isEmpty() ? QStringLiteral("main") : schema) + QLatin1Char('.');
}

QStringList tablesOf(const Connection& connection, const QString& schema, bool includeSystemTables)
{
    Statement statement = connection.prepare(
        QStringLiteral("SELECT name FROM %1sqlite_master WHERE type = 'table' ORDER BY name COLLATE FINNISH")
            .arg(schemaPrefix(schema)));
    QStringList names;
    while (statement.step()) {
        const QString name = statement.value(0).toString();
        if (includeSystemTables || !name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive)) names.append(name);
    }
    return names;
}

std::optional<QString> findTableIn(const Connection& connection, const QString& name, const QString& schema)
{
    for (const QString& table : tablesOf(connection, schema, true)) {
        if (table.compare(name, Qt::CaseInsensitive) == 0) return table;
    }
    return std::nullopt;
}

std::optional<QList<FieldDef>> fieldsOf(const Connection& connection, const QString& table, const QString& schema)
{
    const std::optional<QString> stored = findTableIn(connection, table, schema);
    if (!stored) return std::nullopt;
    Statement statement = connection.prepare(
        QStringLiteral("PRAGMA %1table_info(%2)").arg(schemaPrefix(schema), quoteSqliteName(*stored)));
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

}  // namespace jet::detail
