#pragma once
// Reading table definitions from a connection: in the main file, an attached file or the
// connection's temporary schema.
#include "platform/jet/types.h"

#include <QStringList>
#include <optional>

namespace jet::detail {

class Connection;

QString schemaPrefix(const QString& schema);
QStringList tablesOf(const Connection& connection, const QString& schema, bool includeSystemTables);
// The stored spelling of a table name, letters compared without regard to case (ä and Ä too).
std::optional<QString> findTableIn(const Connection& connection, const QString& name,
                                   const QString& schema = QStringLiteral("main"));
std::optional<QList<FieldDef>> fieldsOf(const Connection& connection, const QString& table,
                                        const QString& schema = QStringLiteral("main"));

}  // namespace jet::detail
