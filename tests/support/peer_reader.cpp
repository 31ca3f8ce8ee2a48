/*
 * Reads one table of an SQLite file over a separate read-only connection and returns its schema,
 * columns and rows as text. The queries run in a chain that stops at the first failure, which
 * leaves its message in the result and opened false.
 */
#include "support/peer_reader.h"

#include <sqlite3.h>

#include <cmath>

namespace {

QString text(const unsigned char* value)
{
    // A null pointer, as for a NULL sql entry in sqlite_master, gives an empty string.
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

QString valueText(sqlite3_stmt* statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL: return QStringLiteral("<null>");
    case SQLITE_INTEGER: return QString::number(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT: {
        const double value = sqlite3_column_double(statement, column);
        // Whole numbers lose their decimals, so 12.0 reads "12" like an integer, while 12.5 reads
        // "12.50".
        return value == std::trunc(value) ? QString::number(qint64(value)) : QString::number(value, 'f', 2);
    }
    default: return text(sqlite3_column_text(statement, column));
    }
}

// Runs the statement and gives each row's values to `row`; false with the library's message on failure.
template <class Row>
bool each(sqlite3* db, const QString& sql, QString& error, Row&& row)
{
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    if (rc == SQLITE_OK)
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) row(statement);
    // Covers a failed prepare as well as a failed step; rows handed over before the failure stay
    // with the caller.
    if (rc != SQLITE_DONE) error = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(statement);
    return rc == SQLITE_DONE;
}

}  // namespace

PeerTable readAsPeer(const QString& path, const QString& table)
{
    PeerTable result;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        result.error = QString::fromUtf8(sqlite3_errmsg(db));
        // SQLite can return a handle even when opening fails, so it is closed here, after its
        // message has been read.
        sqlite3_close(db);
        return result;
    }
    // A table name cannot be bound as a parameter, so it is quoted: a"b becomes "a""b".
    const QString quoted = u'"' + QString(table).replace(u'"', QStringLiteral("\"\"")) + u'"';
    // For a table that does not exist, table_info gives no rows and no error; the SELECT after it
    // is what fails.
    result.opened = each(db, QStringLiteral("SELECT sql FROM sqlite_master ORDER BY rowid"), result.error,
                         [&](sqlite3_stmt* s) { result.schema << text(sqlite3_column_text(s, 0)); })
        && each(db, QStringLiteral("PRAGMA table_info(") + quoted + u')', result.error,
                [&](sqlite3_stmt* s) {
                    result.columns << text(sqlite3_column_text(s, 1)) + u' ' + text(sqlite3_column_text(s, 2));
                })
        && each(db, QStringLiteral("SELECT * FROM ") + quoted + QStringLiteral(" ORDER BY rowid"), result.error,
                [&](sqlite3_stmt* s) {
                    QStringList values;
                    for (int i = 0; i < sqlite3_column_count(s); ++i) values << valueText(s, i);
                    result.rows << values.join(u'|');
                });
    sqlite3_close(db);
    return result;
}
