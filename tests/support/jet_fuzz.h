#pragma once
// One input of the Jet translator's fuzz target, shared by the fuzz program in bench/ and the
// test that replays the inputs once found to fail. The input is tried as a statement over a
// fixed schema, as a recordset's criteria and as a Like pattern (its first line) against a
// text (the rest). A statement the dialect refuses is fine; a crash, a hang, or emitted SQL
// that is not one statement with every comment mark and semicolon inside quotes is not.
#include "platform/jet/collation.h"
#include "platform/jet/translate.h"
#include "platform/vb/error.h"

#include <QByteArray>
#include <QString>

namespace jetfuzz {

// What is wrong with an SQLite statement as text: a comment or a second statement outside the
// quotes, a quote or a parenthesis not closed. Empty when nothing is.
inline QString sqlShapeProblem(const QString& sql)
{
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const qsizetype close = sql.indexOf(c, i + 1);
            if (close < 0) return QStringLiteral("unclosed quote");
            i = close;  // a doubled quote reopens at once
            continue;
        }
        const QStringView two = QStringView(sql).mid(i, 2);
        if (two == QLatin1String("--") || two == QLatin1String("/*")) return QStringLiteral("comment at %1").arg(i);
        if (c == QLatin1Char(';')) return QStringLiteral("second statement at %1").arg(i);
        depth += c == QLatin1Char('(') ? 1 : (c == QLatin1Char(')') ? -1 : 0);
        if (depth < 0) return QStringLiteral("unbalanced ')' at %1").arg(i);
    }
    return depth == 0 ? QString() : QStringLiteral("unbalanced '('");
}

inline QList<jet::FieldDef> fuzzFields()
{
    using jet::DaoType;
    return {{QStringLiteral("Tunniste"), DaoType::Text, 255}, {QStringLiteral("Nimi"), DaoType::Text, 50},
            {QStringLiteral("Summa"), DaoType::Double, 8},    {QStringLiteral("Pvm"), DaoType::Date, 8},
            {QStringLiteral("Maara"), DaoType::Long, 4},      {QStringLiteral("Maksettu"), DaoType::Boolean, 1}};
}

// Two tables of those fields; no other file is ever opened.
class FuzzSchema : public jet::SchemaInfo {
public:
    std::optional<QList<jet::FieldDef>> tableFields(const QString& table, const QString&) const override
    {
        const std::optional<Table> found = findTable(table, {});
        return found ? std::optional(found->fields) : std::nullopt;
    }

    std::optional<Table> findTable(const QString& table, const QString& file) const override
    {
        if (!file.isEmpty()) return std::nullopt;
        for (const char* name : {"Laskut", "Rivit"}) {
            if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return Table{QString::fromLatin1(name), fuzzFields()};
        }
        return std::nullopt;
    }
};

inline QString translatedProblem(const QStringList& statements)
{
    for (const QString& sql : statements) {
        const QString problem = sqlShapeProblem(sql);
        if (!problem.isEmpty()) return problem + QStringLiteral(" in: ") + sql.left(400);
    }
    return {};
}

// Empty when the input passes, else what went wrong.
inline QString runInput(const QByteArray& input)
{
    const QString text = QString::fromUtf8(input);
    QString problem;
    try {
        problem = translatedProblem(jet::translate(text, FuzzSchema()).statements);
    } catch (const vb::Error&) {}
    if (!problem.isEmpty()) return problem;
    try {
        problem = translatedProblem({jet::translateExpression(text, fuzzFields())});
    } catch (const vb::Error&) {}
    if (!problem.isEmpty()) return problem;
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    try {
        jet::LikePattern(text.left(lineEnd)).matches(lineEnd < 0 ? QString() : text.mid(lineEnd + 1));
    } catch (const vb::Error&) {}
    return {};
}

}  // namespace jetfuzz
