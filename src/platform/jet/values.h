#pragma once
// Conversion of field values between the edge (QString, QDateTime, bool, numbers) and the
// form SQLite stores for each DAO type: dates as the date serial, Yes/No as -1 / 0.
#include "platform/jet/types.h"

#include <sqlite3.h>
#include <QVariant>

namespace jet::detail {

// The value a field gives: dates as QDateTime, Yes/No as bool, Null as an invalid QVariant.
QVariant fromStored(const FieldDef& field, const QVariant& stored);
// The same made where the value is; a text of a text field, as nearly every one is, stays untouched.
void makeFromStored(const FieldDef& field, QVariant& value);
// What fromStored gives for a column of the statement's current row, read straight from the
// column for the usual pairs of field type and stored value.
QVariant fromColumn(const FieldDef& field, sqlite3_stmt* statement, int column);

// The value to store for what a routine assigns to a field, converted as the engine converts
// an assignment. Error 3421 for a value the type cannot take, 6 for a number out of range.
QVariant toStored(const FieldDef& field, const QVariant& value);

// Whether two values as SQLite gave them are the same stored value: of one storage class and
// equal, letter case and all.
bool sameStored(const QVariant& a, const QVariant& b);

}  // namespace jet::detail
