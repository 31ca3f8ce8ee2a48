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

// Whether the table (its stored name) is declared exactly as the layer declares the fields it
// has: then its only CHECKs are the lengths of its Text fields.
bool declaredAsTheLayerDoes(const Connection& connection, const QString& schema, const QString& table,
                            const QList<FieldDef>& fields);

// Whether every text the table holds is known to fit the field of the same name among fields
// without measuring it: the table is declared exactly as the layer declares its fields, so each
// of its Text fields carries its length as a CHECK that the engine held every stored row to, and
// none of them is longer than its namesake in fields. A field of another type or with no length
// proves nothing for a Text field, and neither does a table declared in any other way.
bool textsFitFields(const Connection& connection, const QString& schema, const QString& table,
                    const QList<FieldDef>& fields);

// How many leading fields of fields the table is declared with, exactly as the layer declares them
// in the collation given: its records are then those fields' records as they stand. Nothing for a
// table declared in any other way.
std::optional<qsizetype> leadingFieldsDeclared(const Connection& connection, const QString& schema,
                                               const QString& table, const QList<FieldDef>& fields,
                                               bool finnishCollation);

}  // namespace jet::detail
