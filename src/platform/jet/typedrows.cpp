#include "platform/jet/typedrows.h"

#include "platform/jet/connection.h"
#include "platform/jet/errors.h"
#include "platform/jet/rowset.h"
#include "platform/jet/trace.h"
#include "platform/jet/translate.h"
#include "platform/jet/values.h"

namespace jet {

bool TypedRow::isNull(int field) const
{
    return sqlite3_column_type(statement_, field) == SQLITE_NULL;
}

double TypedRow::number(int field) const
{
    return sqlite3_column_double(statement_, field);
}

QString TypedRow::text(int field) const
{
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement_, field));
    if (!bytes) return {};
    return QString::fromUtf8(bytes, sqlite3_column_bytes(statement_, field));
}

// A stored text read as a blob comes as it is stored, without the copy that would end it with a
// zero for sqlite3_column_text.
QByteArrayView TypedRow::utf8(int field) const
{
    const bool asStored = textInUtf8_ && sqlite3_column_type(statement_, field) == SQLITE_TEXT;
    const auto* bytes = static_cast<const char*>(asStored ? sqlite3_column_blob(statement_, field)
                                                          : sqlite3_column_text(statement_, field));
    return bytes ? QByteArrayView(bytes, sqlite3_column_bytes(statement_, field)) : QByteArrayView();
}

bool TypedRow::holdsText(int field) const
{
    return sqlite3_column_type(statement_, field) == SQLITE_TEXT;
}

QVariant TypedRow::value(int field) const
{
    return detail::fromColumn(fields_[field], statement_, field);
}

namespace {

// Files attached to a connection store their texts as its main file does.
bool textInUtf8(const detail::Connection& connection)
{
    std::optional<bool>& known = connection.schemaCache().textInUtf8;
    if (!known) {
        const detail::CachedStatement encoding = connection.cached(QStringLiteral("PRAGMA main.encoding"));
        known = encoding->step() && encoding->value(0).toString() == QLatin1String("UTF-8");
    }
    return *known;
}

}  // namespace

void forEachTypedRow(const Database& database, const QString& jetSql, const QVariantList& parameters,
                     RowOrder order, const std::function<void(const TypedRow&)>& row)
{
    detail::Connection& connection = *database.connection();
    detail::StatementTrace trace(jetSql);
    // The schema check and the rows in one read: a look-up made row by row takes the file's lock
    // once, not once for the check and again for the statement.
    const detail::ReadScope scope(connection);
    const detail::CachedTranslation translated = detail::translationOf(connection, jetSql, order);
    const Translation& translation = translated.translation;
    trace.translatedTo(translation.statements);
    if (translation.kind != Translation::Kind::Query || translation.statements.size() != 1) raise(errInvalidOperation);
    requireParameters(translation, parameters);
    const detail::AttachedFiles attached(connection, translation.attachments);
    const detail::CachedStatement statement = connection.lend(translated.query, translation.statements.first());
    statement->bindAll(parameters);
    const TypedRow current(statement->get(), translation.fields, textInUtf8(connection));
    while (statement->step()) row(current);
}

}  // namespace jet
