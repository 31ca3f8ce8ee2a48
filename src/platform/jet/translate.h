#pragma once
// Translation of the Jet SQL dialect into SQLite SQL: a tokenizer and a recursive-descent parser
// that understand what the routines and the users' stored queries write, and refuse the rest
// with an error that names the token (error 3075, or 3000-range syntax errors of the engine).
#include "platform/jet/sqlparser.h"
#include "platform/jet/types.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace jet::sql {
struct TextPlaceholders;
}

namespace jet {

// What the translator may ask of the database it translates for.
class SchemaInfo {
public:
    virtual ~SchemaInfo() = default;
    // The fields of a table in field order, or nullopt when there is no such table.
    // attachedAlias is empty for the main database.
    virtual std::optional<QList<FieldDef>> tableFields(const QString& table,
                                                       const QString& attachedAlias = {}) const = 0;

    struct Table {
        QString name;  // the stored spelling
        QList<FieldDef> fields;
    };
    // A table as stored, or nullopt. Jet compares names without regard to case, ä and Ä
    // included, while SQLite folds only ASCII letters, so the SQL must use the stored spelling.
    // file names another database ("... IN 'file'"), which is attached only when the statement
    // runs. The default takes the main database's fields from tableFields() with the spelling
    // given, and opens another file read-only to look.
    virtual std::optional<Table> findTable(const QString& table, const QString& file = {}) const;
};

// A database file named by "... IN 'file'": the Database attaches it under alias before the
// statements run (the path is bound, never spliced) and detaches it afterwards.
struct Attachment {
    QString alias;
    QString path;
};

struct Translation {
    enum class Kind {
        Query,  // SELECT (or UNION of SELECTs): gives rows
        Action,  // INSERT, UPDATE, DELETE
        SelectInto,  // SELECT ... INTO t: the table is created from the result, then filled
        CreateTable,
        AlterTable,  // ADD COLUMN / DROP COLUMN
        DropTable,
        CreateIndex,
        DropIndex,
    };
    Kind kind = Kind::Query;
    QStringList statements;  // SQLite statements, run in order
    QString table;  // the table a DDL, SELECT INTO or action statement writes
    // CREATE TABLE / ADD COLUMN: the declared fields. SelectInto: the new table's fields.
    // Query: the result columns as Jet types and names them (a date expression is a Date, an
    // unnamed expression "Expr1000" + its position).
    QList<FieldDef> fields;
    QList<Attachment> attachments;
    // The "?" placeholders of the statement: the n-th is ?n in every statement that uses it.
    int parameterCount = 0;
};

// What a reader needs of the order of a table's rows that its statement does not sort: the
// table's own order (the order the rows were added in, in which the Parts read a table), or none,
// for a reader whose result does not depend on it (a sum, a count, a look-up into a map), which
// then gets the rows as SQLite finds them, through an index say, without sorting them back. A
// statement of TOP rows keeps the table's order: it picks the rows.
enum class RowOrder { Table, Any };

// Error 3061 when fewer values are given than the translation has placeholders.
void requireParameters(const Translation& translation, const QVariantList& values);

// Translates one Jet statement. finnishCollation: text columns created by DDL get the Finnish
// collation (false for the files other programs read). A query of one table's rows that does not
// sort them gives them in the order asked for; rows copied into a table come in table order.
// Throws vb::Error on a statement it does not understand, naming the token.
Translation translate(const QString& jetSql, const SchemaInfo& schema, bool finnishCollation = true,
                      RowOrder order = RowOrder::Table);
// The same for a statement already parsed, so that a caller that reads its tree too parses once.
Translation translate(const sql::ParsedStatement& parsed, const SchemaInfo& schema, bool finnishCollation = true,
                      RowOrder order = RowOrder::Table);

// Translates a Jet expression alone (a recordset's filter or find criteria, a sort list is
// separate) into an SQLite expression over the fields of the rows it applies to: the given
// fields, or schema.tableFields() of an empty table name (when that is nullopt, any name is
// taken for a column of unknown kind). Column names are written unqualified; a qualifier is
// accepted and left out.
QString translateExpression(const QString& jetExpression, const SchemaInfo& schema);
QString translateExpression(const sql::ExprPtr& expression, const SchemaInfo& schema);
QString translateExpression(const QString& jetExpression, const QList<FieldDef>& fields);
// The same with the text literals written as the placeholders say.
QString translateExpression(const sql::ExprPtr& expression, const SchemaInfo& schema,
                            sql::TextPlaceholders& placeholders);

// Translates an ORDER BY list ("Nimi DESC, [Erä päivä]"), texts sorted as Jet sorts them.
QString translateOrderBy(const QString& jetSort, const SchemaInfo& schema);
QString translateOrderBy(const QList<sql::OrderItem>& items, const SchemaInfo& schema);
QString translateOrderBy(const QString& jetSort, const QList<FieldDef>& fields);

}  // namespace jet
