#include "platform/jet/forward.h"

#include "platform/jet/typedrows.h"

namespace jet {

void forEachRow(const Database& database, const QString& jetSql, const QVariantList& parameters, RowOrder order,
                const std::function<void(const QVariantList&)>& row)
{
    QVariantList values;
    forEachTypedRow(database, jetSql, parameters, order, [&](const TypedRow& current) {
        // A routine that keeps the rows holds the last one: the next is made in a list of its own
        // rather than in a copy of the kept one.
        if (!values.isDetached() || values.size() != current.fieldCount()) values = QVariantList(current.fieldCount());
        for (int field = 0; field < current.fieldCount(); ++field) values[field] = current.value(field);
        row(values);
    });
}

}  // namespace jet
