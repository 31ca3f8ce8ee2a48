#pragma once
// The family's bookkeeping program as a peer that reads a hand-over file: it knows only the
// plain SQLite library (none of our collations or functions), opens the file read-only and reads
// the table in its row order.
#include <QString>
#include <QStringList>

struct PeerTable {
    bool opened = false;
    QString error;  // what the library said when the file or the table could not be read
    QStringList schema;  // every statement of the file's schema, tables, indexes and views alike
    QStringList columns;  // "name TYPE" in column order
    QStringList rows;  // values joined by "|", Null as "<null>", a whole real without decimals
};

PeerTable readAsPeer(const QString& path, const QString& table);
