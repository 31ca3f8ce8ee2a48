#pragma once
// Turns a Jet expression into an SQLite expression over the sources in scope, keeping track of
// what kind of value each part gives so that Jet's meaning survives: text compares with the
// Finnish collation, & and the text functions show a date as its text, + adds or joins as Jet
// does, comparisons give -1/0, and failures of the run-time functions raise its errors.
#include "platform/jet/sqlsyntax.h"
#include "platform/jet/types.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace jet {
struct SqlFunction;
}

namespace jet::sql {

// A table, derived table or recordset whose fields are in scope.
struct Source {
    QString rangeName;  // the name fields are qualified with in Jet SQL; empty: any qualifier
    QString sqlName;  // quoted, as the SQLite statement refers to it; empty: no qualifier
    QList<FieldDef> fields;
    bool isTable = false;  // has row ids
    bool anyName = false;  // fields not known: any name is taken for a column of unknown kind
};

struct Emitted {
    QString sql;
    ValueType type = ValueType::Unknown;
    bool truth = false;  // an SQLite truth value (1/0), which Jet gives as -1/0
    bool aggregate = false;
    std::optional<FieldDef> field;  // a field's value as it is: a result column keeps its definition
};

struct OutputColumn {
    QString name;
    Emitted value;
};

struct EmittedQuery {
    QString sql;
    QList<OutputColumn> columns;
};

struct Scope {
    QList<Source> sources;
    const Scope* outer = nullptr;
    // The select list's own names, which WHERE, HAVING and ORDER BY may use in place of the
    // expression.
    QList<QPair<QString, ExprPtr>> outputNames;
};

// The statement translator, for the queries inside an expression.
class SubqueryTranslator {
public:
    virtual ~SubqueryTranslator() = default;
    virtual EmittedQuery subquery(const Query& query, const Scope& outer) = 0;
};

// Text literals written as numbered placeholders, so that one statement serves whatever texts an
// expression of the same shape holds: a text literal that starts where `numberAt` says becomes
// "?n", its value bound in its place; `written` takes the numbers written.
struct TextPlaceholders {
    QHash<qsizetype, int> numberAt;  // by where the literal starts in the expression's text
    QSet<int> written;
};

class ExpressionEmitter {
public:
    // nullOnError: the run-time functions give Null where they would fail, as Jet stores a
    // value that does not convert in an INSERT or UPDATE.
    ExpressionEmitter(const Scope& scope, SubqueryTranslator* subqueries, bool nullOnError = false);
    void writeTextsAs(TextPlaceholders* placeholders) { placeholders_ = placeholders; }

    // A value: truth values become Jet's -1/0.
    Emitted value(const ExprPtr& expression);
    // A truth value for WHERE, ON and HAVING.
    Emitted condition(const ExprPtr& expression);
    // The value converted as Jet converts it when it is stored in a field of that type.
    Emitted storedAs(const Emitted& value, const FieldDef& target) const;

private:
    QString helper(const char* name) const;
    static Emitted valueOf(Emitted e);
    Emitted emit(const ExprPtr& e);
    Emitted emitNode(const ExprPtr& e);
    Emitted literal(const Expr& e) const;
    Emitted textLiteral(const Expr& e) const;
    Emitted column(const Expr& e);
    Emitted outputName(const Expr& e);
    Emitted unary(const Expr& e);
    Emitted binary(const Expr& e);
    static QString leftAssociativeJoin(const QString& prefix, const QString& suffix);
    static QString joinedChain(const QStringList& before, const QString& head, const QStringList& after);
    Emitted combine(const QString& op, Emitted a, Emitted b) const;
    static Emitted logical(const QString& op, const Emitted& a, const Emitted& b);
    Emitted comparison(const QString& op, Emitted a, Emitted b) const;
    Emitted concatenation(const Expr& e);
    Emitted addition(Emitted a, Emitted b) const;
    Emitted arithmetic(const QString& op, const Emitted& a, const Emitted& b) const;
    Emitted between(const Expr& e);
    Emitted inList(const Expr& e);
    Emitted inQuery(const Expr& e);
    Emitted like(const Expr& e);
    Emitted function(const Expr& e);
    Emitted builtIn(const Expr& e, const QString& name);
    Emitted aggregate(const Expr& e, const SqlFunction& info);
    EmittedQuery subquery(const Expr& e);

    Emitted asText(const Emitted& value) const;
    Emitted asNumber(const Emitted& value) const;
    Emitted convertedLike(const Emitted& value, ValueType like) const;
    void reconcile(Emitted& a, Emitted& b) const;

    const Scope& scope_;
    SubqueryTranslator* subqueries_;
    bool nullOnError_;
    bool insideAggregate_ = false;
    int depth_ = 0;
    QSet<QString> substituting_;
    TextPlaceholders* placeholders_ = nullptr;
};

// Numbers, dates and booleans compare as numbers; texts and values of unknown kind as texts.
bool isNumeric(ValueType type);
ValueType valueType(DaoType type);
// "x COLLATE FINNISH" when the value may be a text, so that it sorts, groups and compares as Jet.
QString collated(const Emitted& value);
// The field definition a result column gets.
FieldDef resultField(const QString& name, const Emitted& value);

}  // namespace jet::sql
