#include "platform/jet/forward.h"

#include "platform/jet/connection.h"
#include "platform/jet/errors.h"
#include "platform/jet/rowset.h"
#include "platform/jet/trace.h"
#include "platform/jet/translate.h"
#include "platform/jet/values.h"

namespace jet {

void forEachRow(const Database& database, const QString& jetSql, const QVariantList& parameters,
                const std::function<void(const QVariantList&)>& row)
{
    detail::Connection& connection = *database.connection();
    detail::StatementTrace trace(jetSql);
    const detail::CachedTranslation translated = [&] {
        const detail::ReadScope scope(connection);
        return detail::translationOf(connection, jetSql);
    }();
    const Translation& translation = translated.translation;
    trace.translatedTo(translation.statements);
    if (translation.kind != Translation::Kind::Query || translation.statements.size() != 1) raise(errInvalidOperation);
    requireParameters(translation, parameters);
    const detail::AttachedFiles attached(connection, translation.attachments);
    const detail::CachedStatement statement = connection.lend(translated.query, translation.statements.first());
    statement->bindAll(parameters);
    const qsizetype width = translation.fields.size();
    QVariantList values(width);
    while (statement->step()) {
        // A routine that keeps the rows holds the last one: the next is made in a list of its own
        // rather than in a copy of the kept one.
        if (!values.isDetached()) values = QVariantList(width);
        for (int field = 0; field < width; ++field)
            values[field] = detail::fromColumn(translation.fields[field], statement->get(), field);
        row(values);
    }
}

}  // namespace jet
