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
    QVariantList values(translation.fields.size());
    while (statement->step()) {
        for (int field = 0; field < translation.fields.size(); ++field)
            values[field] = detail::fromStored(translation.fields[field], statement->value(field));
        row(values);
    }
}

}  // namespace jet
