#include "platform/jet/appender.h"

#include "platform/jet/connection.h"
#include "platform/jet/errors.h"
#include "platform/jet/schema.h"
#include "platform/jet/values.h"
#include "platform/vb/error.h"

namespace jet {

struct Appender::Private {
    std::shared_ptr<detail::Connection> connection;
    QList<FieldDef> fields;
    detail::Statement insert;
};

Appender::Appender(const Database& database, const QString& table, const QStringList& fields)
    : d_(std::make_unique<Private>())
{
    d_->connection = database.connection();
    const std::optional<QString> stored = detail::findTableIn(*d_->connection, table);
    if (!stored) vb::raise(errNoSuchTable, table);
    const QList<FieldDef> definitions = database.fields(*stored);
    QStringList columns;
    QStringList placeholders;
    for (const QString& name : fields) {
        const std::optional<FieldDef> field = fieldNamed(definitions, name);
        if (!field) vb::raise(errItemNotFound, name);
        d_->fields.append(*field);
        columns.append(quoteSqliteName(field->name));
        placeholders.append(QLatin1Char('?') + QString::number(placeholders.size() + 1));
    }
    d_->insert = d_->connection->prepare(
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(quoteSqliteName(*stored), columns.join(QLatin1String(", ")), placeholders.join(QLatin1String(", "))));
}

Appender::~Appender() = default;

void Appender::append(const QVariantList& values)
{
    const detail::StatementRun run(d_->insert);
    for (int i = 0; i < d_->fields.size(); ++i) {
        const FieldDef& field = d_->fields[i];
        const QVariant stored = detail::toStored(field, values.value(i));
        if (field.type == DaoType::Text && field.size > 0 && stored.toString().size() > field.size)
            vb::raise(errFieldTooSmall);
        d_->insert.bind(i + 1, stored);
    }
    d_->insert.step();
}

}  // namespace jet
