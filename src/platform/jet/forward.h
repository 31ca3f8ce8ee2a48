#pragma once
// Rows of a statement read once from the first to the last, as a forward-only snapshot gives
// them: no copy of the result, no row ids, no moving back. For a routine that reads many rows
// once; a recordset serves anything else.
#include "platform/jet/database.h"

#include <QVariant>
#include <functional>

namespace jet {

// Calls row with each row's field values, converted as a recordset gives them (dates as
// QDateTime, Yes/No as bool, Null as an invalid QVariant), in the statement's order: the rows of
// one table it does not sort in the order asked for (translate.h). parameters are bound to the "?"
// placeholders in order.
void forEachRow(const Database& database, const QString& jetSql, const QVariantList& parameters, RowOrder order,
                const std::function<void(const QVariantList&)>& row);

}  // namespace jet
