#pragma once
// The syntax tree of a Jet SQL statement as the parser reads it, before any name is resolved.
#include "platform/jet/types.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

namespace jet::sql {

// What the translator knows of a value before the statement runs.
enum class ValueType { Unknown, Null, Text, Integer, Double, Date, Boolean };

struct Query;
using QueryPtr = std::shared_ptr<const Query>;

struct Expr;
using ExprPtr = std::shared_ptr<const Expr>;

struct Expr {
    enum class Kind {
        Literal,  // literalType, text (the value as SQLite reads it)
        Column,  // qualifier, name
        Unary,  // op: "-", "+", "NOT"; args[0]
        // op (upper case): arithmetic, "&", comparison, "AND", "OR" between each two of args
        // (two or more), from the left: a chain of one operator is one node, not a deep tree
        Binary,
        Function,  // name; args; star for Count(*)
        Between,  // args: value, low, high; negated
        InList,  // args: value, items...; negated
        InQuery,  // args[0] value; query; negated
        IsNull,  // args[0]; negated
        Like,  // args: value, pattern; negated
        Exists,  // query
        Subquery,  // query: a single value
        Parameter,  // text: the placeholder's number, 1 for the statement's first "?"
    };
    Kind kind = Kind::Literal;
    ValueType literalType = ValueType::Null;
    QString text;
    QString qualifier;
    QString name;
    QString op;
    QList<ExprPtr> args;
    QueryPtr query;
    bool negated = false;
    bool star = false;
    // Where the expression stands in the statement, for messages. The statement is shared,
    // not copied, so that a long statement costs memory in proportion to its length.
    QString statement;
    qsizetype begin = 0;
    qsizetype end = 0;
    QString source() const { return statement.mid(begin, end - begin); }
};

// How deep expressions and queries may nest before a statement is refused as too complex.
// It keeps the parser's and the translator's recursion, and SQLite's expression depth, bounded.
constexpr int maxNesting = 200;

struct TableRef;
using TableRefPtr = std::shared_ptr<const TableRef>;

struct TableRef {
    enum class Kind { Table, Derived, Join };
    Kind kind = Kind::Table;
    QString name;  // Table
    QString file;  // Table: "... IN 'file'"
    QString alias;
    QueryPtr derived;  // Derived
    QString joinType;  // Join: "INNER", "LEFT", "RIGHT"
    TableRefPtr left;
    TableRefPtr right;
    ExprPtr on;
};

struct SelectItem {
    ExprPtr expr;  // null for a star
    QString alias;
    QString starQualifier;  // "t" of "t.*"; empty for "*"
};

struct OrderItem {
    ExprPtr expr;
    bool descending = false;
};

struct Select {
    enum class Quantifier { All, Distinct, DistinctRow };
    Quantifier quantifier = Quantifier::All;
    std::optional<qint64> top;
    QList<SelectItem> items;
    QString intoTable;
    QList<TableRefPtr> from;  // comma-separated sources
    ExprPtr where;
    QList<ExprPtr> groupBy;
    ExprPtr having;
};

// One SELECT, or SELECTs joined by UNION [ALL]; the ORDER BY sorts the whole.
struct Query {
    QList<Select> selects;
    QList<bool> unionAll;  // between selects[i] and selects[i + 1]
    QList<OrderItem> orderBy;
};

struct InsertStatement {
    QString table;
    QStringList columns;  // empty: matched by name (SELECT) or in field order (VALUES)
    QList<ExprPtr> values;  // VALUES (...)
    QueryPtr query;  // INSERT INTO ... SELECT
};

struct UpdateStatement {
    QString table;
    QList<QPair<QString, ExprPtr>> assignments;
    ExprPtr where;
};

struct DeleteStatement {
    QString table;
    ExprPtr where;
};

struct CreateTableStatement {
    QString table;
    QList<FieldDef> fields;
};

struct AlterTableStatement {
    QString table;
    std::optional<FieldDef> addField;
    QString dropColumn;
};

struct DropTableStatement {
    QString table;
};

struct CreateIndexStatement {
    QString name;
    QString table;
    bool unique = false;
    QList<QPair<QString, bool>> columns;  // name, descending
};

struct DropIndexStatement {
    QString name;
    QString table;
};

using Statement = std::variant<QueryPtr, InsertStatement, UpdateStatement, DeleteStatement, CreateTableStatement,
                               AlterTableStatement, DropTableStatement, CreateIndexStatement, DropIndexStatement>;

}  // namespace jet::sql
