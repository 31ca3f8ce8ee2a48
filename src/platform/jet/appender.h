#pragma once
// Rows appended to one table by a statement prepared once, for a routine that writes many rows in
// one go (a journal, a copy) at about the engine's own speed. Each value is stored as a
// recordset's update stores it: converted for its field's type, a text longer than its field
// refused (3163), Null stored as Null. Many rows belong inside one transaction.
#include "platform/jet/database.h"
#include "platform/jet/storedrows.h"

#include <QVariant>
#include <initializer_list>
#include <span>

namespace jet {

class Appender {
public:
    // The fields by name, letters compared without regard to case; 3078 for no such table, 3265
    // for no such field.
    Appender(const Database& database, const QString& table, const QStringList& fields);
    ~Appender();
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;

    // One row: a value for each field, in the order given; a missing value is Null.
    void append(const QVariantList& values);
    void append(std::initializer_list<QVariant> values);
    // One row of values as stored (storedrows.h), a value for each field in the order given: each
    // bound as it is, a text longer than its field refused (3163).
    void append(const StoredRow& row);

    // One row set field by field, for a routine that writes very many rows of fields it knows:
    // a number to a Double, Date/Time (a date as its serial) or Long field, a text (null is Null),
    // and the row stored by appendSet(); a field not set is Null.
    void setNumber(int field, double value);
    void setText(int field, const QString& text);
    // A text in UTF-8 (TypedRow::utf8), never Null, copied.
    void setUtf8(int field, QByteArrayView text);
    void appendSet();

private:
    void appendRow(std::span<const QVariant> values);
    void storeRow();

    struct Private;
    std::unique_ptr<Private> d_;
};

}  // namespace jet
