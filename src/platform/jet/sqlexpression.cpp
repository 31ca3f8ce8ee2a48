/*
 * Turns a parsed Jet expression tree into SQLite text, carrying along the kind of each value, the
 * field it comes from and whether it holds an aggregate. Callers enter through value or condition;
 * both go through emit, which counts depth, and emitNode, which picks the routine for the node,
 * and that routine calls back for its operands. A comparison stays an SQL condition, flagged as
 * truth, until valueOf turns it into a number. Kinds decide what is wrapped in a conversion
 * helper, what is compared in Finnish order and what type a result column gets.
 */
#include "platform/jet/sqlexpression.h"

#include "platform/jet/errors.h"
#include "platform/jet/functions.h"
#include "platform/vb/error.h"

namespace jet::sql {

namespace {

// Only the text and the kind are set. A caller that builds on operands has to carry their
// aggregate flag over itself, and their field where the result is still that field's value.
Emitted made(const QString& sql, ValueType type)
{
    Emitted e;
    e.sql = sql;
    e.type = type;
    return e;
}

// For text that SQLite evaluates to 1 or 0. The flag tells valueOf that the 1 still has to become
// -1 before the result is used as a number.
Emitted truth(const QString& sql)
{
    Emitted e = made(sql, ValueType::Boolean);
    e.truth = true;
    return e;
}

bool anyAggregate(std::initializer_list<const Emitted*> parts)
{
    for (const Emitted* part : parts) {
        if (part->aggregate) return true;
    }
    return false;
}

// Unknown and Null count as text so that a comparison with a parameter still gets the Finnish
// collation. SQLite applies a collation only between two texts, so it does no harm when the
// parameter turns out to be a number.
bool isTextual(ValueType type)
{
    return type == ValueType::Text || type == ValueType::Unknown || type == ValueType::Null;
}

// The kind of a sum or difference of two numbers.
ValueType arithmeticType(ValueType a, ValueType b)
{
    // The order of the tests matters: a date with anything stays a date, so Date + Integer is a
    // Date. Two Booleans give an Integer, since -1 + -1 is -2. Callers deal with Null and turn
    // texts into numbers first, so only numeric kinds arrive here.
    if (a == ValueType::Date || b == ValueType::Date) return ValueType::Date;
    if (a == ValueType::Integer && b == ValueType::Integer) return ValueType::Integer;
    if (a == ValueType::Boolean || b == ValueType::Boolean)
        return (a == ValueType::Double || b == ValueType::Double) ? ValueType::Double : ValueType::Integer;
    return ValueType::Double;
}

// The kind both branches of IIf share; Null goes with anything.
ValueType commonType(ValueType a, ValueType b)
{
    // Integer with Double widens to Double, while a mix such as Date with Text becomes Unknown and
    // is left to the values at run time. Two Nulls stay Null.
    if (a == ValueType::Null) return b;
    if (b == ValueType::Null || a == b) return a;
    if ((a == ValueType::Integer || a == ValueType::Double) && (b == ValueType::Integer || b == ValueType::Double))
        return ValueType::Double;
    return ValueType::Unknown;
}

[[noreturn]] void expressionError(int number, const QString& message)
{
    throw vb::Error(number, message);
}

}  // namespace

// Dates and Booleans count as numbers: they enter arithmetic without a conversion and are compared
// without a collation.
bool isNumeric(ValueType type)
{
    return type == ValueType::Integer || type == ValueType::Double || type == ValueType::Date
        || type == ValueType::Boolean;
}

ValueType valueType(DaoType type)
{
    switch (type) {
    case DaoType::Boolean: return ValueType::Boolean;
    case DaoType::Byte:
    case DaoType::Integer:
    case DaoType::Long: return ValueType::Integer;
    case DaoType::Currency:
    case DaoType::Single:
    case DaoType::Double: return ValueType::Double;
    case DaoType::Date: return ValueType::Date;
    case DaoType::Text:
    case DaoType::Memo: return ValueType::Text;
    }
    return ValueType::Unknown;
}

// COLLATE binds tighter than SQLite's binary operators, so the text given must be a closed term: a
// name, a literal, a call or something in parentheses. The emitter keeps to this by putting every
// operator in parentheses.
QString collated(const Emitted& value)
{
    if (isNumeric(value.type)) return value.sql;
    return value.sql + QLatin1String(" COLLATE FINNISH");
}

// Describes a result column. A value that is still a plain field keeps that field's type and size,
// so a Text field of 30 stays 30 long; counter and required are cleared because they belong to the
// stored column and not to a result.
FieldDef resultField(const QString& name, const Emitted& value)
{
    if (value.field) {
        FieldDef field = *value.field;
        field.name = name;
        field.counter = false;
        field.required = false;
        return field;
    }
    FieldDef field;
    field.name = name;
    switch (value.type) {
    case ValueType::Integer: field.type = DaoType::Long; break;
    case ValueType::Double: field.type = DaoType::Double; break;
    case ValueType::Date: field.type = DaoType::Date; break;
    case ValueType::Boolean: field.type = DaoType::Boolean; break;
    // Text, Unknown and Null all become a Text column of 255, returned here because the size below
    // is the default for the type.
    default:
        field.type = DaoType::Text;
        field.size = 255;
        return field;
    }
    field.size = defaultSize(field.type);
    return field;
}

// The subquery translator may be null; an expression with a subquery is then refused with an
// error.
ExpressionEmitter::ExpressionEmitter(const Scope& scope, SubqueryTranslator* subqueries, bool nullOnError)
    : scope_(scope), subqueries_(subqueries), nullOnError_(nullOnError)
{}

// The same conversion goes by two names, as jet_num and jetnull_num, and the emitter's mode picks
// one for the whole expression. Like and the aggregates are written with the jet_ prefix in either
// mode.
QString ExpressionEmitter::helper(const char* name) const
{
    return QLatin1String(nullOnError_ ? "jetnull_" : "jet_") + QLatin1String(name);
}

// For places that need a value, such as an operand of arithmetic or an argument of a function: a
// condition comes back as -1 or 0.
Emitted ExpressionEmitter::value(const ExprPtr& expression)
{
    return valueOf(emit(expression));
}

// A minus sign is always followed by a blank, so that it never joins a neighbouring sign into
// an SQL comment.
Emitted ExpressionEmitter::valueOf(Emitted e)
{
    // SQLite's true is 1 and Basic's is -1, so 1 is negated to -1, while 0 and NULL stay as they
    // are. Clearing the flag keeps a second pass from turning the -1 back into 1.
    if (e.truth) {
        e.sql = QStringLiteral("(- %1)").arg(e.sql);
        e.truth = false;
    }
    return e;
}

// For places where SQL itself tests the result, as in AND or CASE WHEN. The truth flag is kept,
// and a plain Boolean field works unchanged, since SQLite takes any nonzero number, -1 included,
// as true.
Emitted ExpressionEmitter::condition(const ExprPtr& expression)
{
    return emit(expression);
}

// Every node of a parsed statement lies within the parser's nesting limit; a select-list name
// standing for an expression can add to it, so the emitter keeps its own count.
Emitted ExpressionEmitter::emit(const ExprPtr& e)
{
    // A long chain of one operator costs a single level here, because its operands are all
    // arguments of one node.
    if (depth_ >= 2 * maxNesting) throw vb::Error(errQueryTooComplex, errorMessage(errQueryTooComplex));
    ++depth_;
    Emitted result = emitNode(e);
    --depth_;
    return result;
}

Emitted ExpressionEmitter::emitNode(const ExprPtr& e)
{
    switch (e->kind) {
    case Expr::Kind::Literal: return literal(*e);
    // The kind of a parameter is known only when it is bound, so it is Unknown: arithmetic wraps
    // it in a conversion, and + leaves the choice between adding and joining to a helper unless
    // the other side is numeric or Null.
    case Expr::Kind::Parameter: return made(QLatin1Char('?') + e->text, ValueType::Unknown);
    case Expr::Kind::Column: return column(*e);
    case Expr::Kind::Unary: return unary(*e);
    case Expr::Kind::Binary: return binary(*e);
    case Expr::Kind::Function: return function(*e);
    case Expr::Kind::Between: return between(*e);
    case Expr::Kind::InList: return inList(*e);
    case Expr::Kind::InQuery: return inQuery(*e);
    case Expr::Kind::Like: return like(*e);
    case Expr::Kind::IsNull: {
        const Emitted operand = value(e->args[0]);
        Emitted result = truth(QStringLiteral("(%1 IS %2NULL)").arg(operand.sql, e->negated ? "NOT " : ""));
        result.aggregate = operand.aggregate;
        return result;
    }
    // Aggregates inside a subquery belong to that query, so the aggregate flag of the outer
    // expression stays clear here and for the scalar subquery below.
    case Expr::Kind::Exists: return truth(QStringLiteral("(EXISTS (%1))").arg(subquery(*e).sql));
    case Expr::Kind::Subquery: {
        const EmittedQuery query = subquery(*e);
        // A subquery used as a value must have exactly one column; its kind and field pass on, so
        // a result column made from it keeps the field's type and size.
        if (query.columns.size() != 1) {
            expressionError(3306, errorMessage(3306, e->source()));
        }
        Emitted result = made(QStringLiteral("(%1)").arg(query.sql), query.columns[0].value.type);
        result.field = query.columns[0].value.field;
        return result;
    }
    }
    return {};
}

// A negative number (a date before the epoch) is put in parentheses, so that its sign cannot
// join a sign written before it.
Emitted ExpressionEmitter::literal(const Expr& e) const
{
    if (e.literalType == ValueType::Text) return textLiteral(e);
    if (e.text.startsWith(QLatin1Char('-'))) return made(QLatin1Char('(') + e.text + QLatin1Char(')'), e.literalType);
    return made(e.text, e.literalType);
}

// A text literal may have been given a number by its position in the statement; it is then written
// as a placeholder such as ?3 and the number noted as used. Zero means it has none, so numbers
// start at 1. The kind is Text either way, so conversions and collation come out the same.
Emitted ExpressionEmitter::textLiteral(const Expr& e) const
{
    const int number = placeholders_ ? placeholders_->numberAt.value(e.begin) : 0;
    if (number == 0) return made(quoteText(e.text), ValueType::Text);
    placeholders_->written.insert(number);
    return made(QLatin1Char('?') + QString::number(number), ValueType::Text);
}

// A name is a field of a source in scope, innermost scope first; failing that, a name of the
// select list; failing that, Jet would ask for it as a parameter.
Emitted ExpressionEmitter::column(const Expr& e)
{
    for (const Scope* scope = &scope_; scope; scope = scope->outer) {
        // Starts afresh for each scope: a name found in an inner scope hides the same name further
        // out, and only two matches within one scope are ambiguous.
        std::optional<Emitted> found;
        for (const Source& source : scope->sources) {
            // A source without a range name accepts any qualifier.
            const bool qualifierFits = e.qualifier.isEmpty() || source.rangeName.isEmpty()
                || source.rangeName.compare(e.qualifier, Qt::CaseInsensitive) == 0;
            if (!qualifierFits) continue;
            for (const FieldDef& field : source.fields) {
                if (field.name.compare(e.name, Qt::CaseInsensitive) != 0) continue;
                // The search goes on after the first match for this test: a name that two sources
                // of the scope share is an error, not a silent choice of the first.
                if (found) {
                    expressionError(3079, errorMessage(3079, e.source()));
                }
                const QString name = quoteSqliteName(field.name);
                found = made(source.sqlName.isEmpty() ? name : source.sqlName + QLatin1Char('.') + name,
                             valueType(field.type));
                // The definition travels with the value so that resultField can give a result
                // column the same type and size.
                found->field = field;
            }
        }
        if (found) return *found;
        // Tried only after the known fields of this scope, but before any outer scope: such a
        // source takes whatever name is left, and its kind is Unknown.
        for (const Source& source : scope->sources) {
            if (source.anyName) return made(quoteSqliteName(e.name), ValueType::Unknown);
        }
    }
    return outputName(e);
}

// Writes the whole expression behind a select-list name in place of the name. Only the emitter's
// own scope is searched, and only for a name without a qualifier, since a qualified one can mean
// nothing but a field.
Emitted ExpressionEmitter::outputName(const Expr& e)
{
    if (e.qualifier.isEmpty()) {
        for (const auto& [name, expression] : scope_.outputNames) {
            if (name.compare(e.name, Qt::CaseInsensitive) != 0) continue;
            // Names being written out now are kept in lower case. With "b + 1 AS a, a + 1 AS b", a
            // leads to b and b back to a, which is refused here rather than followed until the
            // depth limit.
            if (substituting_.contains(name.toLower())) {
                expressionError(3103, errorMessage(3103, name));
            }
            substituting_.insert(name.toLower());
            Emitted result = emit(expression);
            // Taken out again so that the same name may stand twice side by side, as in a + a.
            substituting_.remove(name.toLower());
            return result;
        }
    }
    expressionError(errTooFewParameters,
                    errorMessage(errTooFewParameters) + QStringLiteral(" Tuntematon nimi: '%1'.").arg(e.source()));
}

Emitted ExpressionEmitter::unary(const Expr& e)
{
    if (e.op == QLatin1String("NOT")) {
        // Emitted without turning a condition into a number, so that Not of a comparison stays a
        // logical NOT. A Boolean field takes that way too: NOT of a stored -1 is 0 and NOT of 0 is
        // 1, which valueOf later makes -1.
        Emitted operand = emit(e.args[0]);
        Emitted result;
        // Not of a number is the run-time's bitwise complement: Not 0 is -1, Not -1 is 0.
        if (!operand.truth && (operand.type == ValueType::Integer || operand.type == ValueType::Double))
            result = made(QStringLiteral("(~%1(%2))").arg(helper("towhole"), operand.sql), ValueType::Integer);
        else
            result = truth(QStringLiteral("(NOT %1)").arg(operand.sql));
        result.aggregate = operand.aggregate;
        return result;
    }
    Emitted operand = value(e.args[0]);
    if (e.op == QLatin1String("+")) return operand;
    // Minus Null is Null, whatever it would be converted to. A plus sign, handled above, changes
    // nothing, not even a text.
    if (operand.type == ValueType::Null) return operand;
    operand = asNumber(operand);
    operand.sql = QStringLiteral("(- %1)").arg(operand.sql);
    // The negated value leaves the field's range: minus a Boolean -1 is 1, which is no Boolean,
    // and minus a Byte may not fit a Byte. So the kind becomes a whole number and the field's
    // definition is dropped.
    if (operand.type == ValueType::Boolean) operand.type = ValueType::Integer;
    operand.field.reset();
    return operand;
}

// A chain of one operator, from the left. Each step is written around a marker standing for
// the chain so far, and the pieces are joined once at the end, so that the text of a long
// chain is not copied at every step. Steps of SQLite's own left-associative operators share
// one pair of parentheses, "(a + b + c)", which SQLite reads as "((a + b) + c)" without
// growing its parser's stack.
Emitted ExpressionEmitter::binary(const Expr& e)
{
    // Joined in one call over all operands rather than step by step, since Null counts there as an
    // empty text.
    if (e.op == QLatin1String("&")) return concatenation(e);
    // AND and OR take their operands as conditions. The other operators need values, so in a = b =
    // c the result of the first comparison is made -1 or 0 before it is compared with c.
    const bool logicalChain = e.op == QLatin1String("AND") || e.op == QLatin1String("OR");
    auto operand = [&](int i) { return logicalChain ? condition(e.args[i]) : value(e.args[i]); };
    // The chain so far with other text in its place: its kind and flags stay, so that the step is
    // written just as it would be around the full text, the minus for a condition included.
    auto asLeft = [&](Emitted left, const QString& sql) {
        left.sql = sql;
        return logicalChain ? left : valueOf(left);
    };
    static const QString marker = QStringLiteral(
        "\x01"
        "chain"
        "\x01");
    // The first operand is the innermost text; the pieces written around it gather in before and
    // after.
    Emitted sofar = operand(0);
    QString head = sofar.sql;
    QStringList before;  // innermost first
    QStringList after;
    QString sharedJoin;  // the operator of the last step, when it can share parentheses
    for (int i = 1; i < e.args.size(); ++i) {
        const Emitted next = operand(i);
        Emitted step = combine(e.op, asLeft(sofar, marker), next);
        const qsizetype at = step.sql.indexOf(marker);
        // The marker cannot be cut out when the step dropped its left side (x + Null is just
        // NULL), when it stands there more than once, or when an operand contains the same
        // characters. The step is then written again around the full text, which becomes the new
        // head.
        if (at < 0 || step.sql.indexOf(marker, at + 1) >= 0 || next.sql.contains(marker)) {
            step = combine(e.op, asLeft(sofar, joinedChain(before, head, after)), next);
            head = step.sql;
            before.clear();
            after.clear();
            sharedJoin.clear();
        } else {
            const QString prefix = step.sql.left(at);
            const QString suffix = step.sql.mid(at + marker.size());
            const QString join = leftAssociativeJoin(prefix, suffix);
            // For a + b + c the first step leaves "(" and " + b)". The second has the same join,
            // so the closing parenthesis is cut from " + b)" and " + c)" is added, giving "(a + b
            // + c)" with no new opening one.
            if (!join.isEmpty() && join == sharedJoin) {
                after.last().chop(1);
                after.append(suffix);
            } else {
                before.append(prefix);
                after.append(suffix);
            }
            // Empty after a step that cannot share, so that the next one opens its own
            // parentheses.
            sharedJoin = join;
        }
        // The text of this step holds only the marker; from here on just its kind and flags are
        // used, and asLeft puts other text in.
        sofar = step;
    }
    sofar.sql = joinedChain(before, head, after);
    return sofar;
}

// The operator of a step written "(" chain " op " operand ")", when SQLite reads a run of it
// from the left; empty otherwise.
QString ExpressionEmitter::leftAssociativeJoin(const QString& prefix, const QString& suffix)
{
    static const auto* joins = new QStringList{QStringLiteral(" + "),  QStringLiteral(" - "),   QStringLiteral(" * "),
                                               QStringLiteral(" || "), QStringLiteral(" AND "), QStringLiteral(" OR ")};
    // A prefix of exactly "(" means the chain stands bare on the left. Inside a helper call or
    // after a minus, as in "(jet_num(", dropping the inner parentheses would change what the call
    // or the sign applies to.
    if (prefix != QLatin1String("(") || !suffix.endsWith(QLatin1Char(')'))) return {};
    for (const QString& join : *joins) {
        if (suffix.startsWith(join)) return join;
    }
    return {};
}

// The prefixes were gathered from the inside out and so are written in reverse, the suffixes as
// they came: a / b / c on numbers gives "jet_div(jet_div(", "a", ", b)", ", c)".
QString ExpressionEmitter::joinedChain(const QStringList& before, const QString& head, const QStringList& after)
{
    QString sql;
    for (auto it = before.crbegin(); it != before.crend(); ++it) sql += *it;
    sql += head;
    for (const QString& piece : after) sql += piece;
    return sql;
}

// Comparison and + get their operands as they are, because what they do depends on the kinds. The
// other operators work on numbers only, so both sides are converted first.
Emitted ExpressionEmitter::combine(const QString& op, Emitted a, Emitted b) const
{
    if (op == QLatin1String("AND") || op == QLatin1String("OR")) return logical(op, a, b);
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String(">")
        || op == QLatin1String("<=") || op == QLatin1String(">="))
        return comparison(op, a, b);
    if (op == QLatin1String("+")) return addition(a, b);
    return arithmetic(op, asNumber(a), asNumber(b));
}

Emitted ExpressionEmitter::logical(const QString& op, const Emitted& a, const Emitted& b)
{
    Emitted result = truth(QStringLiteral("(%1 %2 %3)").arg(a.sql, op, b.sql));
    result.aggregate = anyAggregate({&a, &b});
    return result;
}

// "x = Null" and "x <> Null" ask whether x is Null, as the routines mean them.
Emitted ExpressionEmitter::comparison(const QString& op, Emitted a, Emitted b) const
{
    const bool equality = op == QLatin1String("=") || op == QLatin1String("<>");
    // Decided by the kind, so it applies to a Null written in the statement; a field that happens
    // to hold Null is compared the usual SQL way.
    if (equality && (a.type == ValueType::Null || b.type == ValueType::Null)) {
        const Emitted& other = a.type == ValueType::Null ? b : a;
        Emitted result =
            truth(QStringLiteral("(%1 IS %2NULL)").arg(other.sql, op == QLatin1String("<>") ? "NOT " : ""));
        result.aggregate = other.aggregate;
        return result;
    }
    reconcile(a, b);
    // One explicit COLLATE is enough, since SQLite uses it for the comparison whichever side it is
    // on. Where one side is numeric none is added.
    const bool asTexts = isTextual(a.type) && isTextual(b.type);
    Emitted result = truth(QStringLiteral("(%1 %2 %3)").arg(a.sql, op, asTexts ? collated(b) : b.sql));
    result.aggregate = anyAggregate({&a, &b});
    return result;
}

// When one side is a number or a date and the other a text, the text is read as one, as Jet
// does (a text that is none is a type mismatch).
void ExpressionEmitter::reconcile(Emitted& a, Emitted& b) const
{
    // Only a known Text is converted. An Unknown value, such as a parameter, is compared as it is
    // bound.
    if (isNumeric(a.type) && b.type == ValueType::Text)
        b = convertedLike(b, a.type);
    else if (isNumeric(b.type) && a.type == ValueType::Text)
        a = convertedLike(a, b.type);
}

// A text next to a date is read as a date, next to any other numeric kind as a Double. The field
// is dropped, because the value no longer has its type.
Emitted ExpressionEmitter::convertedLike(const Emitted& value, ValueType like) const
{
    Emitted converted = value;
    converted.field.reset();
    if (like == ValueType::Date) {
        converted.sql = QStringLiteral("%1(%2)").arg(helper("todate"), value.sql);
        converted.type = ValueType::Date;
    } else {
        converted.sql = QStringLiteral("%1(%2)").arg(helper("num"), value.sql);
        converted.type = ValueType::Double;
    }
    return converted;
}

// A date is held as a number and would otherwise be joined or matched as that number. Other kinds
// go to the helper as they are.
Emitted ExpressionEmitter::asText(const Emitted& value) const
{
    if (value.type != ValueType::Date) return value;
    Emitted text = made(QStringLiteral("%1(%2)").arg(helper("datetext"), value.sql), ValueType::Text);
    text.aggregate = value.aggregate;
    return text;
}

// Null is passed through with its kind, because arithmetic looks for it after this conversion and
// then writes plain NULL.
Emitted ExpressionEmitter::asNumber(const Emitted& value) const
{
    if (isNumeric(value.type) || value.type == ValueType::Null) return value;
    Emitted number = made(QStringLiteral("%1(%2)").arg(helper("num"), value.sql), ValueType::Double);
    number.aggregate = value.aggregate;
    return number;
}

// a & b & c: one call, so that Null counts as an empty text throughout. SQLite takes a limited
// number of arguments in one call (127 unless built otherwise), so a longer chain is folded into
// calls of calls, which join to the same text: an inner call of Nulls only gives Null, which the
// outer one counts as empty.
Emitted ExpressionEmitter::concatenation(const Expr& e)
{
    constexpr qsizetype argumentsPerCall = 100;
    QStringList parts;
    bool aggregate = false;
    for (const ExprPtr& operand : e.args) {
        const Emitted part = asText(value(operand));
        aggregate = aggregate || part.aggregate;
        parts.append(part.sql);
    }
    const auto call = [this](const QStringList& arguments) {
        return QStringLiteral("%1(%2)").arg(helper("concat"), arguments.join(QLatin1String(", ")));
    };
    // Each round divides the number of parts by a hundred: 250 operands become three calls of 100,
    // 100 and 50, which the outer call then joins.
    while (parts.size() > argumentsPerCall) {
        QStringList calls;
        for (qsizetype first = 0; first < parts.size(); first += argumentsPerCall)
            calls.append(call(parts.mid(first, argumentsPerCall)));
        parts = std::move(calls);
    }
    Emitted result = made(call(parts), ValueType::Text);
    result.aggregate = aggregate;
    return result;
}

// + adds numbers and dates, joins two texts, and decides by the values when the kinds are
// known only at run time.
Emitted ExpressionEmitter::addition(Emitted a, Emitted b) const
{
    Emitted result;
    // The kind stays Null as well as the text, so that further steps of the chain also come out as
    // NULL.
    if (a.type == ValueType::Null || b.type == ValueType::Null) {
        result = made(QStringLiteral("NULL"), ValueType::Null);
    } else if (a.type == ValueType::Text && b.type == ValueType::Text) {
        result = made(QStringLiteral("(%1 || %2)").arg(a.sql, b.sql), ValueType::Text);
    } else if ((a.type == ValueType::Unknown || a.type == ValueType::Text)
               && (b.type == ValueType::Unknown || b.type == ValueType::Text)) {
        // At least one side is Unknown here, two Texts having been taken above, so the result is
        // Unknown too and the next + in the chain decides by its values again.
        result = made(QStringLiteral("%1(%2, %3)").arg(helper("add"), a.sql, b.sql), ValueType::Unknown);
    } else {
        // One side is numeric, which settles that this is a sum: a text on the other side is read
        // as a number, and a date plus a text gives a Date.
        a = asNumber(a);
        b = asNumber(b);
        result = made(QStringLiteral("(%1 + %2)").arg(a.sql, b.sql), arithmeticType(a.type, b.type));
    }
    result.aggregate = anyAggregate({&a, &b});
    return result;
}

Emitted ExpressionEmitter::arithmetic(const QString& op, const Emitted& a, const Emitted& b) const
{
    Emitted result;
    if (a.type == ValueType::Null || b.type == ValueType::Null) {
        result = made(QStringLiteral("NULL"), ValueType::Null);  // Null in arithmetic gives Null
    } else if (op == QLatin1String("-")) {
        // The difference of two dates is a number of days, not a date; a date less a number is
        // still a date.
        const bool daysBetween = a.type == ValueType::Date && b.type == ValueType::Date;
        result = made(QStringLiteral("(%1 - %2)").arg(a.sql, b.sql),
                      daysBetween ? ValueType::Double : arithmeticType(a.type, b.type));
    } else if (op == QLatin1String("*")) {
        // A product with a date in it is no longer a date, though arithmeticType calls it one.
        const ValueType type = arithmeticType(a.type, b.type);
        result =
            made(QStringLiteral("(%1 * %2)").arg(a.sql, b.sql), type == ValueType::Date ? ValueType::Double : type);
    } else {
        static const auto* helpers = new QList<QPair<QString, const char*>>{{QStringLiteral("/"), "div"},
                                                                            {QStringLiteral("\\"), "intdiv"},
                                                                            {QStringLiteral("MOD"), "mod"},
                                                                            {QStringLiteral("^"), "pow"}};
        for (const auto& [symbol, name] : *helpers) {
            if (symbol == op) {
                const bool whole = op == QLatin1String("\\") || op == QLatin1String("MOD");
                result = made(QStringLiteral("%1(%2, %3)").arg(helper(name), a.sql, b.sql),
                              whole ? ValueType::Integer : ValueType::Double);
            }
        }
    }
    result.aggregate = anyAggregate({&a, &b});
    return result;
}

Emitted ExpressionEmitter::between(const Expr& e)
{
    Emitted subject = value(e.args[0]);
    Emitted low = value(e.args[1]);
    Emitted high = value(e.args[2]);
    // The subject may change in the first call and is then used so in the second: a text between 1
    // and 5 is wrapped in the number helper once, and is already numeric when it meets the upper
    // bound.
    reconcile(subject, low);
    reconcile(subject, high);
    // The collation on the subject holds for both bounds, as SQLite reads BETWEEN as two
    // comparisons with the subject on the left.
    const bool asTexts = isTextual(subject.type) && isTextual(low.type) && isTextual(high.type);
    Emitted result =
        truth(QStringLiteral("(%1 %2BETWEEN %3 AND %4)")
                  .arg(asTexts ? collated(subject) : subject.sql, e.negated ? "NOT " : "", low.sql, high.sql));
    result.aggregate = anyAggregate({&subject, &low, &high});
    return result;
}

Emitted ExpressionEmitter::inList(const Expr& e)
{
    Emitted subject = value(e.args[0]);
    QList<Emitted> items;
    for (int i = 1; i < e.args.size(); ++i) {
        Emitted item = value(e.args[i]);
        reconcile(subject, item);
        items.append(item);
    }
    // Looked at only after the loop above, because a numeric item may have turned a text subject
    // into a number. One item that is not textual is enough to leave the collation out.
    bool asTexts = isTextual(subject.type);
    QStringList sqlItems;
    for (const Emitted& item : items) {
        asTexts = asTexts && isTextual(item.type);
        sqlItems.append(item.sql);
    }
    // SQLite compares an IN list by the collation of the left operand alone, so that is where it
    // has to stand.
    Emitted result = truth(QStringLiteral("(%1 %2IN (%3))")
                               .arg(asTexts ? collated(subject) : subject.sql, e.negated ? "NOT " : "",
                                    sqlItems.join(QLatin1String(", "))));
    result.aggregate = subject.aggregate;
    return result;
}

Emitted ExpressionEmitter::inQuery(const Expr& e)
{
    const Emitted subject = value(e.args[0]);
    const EmittedQuery query = subquery(e);
    // The values are compared with one column, so a query with more or fewer is refused here with
    // Jet's error number.
    if (query.columns.size() != 1) {
        expressionError(3306, errorMessage(3306, e.source()));
    }
    const bool asTexts = isTextual(subject.type) && isTextual(query.columns[0].value.type);
    Emitted result = truth(QStringLiteral("(%1 %2IN (%3))")
                               .arg(asTexts ? collated(subject) : subject.sql, e.negated ? "NOT " : "", query.sql));
    result.aggregate = subject.aggregate;
    return result;
}

Emitted ExpressionEmitter::like(const Expr& e)
{
    const Emitted subject = asText(value(e.args[0]));
    const Emitted pattern = asText(value(e.args[1]));
    // Written with the jet_ name whatever the emitter's mode. The call counts as a condition, so
    // used as a value its 1 for a match becomes -1.
    const QString call = QStringLiteral("jet_like(%1, %2)").arg(subject.sql, pattern.sql);
    Emitted result = truth(e.negated ? QStringLiteral("(NOT %1)").arg(call) : call);
    result.aggregate = anyAggregate({&subject, &pattern});
    return result;
}

// The emitter's scope goes along as the outer one, so that the inner query can name fields of this
// statement.
EmittedQuery ExpressionEmitter::subquery(const Expr& e)
{
    if (!subqueries_)
        expressionError(errSyntaxInExpression,
                        QStringLiteral("Alikyselyä ei voi käyttää tässä: '%1'.").arg(e.source()));
    return subqueries_->subquery(*e.query, scope_);
}

Emitted ExpressionEmitter::function(const Expr& e)
{
    const SqlFunction* known = findFunction(e.name);
    if (!known) expressionError(3085, errorMessage(3085, e.name));
    // A star in place of arguments fits Count only; otherwise the number of arguments has to lie
    // within the function's limits, which the code below relies on when it reads the first one.
    const bool argumentsFit = e.star ? QLatin1String(known->jetName) == QLatin1String("Count")
                                     : (e.args.size() >= known->minArguments && e.args.size() <= known->maxArguments);
    if (!argumentsFit) {
        expressionError(errSyntaxInExpression,
                        QStringLiteral("Funktiolla on väärä määrä argumentteja kyselyn "
                                       "lausekkeessa '%1'.")
                            .arg(e.source()));
    }
    // Aggregates come first because they use the helper name in their own way. After them an empty
    // helper name marks the functions written as plain SQL.
    if (known->aggregate) return aggregate(e, *known);
    if (QLatin1String(known->helper).isEmpty()) return builtIn(e, QString::fromLatin1(known->jetName));
    QStringList arguments;
    QList<Emitted> emitted;
    for (int i = 0; i < e.args.size(); ++i) {
        Emitted argument = value(e.args[i]);
        // One letter for each argument, t for one read as text; arguments past the end of the
        // letters are left as they are.
        const bool wantsText = i < int(qstrlen(known->arguments)) && known->arguments[i] == 't';
        if (wantsText) argument = asText(argument);
        arguments.append(argument.sql);
        emitted.append(argument);
    }
    // A date reaches the helper as a bare number, so a last argument of 1 or 0 tells it whether
    // the first one was a date.
    if (known->dateFlag)
        arguments.append(emitted[0].type == ValueType::Date ? QStringLiteral("1") : QStringLiteral("0"));
    ValueType type = known->type;
    // Such a function gives back the kind it was given: a Date stays a Date and an Integer an
    // Integer, while a text or a parameter counts as a Double.
    if (known->result == SqlFunction::Result::Numeric)
        type = isNumeric(emitted[0].type) ? emitted[0].type : ValueType::Double;
    Emitted result =
        made(QStringLiteral("%1(%2)").arg(helper(known->helper), arguments.join(QLatin1String(", "))), type);
    for (const Emitted& argument : emitted) result.aggregate = result.aggregate || argument.aggregate;
    return result;
}

// IIf, Nz and IsNull are SQL of their own; IIf evaluates only the branch it gives.
Emitted ExpressionEmitter::builtIn(const Expr& e, const QString& name)
{
    if (name == QLatin1String("IsNull")) {
        const Emitted operand = value(e.args[0]);
        Emitted result = truth(QStringLiteral("(%1 IS NULL)").arg(operand.sql));
        result.aggregate = operand.aggregate;
        return result;
    }
    if (name == QLatin1String("IIf")) {
        // The test stays a condition for CASE WHEN, while the branches are values, so a comparison
        // given as a branch comes out as -1 or 0.
        const Emitted test = condition(e.args[0]);
        const Emitted yes = value(e.args[1]);
        const Emitted no = value(e.args[2]);
        Emitted result = made(QStringLiteral("(CASE WHEN %1 THEN %2 ELSE %3 END)").arg(test.sql, yes.sql, no.sql),
                              commonType(yes.type, no.type));
        result.aggregate = anyAggregate({&test, &yes, &no});
        return result;
    }
    // Nz: Null becomes the second argument, or a zero or an empty text after the first's kind.
    const Emitted subject = value(e.args[0]);
    // Without a second argument a numeric kind falls back to 0, dates and Booleans included, and
    // anything else to an empty text.
    const QString fallback = e.args.size() > 1 ? value(e.args[1]).sql
                                               : (isNumeric(subject.type) ? QStringLiteral("0") : QStringLiteral("''"));
    Emitted result = made(QStringLiteral("coalesce(%1, %2)").arg(subject.sql, fallback), subject.type);
    result.aggregate = subject.aggregate;
    return result;
}

Emitted ExpressionEmitter::aggregate(const Expr& e, const SqlFunction& info)
{
    // The flag is set only while an argument is being written, so Sum(Max(x)) is refused while
    // Sum(x) + Max(x) is not.
    if (insideAggregate_) expressionError(3096, errorMessage(3096, e.source()));
    const QString name = QString::fromLatin1(info.helper);
    Emitted result;
    if (e.star) {
        result = made(QStringLiteral("count(*)"), ValueType::Integer);
    } else {
        insideAggregate_ = true;
        Emitted argument = value(e.args[0]);
        insideAggregate_ = false;
        QString sql = argument.sql;
        // Sums and averages read texts as numbers through the helper. The smallest and largest
        // text are found in Finnish order, which SQLite takes from the collation of the argument.
        if (name == QLatin1String("sum") || name == QLatin1String("avg"))
            sql = asNumber(argument).sql;
        else if (name == QLatin1String("min") || name == QLatin1String("max"))
            sql = collated(argument);
        const QString call = info.nativeAggregate ? name : QLatin1String("jet_") + name;
        ValueType type = info.type;
        if (info.result == SqlFunction::Result::FirstArgument)
            type = argument.type;
        else if (info.result == SqlFunction::Result::Numeric)
            type = isNumeric(argument.type) ? argument.type : ValueType::Double;
        result = made(QStringLiteral("%1(%2)").arg(call, sql), type);
        // The result is one of the field's own values, so the definition goes along and a Text
        // field of 30 gives a column of 30 rather than 255.
        if (info.result == SqlFunction::Result::FirstArgument) result.field = argument.field;
    }
    result.aggregate = true;
    return result;
}

// Jet converts a value to the field's type when it stores it: a date into a text field reads
// D.M.YYYY, a number uses the decimal comma, a text into a date or number field is read as one.
Emitted ExpressionEmitter::storedAs(const Emitted& value, const FieldDef& target) const
{
    // Stays null where the value can be stored as it stands; it is then returned unchanged, its
    // field included.
    const char* conversion = nullptr;
    const ValueType from = value.type;
    switch (valueType(target.type)) {
    case ValueType::Text:
        // Texts, whole numbers and Booleans pass as they are: only a date or a possible fraction
        // needs its text written Jet's way.
        if (from == ValueType::Date)
            conversion = "datetext";
        else if (from == ValueType::Double || from == ValueType::Unknown)
            conversion = "text";
        break;
    case ValueType::Date:
        // A number going into a date field is already in the form dates are held in.
        if (from == ValueType::Text || from == ValueType::Unknown) conversion = "todate";
        break;
    case ValueType::Integer:
        // Dates and Doubles are made whole here too, not only texts; a Boolean already is a whole
        // number.
        if (from != ValueType::Integer && from != ValueType::Boolean && from != ValueType::Null) conversion = "towhole";
        break;
    case ValueType::Boolean:
        if (from != ValueType::Boolean && from != ValueType::Null) conversion = "tobool";
        break;
    default:
        // Currency, Single and Double fields: any numeric kind fits as it is, and only what may be
        // a text is read as a number.
        if (from == ValueType::Text || from == ValueType::Unknown) conversion = "num";
        break;
    }
    if (!conversion) return value;
    Emitted converted = value;
    converted.sql = QStringLiteral("%1(%2)").arg(helper(conversion), value.sql);
    converted.type = valueType(target.type);
    // The value now has the target's kind, so the definition of the field it was read from no
    // longer describes it.
    converted.field.reset();
    return converted;
}

}  // namespace jet::sql
