#include "platform/jet/appender.h"

#include "platform/jet/connection.h"
#include "platform/jet/errors.h"
#include "platform/jet/rowidentity.h"
#include "platform/jet/transaction.h"
#include "platform/jet/schema.h"
#include "platform/jet/values.h"
#include "platform/vb/error.h"

#include <QStringEncoder>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace jet {

struct Appender::Private {
    std::shared_ptr<detail::Connection> connection;
    QString table;
    bool keepsRowIds = false;
    // The transaction whose first row was settled: the rows after it take ids above it.
    quint64 settledIn = 0;
    QList<FieldDef> fields;
    // Each field's text in UTF-8, bound in place until the row is stored; its room serves the
    // next row.
    std::vector<QByteArray> texts;
    QStringEncoder utf8{QStringEncoder::Utf8, QStringConverter::Flag::Stateless};
    detail::Statement insert;

    void bind(int field, const QVariant& value);
    void bindText(int field, const QString& text);
    void check(int rc) const
    {
        if (rc != SQLITE_OK) detail::throwSqliteError(connection->db(), rc);
    }
};

// The pairs of value and field a journal writes most go straight to their parameter; the result
// is the one toStored gives, without a stored copy of the value.
void Appender::Private::bind(int field, const QVariant& value)
{
    const DaoType type = std::as_const(fields)[field].type;
    const bool textual = type == DaoType::Text || type == DaoType::Memo;
    sqlite3_stmt* statement = insert.get();
    switch (value.typeId()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr: return check(sqlite3_bind_null(statement, field + 1));
    case QMetaType::QString:
        if (textual) return bindText(field, *static_cast<const QString*>(value.constData()));
        break;
    case QMetaType::Double:
        if (type == DaoType::Double) return check(sqlite3_bind_double(statement, field + 1, value.toDouble()));
        break;
    case QMetaType::Int:
        if (type == DaoType::Long) return check(sqlite3_bind_int64(statement, field + 1, value.toInt()));
        break;
    default: break;
    }
    const QVariant stored = detail::toStored(std::as_const(fields)[field], value);
    if (stored.typeId() == QMetaType::QString) return bindText(field, *static_cast<const QString*>(stored.constData()));
    insert.bind(field + 1, stored);
}

void Appender::Private::bindText(int field, const QString& text)
{
    const FieldDef& definition = std::as_const(fields)[field];
    if (definition.type == DaoType::Text && text.size() > textSize(definition)) vb::raise(errFieldTooSmall);
    QByteArray& bytes = texts[std::size_t(field)];
    bytes.resize(utf8.requiredSpace(text.size()));
    bytes.truncate(utf8.appendToBuffer(bytes.data(), text) - bytes.data());
    check(sqlite3_bind_text64(insert.get(), field + 1, bytes.constData(), quint64(bytes.size()), SQLITE_STATIC,
                              SQLITE_UTF8));
}

Appender::Appender(const Database& database, const QString& table, const QStringList& fields)
    : d_(std::make_unique<Private>())
{
    d_->connection = database.connection();
    const std::optional<QString> stored = detail::findTableIn(*d_->connection, table);
    if (!stored) vb::raise(errNoSuchTable, table);
    const QList<FieldDef> definitions = database.fields(*stored);
    d_->table = *stored;
    d_->keepsRowIds = detail::keepsRowIdentity(*d_->connection);
    QStringList columns;
    QStringList placeholders;
    for (const QString& name : fields) {
        const std::optional<FieldDef> field = fieldNamed(definitions, name);
        if (!field) vb::raise(errItemNotFound, name);
        d_->fields.append(*field);
        columns.append(quoteSqliteName(field->name));
        placeholders.append(QLatin1Char('?') + QString::number(placeholders.size() + 1));
    }
    d_->texts.resize(std::size_t(d_->fields.size()));
    // Every text is measured against its field before it is bound, so a table declared as the layer
    // declares it, whose only CHECKs are those lengths, is not made to measure each text again; a
    // table declared any other way keeps its CHECKs in the statement.
    const detail::ChecksLeftOut measured(
        *d_->connection, detail::declaredAsTheLayerDoes(*d_->connection, QStringLiteral("main"), *stored, definitions));
    d_->insert = d_->connection->prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoteSqliteName(*stored), columns.join(QLatin1String(", ")), placeholders.join(QLatin1String(", "))));
}

Appender::~Appender() = default;

void Appender::append(const QVariantList& values)
{
    appendRow(values);
}

void Appender::append(std::initializer_list<QVariant> values)
{
    appendRow(values);
}

void Appender::append(const StoredRow& row)
{
    sqlite3_stmt* statement = d_->insert.get();
    for (int i = 0; i < d_->fields.size(); ++i) {
        if (i >= row.fieldCount() || row.isNull(i)) {
            d_->check(sqlite3_bind_null(statement, i + 1));
        } else if (row.holdsText(i)) {
            const QByteArrayView text = row.utf8(i);
            const FieldDef& field = std::as_const(d_->fields)[i];
            // A text has no more characters than bytes: only a long one is counted.
            if (field.type == DaoType::Text && text.size() > textSize(field) && utf16Length(text) > textSize(field))
                vb::raise(errFieldTooSmall);
            d_->check(
                sqlite3_bind_text64(statement, i + 1, text.data(), quint64(text.size()), SQLITE_STATIC, SQLITE_UTF8));
        } else if (row.holdsNumber(i) && !row.holdsWholeNumber(i)) {
            d_->check(sqlite3_bind_double(statement, i + 1, row.number(i)));
        } else {
            d_->insert.bind(i + 1, row.stored(i));
        }
    }
    storeRow();
}

void Appender::setNumber(int field, double value)
{
    const DaoType type = std::as_const(d_->fields)[field].type;
    const bool whole = value == std::trunc(value) && value >= std::numeric_limits<qint32>::min()
        && value <= std::numeric_limits<qint32>::max();
    if (type == DaoType::Double || type == DaoType::Date)
        d_->check(sqlite3_bind_double(d_->insert.get(), field + 1, value));
    else if (type == DaoType::Long && whole)
        d_->check(sqlite3_bind_int64(d_->insert.get(), field + 1, qint64(value)));
    else
        d_->bind(field, value);
}

void Appender::setText(int field, const QString& text)
{
    d_->bind(field, text.isNull() ? QVariant() : QVariant(text));
}

void Appender::setUtf8(int field, QByteArrayView text)
{
    const FieldDef& definition = std::as_const(d_->fields)[field];
    const bool fits = definition.type == DaoType::Memo
        || (definition.type == DaoType::Text
            && (text.size() <= textSize(definition) || QString::fromUtf8(text).size() <= textSize(definition)));
    if (!fits) return d_->bind(field, QString::fromUtf8(text));
    QByteArray& bytes = d_->texts[std::size_t(field)];
    bytes.resize(text.size());
    if (!text.isEmpty()) std::memcpy(bytes.data(), text.data(), std::size_t(text.size()));
    d_->check(sqlite3_bind_text64(d_->insert.get(), field + 1, bytes.constData(), quint64(bytes.size()), SQLITE_STATIC,
                                  SQLITE_UTF8));
}

void Appender::appendSet()
{
    storeRow();
}

void Appender::appendRow(std::span<const QVariant> values)
{
    const QVariant null;
    for (int i = 0; i < d_->fields.size(); ++i) d_->bind(i, std::size_t(i) < values.size() ? values[std::size_t(i)] : null);
    storeRow();
}

// A row that took an id at or below the highest the table gave before moves above it
// (rowidentity.h), in the transaction that puts it there. The rows after it in one transaction,
// which holds the write lock, take the ids after it.
void Appender::storeRow()
{
    detail::Connection& connection = *d_->connection;
    std::optional<Transaction> alone;
    if (d_->keepsRowIds && sqlite3_get_autocommit(connection.db()))
        alone.emplace(d_->connection, Transaction::Mode::Immediate);
    {
        const detail::StatementRun run(d_->insert);
        d_->insert.step();
    }
    const quint64 transaction = connection.outermostLevel();
    if (d_->keepsRowIds && (transaction == 0 || transaction != d_->settledIn)) {
        detail::settleInsert(connection, d_->table, 1);
        d_->settledIn = transaction;
    }
    if (alone) alone->commit();
}

}  // namespace jet
