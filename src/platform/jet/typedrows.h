#pragma once
// Rows of a statement read once from the first to the last, each field taken in the type the
// caller knows it has: no QVariant for every field, and a date as the engine's day number rather
// than a date-time of the local clock. For a routine that reads very many rows of known fields;
// forEachRow (forward.h) serves the others.
#include "platform/jet/database.h"

#include <QByteArrayView>
#include <QVariant>
#include <functional>

struct sqlite3_stmt;

namespace jet {

class TypedRow {
public:
    // textInUtf8: the file stores its texts in UTF-8, which utf8() then gives as they are stored.
    TypedRow(sqlite3_stmt* statement, const QList<FieldDef>& fields, bool textInUtf8)
        : statement_(statement), fields_(fields), textInUtf8_(textInUtf8)
    {
    }

    int fieldCount() const { return int(fields_.size()); }
    // The field's type as the statement gives it (a computed field's as the layer reads it).
    DaoType fieldType(int field) const { return fields_[field].type; }
    bool isNull(int field) const;
    // A number or a date as stored (a date as its serial: days since 30.12.1899); Null is 0.
    double number(int field) const;
    // A text; Null is a null QString.
    QString text(int field) const;
    // A text as SQLite keeps it, in UTF-8, valid until the next row; Null is empty.
    QByteArrayView utf8(int field) const;
    // Whether the stored value is text: a date another program keeps as text, say.
    bool holdsText(int field) const;
    // The value as forEachRow gives it.
    QVariant value(int field) const;

private:
    sqlite3_stmt* statement_;
    const QList<FieldDef>& fields_;
    bool textInUtf8_;
};

// Calls row with each row of the statement, in its order (the rows of one table it does not sort
// in the order asked for: translate.h); parameters are bound to the "?" placeholders in order.
void forEachTypedRow(const Database& database, const QString& jetSql, const QVariantList& parameters,
                     RowOrder order, const std::function<void(const TypedRow&)>& row);

}  // namespace jet
