#include "platform/jet/translate.h"

#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/functions.h"
#include "platform/jet/sqlexpression.h"
#include "platform/jet/sqlparser.h"
#include "platform/vb/error.h"

#include <QCryptographicHash>
#include <algorithm>

namespace jet {

std::optional<SchemaInfo::Table> SchemaInfo::findTable(const QString& table, const QString& file) const
{
    if (file.isEmpty()) {
        const std::optional<QList<FieldDef>> fields = tableFields(table);
        if (!fields) return std::nullopt;
        return Table{table, *fields};
    }
    // A statement asks the other file's layout more than once, and a report copies from the same
    // files again: the connection of the last look-up serves while the path names the same file,
    // and its table layouts are read anew whenever the file's schema has changed.
    const Database other = Database::openForLookup(file);
    return other.findTable(table);
}

namespace {

using namespace sql;

[[noreturn]] void fail(int number, const QString& message)
{
    throw vb::Error(number, message);
}

[[noreturn]] void unknownField(const QString& table, const QString& field)
{
    fail(3127,
         QStringLiteral("The INSERT INTO statement contains the following unknown field name: '%1'. "
                        "Make sure you have typed the name correctly, and try the operation again. "
                        "(Table '%2'.)")
             .arg(field, table));
}

// What a statement that writes one table runs.
Translation writing(Translation::Kind kind, const QString& table, QStringList statements)
{
    Translation t;
    t.kind = kind;
    t.table = table;
    t.statements = std::move(statements);
    return t;
}

QString quotedNames(const QList<FieldDef>& fields)
{
    QStringList names;
    for (const FieldDef& field : fields) names.append(quoteSqliteName(field.name));
    return names.join(QLatin1String(", "));
}

// The name a file is attached under, its own: inside a transaction a file that was read stays
// attached until the end, so another file needs another name beside it.
QString attachedName(const QString& file)
{
    const QByteArray digest = QCryptographicHash::hash(file.toUtf8(), QCryptographicHash::Sha1);
    return QStringLiteral("jet_in_") + QString::fromLatin1(digest.toHex().left(16));
}

// "Expr1000" for the first column, "Expr1001" for the second, as Jet names an unnamed
// expression.
QString expressionName(int position)
{
    return QStringLiteral("Expr%1").arg(1000 + position);
}

bool isConstant(const ExprPtr& e)
{
    return e->kind == Expr::Kind::Literal || e->kind == Expr::Kind::Parameter;
}

// One result column of a SELECT before it is written.
struct Item {
    QString name;
    QString qualifiedName;  // "Table.Field" for a field, the name Jet gives it when names clash
    ExprPtr expression;  // null for a field of a star
    Emitted value;
};

struct SelectOptions {
    const Scope* outer = nullptr;
    const QList<FieldDef>* targets = nullptr;  // stored into these fields: values converted
    bool collateResults = false;  // UNION removes duplicates case-insensitively
    bool naturalOrder = false;  // rows of one table in table order unless sorted
};

class Translator final : public SubqueryTranslator {
public:
    Translator(const SchemaInfo& schema, bool finnishCollation, RowOrder order)
        : schema_(schema), finnish_(finnishCollation), order_(order)
    {
    }

    Translation run(const Statement& statement)
    {
        Translation result = std::visit([this](const auto& s) { return translateStatement(s); }, statement);
        result.attachments = attachments_;
        return result;
    }

    EmittedQuery subquery(const Query& query, const Scope& outer) override
    {
        SelectOptions options;
        options.outer = &outer;
        return emitQuery(query, options);
    }

private:
    // ---- statements ----

    Translation translateStatement(const QueryPtr& query)
    {
        if (query->selects.size() == 1 && !query->selects[0].intoTable.isEmpty()) return selectInto(*query);
        Translation t;
        t.kind = Translation::Kind::Query;
        SelectOptions options;
        options.naturalOrder = order_ == RowOrder::Table || picksTopRows(*query);
        const EmittedQuery emitted = emitQuery(*query, options);
        t.statements = {emitted.sql};
        t.fields = resultFields(emitted);
        return t;
    }

    Translation selectInto(const Query& query)
    {
        const QString table = query.selects[0].intoTable;
        if (schema_.findTable(table)) raise(errTableExists, table);
        SelectOptions options;
        options.naturalOrder = true;
        const EmittedQuery asRead = emitQuery(query, options);
        const QList<FieldDef> fields = resultFields(asRead);
        options.targets = &fields;
        const EmittedQuery asStored = emitQuery(query, options);
        // A whole table whose values need no conversion is copied as SELECT *, the form in which
        // SQLite moves the stored records as they are, in table order, when the new table is
        // declared as the old one; a row at a time through the columns is many times slower.
        const QString fill = asStored.sql == asRead.sql && isWholeTable(query)
            ? QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(quoteSqliteName(table), wholeTableSource(query))
            : QStringLiteral("INSERT INTO %1 (%2) %3").arg(quoteSqliteName(table), quotedNames(fields), asStored.sql);
        Translation t = writing(Translation::Kind::SelectInto, table, {createTableSql(table, fields, finnish_), fill});
        t.fields = fields;
        return t;
    }

    static bool picksTopRows(const Query& query)
    {
        return std::any_of(query.selects.begin(), query.selects.end(), [](const Select& s) { return s.top.has_value(); });
    }

    // SELECT * (or t.*) of one table with nothing that picks, groups or orders its rows.
    static bool isWholeTable(const Query& query)
    {
        const Select& s = query.selects[0];
        return query.selects.size() == 1 && query.orderBy.isEmpty() && s.items.size() == 1 && !s.items[0].expr
            && s.from.size() == 1 && s.from[0]->kind == TableRef::Kind::Table && !s.where && s.groupBy.isEmpty()
            && !s.having && !s.top && s.quantifier == Select::Quantifier::All;
    }

    QString wholeTableSource(const Query& query)
    {
        Scope scope;
        return tableSource(*query.selects[0].from[0], scope);
    }

    Translation translateStatement(const InsertStatement& insert)
    {
        const SchemaInfo::Table table = outputTable(insert.table);
        const QList<FieldDef> targets = insert.query ? selectTargets(insert, table) : valueTargets(insert, table);
        QString source;
        if (insert.query) {
            SelectOptions options;
            options.targets = &targets;
            options.naturalOrder = true;
            source = emitQuery(*insert.query, options).sql;
        } else {
            source = valuesSql(insert.values, targets);
        }
        return writing(
            Translation::Kind::Action, table.name,
            {QStringLiteral("INSERT INTO %1 (%2) %3").arg(quoteSqliteName(table.name), quotedNames(targets), source)});
    }

    // INSERT INTO t SELECT ...: Jet puts each result column into the field of the same name.
    QList<FieldDef> selectTargets(const InsertStatement& insert, const SchemaInfo::Table& table)
    {
        const EmittedQuery probe = emitQuery(*insert.query, SelectOptions());
        if (!insert.columns.isEmpty()) return listedTargets(insert.columns, int(probe.columns.size()), table);
        QList<FieldDef> targets;
        for (const OutputColumn& column : probe.columns) targets.append(insertTarget(table, column.name));
        return targets;
    }

    QList<FieldDef> valueTargets(const InsertStatement& insert, const SchemaInfo::Table& table)
    {
        if (!insert.columns.isEmpty()) return listedTargets(insert.columns, int(insert.values.size()), table);
        if (insert.values.size() != table.fields.size()) valueCountMismatch();
        return table.fields;
    }

    static QList<FieldDef> listedTargets(const QStringList& columns, int valueCount, const SchemaInfo::Table& table)
    {
        if (columns.size() != valueCount) valueCountMismatch();
        QList<FieldDef> targets;
        for (const QString& column : columns) targets.append(insertTarget(table, column));
        return targets;
    }

    static FieldDef insertTarget(const SchemaInfo::Table& table, const QString& column)
    {
        const std::optional<FieldDef> field = fieldNamed(table.fields, column);
        if (!field) unknownField(table.name, column);
        return *field;
    }

    [[noreturn]] static void valueCountMismatch() { fail(3346, errorMessage(3346)); }

    QString valuesSql(const QList<ExprPtr>& values, const QList<FieldDef>& targets)
    {
        const Scope scope;
        ExpressionEmitter emitter(scope, this, true);
        QStringList parts;
        for (int i = 0; i < values.size(); ++i)
            parts.append(emitter.storedAs(emitter.value(values[i]), targets[i]).sql);
        return QStringLiteral("VALUES (%1)").arg(parts.join(QLatin1String(", ")));
    }

    Translation translateStatement(const UpdateStatement& update)
    {
        const SchemaInfo::Table table = existingTable(update.table);
        const Scope scope = tableScope(table, update.table);
        ExpressionEmitter values(scope, this, true);
        ExpressionEmitter conditions(scope, this);
        QStringList assignments;
        for (const auto& [name, expression] : update.assignments) {
            const std::optional<FieldDef> field = fieldNamed(table.fields, name);
            if (!field) {
                fail(errTooFewParameters,
                     errorMessage(errTooFewParameters) + QStringLiteral(" Tuntematon nimi: '%1'.").arg(name));
            }
            assignments.append(QStringLiteral("%1 = %2").arg(quoteSqliteName(field->name),
                                                             values.storedAs(values.value(expression), *field).sql));
        }
        return writing(Translation::Kind::Action, table.name,
                       {QStringLiteral("UPDATE %1 SET %2%3")
                            .arg(quoteSqliteName(table.name), assignments.join(QLatin1String(", ")),
                                 whereClause(update.where, conditions))});
    }

    Translation translateStatement(const DeleteStatement& del)
    {
        const SchemaInfo::Table table = existingTable(del.table);
        const Scope scope = tableScope(table, del.table);
        ExpressionEmitter conditions(scope, this);
        return writing(
            Translation::Kind::Action, table.name,
            {QStringLiteral("DELETE FROM %1%2").arg(quoteSqliteName(table.name), whereClause(del.where, conditions))});
    }

    Translation translateStatement(const CreateTableStatement& create)
    {
        if (schema_.findTable(create.table)) raise(errTableExists, create.table);
        QStringList seen;
        for (const FieldDef& field : create.fields) {
            if (seen.contains(field.name, Qt::CaseInsensitive)) raise(errFieldDefinedTwice);
            seen.append(field.name);
        }
        Translation t = writing(Translation::Kind::CreateTable, create.table,
                                {createTableSql(create.table, create.fields, finnish_)});
        t.fields = create.fields;
        return t;
    }

    Translation translateStatement(const AlterTableStatement& alter)
    {
        const SchemaInfo::Table table = existingTable(alter.table);
        if (!alter.addField) {
            return writing(
                Translation::Kind::AlterTable, table.name,
                {QStringLiteral("ALTER TABLE %1 DROP COLUMN %2")
                     .arg(quoteSqliteName(table.name), quoteSqliteName(existingField(table, alter.dropColumn).name))});
        }
        if (fieldNamed(table.fields, alter.addField->name)) raise(errFieldDefinedTwice);
        Translation t = writing(Translation::Kind::AlterTable, table.name,
                                {QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                     .arg(quoteSqliteName(table.name), columnDeclaration(*alter.addField, finnish_))});
        t.fields = {*alter.addField};
        return t;
    }

    Translation translateStatement(const DropTableStatement& drop)
    {
        const std::optional<SchemaInfo::Table> table = schema_.findTable(drop.table);
        if (!table) fail(3376, errorMessage(3376, drop.table));
        return writing(Translation::Kind::DropTable, table->name,
                       {QStringLiteral("DROP TABLE %1").arg(quoteSqliteName(table->name))});
    }

    Translation translateStatement(const CreateIndexStatement& index)
    {
        const SchemaInfo::Table table = existingTable(index.table);
        QStringList columns;
        for (const auto& [name, descending] : index.columns) {
            columns.append(quoteSqliteName(existingField(table, name).name)
                           + (descending ? QLatin1String(" DESC") : QLatin1String()));
        }
        return writing(Translation::Kind::CreateIndex, table.name,
                       {QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                            .arg(index.unique ? "UNIQUE " : "", quoteSqliteName(index.name),
                                 quoteSqliteName(table.name), columns.join(QLatin1String(", ")))});
    }

    Translation translateStatement(const DropIndexStatement& drop)
    {
        const SchemaInfo::Table table = existingTable(drop.table);
        return writing(Translation::Kind::DropIndex, table.name,
                       {QStringLiteral("DROP INDEX %1").arg(quoteSqliteName(drop.name))});
    }

    SchemaInfo::Table existingTable(const QString& name) const
    {
        const std::optional<SchemaInfo::Table> table = schema_.findTable(name);
        if (!table) raise(errNoSuchTable, name);
        return *table;
    }

    static FieldDef existingField(const SchemaInfo::Table& table, const QString& name)
    {
        const std::optional<FieldDef> field = fieldNamed(table.fields, name);
        if (!field) raise(errItemNotFound);
        return *field;
    }

    SchemaInfo::Table outputTable(const QString& name) const
    {
        const std::optional<SchemaInfo::Table> table = schema_.findTable(name);
        if (!table) fail(3192, errorMessage(3192, name));
        return *table;
    }

    static Scope tableScope(const SchemaInfo::Table& table, const QString& writtenName)
    {
        Scope scope;
        scope.sources.append(Source{writtenName, quoteSqliteName(table.name), table.fields, true});
        return scope;
    }

    static QString whereClause(const ExprPtr& where, ExpressionEmitter& conditions)
    {
        return where ? QLatin1String(" WHERE ") + conditions.condition(where).sql : QString();
    }

    static QList<FieldDef> resultFields(const EmittedQuery& query)
    {
        QList<FieldDef> fields;
        for (const OutputColumn& column : query.columns) fields.append(resultField(column.name, column.value));
        return fields;
    }

    // ---- queries ----

    EmittedQuery emitQuery(const Query& query, const SelectOptions& options)
    {
        if (query.selects.size() == 1) return emitSelect(query.selects[0], query.orderBy, options);
        return emitUnion(query, options);
    }

    EmittedQuery emitUnion(const Query& query, const SelectOptions& options)
    {
        SelectOptions partOptions;
        partOptions.outer = options.outer;
        partOptions.collateResults = query.unionAll.contains(false);
        QList<EmittedQuery> parts;
        for (const Select& s : query.selects) {
            if (s.top || !s.intoTable.isEmpty())
                fail(3141, QStringLiteral("UNION-kyselyssä ei voi olla TOP- eikä INTO-osaa."));
            parts.append(emitSelect(s, {}, partOptions));
        }
        EmittedQuery result;
        result.columns = parts[0].columns;
        QString sql = parts[0].sql;
        for (int i = 1; i < parts.size(); ++i) {
            if (parts[i].columns.size() != result.columns.size()) {
                fail(3307, errorMessage(3307));
            }
            for (int c = 0; c < result.columns.size(); ++c)
                mergeColumnType(result.columns[c].value, parts[i].columns[c].value);
            sql += (query.unionAll[i - 1] ? QLatin1String(" UNION ALL ") : QLatin1String(" UNION ")) + parts[i].sql;
        }
        sql += unionOrderBy(query.orderBy, result.columns);
        result.sql = options.targets ? storedColumns(sql, result.columns, *options.targets) : sql;
        return result;
    }

    static void mergeColumnType(Emitted& first, const Emitted& other)
    {
        if (first.type != other.type) {
            first.type = ValueType::Unknown;
            first.field.reset();
        }
    }

    // A UNION is sorted by columns of its first SELECT, named as they are there.
    static QString unionOrderBy(const QList<OrderItem>& orderBy, const QList<OutputColumn>& columns)
    {
        QStringList keys;
        for (const OrderItem& item : orderBy) {
            int position = -1;
            for (int c = 0; c < columns.size() && item.expr->kind == Expr::Kind::Column; ++c) {
                if (columns[c].name.compare(item.expr->name, Qt::CaseInsensitive) == 0) position = c;
            }
            if (position < 0) {
                fail(3138,
                     QStringLiteral("UNION-kyselyn ORDER BY -osan on nimettävä ensimmäisen SELECT-osan "
                                    "kenttä: '%1'.")
                         .arg(item.expr->source()));
            }
            Emitted key = columns[position].value;
            key.sql = QString::number(position + 1);
            keys.append(collated(key) + (item.descending ? QLatin1String(" DESC") : QLatin1String()));
        }
        return keys.isEmpty() ? QString() : QLatin1String(" ORDER BY ") + keys.join(QLatin1String(", "));
    }

    QString storedColumns(const QString& sql, const QList<OutputColumn>& columns, const QList<FieldDef>& targets)
    {
        const Scope scope;
        ExpressionEmitter emitter(scope, this, true);
        QStringList values;
        for (int c = 0; c < columns.size(); ++c) {
            Emitted column = columns[c].value;
            column.sql = QStringLiteral("jet_union.") + quoteSqliteName(columns[c].name);
            values.append(emitter.storedAs(column, targets[c]).sql);
        }
        return QStringLiteral("SELECT %1 FROM (%2) AS jet_union").arg(values.join(QLatin1String(", ")), sql);
    }

    EmittedQuery emitSelect(const Select& s, const QList<OrderItem>& orderBy, const SelectOptions& options)
    {
        Scope scope;
        scope.outer = options.outer;
        const QString from = fromList(s.from, scope);
        for (const SelectItem& item : s.items) {
            if (!item.alias.isEmpty()) scope.outputNames.append({item.alias, item.expr});
        }
        const QList<Item> items = selectItems(s, scope, options);
        ExpressionEmitter plain(scope, this);
        QString sql = from.isEmpty() ? QString() : QLatin1String(" FROM ") + from;
        if (s.where) sql += QLatin1String(" WHERE ") + plain.condition(s.where).sql;
        QStringList groupKeys;
        QStringList groupSql;
        for (const ExprPtr& key : s.groupBy) {
            const Emitted emitted = plain.value(key);
            groupSql.append(emitted.sql);
            groupKeys.append(collated(emitted));
        }
        const bool distinctRow = s.quantifier == Select::Quantifier::DistinctRow && s.groupBy.isEmpty()
            && !anyAggregate(items) && s.from.size() + joinCount(s.from) > 1;
        if (distinctRow) groupKeys = distinctRowKeys(scope, items);
        if (!groupKeys.isEmpty()) sql += QLatin1String(" GROUP BY ") + groupKeys.join(QLatin1String(", "));
        std::optional<Emitted> having;
        if (s.having) {
            having = plain.condition(s.having);
            sql += QLatin1String(" HAVING ") + having->sql;
        }
        const bool grouped = !s.groupBy.isEmpty() || (having && having->aggregate) || anyAggregate(items);
        if (grouped) checkGrouping(s, items, orderBy, plain, groupSql);
        QStringList orderKeys = orderList(orderBy, plain);
        // The row id is unique: in its order no rows tie.
        const bool naturalOrder = orderKeys.isEmpty() && options.naturalOrder && !grouped
            && s.quantifier != Select::Quantifier::Distinct && scope.sources.size() == 1 && scope.sources[0].isTable;
        if (naturalOrder) orderKeys.append(scope.sources[0].sqlName + QLatin1String(".rowid"));
        return assemble(s, items, sql, orderKeys, options, naturalOrder);
    }

    static int joinCount(const QList<TableRefPtr>& from)
    {
        int joins = 0;
        for (const TableRefPtr& ref : from) joins += ref->kind == TableRef::Kind::Join ? 1 : 0;
        return joins;
    }

    // DISTINCTROW leaves out rows that repeat the same records of the tables shown.
    static QStringList distinctRowKeys(const Scope& scope, const QList<Item>& items)
    {
        QStringList keys;
        for (const Source& source : scope.sources) {
            bool shown = false;
            for (const Item& item : items) shown = shown || item.value.sql.contains(source.sqlName + QLatin1Char('.'));
            if (!shown) continue;
            if (!source.isTable) fail(3141, QStringLiteral("DISTINCTROW ei käy johdetun taulun kanssa."));
            keys.append(source.sqlName + QLatin1String(".rowid"));
        }
        return keys;
    }

    static bool anyAggregate(const QList<Item>& items)
    {
        for (const Item& item : items) {
            if (item.value.aggregate) return true;
        }
        return false;
    }

    QStringList orderList(const QList<OrderItem>& orderBy, ExpressionEmitter& emitter)
    {
        QStringList keys;
        for (const OrderItem& item : orderBy) {
            if (isConstant(item.expr)) continue;  // Jet sorts by the value, which is the same on every row
            keys.append(collated(emitter.value(item.expr))
                        + (item.descending ? QLatin1String(" DESC") : QLatin1String()));
        }
        return keys;
    }

    QList<Item> selectItems(const Select& s, const Scope& scope, const SelectOptions& options)
    {
        QList<Item> items;
        ExpressionEmitter values(scope, this);
        for (const SelectItem& selectItem : s.items) {
            if (!selectItem.expr) {
                items.append(starItems(selectItem.starQualifier, scope));
                continue;
            }
            Item item;
            item.expression = selectItem.expr;
            item.value = values.value(selectItem.expr);
            item.name = selectItem.alias;
            if (item.name.isEmpty() && selectItem.expr->kind == Expr::Kind::Column && item.value.field) {
                item.name = item.value.field->name;
                if (!selectItem.expr->qualifier.isEmpty())
                    item.qualifiedName = selectItem.expr->qualifier + QLatin1Char('.') + item.name;
            }
            if (item.name.isEmpty()) item.name = expressionName(int(items.size()));
            items.append(item);
        }
        nameClashes(items);
        if (options.targets) storeItems(items, scope, *options.targets);
        return items;
    }

    // Fields of the same name from two tables are named "Table.Field", as Jet names them.
    static void nameClashes(QList<Item>& items)
    {
        QStringList names;
        for (const Item& item : items) names.append(item.name.toLower());
        for (Item& item : items) {
            if (names.count(item.name.toLower()) > 1 && !item.qualifiedName.isEmpty()) item.name = item.qualifiedName;
        }
    }

    void storeItems(QList<Item>& items, const Scope& scope, const QList<FieldDef>& targets)
    {
        ExpressionEmitter storing(scope, this, true);
        for (int i = 0; i < items.size(); ++i) {
            if (items[i].expression) items[i].value = storing.value(items[i].expression);
            items[i].value = storing.storedAs(items[i].value, targets[i]);
        }
    }

    static QList<Item> starItems(const QString& qualifier, const Scope& scope)
    {
        QList<Item> items;
        bool sourceFound = false;
        for (const Source& source : scope.sources) {
            if (!qualifier.isEmpty() && source.rangeName.compare(qualifier, Qt::CaseInsensitive) != 0) continue;
            sourceFound = true;
            for (const FieldDef& field : source.fields) {
                Item item;
                item.name = field.name;
                item.qualifiedName = source.rangeName + QLatin1Char('.') + field.name;
                item.value.sql = source.sqlName + QLatin1Char('.') + quoteSqliteName(field.name);
                item.value.type = valueType(field.type);
                item.value.field = field;
                items.append(item);
            }
        }
        if (!sourceFound) {
            fail(errTooFewParameters,
                 errorMessage(errTooFewParameters) + QStringLiteral(" Unknown name: '%1.*'.").arg(qualifier));
        }
        return items;
    }

    // Jet asks every result column, HAVING and ORDER BY of a grouped query to be a grouped
    // expression, an aggregate, or made of them.
    void checkGrouping(const Select& s, const QList<Item>& items, const QList<OrderItem>& orderBy,
                       ExpressionEmitter& emitter, const QStringList& groupSql)
    {
        for (const Item& item : items) {
            if (item.expression)
                checkGrouped(item.expression, emitter, groupSql);
            else if (!groupSql.contains(item.value.sql))
                notGrouped(item.name);
        }
        if (s.having) checkGrouped(s.having, emitter, groupSql);
        for (const OrderItem& item : orderBy) checkGrouped(item.expr, emitter, groupSql);
    }

    void checkGrouped(const ExprPtr& e, ExpressionEmitter& emitter, const QStringList& groupSql)
    {
        switch (e->kind) {
        case Expr::Kind::Literal:
        case Expr::Kind::Parameter:
        case Expr::Kind::Exists:
        case Expr::Kind::Subquery: return;
        case Expr::Kind::Column: {
            const Emitted value = emitter.value(e);
            if (!value.aggregate && !groupSql.contains(value.sql)) notGrouped(e->source());
            return;
        }
        case Expr::Kind::Function: {
            const SqlFunction* function = findFunction(e->name);
            if (function && function->aggregate) return;
            break;
        }
        default: break;
        }
        if (groupSql.contains(emitter.value(e).sql)) return;
        for (const ExprPtr& argument : e->args) checkGrouped(argument, emitter, groupSql);
    }

    [[noreturn]] static void notGrouped(const QString& expression) { fail(3122, errorMessage(3122, expression)); }

    static EmittedQuery assemble(const Select& s, const QList<Item>& items, const QString& body,
                                 const QStringList& orderKeys, const SelectOptions& options, bool tiesImpossible)
    {
        const bool distinct = s.quantifier == Select::Quantifier::Distinct;
        const bool collateResults = distinct || options.collateResults;
        EmittedQuery result;
        QStringList columns;
        QStringList names;
        for (const Item& item : items) {
            columns.append(
                QStringLiteral("%1 AS %2")
                    .arg(collateResults ? collated(item.value) : item.value.sql, quoteSqliteName(item.name)));
            names.append(quoteSqliteName(item.name));
            result.columns.append({item.name, item.value});
        }
        const QString select =
            QLatin1String(distinct ? "SELECT DISTINCT " : "SELECT ") + columns.join(QLatin1String(", "));
        const QString orderBy =
            orderKeys.isEmpty() ? QString() : QLatin1String(" ORDER BY ") + orderKeys.join(QLatin1String(", "));
        if (!s.top) {
            result.sql = select + body + orderBy;
        } else if (orderKeys.isEmpty() || tiesImpossible) {
            result.sql = select + body + orderBy + QStringLiteral(" LIMIT %1").arg(*s.top);
        } else {
            if (distinct) fail(3141, QStringLiteral("TOP ei käy yhdessä DISTINCT- ja ORDER BY -osien kanssa."));
            // Jet's TOP keeps the rows that tie with the last one.
            result.sql = QStringLiteral(
                             "SELECT %1 FROM (%2, RANK() OVER (ORDER BY %3) AS jet_rank%4) "
                             "WHERE jet_rank <= %5 ORDER BY jet_rank")
                             .arg(names.join(QLatin1String(", ")), select, orderKeys.join(QLatin1String(", ")), body,
                                  QString::number(*s.top));
        }
        return result;
    }

    // ---- FROM ----

    QString fromList(const QList<TableRefPtr>& from, Scope& scope)
    {
        QStringList parts;
        for (const TableRefPtr& ref : from) parts.append(source(ref, scope));
        return parts.join(QLatin1String(", "));
    }

    QString source(const TableRefPtr& ref, Scope& scope)
    {
        switch (ref->kind) {
        case TableRef::Kind::Table: return tableSource(*ref, scope);
        case TableRef::Kind::Derived: return derivedSource(*ref, scope);
        case TableRef::Kind::Join: break;
        }
        const QString left = source(ref->left, scope);
        QString right = source(ref->right, scope);
        if (ref->right->kind == TableRef::Kind::Join) right = QLatin1Char('(') + right + QLatin1Char(')');
        ExpressionEmitter conditions(scope, this);
        return QStringLiteral("%1 %2 JOIN %3 ON %4").arg(left, ref->joinType, right, conditions.condition(ref->on).sql);
    }

    QString tableSource(const TableRef& ref, Scope& scope)
    {
        const std::optional<SchemaInfo::Table> table = schema_.findTable(ref.name, ref.file);
        if (!table) raise(errNoSuchTable, ref.name);
        const QString rangeName = ref.alias.isEmpty() ? table->name : ref.alias;
        const QString sqlName = quoteSqliteName(rangeName);
        scope.sources.append(Source{rangeName, sqlName, table->fields, true});
        if (!ref.file.isEmpty())
            return QStringLiteral("%1.%2 AS %3").arg(attach(ref.file), quoteSqliteName(table->name), sqlName);
        if (ref.alias.isEmpty()) return sqlName;
        return QStringLiteral("%1 AS %2").arg(quoteSqliteName(table->name), sqlName);
    }

    // A derived table without a name of its own gets one, which no statement can use.
    QString derivedSource(const TableRef& ref, Scope& scope)
    {
        SelectOptions options;
        options.outer = scope.outer;
        const EmittedQuery query = emitQuery(*ref.derived, options);
        const QString rangeName =
            ref.alias.isEmpty() ? QStringLiteral("jet_derived%1").arg(++derivedCount_) : ref.alias;
        scope.sources.append(Source{rangeName, quoteSqliteName(rangeName), resultFields(query), false});
        return QStringLiteral("(%1) AS %2").arg(query.sql, quoteSqliteName(rangeName));
    }

    QString attach(const QString& file)
    {
        for (const Attachment& attachment : attachments_) {
            if (attachment.path == file) return quoteSqliteName(attachment.alias);
        }
        attachments_.append(Attachment{attachedName(file), file});
        return quoteSqliteName(attachments_.last().alias);
    }

    const SchemaInfo& schema_;
    bool finnish_;
    RowOrder order_;
    QList<Attachment> attachments_;
    int derivedCount_ = 0;
};

Source recordsetSource(const QList<FieldDef>& fields)
{
    Source source;
    source.fields = fields;
    return source;
}

Source schemaSource(const SchemaInfo& schema)
{
    Source source;
    const std::optional<QList<FieldDef>> fields = schema.tableFields(QString());
    source.fields = fields.value_or(QList<FieldDef>());
    source.anyName = !fields;
    return source;
}

// Subqueries need a schema; a recordset's criteria have only its fields.
QString expressionOver(const ExprPtr& expression, const Source& source, const SchemaInfo* schema,
                       TextPlaceholders* placeholders = nullptr)
{
    Scope scope;
    scope.sources.append(source);
    std::optional<Translator> translator;
    if (schema) translator.emplace(*schema, true, RowOrder::Table);
    ExpressionEmitter emitter(scope, translator ? &*translator : nullptr);
    emitter.writeTextsAs(placeholders);
    return emitter.condition(expression).sql;
}

QString orderByOver(const QList<OrderItem>& items, const Source& source)
{
    Scope scope;
    scope.sources.append(source);
    ExpressionEmitter emitter(scope, nullptr);
    QStringList keys;
    for (const OrderItem& item : items)
        keys.append(collated(emitter.value(item.expr)) + (item.descending ? QLatin1String(" DESC") : QLatin1String()));
    return keys.join(QLatin1String(", "));
}

}  // namespace

Translation translate(const QString& jetSql, const SchemaInfo& schema, bool finnishCollation, RowOrder order)
{
    return translate(parseStatement(jetSql), schema, finnishCollation, order);
}

Translation translate(const sql::ParsedStatement& parsed, const SchemaInfo& schema, bool finnishCollation,
                      RowOrder order)
{
    Translation translation = Translator(schema, finnishCollation, order).run(parsed.statement);
    translation.parameterCount = parsed.parameterCount;
    return translation;
}

void requireParameters(const Translation& translation, const QVariantList& values)
{
    if (values.size() < translation.parameterCount) raise(errTooFewParameters);
}

QString translateExpression(const QString& jetExpression, const SchemaInfo& schema)
{
    return translateExpression(parseExpression(jetExpression), schema);
}

QString translateExpression(const sql::ExprPtr& expression, const SchemaInfo& schema)
{
    return expressionOver(expression, schemaSource(schema), &schema);
}

QString translateExpression(const sql::ExprPtr& expression, const SchemaInfo& schema,
                            sql::TextPlaceholders& placeholders)
{
    return expressionOver(expression, schemaSource(schema), &schema, &placeholders);
}

QString translateExpression(const QString& jetExpression, const QList<FieldDef>& fields)
{
    return expressionOver(parseExpression(jetExpression), recordsetSource(fields), nullptr);
}

QString translateOrderBy(const QString& jetSort, const SchemaInfo& schema)
{
    return translateOrderBy(parseOrderList(jetSort), schema);
}

QString translateOrderBy(const QList<sql::OrderItem>& items, const SchemaInfo& schema)
{
    return orderByOver(items, schemaSource(schema));
}

QString translateOrderBy(const QString& jetSort, const QList<FieldDef>& fields)
{
    return orderByOver(parseOrderList(jetSort), recordsetSource(fields));
}

}  // namespace jet
