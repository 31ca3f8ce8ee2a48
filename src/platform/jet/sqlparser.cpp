/*
 * Reads one text of Jet SQL by recursive descent and builds the syntax tree that other code
 * translates. The text is tokenized once; the parser then moves an index forward over the tokens,
 * looking at most two ahead and not backing up. Statement methods call query and expression
 * methods, and these call each other for subqueries and parentheses, sharing the index, a
 * parameter count and a nesting depth. Expression methods form a ladder from OR down to single
 * operands, where each step reads its operands with the next tighter one. Whatever cannot be read
 * ends the parse with a thrown vb::Error.
 */
#include "platform/jet/sqlparser.h"

#include "platform/jet/errors.h"
#include "platform/jet/sqltokenizer.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>

namespace jet::sql {

namespace {

// The engine's error numbers for a syntax error, by where it was met.
enum Clause {
    // fail() uses these values both to look up the description and as the number of the thrown
    // error, so changing one changes what callers see. The same mistake gets a different number by
    // clause: a missing table name is 3134 in INSERT but 3144 in UPDATE.
    InExpression = 3075,
    InFrom = 3131,
    InInsert = 3134,
    InUpdate = 3144,
    InDelete = 3128,
    InOrderBy = 3138,
    InSelect = 3141,
    AfterEnd = 3142,
    InCreateTable = 3290,
    InFieldDefinition = 3292,
    InAlterTable = 3293,
    InDrop = 3295,
    InCreateIndex = 3289,
    NoStatement = 3129,
};

// Words that never name a field or table without brackets.
const char* const reservedWords[] = {
    "SELECT",      "FROM",  "WHERE",  "GROUP",  "BY",     "HAVING", "ORDER",  "UNION",   "ALL",     "DISTINCT",
    "DISTINCTROW", "TOP",   "INTO",   "AS",     "ON",     "JOIN",   "INNER",  "LEFT",    "RIGHT",   "OUTER",
    "AND",         "OR",    "NOT",    "XOR",    "EQV",    "IMP",    "MOD",    "LIKE",    "BETWEEN", "IN",
    "IS",          "NULL",  "INSERT", "UPDATE", "DELETE", "SET",    "VALUES", "CREATE",  "ALTER",   "DROP",
    "TABLE",       "INDEX", "EXISTS", "ASC",    "DESC",   "TRUE",   "FALSE",  "PERCENT",
};

// Words the grammar uses but this list lacks, such as UNIQUE, COLUMN, CONSTRAINT or FULL, still
// pass as plain names. Adding a word here makes existing statements that use it unbracketed fail.
bool isReserved(const Token& token)
{
    for (const char* word : reservedWords) {
        if (token.isKeyword(word)) return true;
    }
    return false;
}

// Returned as a pointer to a mutable Expr so that the caller can fill in operands before the node
// is handed on as an ExprPtr.
std::shared_ptr<Expr> node(Expr::Kind kind)
{
    auto e = std::make_shared<Expr>();
    e->kind = kind;
    return e;
}

// The value is kept as text whatever its type: a date as its serial number, True as "-1".
std::shared_ptr<Expr> literal(ValueType type, const QString& text)
{
    auto e = node(Expr::Kind::Literal);
    e->literalType = type;
    e->text = text;
    return e;
}

// Holds the state of one pass over one text. The entry functions below create a parser, call one
// public method and drop it, so a depth left uneven by an exception has no later effect.
class Parser {
public:
    explicit Parser(const QString& text) : text_(text), tokens_(tokenize(text)) {}

    // Accepts a single closing semicolon; a second one, or another statement after it, fails with
    // AfterEnd. The parameter count is read last, once the whole statement has been gone through.
    ParsedStatement statement()
    {
        Statement result = statementBody();
        acceptSymbol(";");
        expectEnd();
        return {std::move(result), parameterCount_};
    }

    // Unlike statement(), this takes no closing semicolon and does not hand back the number of
    // parameters.
    ExprPtr standaloneExpression()
    {
        ExprPtr e = expression();
        expectEnd();
        return e;
    }

    QList<OrderItem> standaloneOrderList()
    {
        QList<OrderItem> items = orderList();
        expectEnd();
        return items;
    }

private:
    // ---- token access ----

    const Token& peek(int ahead = 0) const { return tokens_[qMin(index_ + ahead, int(tokens_.size()) - 1)]; }

    // Stays on the last token instead of running past it, so peek() remains valid at the end. The
    // returned reference also outlives later calls, since the token list is not changed after
    // construction; primary() relies on this when it takes a token and then reads its text.
    const Token& take()
    {
        const Token& token = peek();
        if (index_ < tokens_.size() - 1) ++index_;
        return token;
    }

    // Moves on only when the word matches, so callers can try alternatives in turn and an optional
    // word costs nothing when absent.
    bool acceptKeyword(const char* keyword)
    {
        if (!peek().isKeyword(keyword)) return false;
        take();
        return true;
    }

    bool acceptSymbol(const char* symbol)
    {
        if (!peek().isSymbol(symbol)) return false;
        take();
        return true;
    }

    void expectKeyword(const char* keyword, Clause clause)
    {
        if (!acceptKeyword(keyword)) fail(clause, QStringLiteral("odotettiin %1").arg(QLatin1String(keyword)));
    }

    void expectSymbol(const char* symbol, Clause clause)
    {
        if (!acceptSymbol(symbol)) fail(clause, QStringLiteral("odotettiin '%1'").arg(QLatin1String(symbol)));
    }

    // Catches clauses out of order too: in SELECT a WHERE b = 1 FROM t, select() stops at FROM,
    // and the error comes from here.
    void expectEnd()
    {
        if (peek().kind != Token::Kind::End) fail(AfterEnd, QString());
    }

    // The message names the token not yet taken, so call this before taking the offending one;
    // otherwise it points at its successor.
    [[noreturn]] void fail(Clause clause, const QString& detail) const
    {
        QString message = vb::errorDescription(clause) + QStringLiteral(" kohdassa '%1'").arg(peek().display());
        if (!detail.isEmpty()) message += QStringLiteral(" (%1)").arg(detail);
        throw vb::Error(clause, message + QLatin1Char('.'));
    }

    // For syntax that is recognized but refused. It raises the same error number as a plain syntax
    // error in that clause, with a detail naming the token.
    [[noreturn]] void unsupported(Clause clause) const
    {
        fail(clause, QStringLiteral("'%1' ei ole tuettu").arg(peek().display()));
    }

    // A table, field or alias name: a word that is not reserved, or a [bracketed name].
    std::optional<QString> acceptName()
    {
        const Token& token = peek();
        if (token.kind == Token::Kind::Name || (token.kind == Token::Kind::Word && !isReserved(token))) {
            take();
            return token.text;
        }
        return std::nullopt;
    }

    QString expectName(Clause clause)
    {
        if (auto name = acceptName()) return *name;
        fail(clause, QStringLiteral("odotettiin nimeä"));
    }

    // Marks e as written from the token startToken up to the last token taken.
    ExprPtr spanned(const std::shared_ptr<Expr>& e, int startToken) const
    {
        // Call this once the node's last token has been taken, because the end comes from the
        // token before the current index. The offsets count in the whole parsed text, which is
        // stored with the node so they can be resolved later.
        e->statement = text_;
        e->begin = tokens_[startToken].position;
        // qMax keeps the end from falling before the start when nothing has been taken since
        // startToken.
        e->end = tokens_[qMax(startToken, index_ - 1)].end;
        return e;
    }

    // One level deeper into an expression or a query; past maxNesting the engine refuses the
    // statement as too complex, before the recursion can exhaust the stack.
    void enter()
    {
        if (++depth_ > maxNesting) throw vb::Error(errQueryTooComplex, errorMessage(errQueryTooComplex));
    }
    // Gives levels back after a successful read; prefix runs and operator chains return several at
    // once.
    void leave(int levels = 1) { depth_ -= levels; }

    // ---- statements ----

    Statement statementBody()
    {
        // SELECT is only looked at, since select() expects to take it itself; the other verbs are
        // taken here and their methods begin with the next word.
        if (peek().isKeyword("SELECT")) return query();
        if (acceptKeyword("INSERT")) return insertStatement();
        if (acceptKeyword("UPDATE")) return updateStatement();
        if (acceptKeyword("DELETE")) return deleteStatement();
        if (acceptKeyword("CREATE")) return createStatement();
        if (acceptKeyword("ALTER")) return alterStatement();
        if (acceptKeyword("DROP")) return dropStatement();
        fail(NoStatement, QString());
    }

    // Without a column list, columns stays empty. One row of VALUES is read, and its length is not
    // compared with the column list here. A second row after a comma is left over and fails in
    // expectEnd().
    InsertStatement insertStatement()
    {
        InsertStatement insert;
        expectKeyword("INTO", InInsert);
        insert.table = expectName(InInsert);
        if (acceptSymbol("(")) {
            do insert.columns.append(expectName(InInsert));
            while (acceptSymbol(","));
            expectSymbol(")", InInsert);
        }
        if (peek().isKeyword("SELECT")) {
            insert.query = query();
        } else if (acceptKeyword("VALUES")) {
            expectSymbol("(", InInsert);
            insert.values = expressionList();
            expectSymbol(")", InInsert);
        } else {
            fail(InInsert, QStringLiteral("expected SELECT or VALUES"));
        }
        return insert;
    }

    UpdateStatement updateStatement()
    {
        UpdateStatement update;
        update.table = expectName(InUpdate);
        // An alias or a join after the table name ends up here and is refused by naming that
        // token.
        if (!peek().isKeyword("SET")) unsupported(InUpdate);
        take();
        do {
            QString field = expectName(InUpdate);
            if (acceptSymbol(".")) {
                // A qualifier must be the updated table itself, compared without regard to case;
                // it is then dropped, and the assignment keeps the bare field name.
                if (field.compare(update.table, Qt::CaseInsensitive) != 0)
                    fail(InUpdate, QStringLiteral("'%1' ei ole päivitettävä taulu").arg(field));
                field = expectName(InUpdate);
            }
            // Taking the first = here keeps it out of the expression, so SET a = b = 1 stores in a
            // the result of comparing b with 1.
            expectSymbol("=", InUpdate);
            update.assignments.append({field, expression()});
        } while (acceptSymbol(","));
        if (acceptKeyword("WHERE")) update.where = expression();
        return update;
    }

    // Reads DELETE FROM t, DELETE * FROM t and DELETE t.* FROM t into the same result.
    DeleteStatement deleteStatement()
    {
        DeleteStatement del;
        // Until FROM has been read, del.table holds the qualifier written before .*, which must
        // name the same table as FROM. It is then replaced by the name as FROM spells it.
        if (!acceptSymbol("*") && !peek().isKeyword("FROM")) {
            del.table = expectName(InDelete);
            expectSymbol(".", InDelete);
            expectSymbol("*", InDelete);
        }
        expectKeyword("FROM", InDelete);
        const QString table = expectName(InDelete);
        if (!del.table.isEmpty() && del.table.compare(table, Qt::CaseInsensitive) != 0)
            fail(InDelete, QStringLiteral("'%1' ei ole taulu, josta poistetaan").arg(del.table));
        del.table = table;
        if (acceptKeyword("WHERE")) del.where = expression();
        return del;
    }

    Statement createStatement()
    {
        if (acceptKeyword("TABLE")) return createTable();
        // UNIQUE is taken before it is known that INDEX follows, so CREATE UNIQUE TABLE is refused
        // at the word TABLE.
        const bool unique = acceptKeyword("UNIQUE");
        if (!acceptKeyword("INDEX")) unsupported(InCreateTable);
        CreateIndexStatement index;
        index.unique = unique;
        index.name = expectName(InCreateIndex);
        expectKeyword("ON", InCreateIndex);
        index.table = expectName(InCreateIndex);
        expectSymbol("(", InCreateIndex);
        do {
            const QString column = expectName(InCreateIndex);
            const bool descending = acceptKeyword("DESC");
            // ASC is the default order and is taken without being recorded.
            if (!descending) acceptKeyword("ASC");
            index.columns.append({column, descending});
        } while (acceptSymbol(","));
        expectSymbol(")", InCreateIndex);
        // Refused here so that the error names the index clause; left alone, WITH would fail later
        // as text after the end of the statement.
        if (peek().isKeyword("WITH")) unsupported(InCreateIndex);
        return index;
    }

    CreateTableStatement createTable()
    {
        CreateTableStatement create;
        create.table = expectName(InCreateTable);
        expectSymbol("(", InCreateTable);
        do create.fields.append(fieldDefinition());
        while (acceptSymbol(","));
        expectSymbol(")", InCreateTable);
        return create;
    }

    // name type [(size)] [NOT NULL]
    FieldDef fieldDefinition()
    {
        // Neither word is reserved, so without this check expectName() would take it for the name
        // of a field.
        if (peek().isKeyword("CONSTRAINT") || peek().isKeyword("PRIMARY")) unsupported(InFieldDefinition);
        const QString name = expectName(InFieldDefinition);
        if (peek().kind != Token::Kind::Word)
            fail(InFieldDefinition, QStringLiteral("odotettiin kentän '%1' tyyppiä").arg(name));
        const Token typeToken = take();
        // -1 tells fieldFromJetType that no size was written.
        int size = -1;
        if (acceptSymbol("(")) {
            if (peek().kind != Token::Kind::Number)
                fail(InFieldDefinition, QStringLiteral("odotettiin kentän '%1' kokoa").arg(name));
            size = take().text.toInt();
            expectSymbol(")", InFieldDefinition);
        }
        std::optional<FieldDef> field = fieldFromJetType(name, typeToken.text, size);
        // Thrown directly because the type has already been taken, and fail() would name the token
        // after it. Passing both texts to one arg() call fills the placeholders in a single pass,
        // so a % sequence inside the type or field name is not replaced in turn.
        if (!field) {
            throw vb::Error(InFieldDefinition,
                            QStringLiteral("Syntaksivirhe kentän määrityksessä: kentän '%2' tyyppi '%1'.")
                                .arg(typeToken.text, name));
        }
        if (acceptKeyword("NOT")) {
            expectKeyword("NULL", InFieldDefinition);
            field->required = true;
        }
        return *field;
    }

    // Makes one change per statement, adding or dropping a single field; the word COLUMN is
    // optional in both forms.
    AlterTableStatement alterStatement()
    {
        AlterTableStatement alter;
        expectKeyword("TABLE", InAlterTable);
        alter.table = expectName(InAlterTable);
        if (acceptKeyword("ADD")) {
            acceptKeyword("COLUMN");
            alter.addField = fieldDefinition();
        } else if (acceptKeyword("DROP")) {
            acceptKeyword("COLUMN");
            alter.dropColumn = expectName(InAlterTable);
        } else {
            unsupported(InAlterTable);
        }
        return alter;
    }

    // A table is dropped by its name alone, while an index also needs ON and its table.
    Statement dropStatement()
    {
        if (acceptKeyword("TABLE")) return DropTableStatement{expectName(InDrop)};
        if (!acceptKeyword("INDEX")) unsupported(InDrop);
        DropIndexStatement drop;
        drop.name = expectName(InDrop);
        expectKeyword("ON", InDrop);
        drop.table = expectName(InDrop);
        return drop;
    }

    // ---- queries ----

    QueryPtr query()
    {
        enter();
        auto q = std::make_shared<Query>();
        q->selects.append(select());
        while (acceptKeyword("UNION")) {
            // One entry is added for each UNION, so unionAll[i] tells how selects[i + 1] joins
            // what precedes it: A UNION ALL B UNION C gives three selects and the flags true,
            // false.
            q->unionAll.append(acceptKeyword("ALL"));
            q->selects.append(select());
        }
        // select() does not read ORDER BY, so the order found here belongs to the whole union and
        // not to its last SELECT.
        if (acceptKeyword("ORDER")) {
            expectKeyword("BY", InOrderBy);
            q->orderBy = orderList();
        }
        leave();
        return q;
    }

    // Takes the clauses in one fixed order, each optional after the item list; even FROM may be
    // absent. The first word that does not fit is left for the caller to accept or refuse.
    Select select()
    {
        Select s;
        expectKeyword("SELECT", InSelect);
        if (acceptKeyword("DISTINCT"))
            s.quantifier = Select::Quantifier::Distinct;
        else if (acceptKeyword("DISTINCTROW"))
            s.quantifier = Select::Quantifier::DistinctRow;
        else
            acceptKeyword("ALL");
        if (acceptKeyword("TOP")) {
            // The text is checked for a decimal point before conversion, so TOP 2.5 is an error
            // and not a number cut short.
            if (peek().kind != Token::Kind::Number || peek().text.contains(QLatin1Char('.')))
                fail(InSelect, QStringLiteral("TOP vaatii kokonaisluvun"));
            s.top = take().text.toLongLong();
            if (peek().isKeyword("PERCENT")) unsupported(InSelect);
        }
        do s.items.append(selectItem());
        while (acceptSymbol(","));
        if (acceptKeyword("INTO")) {
            s.intoTable = expectName(InSelect);
            if (peek().isKeyword("IN")) unsupported(InSelect);
        }
        if (acceptKeyword("FROM")) {
            do s.from.append(joinedSource());
            while (acceptSymbol(","));
        }
        if (acceptKeyword("WHERE")) s.where = expression();
        if (acceptKeyword("GROUP")) {
            expectKeyword("BY", InSelect);
            s.groupBy = expressionList();
        }
        if (acceptKeyword("HAVING")) s.having = expression();
        return s;
    }

    // A star leaves the item without an expression: * alone also has an empty qualifier, while t.*
    // keeps t in starQualifier.
    SelectItem selectItem()
    {
        SelectItem item;
        if (acceptSymbol("*")) return item;
        // This has to be decided before expression() runs, since column() would take the name and
        // the dot and then fail at the star.
        if ((peek().kind == Token::Kind::Name || peek().kind == Token::Kind::Word) && peek(1).isSymbol(".")
            && peek(2).isSymbol("*")) {
            item.starQualifier = take().text;
            take();
            take();
            return item;
        }
        item.expr = expression();
        if (acceptKeyword("AS")) item.alias = expectName(InSelect);
        return item;
    }

    // Serves both the ORDER BY of a query and an order list parsed on its own. An item is
    // ascending unless DESC follows it.
    QList<OrderItem> orderList()
    {
        QList<OrderItem> items;
        do {
            OrderItem item;
            item.expr = expression();
            if (acceptKeyword("DESC"))
                item.descending = true;
            else
                acceptKeyword("ASC");
            items.append(item);
        } while (acceptSymbol(","));
        return items;
    }

    // Joins group from the left: a INNER JOIN b ON x LEFT JOIN c ON y becomes a LEFT join whose
    // left side is the join of a and b. The right side is a single source, so a join there needs
    // parentheses.
    TableRefPtr joinedSource()
    {
        TableRefPtr left = singleSource();
        while (true) {
            QString joinType;
            if (acceptKeyword("INNER")) {
                joinType = QStringLiteral("INNER");
            } else if (acceptKeyword("LEFT")) {
                joinType = QStringLiteral("LEFT");
                acceptKeyword("OUTER");
            } else if (acceptKeyword("RIGHT")) {
                joinType = QStringLiteral("RIGHT");
                // JOIN has to stay in this test. After a table without an alias, singleSource()
                // takes FULL or CROSS as the alias, as neither is reserved, and it is the
                // following JOIN that raises the error.
                acceptKeyword("OUTER");
            } else if (peek().isKeyword("JOIN") || peek().isKeyword("FULL") || peek().isKeyword("CROSS")) {
                fail(InFrom, QStringLiteral("liitos on INNER, LEFT tai RIGHT"));
            } else {
                return left;
            }
            expectKeyword("JOIN", InFrom);
            auto join = std::make_shared<TableRef>();
            join->kind = TableRef::Kind::Join;
            join->joinType = joinType;
            join->left = left;
            join->right = singleSource();
            expectKeyword("ON", InFrom);
            join->on = expression();
            left = join;
        }
    }

    // Reads a named table, a derived table or a parenthesized join. The first two may carry an
    // alias, with or without AS.
    TableRefPtr singleSource()
    {
        auto ref = std::make_shared<TableRef>();
        if (acceptSymbol("(")) {
            if (peek().isKeyword("SELECT")) {
                ref->kind = TableRef::Kind::Derived;
                ref->derived = query();
                expectSymbol(")", InFrom);
            } else {
                // Nested parentheses recurse through joinedSource() without passing expression()
                // or query(), so the depth has to be counted here as well.
                enter();
                TableRefPtr inner = joinedSource();
                expectSymbol(")", InFrom);
                leave();
                // The inner tree is returned unchanged: parentheses only decide the grouping, and
                // no alias is read after them.
                return inner;
            }
        } else {
            ref->name = expectName(InFrom);
            // Names another database file for this one table; the alias, if there is one, follows
            // the file.
            if (acceptKeyword("IN")) {
                if (peek().kind != Token::Kind::String)
                    fail(InFrom, QStringLiteral("IN vaatii tietokantatiedoston nimen lainausmerkeissä"));
                ref->file = take().text;
            }
        }
        // The bare alias is possible because words that may follow a source, such as ON, WHERE and
        // LEFT, are reserved and acceptName() leaves them alone.
        if (acceptKeyword("AS"))
            ref->alias = expectName(InFrom);
        else if (auto alias = acceptName())
            ref->alias = *alias;
        return ref;
    }

    // ---- expressions, loosest binding first ----

    QList<ExprPtr> expressionList()
    {
        QList<ExprPtr> list;
        do list.append(expression());
        while (acceptSymbol(","));
        return list;
    }

    // Entry to the ladder for a complete expression; parentheses, list items and clauses come back
    // through it, and each such step costs one level.
    ExprPtr expression()
    {
        enter();
        ExprPtr e = orExpression();
        // These bind looser than OR, so they can only be met once the OR chain has ended. Checking
        // here names the operator as unsupported instead of leaving it for a less fitting error.
        if (peek().isKeyword("XOR") || peek().isKeyword("EQV") || peek().isKeyword("IMP")) unsupported(InExpression);
        leave();
        return e;
    }

    // A chain of operators of one precedence, read from the left without recursion. Operands
    // joined by the same operator go into one node; where the operator changes, the chain so
    // far becomes the first operand of a new node, which counts as one level of nesting.
    class Chain {
    public:
        // start: the first operand's first token.
        Chain(Parser& parser, int start, ExprPtr first) : parser_(parser), start_(start), result_(std::move(first)) {}
        // Returns the levels on a normal return and when an operand throws. A copy would return
        // them twice, hence the deleted copy operations.
        ~Chain() { parser_.leave(levels_); }
        Chain(const Chain&) = delete;
        Chain& operator=(const Chain&) = delete;

        // With one operator the operands collect in a flat node: a + b + c has three arguments and
        // costs one level. In a + b - c the + node becomes the first argument of a - node, costing
        // two.
        void add(const QString& op, ExprPtr operand)
        {
            if (!node_ || node_->op != op) {
                parser_.enter();
                ++levels_;
                node_ = node(Expr::Kind::Binary);
                node_->op = op;
                node_->args = {result_};
                // From here result_ and node_ are the same object, so operands appended through
                // node_ show up in the result.
                result_ = node_;
            }
            node_->args.append(std::move(operand));
            // Repeated after each operand so that the span grows with the chain.
            parser_.spanned(node_, start_);
        }

        // Any other node built around the chain so far.
        void wrap(const std::shared_ptr<Expr>& outer)
        {
            parser_.enter();
            ++levels_;
            // Later operands must not go into the node now enclosed. In a = b IS NULL = c, keeping
            // it would add c to the inner comparison; the reset starts a new one around the IS
            // NULL test.
            node_.reset();
            result_ = parser_.spanned(outer, start_);
        }

        const ExprPtr& result() const { return result_; }

    private:
        Parser& parser_;
        int start_;
        int levels_ = 0;
        std::shared_ptr<Expr> node_;
        ExprPtr result_;
    };

    // The one of the operators that the next token is, or null.
    const char* nextOperator(std::initializer_list<const char*> operators)
    {
        const char* matched = nullptr;
        for (const char* op : operators) {
            if (peek().isKeyword(op) || peek().isSymbol(op)) matched = op;
        }
        return matched;
    }

    // Reads one precedence level: operands come from next, and a loop adds more for as long as an
    // operator of this level follows. A parenthesized operand comes back as a finished node, so (a
    // + b) + c is not flattened into a + b + c.
    template <class Next>
    ExprPtr leftAssociative(Next next, std::initializer_list<const char*> operators)
    {
        // Taken before the first operand is read, so that the span covers it, including an opening
        // parenthesis.
        const int start = index_;
        Chain chain(*this, start, (this->*next)());
        while (true) {
            const char* matched = nextOperator(operators);
            if (!matched) return chain.result();
            take();
            chain.add(QString::fromLatin1(matched), (this->*next)());
        }
    }

    ExprPtr orExpression() { return leftAssociative(&Parser::andExpression, {"OR"}); }
    ExprPtr andExpression() { return leftAssociative(&Parser::notExpression, {"AND"}); }

    // NOT stands above the comparisons, so NOT a = 1 negates the whole comparison.
    ExprPtr notExpression() { return prefixed({"NOT"}, &Parser::comparison); }

    // Prefix operators (NOT, or signs), however many, read without recursion; each counts as a
    // level of nesting.
    ExprPtr prefixed(std::initializer_list<const char*> operators, ExprPtr (Parser::*operand)())
    {
        QList<std::pair<int, QString>> prefixes;  // start token, operator
        while (true) {
            const char* matched = nextOperator(operators);
            if (!matched) break;
            enter();
            // Upper case makes "not" and "NOT" give the same operator in the tree.
            prefixes.append({index_, take().text.toUpper()});
        }
        ExprPtr e = (this->*operand)();
        // Built from the innermost outwards: in - + x the plus is applied to x first and the minus
        // to that. The spans begin at their own operator and share one end.
        for (auto it = prefixes.crbegin(); it != prefixes.crend(); ++it) {
            auto unary = node(Expr::Kind::Unary);
            unary->op = it->second;
            unary->args = {e};
            e = spanned(unary, it->first);
        }
        leave(int(prefixes.size()));
        return e;
    }

    // Comparison operators and predicates such as LIKE or IS NULL share one precedence and apply
    // from left to right, in whatever mixture they come.
    ExprPtr comparison()
    {
        const int start = index_;
        Chain chain(*this, start, concatenation());
        while (true) {
            static const char* const comparators[] = {"=", "<>", "<", ">", "<=", ">="};
            bool compared = false;
            for (const char* op : comparators) {
                if (acceptSymbol(op)) {
                    chain.add(QString::fromLatin1(op), concatenation());
                    compared = true;
                    break;
                }
            }
            if (compared) continue;
            std::shared_ptr<Expr> predicate = predicateAfter(chain.result());
            // Neither a comparison nor a predicate follows, so the chain is complete.
            if (!predicate) return chain.result();
            chain.wrap(predicate);
        }
    }

    // x [NOT] BETWEEN a AND b, x [NOT] IN (...), x [NOT] LIKE p, x IS [NOT] NULL
    std::shared_ptr<Expr> predicateAfter(const ExprPtr& value)
    {
        // The tested value is the first argument in each form. The node has no span yet;
        // Chain::wrap() sets it, starting at the chain's first token.
        auto e = std::make_shared<Expr>();
        e->args = {value};
        if (acceptKeyword("IS")) {
            e->kind = Expr::Kind::IsNull;
            e->negated = acceptKeyword("NOT");
            expectKeyword("NULL", InExpression);
        } else {
            // NOT is taken only if a predicate word follows it. Otherwise it stays in place, no
            // predicate is reported, and the error falls on the NOT itself.
            const bool negated = peek().isKeyword("NOT")
                && (peek(1).isKeyword("BETWEEN") || peek(1).isKeyword("IN") || peek(1).isKeyword("LIKE"));
            if (negated) take();
            e->negated = negated;
            if (acceptKeyword("BETWEEN")) {
                e->kind = Expr::Kind::Between;
                // The bounds are read below the level of AND, which leaves that word to separate
                // them. In x BETWEEN 1 AND 2 AND y, the second AND is left for andExpression().
                e->args.append(concatenation());
                expectKeyword("AND", InExpression);
                e->args.append(concatenation());
            } else if (acceptKeyword("LIKE")) {
                e->kind = Expr::Kind::Like;
                e->args.append(concatenation());
            } else if (acceptKeyword("IN")) {
                expectSymbol("(", InExpression);
                if (peek().isKeyword("SELECT")) {
                    e->kind = Expr::Kind::InQuery;
                    e->query = query();
                } else {
                    e->kind = Expr::Kind::InList;
                    // The list goes after the tested value: x IN (1, 2) has the arguments x, 1, 2.
                    e->args.append(expressionList());
                }
                expectSymbol(")", InExpression);
            } else {
                return nullptr;
            }
        }
        return e;
    }

    // The order of these methods is the precedence: & binds loosest, then + and -, MOD, \, and *
    // with / tightest. In 7 MOD 2 * 3 the product is therefore formed first.
    ExprPtr concatenation() { return leftAssociative(&Parser::additive, {"&"}); }
    ExprPtr additive() { return leftAssociative(&Parser::modulo, {"+", "-"}); }
    ExprPtr modulo() { return leftAssociative(&Parser::integerDivision, {"MOD"}); }
    ExprPtr integerDivision() { return leftAssociative(&Parser::multiplicative, {"\\"}); }
    ExprPtr multiplicative() { return leftAssociative(&Parser::unary, {"*", "/"}); }

    // Negation binds looser than ^: -2^2 is -4.
    ExprPtr unary() { return prefixed({"-", "+"}, &Parser::power); }

    // Powers also group from the left: 2 ^ 3 ^ 2 collects 2, 3, 2 in one node in the order
    // written.
    ExprPtr power()
    {
        const int first = index_;
        Chain chain(*this, first, primary());
        while (acceptSymbol("^")) {
            const int start = index_;
            ExprPtr exponent;
            // The exponent is read below the sign level, so its sign needs separate handling. One
            // sign is accepted, as in 2 ^ -1; a second one fails in primary(). The sign covers
            // just this operand, not a further ^ after it.
            if (peek().isSymbol("-") || peek().isSymbol("+")) {
                auto negation = node(Expr::Kind::Unary);
                negation->op = take().text;
                negation->args = {primary()};
                exponent = spanned(negation, start);
            } else {
                exponent = primary();
            }
            chain.add(QStringLiteral("^"), exponent);
        }
        return chain.result();
    }

    // Reads a single operand, the tightest level. A word is tried as a constant, then as EXISTS,
    // then as a function, and last as a column, where the reserved words are refused.
    ExprPtr primary()
    {
        const int start = index_;
        const Token& token = peek();
        switch (token.kind) {
        case Token::Kind::Number: {
            // Converted before the token is taken, so that an error names the number itself; the
            // date below follows the same order.
            auto number = numberLiteral(token.text);
            take();
            return spanned(number, start);
        }
        case Token::Kind::String: take(); return spanned(literal(ValueType::Text, token.text), start);
        case Token::Kind::Date: {
            const std::optional<double> serial = dateLiteralSerial(token.text);
            if (!serial) fail(InExpression, QStringLiteral("ei päivämäärä"));
            take();
            // Seventeen significant digits bring back the same double when the text is read again.
            return spanned(literal(ValueType::Date, QString::number(*serial, 'g', 17)), start);
        }
        case Token::Kind::Symbol:
            if (acceptSymbol("(")) return parenthesized(start);
            if (acceptSymbol("?")) return spanned(parameter(), start);
            break;
        case Token::Kind::Word:
            if (auto constant = wordConstant(token)) {
                take();
                return spanned(constant, start);
            }
            // Has to precede the function test, since EXISTS followed by a parenthesis would
            // otherwise pass as a call.
            if (acceptKeyword("EXISTS")) return subquery(Expr::Kind::Exists, start);
            if (peek(1).isSymbol("("))  // Left( and Right( are functions, not joins
                return functionCall(start);
            return column(start);
        // A bracketed name is read as a column even when a parenthesis follows.
        case Token::Kind::Name: return column(start);
        case Token::Kind::End: break;
        }
        fail(InExpression, QString());
    }

    // Numbers the question marks from 1 in the order they are read, across subqueries too.
    std::shared_ptr<Expr> parameter()
    {
        auto e = node(Expr::Kind::Parameter);
        e->text = QString::number(++parameterCount_);
        return e;
    }

    // Jet reads a whole number beyond a Long as a Double; a number no Double holds is a
    // syntax error, as the engine gives it.
    std::shared_ptr<Expr> numberLiteral(const QString& text) const
    {
        bool isInteger = false;
        const qlonglong value = text.toLongLong(&isInteger);
        // 2147483647 stays an Integer with its text as written, while 2147483648 goes on as a
        // Double. A number with a decimal point does not convert to a whole number and goes the
        // same way.
        if (isInteger && value >= INT32_MIN && value <= INT32_MAX) return literal(ValueType::Integer, text);
        const double number = std::strtod(text.toLatin1().constData(), nullptr);
        if (!std::isfinite(number)) fail(InExpression, QStringLiteral("luku on sallitun alueen ulkopuolella"));
        return literal(ValueType::Double, QString::number(number, 'g', 17));
    }

    static std::shared_ptr<Expr> wordConstant(const Token& token)
    {
        if (token.isKeyword("NULL")) return literal(ValueType::Null, QStringLiteral("NULL"));
        if (token.isKeyword("TRUE")) return literal(ValueType::Boolean, QStringLiteral("-1"));
        if (token.isKeyword("FALSE")) return literal(ValueType::Boolean, QStringLiteral("0"));
        return nullptr;
    }

    // The opening parenthesis is already taken. No node is made for the parentheses: the tree
    // shape keeps the grouping, and the inner expression's span leaves them out.
    ExprPtr parenthesized(int start)
    {
        if (peek().isKeyword("SELECT")) return subquery(Expr::Kind::Subquery, start, false);
        ExprPtr inner = expression();
        expectSymbol(")", InExpression);
        return inner;
    }

    // Pass openParenthesis as false when the caller has already taken it. The start token lets the
    // span include that parenthesis or the word EXISTS.
    ExprPtr subquery(Expr::Kind kind, int start, bool openParenthesis = true)
    {
        if (openParenthesis) expectSymbol("(", InExpression);
        auto e = node(kind);
        e->query = query();
        expectSymbol(")", InExpression);
        return spanned(e, start);
    }

    // The caller has checked that a parenthesis follows the name. The name is not tested against
    // the reserved words, f(*) sets star instead of arguments, and f() leaves the arguments empty.
    ExprPtr functionCall(int start)
    {
        auto e = node(Expr::Kind::Function);
        e->name = take().text;
        take();  // (
        if (acceptSymbol("*")) {
            e->star = true;
        } else if (!peek().isSymbol(")")) {
            if (peek().isKeyword("DISTINCT") || peek().isKeyword("ALL")) unsupported(InExpression);
            e->args = expressionList();
        }
        expectSymbol(")", InExpression);
        return spanned(e, start);
    }

    ExprPtr column(int start)
    {
        auto e = node(Expr::Kind::Column);
        e->name = expectName(InExpression);
        if (acceptSymbol(".")) {
            // The first name turns out to be the qualifier once a dot follows. One dot is read; a
            // further one is left to the caller.
            e->qualifier = e->name;
            e->name = expectName(InExpression);
        }
        return spanned(e, start);
    }

    QString text_;
    QList<Token> tokens_;
    int index_ = 0;
    int parameterCount_ = 0;
    int depth_ = 0;
};

// Goes by the number of digits written, not by the value: 29 becomes 2029, 30 becomes 1930, and
// 0029 stays the year 29.
int expandedYear(int year, int digits)
{
    if (digits > 2) return year;
    return year < 30 ? 2000 + year : 1900 + year;
}

}  // namespace

// Throws vb::Error when the text is not one complete statement.
ParsedStatement parseStatement(const QString& statement)
{
    return Parser(statement).statement();
}

ExprPtr parseExpression(const QString& expression)
{
    return Parser(expression).standaloneExpression();
}

QList<OrderItem> parseOrderList(const QString& orderList)
{
    return Parser(orderList).standaloneOrderList();
}

// Gives nothing for a text that is no date or time, so the caller chooses the error. A date, a
// time or both may be written.
std::optional<double> dateLiteralSerial(const QString& text)
{
    // Compiled on the first call and kept for the rest of the run.
    static const auto* pattern = new QRegularExpression(
        QStringLiteral("^\\s*(?:(\\d{1,2})/(\\d{1,2})/(\\d{1,4})|(\\d{4})-(\\d{1,2})-(\\d{1,2}))?"
                       "\\s*(?:(\\d{1,2}):(\\d{1,2})(?::(\\d{1,2}))?\\s*(AM|PM)?)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern->match(text);
    // Both halves of the pattern are optional, so a blank text matches as well; the captured
    // lengths tell what was really there.
    const bool hasDate = m.hasMatch() && (m.capturedLength(1) > 0 || m.capturedLength(4) > 0);
    const bool hasTime = m.hasMatch() && m.capturedLength(7) > 0;
    if (!hasDate && !hasTime) return std::nullopt;
    // The day that date serials count from, used when only a time is written, so the result is
    // just the fraction of a day.
    QDate date(1899, 12, 30);
    if (m.capturedLength(1) > 0) {  // US order: month/day/year
        date = QDate(expandedYear(m.captured(3).toInt(), int(m.capturedLength(3))), m.captured(1).toInt(),
                     m.captured(2).toInt());
    } else if (hasDate) {
        date = QDate(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
    }
    // The parts are not swapped to make a date fit: 13/1/2020 has month 13 and is refused.
    if (!date.isValid()) return std::nullopt;
    int hour = m.captured(7).toInt();
    const QString half = m.captured(10).toUpper();
    if (!half.isEmpty()) {
        // With AM or PM the hour runs from 1 to 12, so 0:30 AM and 13:00 PM are refused. The
        // remainder turns 12 AM into 0 and leaves 12 PM at 12, while 1 PM becomes 13.
        if (hour < 1 || hour > 12) return std::nullopt;
        hour = hour % 12 + (half == QLatin1String("PM") ? 12 : 0);
    }
    // Parts not written are captured as empty texts and convert to 0, so a date alone falls at
    // midnight. An hour of 24 or a minute of 60 gives an invalid time and is refused.
    const QTime time(hour, m.captured(8).toInt(), m.captured(9).toInt());
    if (!time.isValid()) return std::nullopt;
    return vb::toDateSerial(QDateTime(date, time));
}

}  // namespace jet::sql
