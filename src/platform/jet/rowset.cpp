#include "platform/jet/rowset.h"

#include "platform/jet/errors.h"
#include "platform/jet/lrucache.h"
#include "platform/jet/schema.h"
#include "platform/jet/sqlexpression.h"
#include "platform/jet/sqlparser.h"
#include "platform/jet/sqltokenizer.h"
#include "platform/jet/trace.h"
#include "platform/jet/transaction.h"
#include "platform/jet/values.h"
#include "platform/os/files.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace jet::detail {

namespace {

// Rows are read by row id in pages of this many; a grid's screen fits in a few pages.
constexpr int pageSize = 64;
constexpr int maxCachedPages = 16;

QString joinedColumns(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& column : columns) quoted.append(quoteSqliteName(column));
    return quoted.join(QLatin1String(", "));
}

std::vector<qint64> collectKeys(const Connection& connection, const QString& sql, const QVariantList& parameters)
{
    const CachedStatement statement = connection.cached(sql);
    statement->bindAll(parameters);
    std::vector<qint64> keys;
    while (statement->step()) keys.push_back(sqlite3_column_int64(statement->get(), 0));
    return keys;
}

std::vector<qint64> keysInRowIdOrder(const Connection& connection, const QString& qualifiedTable)
{
    return collectKeys(connection, QStringLiteral("SELECT rowid FROM %1 ORDER BY rowid").arg(qualifiedTable), {});
}

// ---- scratch tables: a statement's result copied once -------------------------------------

QString scratchColumnDeclaration(const FieldDef& field)
{
    QString declaration = quoteSqliteName(field.name) + QLatin1Char(' ') + declaredType(field);
    if (field.type == DaoType::Text || field.type == DaoType::Memo) declaration += QLatin1String(" COLLATE FINNISH");
    return declaration;
}

// Names must differ (letters compared without regard to case) to be fields of one recordset.
// A name that two tables of a join give is qualified by its table, as the engine does.
void makeNamesUnique(QList<FieldDef>& fields, const QStringList& tables)
{
    // Names that differ already, as nearly always, are left as they are without comparing each
    // with every other.
    QSet<QString> folded;
    for (const FieldDef& field : fields) folded.insert(field.name.toCaseFolded());
    if (folded.size() == fields.size()) return;
    auto countOf = [&](const QString& name) {
        return std::count_if(fields.cbegin(), fields.cend(),
                             [&](const FieldDef& f) { return f.name.compare(name, Qt::CaseInsensitive) == 0; });
    };
    const QList<FieldDef> original = fields;
    for (int i = 0; i < fields.size(); ++i) {
        if (countOf(original[i].name) > 1 && !tables[i].isEmpty())
            fields[i].name = tables[i] + QLatin1Char('.') + original[i].name;
    }
    for (int i = 0; i < fields.size(); ++i) {
        const QString base = fields[i].name;
        for (int n = 1; countOf(fields[i].name) > 1; ++n) fields[i].name = base + QString::number(n);
    }
}

QStringList originTables(const Statement& statement)
{
    QStringList tables;
    for (int i = 0; i < statement.columnCount(); ++i) {
        const char* table = sqlite3_column_table_name(statement.get(), i);
        tables.append(table ? QString::fromUtf8(table) : QString());
    }
    return tables;
}

QString scratchDeclarations(const QList<FieldDef>& fields)
{
    QStringList declarations;
    for (const FieldDef& field : fields) declarations.append(scratchColumnDeclaration(field));
    return declarations.join(QLatin1String(", "));
}

bool isScratchTable(const Connection& connection, const QString& name)
{
    return sqlite3_table_column_metadata(connection.db(), "temp", name.toUtf8().constData(), nullptr, nullptr, nullptr,
                                         nullptr, nullptr, nullptr)
        == SQLITE_OK;
}

// A scratch table of the source's name and fields, dropped with the last user of the handle.
std::shared_ptr<ScratchTable> createScratchTable(const RowSource& source)
{
    source.connection->run(QStringLiteral("CREATE TEMP TABLE %1 (%2)")
                               .arg(quoteSqliteName(source.table), scratchDeclarations(source.fields)));
    return std::make_shared<ScratchTable>(source.connection, source.table);
}

void insertHeldRows(const RowSource& source, const Cells& rows)
{
    QStringList placeholders;
    for (int i = 1; i <= source.fields.size(); ++i) placeholders.append(QLatin1Char('?') + QString::number(i));
    Statement insert =
        source.connection->prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                       .arg(source.qualifiedTable(), placeholders.join(QLatin1String(", "))));
    for (int row = 0; row < rows.rowCount(); ++row) {
        const StatementRun run(insert);
        for (int column = 0; column < rows.width(); ++column) insert.bind(column + 1, rows.value(row, column));
        insert.step();
    }
}

// Whether a value would be stored as it is in a scratch column of the field's type: then a held
// row reads the same as one stored. SQLite turns numbers into text in a text column, numeric
// text into a number in any other, and a fraction-less real into an integer in a whole-number one.
bool storedAsItIs(const FieldDef& field, int storageClass)
{
    if (storageClass == SQLITE_NULL || storageClass == SQLITE_BLOB) return true;
    switch (field.type) {
    case DaoType::Text:
    case DaoType::Memo: return storageClass == SQLITE_TEXT;
    case DaoType::Currency:
    case DaoType::Single:
    case DaoType::Double:
    case DaoType::Date: return storageClass == SQLITE_INTEGER || storageClass == SQLITE_FLOAT;
    case DaoType::Boolean:
    case DaoType::Byte:
    case DaoType::Integer:
    case DaoType::Long: return storageClass == SQLITE_INTEGER;
    }
    return false;
}

// A snapshot is held in memory up to this size; one of more is copied into a scratch table by its
// statement run again. A report's rows, whose statement may have sorted or grouped a whole table,
// are held rather than run twice.
constexpr std::size_t maxHeldBytes = std::size_t(64) << 20;

// Reads the select's rows into memory while they fit and each value is stored as it is; false when
// one does not, and the rows are not to be used.
bool holdRows(Statement& select, const QList<FieldDef>& fields, Cells& rows)
{
    while (select.step()) {
        if (rows.memoryUsed() >= maxHeldBytes) return false;
        rows.appendRow(select.get());
        const int row = rows.rowCount() - 1;
        for (int column = 0; column < fields.size(); ++column) {
            if (!storedAsItIs(fields[column], rows.type(row, column))) return false;
        }
    }
    return true;
}

std::vector<qint64> firstKeys(std::size_t count)
{
    std::vector<qint64> keys(count);
    for (std::size_t i = 0; i < count; ++i) keys[i] = qint64(i) + 1;
    return keys;
}

// The rows of an SQLite SELECT as a snapshot: held in memory when they fit, else copied into a new
// scratch table by the select run again inside SQLite, which copies many rows several times faster
// than a row at a time through the interface.
std::shared_ptr<RowSet> snapshotOf(const std::shared_ptr<Connection>& connection, const CachedStatement& statement,
                                   const QVariantList& parameters, QList<FieldDef> fields)
{
    makeNamesUnique(fields, originTables(*statement));
    auto source = std::make_shared<RowSource>();
    source->connection = connection;
    source->schema = QStringLiteral("temp");
    source->table = connection->nextScratchName();
    source->fields = fields;
    for (FieldDef& field : source->fields) {
        source->columns.append(field.name);
        field.counter = false;
        field.required = false;
    }
    statement->bindAll(parameters);
    auto held = std::make_shared<HeldRows>();
    held->rows = Cells(int(source->fields.size()), 0);
    if (holdRows(*statement, source->fields, held->rows)) {
        std::vector<qint64> keys = firstKeys(std::size_t(held->rows.rowCount()));
        source->held = std::move(held);
        return std::make_shared<RowSet>(source, std::move(keys), std::nullopt, KeyOrder::Rising);
    }
    statement->reset();
    source->scratch = createScratchTable(*source);
    Statement fill =
        connection->prepare(QStringLiteral("INSERT INTO %1 %2")
                                .arg(source->qualifiedTable(), QString::fromUtf8(sqlite3_sql(statement->get()))));
    const StatementRun run(fill);
    fill.bindAll(parameters);
    fill.step();
    std::vector<qint64> keys = keysInRowIdOrder(*connection, source->qualifiedTable());
    return std::make_shared<RowSet>(source, std::move(keys), std::nullopt, KeyOrder::Rising);
}

std::shared_ptr<RowSet> tableRows(const std::shared_ptr<Connection>& connection, const QString& table,
                                  RecordsetType type)
{
    auto source = std::make_shared<RowSource>();
    source->connection = connection;
    source->schema = QStringLiteral("main");
    source->table = table;
    source->fields = fieldsOf(*connection, table).value_or(QList<FieldDef>());
    for (const FieldDef& field : source->fields) source->columns.append(field.name);
    if (type == RecordsetType::Snapshot) {
        const CachedStatement select =
            connection->cached(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                                   .arg(joinedColumns(source->columns), source->qualifiedTable()));
        return snapshotOf(connection, select, {}, source->fields);
    }
    source->updatable = !connection->readOnly();
    std::vector<qint64> keys = keysInRowIdOrder(*connection, source->qualifiedTable());
    return std::make_shared<RowSet>(source, std::move(keys),
                                    Selection{source->qualifiedTable(), {}, QStringLiteral("ORDER BY rowid")},
                                    KeyOrder::Rising);
}

// Answers the translator for an expression over given fields: an unqualified name is one of
// them, a table of a subquery is the file's.
class FieldsSchema final : public SchemaInfo {
public:
    FieldsSchema(const Connection& connection, const QList<FieldDef>& fields) : connection_(connection), fields_(fields)
    {}
    std::optional<QList<FieldDef>> tableFields(const QString& table, const QString& attachedAlias) const override
    {
        if (table.isEmpty() && attachedAlias.isEmpty()) return fields_;
        readTables_ = true;
        return ConnectionSchema(connection_).tableFields(table, attachedAlias);
    }
    std::optional<Table> findTable(const QString& table, const QString& file) const override
    {
        readTables_ = true;
        return ConnectionSchema(connection_).findTable(table, file);
    }
    // Whether a translation looked beyond the fields, into the tables of a file.
    bool readTables() const { return readTables_; }

private:
    const Connection& connection_;
    const QList<FieldDef>& fields_;
    mutable bool readTables_ = false;
};

// Criteria over the same fields translate the same as long as they read no table, so a search
// run again on a recordset opened anew is not parsed again; criteria that differ only in their
// texts (a find of each invoice by its id) translate the same with the texts as placeholders, so
// that one prepared statement serves them all. Criteria with a subquery depend on the tables,
// which may change, and are translated each time.
struct CriteriaTranslation {
    QList<FieldDef> fields;
    QString condition;
};

struct Criteria {
    QString condition;
    QVariantList texts;  // the values of its placeholders, from ?1 on
};

// What criteria of one translation share: their text but for the texts it quotes, which are
// numbered in their order.
struct CriteriaShape {
    QString key;
    QVariantList texts;
    QHash<qsizetype, int> numberAt;  // by where the text starts
};

CriteriaShape shapeOf(const QString& criteria)
{
    const QList<sql::Token> tokens = sql::tokenize(criteria);
    // The engine's own placeholders take the numbers from 1: criteria with one keep their texts.
    if (std::any_of(tokens.cbegin(), tokens.cend(), [](const sql::Token& t) { return t.isSymbol("?"); }))
        return {criteria, {}, {}};
    CriteriaShape shape;
    shape.key.reserve(criteria.size());
    qsizetype from = 0;
    for (const sql::Token& token : tokens) {
        if (token.kind != sql::Token::Kind::String) continue;
        shape.texts.append(token.text);
        shape.numberAt.insert(token.position, int(shape.texts.size()));
        // A character the dialect refuses outside a literal or a name marks where a text stood.
        shape.key.append(QStringView(criteria).mid(from, token.position - from)).append(QChar(1));
        from = token.end;
    }
    shape.key.append(QStringView(criteria).mid(from));
    return shape;
}

Criteria criteriaCondition(const Connection& connection, const QList<FieldDef>& fields, const QString& criteria)
{
    thread_local LruCache<CriteriaTranslation> translations{64};
    CriteriaShape shape = shapeOf(criteria);
    if (const CriteriaTranslation* kept = translations.find(shape.key); kept && kept->fields == fields)
        return {kept->condition, std::move(shape.texts)};
    const FieldsSchema schema(connection, fields);
    sql::TextPlaceholders placeholders{shape.numberAt, {}};
    QString condition = translateExpression(sql::parseExpression(criteria), schema, placeholders);
    // A text written as itself (in a subquery) belongs to these criteria alone.
    if (!schema.readTables() && placeholders.written.size() == shape.numberAt.size())
        translations.insert(shape.key, {fields, condition});
    return {condition, std::move(shape.texts)};
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The table a query's rows come from one to one: a single SELECT of one table of the file
// without DISTINCT, grouping or TOP. Such a recordset keeps the row ids and writes go back to
// the table; any other statement becomes a read-only snapshot.
std::optional<SchemaInfo::Table> keyedTable(const Connection& connection, const sql::Query& query)
{
    if (query.selects.size() != 1) return std::nullopt;
    const sql::Select& select = query.selects.first();
    if (select.quantifier == sql::Select::Quantifier::Distinct || select.top || !select.groupBy.isEmpty()
        || select.having || !select.intoTable.isEmpty() || select.from.size() != 1)
        return std::nullopt;
    const sql::TableRef& from = *select.from.first();
    if (from.kind != sql::TableRef::Kind::Table || !from.file.isEmpty()) return std::nullopt;
    return ConnectionSchema(connection).findTable(from.name, {});
}

// The keyed table's columns behind the select list; null when an item is not a plain column.
std::shared_ptr<RowSource> keyedSource(const std::shared_ptr<Connection>& connection, const sql::Select& select,
                                       const SchemaInfo::Table& table)
{
    const sql::TableRef& from = *select.from.first();
    auto ownQualifier = [&](const QString& qualifier) {
        return qualifier.isEmpty() || sameName(qualifier, from.name) || sameName(qualifier, from.alias);
    };

    auto source = std::make_shared<RowSource>();
    source->connection = connection;
    source->schema = QStringLiteral("main");
    source->table = table.name;
    source->updatable = !connection->readOnly();
    for (const sql::SelectItem& item : select.items) {
        if (!item.expr && ownQualifier(item.starQualifier)) {
            source->fields.append(table.fields);
            for (const FieldDef& field : table.fields) source->columns.append(field.name);
            continue;
        }
        if (!item.expr || item.expr->kind != sql::Expr::Kind::Column || !ownQualifier(item.expr->qualifier))
            return nullptr;
        std::optional<FieldDef> field = fieldNamed(table.fields, item.expr->name);
        if (!field) return nullptr;
        source->columns.append(field->name);
        if (!item.alias.isEmpty()) field->name = item.alias;
        source->fields.append(*field);
    }
    return source;
}

// The table of a keyed query and its condition. The placeholders of the condition are the
// statement's first ones: the select list holds only fields and FROM one table.
QString keyedFromWhere(const RowSource& source, const sql::Select& select, const FieldsSchema& schema)
{
    QString fromWhere = source.qualifiedTable();
    // A subquery of the condition may name the table by its alias.
    const QString alias = select.from.first()->alias;
    if (!alias.isEmpty()) fromWhere += QLatin1String(" AS ") + quoteSqliteName(alias);
    if (select.where) fromWhere += QLatin1String(" WHERE ") + translateExpression(select.where, schema);
    return fromWhere;
}

// The order of a keyed query's rows; without an ORDER BY table order.
QString keyedOrder(const sql::Query& query, const FieldsSchema& schema)
{
    QString order = QStringLiteral("ORDER BY ");
    if (!query.orderBy.isEmpty()) order += translateOrderBy(query.orderBy, schema) + QLatin1String(", ");
    return order + QLatin1String("rowid");
}

// The row ids of a keyed query in its order.
std::vector<qint64> keyedKeys(const RowSource& source, const Selection& selection)
{
    return collectKeys(*source.connection, QStringLiteral("SELECT rowid FROM %1 %2").arg(selection.fromWhere, selection.order),
                       selection.parameters);
}

std::shared_ptr<RowSet> keyedRows(const std::shared_ptr<Connection>& connection, const sql::Query& query,
                                  const QVariantList& parameters)
{
    const std::optional<SchemaInfo::Table> table = keyedTable(*connection, query);
    if (!table) return nullptr;
    std::shared_ptr<RowSource> source = keyedSource(connection, query.selects.first(), *table);
    if (!source) return nullptr;
    const FieldsSchema schema(*connection, table->fields);
    Selection selection{keyedFromWhere(*source, query.selects.first(), schema), parameters,
                        keyedOrder(query, schema)};
    std::vector<qint64> keys = keyedKeys(*source, selection);
    return std::make_shared<RowSet>(source, std::move(keys), std::move(selection));
}

std::shared_ptr<RowSet> statementRows(const std::shared_ptr<Connection>& connection, const QString& jetSql,
                                      RecordsetType type, const QVariantList& parameters)
{
    StatementTrace trace(jetSql);
    const CachedTranslation translated = translationOf(*connection, jetSql);
    const sql::ParsedStatement& parsed = translated.parsed;
    const Translation& translation = translated.translation;
    trace.translatedTo(translation.statements);
    if (translation.kind != Translation::Kind::Query || translation.statements.size() != 1) raise(errInvalidOperation);
    requireParameters(translation, parameters);
    if (type == RecordsetType::Dynaset) {
        if (const sql::QueryPtr* query = std::get_if<sql::QueryPtr>(&parsed.statement)) {
            if (std::shared_ptr<RowSet> rows = keyedRows(connection, **query, parameters)) return rows;
        }
    }
    const AttachedFiles attached(*connection, translation.attachments);
    const CachedStatement select = connection->lend(translated.query, translation.statements.first());
    return snapshotOf(connection, select, parameters, translation.fields);
}

}  // namespace

// ---- Cells -------------------------------------------------------------------------------------

namespace {

constexpr std::size_t blockBytes = 64 * 1024;

}  // namespace

Cells::Cells(int width, int rows)
    : width_(width),
      rows_(rows),
      rowsPerBlock_(rows > 0 ? rows : qMax(1, int(blockBytes / sizeof(Cell)) / qMax(1, width)))
{
    if (rows > 0) cellBlocks_.emplace_back(new Cell[std::size_t(rows) * std::size_t(width)]());
}

Cells::Cell* Cells::rowCells(int row) const
{
    return &cellBlocks_[std::size_t(row / rowsPerBlock_)][std::size_t(row % rowsPerBlock_) * std::size_t(width_)];
}

const char* Cells::keep(const char* data, int length)
{
    const auto size = std::size_t(length);
    // An empty value may come without bytes (a null pointer) before any block is allocated.
    if (size == 0) return "";
    if (size > freeLength_) {
        const std::size_t block = qMax(blockBytes, size);
        byteBlocks_.emplace_back(new char[block]);
        if (byteBlocks_.size() == 1) firstBlockLength_ = block;
        free_ = byteBlocks_.back().get();
        freeLength_ = block;
        bytesUsed_ += block;
    }
    char* kept = free_;
    std::memcpy(kept, data, size);
    free_ += size;
    freeLength_ -= size;
    return kept;
}

void Cells::setRow(int row, sqlite3_stmt* statement, int first)
{
    Cell* cell = rowCells(row);
    for (int column = first; column < first + width_; ++column, ++cell) {
        cell->type = sqlite3_column_type(statement, column);
        if (cell->type == SQLITE_INTEGER) {
            cell->integer = sqlite3_column_int64(statement, column);
        } else if (cell->type == SQLITE_FLOAT) {
            cell->real = sqlite3_column_double(statement, column);
        } else if (cell->type == SQLITE_TEXT || cell->type == SQLITE_BLOB) {
            const char* data = cell->type == SQLITE_TEXT
                ? reinterpret_cast<const char*>(sqlite3_column_text(statement, column))
                : static_cast<const char*>(sqlite3_column_blob(statement, column));
            cell->length = sqlite3_column_bytes(statement, column);
            cell->bytes = keep(data, cell->length);
        }
    }
}

void Cells::setRow(int row, const QVariantList& stored)
{
    for (int column = 0; column < width_; ++column) setStored(row, column, stored.at(column));
}

void Cells::setStored(int row, int column, const QVariant& stored)
{
    Cell& cell = rowCells(row)[column];
    switch (stored.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        cell.type = SQLITE_INTEGER;
        cell.integer = stored.toLongLong();
        break;
    case QMetaType::Double: setNumber(row, column, stored.toDouble()); break;
    case QMetaType::QString: setText(row, column, stored.toString().toUtf8()); break;
    case QMetaType::QByteArray: {
        const QByteArray bytes = stored.toByteArray();
        cell.type = SQLITE_BLOB;
        cell.length = int(bytes.size());
        cell.bytes = keep(bytes.constData(), cell.length);
        break;
    }
    default: cell.type = SQLITE_NULL;
    }
}

void Cells::makeRoomForRow()
{
    if (rows_ == int(cellBlocks_.size()) * rowsPerBlock_)
        cellBlocks_.emplace_back(new Cell[std::size_t(rowsPerBlock_) * std::size_t(width_)]);
}

void Cells::appendRow(sqlite3_stmt* statement)
{
    makeRoomForRow();
    setRow(rows_++, statement);
}

void Cells::appendNullRow()
{
    makeRoomForRow();
    Cell* cell = rowCells(rows_++);
    for (int column = 0; column < width_; ++column) cell[column].type = SQLITE_NULL;
}

void Cells::setNumber(int row, int column, double value)
{
    Cell& cell = rowCells(row)[column];
    cell.type = SQLITE_FLOAT;
    cell.real = value;
}

void Cells::setText(int row, int column, QByteArrayView utf8)
{
    Cell& cell = rowCells(row)[column];
    cell.type = SQLITE_TEXT;
    cell.length = int(utf8.size());
    cell.bytes = keep(utf8.data(), cell.length);
}

void Cells::forgetBytes()
{
    if (byteBlocks_.empty()) return;
    byteBlocks_.resize(1);
    free_ = byteBlocks_.front().get();
    freeLength_ = bytesUsed_ = firstBlockLength_;
}

QByteArrayView Cells::bytes(int row, int column) const
{
    const Cell& cell = rowCells(row)[column];
    if (cell.type != SQLITE_TEXT && cell.type != SQLITE_BLOB) return {};
    return QByteArrayView(cell.bytes, cell.length);
}

double Cells::number(int row, int column) const
{
    const Cell& cell = rowCells(row)[column];
    if (cell.type == SQLITE_FLOAT) return cell.real;
    if (cell.type == SQLITE_INTEGER) return double(cell.integer);
    return value(row, column).toDouble();
}

QVariant Cells::value(int row, int column) const
{
    const Cell& cell = rowCells(row)[column];
    switch (cell.type) {
    case SQLITE_INTEGER: return QVariant(cell.integer);
    case SQLITE_FLOAT: return QVariant(cell.real);
    case SQLITE_TEXT: return QVariant(QString::fromUtf8(cell.bytes, cell.length));
    case SQLITE_BLOB: return QVariant(QByteArray(cell.bytes, cell.length));
    default: return QVariant();
    }
}

// ---- RowSource and the schemas the translator asks --------------------------------------------

ScratchTable::~ScratchTable()
{
    if (!connection || !connection->isOpen()) return;
    try {
        connection->run(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(quoteSqliteName(name)));
    } catch (const vb::Error&) {
        // The connection drops its temporary schema when it closes anyway.
    }
}

void RowSource::requireTable() const
{
    if (!held) return;
    // A table made inside a transaction is gone again when that transaction is rolled back,
    // while the held rows stay.
    if (held->table && isScratchTable(*connection, table)) return;
    held->table.reset();
    std::shared_ptr<ScratchTable> copy = createScratchTable(*this);
    insertHeldRows(*this, held->rows);
    held->table = std::move(copy);
}

QString RowSource::qualifiedTable() const
{
    return schemaPrefix(schema) + quoteSqliteName(table);
}

bool RowSource::columnsCarryFieldNames() const
{
    if (!carriesFieldNames_) {
        carriesFieldNames_ = true;
        for (int i = 0; i < fields.size(); ++i) {
            if (columns[i] != fields[i].name) carriesFieldNames_ = false;
        }
    }
    return *carriesFieldNames_;
}

QString RowSource::namedRows() const
{
    if (!namedRows_.isEmpty()) return namedRows_;
    if (columnsCarryFieldNames()) return namedRows_ = qualifiedTable();
    QStringList named;
    for (int i = 0; i < fields.size(); ++i)
        named.append(quoteSqliteName(columns[i]) + QLatin1String(" AS ") + quoteSqliteName(fields[i].name));
    namedRows_ = QStringLiteral("(SELECT rowid AS \"jet_key\", %1 FROM %2)")
                     .arg(named.join(QLatin1String(", ")), qualifiedTable());
    return namedRows_;
}

QString RowSource::keyColumn() const
{
    return columnsCarryFieldNames() ? QStringLiteral("rowid") : QStringLiteral("\"jet_key\"");
}

std::optional<QList<FieldDef>> ConnectionSchema::tableFields(const QString& table, const QString& attachedAlias) const
{
    try {
        return fieldsOf(connection_, table, attachedAlias.isEmpty() ? QStringLiteral("main") : attachedAlias);
    } catch (const vb::Error&) {
        return std::nullopt;  // no file attached under that alias
    }
}

std::optional<SchemaInfo::Table> ConnectionSchema::findTable(const QString& table, const QString& file) const
{
    if (!file.isEmpty()) return SchemaInfo::findTable(table, file);
    const std::optional<QString> stored = findTableIn(connection_, table);
    if (!stored) return std::nullopt;
    return Table{*stored, fieldsOf(connection_, *stored).value_or(QList<FieldDef>())};
}

namespace {

// The file attached under an alias, or an empty text when the alias is free.
QString attachedFile(const Connection& connection, const QString& alias)
{
    Statement list = connection.prepare(QStringLiteral("PRAGMA database_list"));
    while (list.step()) {
        if (list.value(1).toString() == alias) return list.value(2).toString();
    }
    return {};
}

}  // namespace

AttachedFiles::AttachedFiles(Connection& connection, const QList<Attachment>& attachments) : connection_(connection)
{
    for (const Attachment& attachment : attachments) {
        const QFileInfo info(attachment.path);
        if (!info.absoluteDir().exists()) raise(errInvalidPath, QDir::toNativeSeparators(info.absolutePath()));
        // ATTACH would create a missing file; the engine reports it instead.
        if (!info.isFile()) raise(errFileNotFound, QDir::toNativeSeparators(attachment.path));
        aliases_.append(attachment.alias);
        const QString attached = attachedFile(connection, attachment.alias);
        if (!attached.isEmpty() && os::isSameFile(attached, attachment.path)) continue;
        if (!attached.isEmpty())
            connection.run(QStringLiteral("DETACH DATABASE %1").arg(quoteSqliteName(attachment.alias)));
        Statement attach =
            connection.prepare(QStringLiteral("ATTACH DATABASE ?1 AS %1").arg(quoteSqliteName(attachment.alias)));
        attach.bind(1, attachment.path);
        attach.step();
    }
}

AttachedFiles::~AttachedFiles()
{
    for (const QString& alias : aliases_) connection_.detachWhenPossible(alias);
}

// ---- RowSet ----------------------------------------------------------------------------------

RowSet::RowSet(std::shared_ptr<const RowSource> source, std::vector<qint64> keys, std::optional<Selection> selection,
               KeyOrder order)
    : source_(std::move(source)), selection_(std::move(selection)), keys_(std::move(keys)), deleted_(keys_.size(), 0)
{
    if (order == KeyOrder::Rising) ascending_ = true;
    // The ids are as new as the last look found the file, or newer: a commit since that look shows
    // at the next one, and until then nothing read is stale.
    if (!source_->held) stamp_ = stampNow(Look::Kept);
    followsMoves_ = followsFile() && source_->connection->finnishCollation();
    if (!followsMoves_) return;
    // Read with the ids, in the same read of the file.
    followedMoves_ = movesOf(*source_->connection, source_->table);
    startFollowing(*source_->connection, source_->table, *this);
}

RowSet::~RowSet()
{
    if (followsMoves_) stopFollowing(*source_->connection, source_->table, *this);
}

void RowSet::onRollback(std::function<void(RowSet&)> undo)
{
    Connection& connection = *source_->connection;
    if (!connection.inTransaction()) return;
    connection.onRollback([alive = std::weak_ptr<RowSet*>(self_), undo = std::move(undo)] {
        const std::shared_ptr<RowSet*> set = alive.lock();
        if (!set) return;
        undo(**set);
        (*set)->keysChanged();
    });
}

bool RowSet::followsFile() const
{
    return !source_->held && source_->schema == QLatin1String("main");
}

int RowSet::nextVisible(int from, int direction) const
{
    for (int position = from; position >= 0 && position < size(); position += direction) {
        if (!isDeleted(position)) return position;
    }
    return direction > 0 ? size() : -1;
}

int RowSet::rankOf(int position) const
{
    const auto before = std::lower_bound(deletedPositions_.cbegin(), deletedPositions_.cend(), position);
    return position - int(before - deletedPositions_.cbegin());
}

int RowSet::positionOfRank(int rank) const
{
    int position = rank;
    for (const int deleted : deletedPositions_) {
        if (deleted > position) break;
        ++position;
    }
    return position;
}

std::optional<int> RowSet::positionOf(qint64 key) const
{
    // A set in table order, the usual case, is searched without a table of its row ids.
    if (!ascending_) ascending_ = std::is_sorted(keys_.begin(), keys_.end());
    if (*ascending_) {
        const auto first = std::lower_bound(keys_.begin(), keys_.end(), key);
        if (first == keys_.end() || *first != key) return std::nullopt;
        // The file gives a new row the id of a deleted last row again: the row added holds it now.
        const auto last = std::upper_bound(first, keys_.end(), key);
        for (auto it = first; it != last; ++it)
            if (!isDeleted(int(it - keys_.begin()))) return int(it - keys_.begin());
        return int(first - keys_.begin());
    }
    if (positions_.isEmpty() && !keys_.empty()) {
        positions_.reserve(qsizetype(keys_.size()));
        for (int i = 0; i < size(); ++i) positions_.insert(keys_[std::size_t(i)], i);
    }
    const auto it = positions_.constFind(key);
    if (it == positions_.constEnd()) return std::nullopt;
    return *it;
}

std::optional<int> RowSet::positionOfBookmark(qint64 key)
{
    if (const std::optional<int> position = positionOf(key)) return position;
    if (!followsMoves_) return std::nullopt;
    followMoves();
    if (const std::optional<int> position = positionOf(key)) return position;
    const qint64 now = currentId(*source_->connection, source_->table, key);
    return now == key ? std::nullopt : positionOf(now);
}

std::vector<qint64> RowSet::visibleKeys() const
{
    std::vector<qint64> visible;
    visible.reserve(std::size_t(visibleCount()));
    for (int i = 0; i < size(); ++i) {
        if (!isDeleted(i)) visible.push_back(key(i));
    }
    return visible;
}

void RowSet::refresh(Look look)
{
    if (source_->held) return;
    const ViewStamp now = stampNow(look);
    if (now == stamp_) return;
    // Something else wrote the file, through this connection or another, or a rollback took writes
    // back: any cached row may be stale, and rows may have moved to new ids.
    forgetPages();
    rereadRows_.clear();
    stamp_ = now;
    followMoves();
}

ViewStamp RowSet::stampNow(Look look) const
{
    Connection& connection = *source_->connection;
    // A scratch table of the connection's own changes only through it.
    return followsFile() ? viewStamp(connection, look) : ViewStamp{connection.writeStamp(), 0, 0};
}

void RowSet::noteOwnWrite()
{
    const Connection& connection = *source_->connection;
    stamp_.own = connection.writeStamp();
    if (followsFile()) stamp_.process = othersCommitsInProcess(connection);
}

bool RowSet::followMoves()
{
    if (!followsMoves_) return false;
    Connection& connection = *source_->connection;
    const qint64 moves = movesOf(connection, source_->table);
    if (moves == followedMoves_) return false;
    std::vector<std::pair<int, qint64>> before;  // each moved position with its id before
    // Move after move: an id a move gave is the one the next move's forwards lead from.
    for (const MoveForwards& move : movesAfter(connection, source_->table, followedMoves_, moves)) {
        std::vector<std::pair<int, qint64>> moved;
        for (const auto& [old, now] : move.forwards)
            if (const std::optional<int> position = positionOf(old)) moved.emplace_back(*position, now);
        for (const auto& [position, key] : moved) {
            before.emplace_back(position, keys_[std::size_t(position)]);
            keys_[std::size_t(position)] = key;
        }
        if (!moved.empty()) keysChanged();
    }
    onRollback([followed = followedMoves_, before](RowSet& set) {
        for (auto it = before.crbegin(); it != before.crend(); ++it) set.keys_[std::size_t(it->first)] = it->second;
        set.followedMoves_ = followed;
    });
    followedMoves_ = moves;
    return !before.empty();
}

void RowSet::follow(int position, qint64 key)
{
    const qint64 before = keys_[std::size_t(position)];
    if (key == before) return;
    keys_[std::size_t(position)] = key;
    onRollback([position, before](RowSet& set) { set.keys_[std::size_t(position)] = before; });
    keysChanged();
}

void RowSet::markDeleted(int position, bool deleted)
{
    deleted_[std::size_t(position)] = deleted ? 1 : 0;
    const auto at = std::lower_bound(deletedPositions_.begin(), deletedPositions_.end(), position);
    if (deleted && (at == deletedPositions_.end() || *at != position))
        deletedPositions_.insert(at, position);
    else if (!deleted && at != deletedPositions_.end() && *at == position)
        deletedPositions_.erase(at);
}

void RowSet::shiftPositions(int from, int by)
{
    for (int& deleted : deletedPositions_) deleted += deleted >= from ? by : 0;
    QHash<int, QHash<const void*, QHash<int, QVariant>>> shown;
    for (auto it = shown_.cbegin(); it != shown_.cend(); ++it) shown.insert(it.key() + (it.key() >= from ? by : 0), it.value());
    shown_ = std::move(shown);
    for (int& row : shownOrder_) row += row >= from ? by : 0;
}

// The ids of rows changed in place: what was read by id, and what was worked out from the ids.
void RowSet::keysChanged()
{
    ascending_.reset();
    positions_.clear();
    forgetPages();
    rereadRows_.clear();
    matchCriteria_.clear();
}

void RowSet::noteShown(const void* viewer, int position, int field, const QVariant& stored)
{
    if (!source_->updatable) return;
    constexpr std::size_t rowsKept = 4096;
    if (!shown_.contains(position)) {
        if (shownOrder_.size() >= rowsKept) {
            shown_.remove(shownOrder_.front());
            shownOrder_.pop_front();
        }
        shownOrder_.push_back(position);
    }
    shown_[position][viewer].insert(field, stored);
}

ShownRow RowSet::shownRow(const void* viewer, int position, const Seen& seen) const
{
    // What the caller read in its visit does not make good what the view showed before: a value
    // read different from the one shown tells that the row changed since it was shown.
    const QHash<int, QVariant> values = shown_.value(position).value(viewer);
    ShownRow row;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        row.columns.append(source_->columns[it.key()]);
        row.values.append(it.value());
    }
    for (const auto& [field, value] : seen) {
        const auto shown = values.constFind(field);
        if (shown != values.cend() && sameStored(*shown, value)) continue;
        row.columns.append(source_->columns[field]);
        row.values.append(value);
    }
    return row;
}

bool RowSet::changedSinceShown(const void* viewer, int position, const Seen& seen, const QVariantList& current) const
{
    const ShownRow shown = shownRow(viewer, position, seen);
    for (qsizetype i = 0; i < shown.columns.size(); ++i) {
        const qsizetype field = source_->columns.indexOf(shown.columns[i]);
        if (!sameStored(shown.values[i], current.value(field))) return true;
    }
    return false;
}

QString RowSet::columnList() const
{
    return joinedColumns(source_->columns);
}

// Pages carry only the fields read so far: a loop that reads a few fields of a wide table (an
// item's id, amount and due date) does not copy the other columns of every row. A fifth field read
// is taken for a reader of whole rows (a grid's first screen, a copy), and the pages then carry
// every field, rather than being prepared and read again for each next field.
void RowSet::want(int field)
{
    constexpr qsizetype fieldsCarriedSingly = 4;
    if (slotOf_.empty()) slotOf_.assign(std::size_t(source_->columns.size()), -1);
    if (slotOf_[std::size_t(field)] >= 0) return;
    for (int next = 0; next < int(slotOf_.size()); ++next) {
        if (slotOf_[std::size_t(next)] >= 0 || (next != field && wanted_.size() < fieldsCarriedSingly)) continue;
        slotOf_[std::size_t(next)] = int(wanted_.size());
        wanted_.append(next);
    }
    if (wanted_.size() == source_->columns.size()) {
        readSinceWhole_.assign(slotOf_.size(), 0);
        pagesSinceWhole_ = 0;
    }
    pageStatement_ = Statement();
    forgetPages();
}

// Pages that carry every field go back to the fields read since, when those are few: a walk that
// read one row whole reads one field of the other rows (whether each is marked).
void RowSet::narrowToFieldsRead()
{
    if (readSinceWhole_.empty() || ++pagesSinceWhole_ < 2) return;
    QList<int> read;
    for (int field = 0; field < int(readSinceWhole_.size()); ++field)
        if (readSinceWhole_[std::size_t(field)]) read.append(field);
    readSinceWhole_.clear();
    if (read.isEmpty() || 2 * read.size() > wanted_.size()) return;
    slotOf_.assign(slotOf_.size(), -1);
    for (int slot = 0; slot < read.size(); ++slot) slotOf_[std::size_t(read[slot])] = slot;
    wanted_ = read;
    pageStatement_ = Statement();
    forgetPages();
}

Statement& RowSet::pageStatement()
{
    if (!pageStatement_.isValid()) {
        source_->requireTable();
        source_->connection->cacheVisitedPages();
        QStringList placeholders;
        for (int i = 1; i <= pageSize; ++i) placeholders.append(QLatin1Char('?') + QString::number(i));
        QStringList columns;
        for (const int field : wanted_) columns.append(source_->columns[field]);
        pageStatement_ = source_->connection->prepare(
            QStringLiteral("SELECT %1, rowid FROM %2 WHERE rowid IN (%3)")
                .arg(joinedColumns(columns), source_->qualifiedTable(), placeholders.join(QLatin1String(", "))));
    }
    return pageStatement_;
}

RowSet::Page RowSet::readPage(int pageIndex)
{
    const int first = pageIndex * pageSize;
    const int count = qMin(pageSize, size() - first);
    const int width = int(wanted_.size());
    Statement& statement = pageStatement();
    const StatementRun run(statement);
    std::vector<std::pair<qint64, int>> slots;
    for (int i = 0; i < pageSize; ++i) {
        const qint64 key = keys_[std::size_t(first + (i < count ? i : 0))];
        sqlite3_bind_int64(statement.get(), i + 1, key);
        // A deleted row's id may be a row's added since: the stored row is that one's.
        if (i < count && !isDeleted(first + i)) slots.emplace_back(key, i);
    }
    std::sort(slots.begin(), slots.end());

    Page page{Cells(width, count), std::vector<char>(std::size_t(count), 0)};
    sqlite3_stmt* raw = statement.get();
    std::size_t found = 0;
    while (statement.step()) {
        const qint64 key = sqlite3_column_int64(raw, width);
        const auto slot = std::lower_bound(slots.begin(), slots.end(), std::make_pair(key, 0));
        if (slot == slots.end() || slot->first != key) continue;
        page.present[std::size_t(slot->second)] = 1;
        page.cells.setRow(slot->second, raw);
        ++found;
    }
    statement.reset();
    // A row not found may have moved to a new id rather than gone.
    if (found < slots.size() && followMoves()) return readPage(pageIndex);
    return page;
}

void RowSet::forgetPages()
{
    pages_.clear();
    pageOrder_.clear();
    lastPageIndex_ = -1;
    lastPage_ = nullptr;
}

const RowSet::Page& RowSet::page(int pageIndex)
{
    if (pageIndex == lastPageIndex_) return *lastPage_;
    const auto cached = pages_.find(pageIndex);
    if (cached != pages_.end()) {
        const auto it = std::find(pageOrder_.begin(), pageOrder_.end(), pageIndex);
        pageOrder_.erase(it);
        pageOrder_.push_back(pageIndex);
        lastPage_ = &cached->second;
        lastPageIndex_ = pageIndex;
        return *lastPage_;
    }
    narrowToFieldsRead();
    Page fresh = readPage(pageIndex);
    if (int(pageOrder_.size()) >= maxCachedPages) {
        pages_.erase(pageOrder_.front());
        pageOrder_.pop_front();
    }
    pageOrder_.push_back(pageIndex);
    lastPage_ = &pages_.emplace(pageIndex, std::move(fresh)).first->second;
    lastPageIndex_ = pageIndex;
    return *lastPage_;
}

QVariant RowSet::cellValue(const Page& page, int row, int field) const
{
    return page.cells.value(row, slotOf_[std::size_t(field)]);
}

QVariant RowSet::stored(int position, int field)
{
    if (const HeldRows* held = source_->held.get()) {
        // Held rows need no file, but a closed database's recordsets are closed too.
        source_->connection->db();
        return held->rows.value(int(key(position) - 1), field);
    }
    refresh(Look::AfterPause);
    const auto reread = rereadRows_.constFind(position);
    if (reread != rereadRows_.constEnd()) {
        if (reread->isEmpty()) raise(errRecordDeleted);
        return reread->at(field);
    }
    want(field);
    if (!readSinceWhole_.empty()) readSinceWhole_[std::size_t(field)] = 1;
    const Page& cached = page(position / pageSize);
    const int row = position % pageSize;
    if (!cached.present[std::size_t(row)]) raise(errRecordDeleted);
    return cellValue(cached, row, field);
}

QVariantList RowSet::storedRow(int position)
{
    reread(position);
    QVariantList row;
    for (int field = 0; field < source_->columns.size(); ++field) row.append(stored(position, field));
    return row;
}

void RowSet::readStored(const QList<int>& fields, const std::function<void(const Cells& cells, int row)>& row,
                        bool passOverGone)
{
    refresh(Look::Now);
    // One row's cells at a time, their bytes' room used again for the next.
    Cells one(int(fields.size()), 1);
    if (selection_ && !source_->held) return readSelected(fields, one, row, passOverGone);
    for (int position = 0; position < size(); ++position) {
        if (isDeleted(position)) continue;
        if (readInto(position, fields, one, passOverGone)) row(one, 0);
    }
}

bool RowSet::readInto(int position, const QList<int>& fields, Cells& one, bool passOverGone)
{
    QVariantList values;
    values.reserve(fields.size());
    try {
        for (const int field : fields) values.append(stored(position, field));
    } catch (const vb::Error& gone) {
        if (!passOverGone || gone.number() != errRecordDeleted) throw;
        return false;
    }
    one.forgetBytes();
    one.setRow(0, values);
    return true;
}

void RowSet::readSelected(const QList<int>& fields, Cells& one, const std::function<void(const Cells&, int)>& row,
                          bool passOverGone)
{
    QStringList columns;
    for (const int field : fields) columns.append(source_->columns[field]);
    const CachedStatement statement = source_->connection->cached(QStringLiteral("SELECT rowid, %1 FROM %2 %3")
                                                                      .arg(joinedColumns(columns), selection_->fromWhere,
                                                                           selection_->order));
    statement->bindAll(selection_->parameters);
    // A row changed since so that the statement no longer chooses it, or chooses it elsewhere in its
    // order, or gone, is read as it is now where the set has it; one chosen again later is passed.
    const auto rereadUpTo = [&](int& next, int end) {
        for (; next < end; ++next) {
            if (isDeleted(next)) continue;
            reread(next);
            if (readInto(next, fields, one, passOverGone)) row(one, 0);
        }
    };
    int next = 0;  // the first position not yet given
    while (statement->step()) {
        const std::optional<int> position = positionOf(sqlite3_column_int64(statement->get(), 0));
        if (!position || *position < next) continue;
        rereadUpTo(next, *position);
        next = *position + 1;
        if (isDeleted(*position)) continue;
        one.forgetBytes();
        one.setRow(0, statement->get(), 1);
        row(one, 0);
    }
    rereadUpTo(next, size());
}

void RowSet::readAll(const QList<int>& fields, const std::function<void(QVariantList&)>& row, bool passOverGone)
{
    QVariantList values;
    readStored(
        fields,
        [&](const Cells& cells, int at) {
            values.clear();
            values.reserve(fields.size());
            for (int column = 0; column < cells.width(); ++column) values.append(cells.value(at, column));
            row(values);
        },
        passOverGone);
}

void RowSet::showAgain(const void* viewer, int position, const QHash<int, QVariant>& values)
{
    if (!source_->updatable) return;
    QHash<const void*, QHash<int, QVariant>>& viewers = shown_[position];
    viewers.insert(viewer, values);
    if (std::find(shownOrder_.begin(), shownOrder_.end(), position) == shownOrder_.end()) shownOrder_.push_back(position);
}

bool RowSet::dropIfGone(int position)
{
    if (source_->held) return false;
    refresh(Look::Now);
    reread(position);
    if (!rereadRows_.value(position).isEmpty()) return false;
    markDeleted(position, true);
    onRollback([position](RowSet& set) { set.markDeleted(position, false); });
    shown_.remove(position);
    return true;
}

std::vector<double> RowSet::totals(const QList<int>& fields, const std::vector<StoredNumber>& numbers)
{
    std::vector<double> sums(std::size_t(fields.size()), 0.0);
    if (fields.isEmpty()) return sums;
    const auto reader = [&](qsizetype i) {
        return std::size_t(i) < numbers.size() && numbers[std::size_t(i)] ? &numbers[std::size_t(i)] : nullptr;
    };
    const auto add = [&](qsizetype i, const QVariant& stored) {
        const StoredNumber* number = reader(i);
        sums[std::size_t(i)] += number ? (*number)(stored) : stored.toDouble();
    };
    if (const HeldRows* held = source_->held.get()) {
        // Summed where the rows are held, without a list of values for each row.
        source_->connection->db();
        for (int position = 0; position < size(); ++position) {
            if (isDeleted(position)) continue;
            const int row = int(key(position) - 1);
            for (qsizetype i = 0; i < fields.size(); ++i) {
                const StoredNumber* number = reader(i);
                sums[std::size_t(i)] +=
                    number ? (*number)(held->rows.value(row, fields[i])) : held->rows.number(row, fields[i]);
            }
        }
        return sums;
    }
    refresh(Look::Now);
    const bool bySelection = selection_ && rereadRows_.isEmpty();
    if (!bySelection) {
        readAll(fields, [&](const QVariantList& values) {
            for (qsizetype i = 0; i < values.size(); ++i) add(i, values[i]);
        });
        return sums;
    }
    // One statement over the file, its numbers read as they are stored, as readAll reads: rows it
    // chooses that are not the set's are passed over, and the set's rows it no longer chooses are
    // read as they are now.
    QStringList columns;
    for (const int field : fields) columns.append(source_->columns[field]);
    const CachedStatement statement = source_->connection->cached(
        QStringLiteral("SELECT rowid, %1 FROM %2").arg(joinedColumns(columns), selection_->fromWhere));
    statement->bindAll(selection_->parameters);
    std::vector<bool> read(keys_.size(), false);
    while (statement->step()) {
        const std::optional<int> position = positionOf(sqlite3_column_int64(statement->get(), 0));
        if (!position || isDeleted(*position)) continue;
        read[std::size_t(*position)] = true;
        for (int column = 1; column <= fields.size(); ++column) {
            const StoredNumber* number = reader(column - 1);
            sums[std::size_t(column - 1)] +=
                number ? (*number)(statement->value(column)) : sqlite3_column_double(statement->get(), column);
        }
    }
    for (int position = 0; position < size(); ++position) {
        if (read[std::size_t(position)] || isDeleted(position)) continue;
        reread(position);
        for (qsizetype i = 0; i < fields.size(); ++i) add(i, stored(position, fields[i]));
    }
    return sums;
}

void RowSet::reread(int position)
{
    source_->requireTable();
    refresh(Look::AfterPause);
    QVariantList row = readRow(key(position));
    if (row.isEmpty() && followMoves()) row = readRow(key(position));
    rereadRows_.insert(position, row);
}

// Empty when there is no row of the id.
QVariantList RowSet::readRow(qint64 key)
{
    const CachedStatement statement = source_->connection->cached(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?1").arg(columnList(), source_->qualifiedTable()));
    sqlite3_bind_int64(statement->get(), 1, key);
    QVariantList row;
    if (statement->step()) {
        for (int field = 0; field < statement->columnCount(); ++field) row.append(statement->value(field));
    }
    return row;
}

// The view shows the row as it is now, and the write is refused.
void RowSet::refuse(int position, WriteOutcome outcome)
{
    forgetShown(position);
    reread(position);
    raise(outcome == WriteOutcome::Changed ? errChangedByAnother : errRecordDeleted);
}

void RowSet::updateRow(int position, const QList<int>& fields, const QVariantList& values, const QVariantList& base)
{
    refresh(Look::AfterPause);
    QStringList assignments;
    for (int i = 0; i < fields.size(); ++i)
        assignments.append(
            QStringLiteral("%1 = ?%2").arg(quoteSqliteName(source_->columns[fields[i]]), QString::number(i + 1)));
    // The look at the row and the write at the id it moved to see one state of the file.
    std::optional<Transaction> whole;
    if (followsFile() && sqlite3_get_autocommit(source_->connection->db()))
        whole.emplace(source_->connection, Transaction::Mode::Immediate);
    // The row as the edit read it, whole.
    const AsShown done = writeAsShown(
        *source_->connection, source_->schema, source_->table, key(position),
        QStringLiteral("UPDATE %1 SET %2").arg(source_->qualifiedTable(), assignments.join(QLatin1String(", "))),
        values, {source_->columns, base});
    if (done.outcome != WriteOutcome::Written) whole.reset();
    follow(position, done.id);
    if (done.outcome != WriteOutcome::Written) refuse(position, done.outcome);
    if (whole) whole->commit();
    shown_.remove(position);
    noteOwnWrite();
    reread(position);
}

// A loop that adds rows sets the same fields each time, and a connection kept open adds the same
// rows again (a window that saves): the statement is prepared once, in the connection's cache.
CachedStatement RowSet::insertStatement(const QList<int>& fields)
{
    if (insertSql_.isEmpty() || insertFields_ != fields) {
        QStringList columns;
        QStringList placeholders;
        for (int i = 0; i < fields.size(); ++i) {
            columns.append(quoteSqliteName(source_->columns[fields[i]]));
            placeholders.append(QLatin1Char('?') + QString::number(i + 1));
        }
        insertSql_ = fields.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(source_->qualifiedTable())
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(source_->qualifiedTable(), columns.join(QLatin1String(", ")),
                       placeholders.join(QLatin1String(", ")));
        insertFields_ = fields;
    }
    return source_->connection->cached(insertSql_);
}

qint64 RowSet::insertRow(const QList<int>& fields, const QVariantList& values)
{
    refresh(Look::AfterPause);
    Connection& connection = *source_->connection;
    // A row that took an id at or below the highest the table gave is moved above it, in the
    // transaction that puts it there.
    const bool settles = followsFile() && keepsRowIdentity(connection);
    std::optional<Transaction> whole;
    if (settles && sqlite3_get_autocommit(connection.db())) whole.emplace(source_->connection, Transaction::Mode::Immediate);
    qint64 newKey = 0;
    {
        const CachedStatement statement = insertStatement(fields);
        statement->bindAll(values);
        statement->step();
        newKey = sqlite3_last_insert_rowid(connection.db());
    }
    if (settles) newKey += settleInsert(connection, source_->table, 1);
    if (whole) whole->commit();
    const int position = size();
    if (ascending_ && !keys_.empty() && newKey < keys_.back()) ascending_ = false;
    keys_.push_back(newKey);
    deleted_.push_back(0);
    if (!positions_.isEmpty()) positions_.insert(newKey, position);
    // The last page was read without the new row.
    if (pages_.contains(position / pageSize)) forgetPages();
    onRollback([position](RowSet& set) {
        set.keys_.resize(std::size_t(position));
        set.deleted_.resize(std::size_t(position));
        set.shown_.remove(position);
    });
    noteOwnWrite();
    return newKey;
}

void RowSet::deleteRow(int position, const void* viewer, const Seen& seen)
{
    refresh(Look::AfterPause);
    Connection& connection = *source_->connection;
    // The delete and the move of the row that becomes the highest stand or fall together, the write
    // lock taken before the row is looked at.
    Transaction whole(source_->connection, Transaction::Mode::Immediate);
    const AsShown done = writeAsShown(connection, source_->schema, source_->table, key(position),
                                      QStringLiteral("DELETE FROM %1").arg(source_->qualifiedTable()), {},
                                      shownRow(viewer, position, seen));
    if (done.outcome != WriteOutcome::Written) whole.rollback();
    follow(position, done.id);
    if (done.outcome != WriteOutcome::Written) refuse(position, done.outcome);
    if (followsFile()) settleDelete(connection, source_->table, done.id);
    whole.commit();
    markDeleted(position, true);
    onRollback([position](RowSet& set) { set.markDeleted(position, false); });
    shown_.remove(position);
    noteOwnWrite();
    followMoves();
}

void RowSet::insertEmptyBefore(int position)
{
    refresh(Look::Now);
    Connection& connection = *source_->connection;
    Transaction whole(source_->connection, Transaction::Mode::Immediate);
    const std::vector<qint64> following = collectKeys(
        connection, QStringLiteral("SELECT rowid FROM %1 WHERE rowid >= ?1 ORDER BY rowid").arg(source_->qualifiedTable()),
        {key(position)});
    const qint64 id = renumber(connection, source_->table, following, 1);
    if (id == 0) raise(errInvalidOperation);
    Statement insert = connection.prepare(QStringLiteral("INSERT INTO %1 (rowid) VALUES (?1)").arg(source_->qualifiedTable()));
    insert.bindAll({id});
    insert.step();
    insert.reset();
    whole.commit();
    followMoves();
    const auto at = [position](auto& list) { return list.begin() + position; };
    keys_.insert(at(keys_), id);
    deleted_.insert(at(deleted_), 0);
    shiftPositions(position, 1);
    onRollback([position](RowSet& set) {
        const auto at = [position](auto& list) { return list.begin() + position; };
        set.keys_.erase(at(set.keys_));
        set.deleted_.erase(at(set.deleted_));
        set.shown_.remove(position);
        set.shiftPositions(position + 1, -1);
    });
    keysChanged();
    noteOwnWrite();
}

// The set's changes, and any commit to the file, make a remembered match stale. The file's data
// version is the one its last read found: taken right after the match's own statement, it is that
// of the rows the match saw, and no statement of its own is needed to learn it.
std::pair<qint64, qint64> RowSet::matchStamp() const
{
    const Connection& connection = *source_->connection;
    unsigned int version = 0;
    sqlite3_file_control(connection.db(), "main", SQLITE_FCNTL_DATA_VERSION, &version);
    return {connection.writeStamp(), version};
}

// Whether the remembered match still holds for the criteria: a read of the file first brings its
// data version up to date with others' commits.
// The look that refresh made has brought the file's data version up to date.
bool RowSet::matchHolds(const QString& criteria) const
{
    return criteria == matchCriteria_ && matchStamp() == matchStamp_;
}

const std::vector<int>& RowSet::matchingPositions(const QString& criteria)
{
    source_->requireTable();
    // The look and the match in one read of the file.
    const ReadScope read(*source_->connection);
    refresh(Look::Now);
    if (matchHolds(criteria)) return matchPositions_;
    const Criteria condition = criteriaCondition(*source_->connection, source_->fields, criteria);
    const std::vector<qint64> keys = collectKeys(*source_->connection,
                                                 QStringLiteral("SELECT %1 FROM %2 WHERE (%3)")
                                                     .arg(source_->keyColumn(), source_->namedRows(), condition.condition),
                                                 condition.texts);
    matchPositions_.clear();
    for (const qint64 k : keys) {
        const std::optional<int> position = positionOf(k);
        if (position && !isDeleted(*position)) matchPositions_.push_back(*position);
    }
    std::sort(matchPositions_.begin(), matchPositions_.end());
    matchCriteria_ = criteria;
    matchStamp_ = matchStamp();
    return matchPositions_;
}

std::vector<qint64> RowSet::selectKeys(const QString& criteria, const QString& orderList)
{
    source_->requireTable();
    refresh(Look::Now);
    std::vector<qint64> selected;
    if (orderList.trimmed().isEmpty()) {
        if (criteria.trimmed().isEmpty()) return visibleKeys();
        for (const int position : matchingPositions(criteria)) selected.push_back(key(position));
        return selected;
    }
    const FieldsSchema schema(*source_->connection, source_->fields);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(source_->keyColumn(), source_->namedRows());
    if (!criteria.trimmed().isEmpty()) sql += QStringLiteral(" WHERE (%1)").arg(translateExpression(criteria, schema));
    sql += QLatin1String(" ORDER BY ") + translateOrderBy(orderList, schema);
    for (const qint64 k : collectKeys(*source_->connection, sql, {})) {
        const std::optional<int> position = positionOf(k);
        if (position && !isDeleted(*position)) selected.push_back(k);
    }
    return selected;
}

// ---- building --------------------------------------------------------------------------------

CachedTranslation translationOf(const Connection& connection, const QString& jetSql, RowOrder order)
{
    SchemaCache& cache = connection.schemaCache();
    LruCache<CachedTranslation>& kept = order == RowOrder::Table ? cache.translations : cache.unorderedTranslations;
    if (const CachedTranslation* found = kept.find(jetSql)) return *found;
    CachedTranslation fresh{sql::parseStatement(jetSql), {}};
    fresh.translation = translate(fresh.parsed, ConnectionSchema(connection), connection.finnishCollation(), order);
    // A statement that reads another file depends on that file's schema as well.
    if (fresh.translation.attachments.isEmpty()) kept.insert(jetSql, fresh);
    return fresh;
}

RecordsetType resolvedType(const Connection& connection, const QString& source, RecordsetType requested)
{
    if (requested != RecordsetType::Default) return requested;
    return findTableIn(connection, source) ? RecordsetType::Table : RecordsetType::Dynaset;
}

bool looksLikeStatement(const QString& text)
{
    static const auto* openings = new QStringList{QStringLiteral("SELECT"), QStringLiteral("TRANSFORM"),
                                                  QStringLiteral("PARAMETERS")};
    QString start = text.trimmed();
    while (start.startsWith(QLatin1Char('('))) start = start.mid(1).trimmed();
    for (const QString& opening : *openings) {
        if (start.startsWith(opening, Qt::CaseInsensitive)
            && (start.size() == opening.size() || !start.at(opening.size()).isLetterOrNumber()))
            return true;
    }
    return false;
}

std::shared_ptr<RowSet> buildRows(const std::shared_ptr<Connection>& connection, const Recipe& recipe)
{
    if (recipe.parent) {
        const std::shared_ptr<RowSet> parent = buildRows(connection, *recipe.parent);
        return deriveRows(*parent, recipe.filter, recipe.sort, recipe.type);
    }
    if (const std::optional<QString> table = findTableIn(*connection, recipe.source))
        return tableRows(connection, *table, recipe.type);
    if (!looksLikeStatement(recipe.source)) raise(errNoSuchTable, recipe.source);
    if (recipe.type == RecordsetType::Table) raise(errInvalidOperation);
    return statementRows(connection, recipe.source, recipe.type, recipe.parameters);
}

std::shared_ptr<RowSet> deriveRows(RowSet& parent, const QString& filter, const QString& sort, RecordsetType type)
{
    std::vector<qint64> keys = parent.selectKeys(filter, sort);
    std::shared_ptr<const RowSource> source = parent.source();
    if (type == RecordsetType::Snapshot && source->updatable) {
        auto readOnly = std::make_shared<RowSource>(*source);
        readOnly->updatable = false;
        source = readOnly;
    }
    return std::make_shared<RowSet>(source, std::move(keys));
}

}  // namespace jet::detail
