#pragma once
// Telling a statement that only reads from one that would change a database, before it runs.
#include <QString>

namespace jet {

class Database;

// Whether opening a recordset on the text only reads: a table's name or a query that makes no
// table. A statement the layer cannot read counts as reading, so that opening it reports its fault.
bool readsOnly(const Database& database, const QString& tableOrSql);

}  // namespace jet
