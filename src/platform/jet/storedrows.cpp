#include "platform/jet/storedrows.h"

#include "platform/jet/rowset.h"
#include "platform/jet/values.h"

#include <algorithm>
#include <cmath>

namespace jet {

namespace {

bool textual(DaoType type)
{
    return type == DaoType::Text || type == DaoType::Memo;
}

}  // namespace

bool StoredRow::isNull(int i) const
{
    return cells_->type(row_, i) == SQLITE_NULL;
}

bool StoredRow::holdsText(int i) const
{
    return cells_->type(row_, i) == SQLITE_TEXT;
}

bool StoredRow::holdsNumber(int i) const
{
    const int type = cells_->type(row_, i);
    return type == SQLITE_INTEGER || type == SQLITE_FLOAT;
}

bool StoredRow::holdsWholeNumber(int i) const
{
    return cells_->type(row_, i) == SQLITE_INTEGER;
}

double StoredRow::number(int i) const
{
    return isNull(i) ? 0 : cells_->number(row_, i);
}

QByteArrayView StoredRow::utf8(int i) const
{
    return holdsText(i) ? cells_->bytes(row_, i) : QByteArrayView();
}

QString StoredRow::text(int i) const
{
    if (isNull(i)) return {};
    if (holdsText(i)) {
        const QByteArrayView bytes = cells_->bytes(row_, i);
        return QString::fromUtf8(bytes.data(), bytes.size());
    }
    return value(i).toString();
}

QVariant StoredRow::value(int i) const
{
    // The usual pairs of field and stored value straight from the cell, as fromStored gives them.
    const DaoType type = (*fields_)[i].type;
    if (holdsText(i) && textual(type)) return text(i);
    if (holdsNumber(i) && (type == DaoType::Double || type == DaoType::Currency || type == DaoType::Single))
        return number(i);
    return detail::fromStored((*fields_)[i], stored(i));
}

QVariant StoredRow::stored(int i) const
{
    return cells_->value(row_, i);
}

StoredRows::StoredRows() : StoredRows(QList<FieldDef>()) {}

StoredRows::StoredRows(QList<FieldDef> fields)
    : fields_(std::move(fields)), cells_(std::make_unique<detail::Cells>(int(fields_.size()), 0))
{}

StoredRows::~StoredRows() = default;
StoredRows::StoredRows(StoredRows&&) noexcept = default;
StoredRows& StoredRows::operator=(StoredRows&&) noexcept = default;

int StoredRows::size() const
{
    return cells_->rowCount();
}

StoredRow StoredRows::row(int index) const
{
    return {*cells_, index, fields_};
}

void StoredRows::appendRow()
{
    cells_->appendNullRow();
}

void StoredRows::setNumber(int field, double value)
{
    cells_->setNumber(size() - 1, field, value);
}

void StoredRows::setText(int field, QByteArrayView utf8)
{
    cells_->setText(size() - 1, field, utf8);
}

void StoredRows::setValue(int field, const QVariant& value)
{
    cells_->setStored(size() - 1, field, detail::toStored(fields_[field], value));
}

// A text of a text field, a real of a Double field and a whole day of a date field store the
// same in the other field as the value they give would.
void StoredRows::copy(int field, const StoredRow& from, int fromField)
{
    const DaoType to = fields_[field].type;
    const DaoType type = from.field(fromField).type;
    if (from.isNull(fromField)) return;
    if (from.holdsText(fromField) && textual(type) && textual(to)) return setText(field, from.utf8(fromField));
    if (from.holdsNumber(fromField) && type == to) {
        const double number = from.number(fromField);
        if (type == DaoType::Double || (type == DaoType::Date && number == std::floor(number)))
            return setNumber(field, number);
    }
    setValue(field, from.value(fromField));
}

qsizetype utf16Length(QByteArrayView utf8)
{
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    return ascii ? utf8.size() : QString::fromUtf8(utf8.data(), utf8.size()).size();
}

}  // namespace jet
