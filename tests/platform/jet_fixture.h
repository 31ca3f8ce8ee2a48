#pragma once
// Real database files in a temporary folder for the database layer's tests.
#include "platform/jet/database.h"
#include "platform/jet/errors.h"
#include "platform/jet/recordset.h"
#include "platform/vb/error.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QTemporaryDir>
#include <functional>

class JetFixture : public ::testing::Test {
protected:
    QString path(const QString& name) const { return dir.filePath(name); }

    // A fresh database holding the table Laskut(Nro LONG, Nimi TEXT(20), Summa DOUBLE,
    // Pvm DATETIME, Maksettu YESNO) with the given rows in this order.
    jet::Database invoices(const QString& name, const QStringList& valueRows)
    {
        jet::Database db = jet::Database::create(path(name));
        db.execute(
            QStringLiteral("CREATE TABLE Laskut (Nro LONG, Nimi TEXT (20), Summa DOUBLE, "
                           "Pvm DATETIME, Maksettu YESNO)"));
        for (const QString& values : valueRows)
            db.execute(QStringLiteral("INSERT INTO Laskut VALUES (%1)").arg(values));
        return db;
    }

    QTemporaryDir dir;
};

// Each row a statement gives on the file opened by plain SQLite, past the layer, as rowText makes
// it of the statement.
inline QStringList rawRows(const QString& file, const QString& sql,
                           const std::function<QString(sqlite3_stmt*)>& rowText)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr);
    QStringList rows;
    while (sqlite3_step(statement) == SQLITE_ROW) rows.append(rowText(statement));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The first column's text, for rawRows.
inline QString firstColumn(sqlite3_stmt* statement)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
}

// A field's values of every record as text, in the recordset's order.
inline QStringList column(jet::Recordset& rs, const QString& field)
{
    QStringList values;
    if (rs.recordCount() == 0) return values;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) values.append(rs.value(field).toString());
    return values;
}

// The engine's error number of what the call throws; 0 when it throws nothing.
inline int errorOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const vb::Error& e) {
        return e.number();
    }
    return 0;
}
