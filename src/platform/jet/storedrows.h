#pragma once
// Rows of stored values for a routine that reads or writes very many of them: numbers and dates as
// stored (a date as its serial: days since 30.12.1899), texts as their UTF-8 bytes, a value made
// only of what is asked for. A recordset gives its records so (Recordset::forEachStoredRecord); a
// routine keeps the rows it writes so (StoredRows), and an Appender stores such a row as it is.
#include "platform/jet/types.h"

#include <QByteArrayView>
#include <QVariant>
#include <memory>

namespace jet {

namespace detail {
class Cells;
}

// One row, valid while the rows it belongs to are; field i is the i-th of the fields asked for.
class StoredRow {
public:
    StoredRow(const detail::Cells& cells, int row, const QList<FieldDef>& fields)
        : cells_(&cells), row_(row), fields_(&fields)
    {}

    int fieldCount() const { return int(fields_->size()); }
    const FieldDef& field(int i) const { return (*fields_)[i]; }
    bool isNull(int i) const;
    // Whether the stored value is text (also a number or date another program stored as text).
    bool holdsText(int i) const;
    // Whether the stored value is a number, whole or real; a whole number.
    bool holdsNumber(int i) const;
    bool holdsWholeNumber(int i) const;
    // A stored number or date (a date as its serial); Null is 0, a text as QVariant reads it.
    double number(int i) const;
    // A stored text's bytes; empty for a value of any other kind.
    QByteArrayView utf8(int i) const;
    // The value as a text: Null is a null QString, any other value as value(i) reads as text.
    QString text(int i) const;
    // The value as a recordset gives it (dates as QDateTime, Null as an invalid QVariant).
    QVariant value(int i) const;
    // The value as SQLite stores it: Null, a whole number, a real, a text or bytes.
    QVariant stored(int i) const;

private:
    const detail::Cells* cells_;
    int row_;
    const QList<FieldDef>* fields_;
};

// Rows a routine builds for the fields of a table, each value kept as a recordset's update would
// store it, and reads back.
class StoredRows {
public:
    // Rows of no fields until rows of some take their place.
    StoredRows();
    explicit StoredRows(QList<FieldDef> fields);
    ~StoredRows();
    StoredRows(StoredRows&&) noexcept;
    StoredRows& operator=(StoredRows&&) noexcept;

    int size() const;
    bool empty() const { return size() == 0; }
    const QList<FieldDef>& fields() const { return fields_; }
    StoredRow row(int index) const;

    // A new last row, every value Null; the setters below fill that row.
    void appendRow();
    // A number to a field of a number type, or a date (its serial) to a date field.
    void setNumber(int field, double value);
    // A text's UTF-8 bytes to a text field.
    void setText(int field, QByteArrayView utf8);
    // Any value, stored as the field's type stores it.
    void setValue(int field, const QVariant& value);
    // A value of another row as it is stored, where the two fields store alike; else as setValue
    // stores the value that row gives.
    void copy(int field, const StoredRow& from, int fromField);

private:
    QList<FieldDef> fields_;
    std::unique_ptr<detail::Cells> cells_;
};

// The characters (UTF-16 code units, as a Text field's size counts them) of UTF-8 text.
qsizetype utf16Length(QByteArrayView utf8);

}  // namespace jet
