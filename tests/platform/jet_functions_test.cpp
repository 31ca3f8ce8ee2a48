#include "platform/jet/collation.h"
#include "platform/jet/functions.h"
#include "platform/vb/error.h"
#include "support/cputime.h"

#include <cstring>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QRandomGenerator>

using namespace jet;

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

}  // namespace

TEST(FinnishCollation, IgnoresCaseAndPutsÅÄÖAfterZ)
{
    const struct {
        const char* a;
        const char* b;
        int order;
    } cases[] = {
        {"abc", "ABC", 0},    {"Äijä", "äIJÄ", 0}, {"z", "å", -1}, {"å", "ä", -1},    {"ä", "ö", -1},
        {"Zeta", "Äijä", -1}, {"ö", "ø", -1},      {"e", "é", -1}, {"v", "w", -1},    {"a", "ab", -1},
        {"a b", "ab", -1},    {"10", "9", -1},     {"", "a", -1},  {"Örn", "orn", 1},
    };
    for (const auto& c : cases) {
        const QString a = QString::fromUtf8(c.a);
        const QString b = QString::fromUtf8(c.b);
        EXPECT_EQ(sign(compareFinnish(a, b)), c.order) << c.a << " / " << c.b;
        EXPECT_EQ(sign(compareFinnish(b, a)), -c.order) << c.b << " / " << c.a;
    }
}

// Plain texts are compared without the collator; a control character, which the collator
// ignores, sends the same pair through it, and both ways must agree.
TEST(FinnishCollation, ShortcutForPlainTextsAgreesWithTheCollator)
{
    const QString alphabet = QStringLiteral(" 09aAbBmMzZ");
    QRandomGenerator random(7);
    auto text = [&] {
        QString s;
        for (int n = int(random.bounded(5)); n > 0; --n) s += alphabet[int(random.bounded(alphabet.size()))];
        return s;
    };
    for (int i = 0; i < 3000; ++i) {
        const QString a = text();
        const QString b = text();
        const QString viaCollator = QChar(1);
        EXPECT_EQ(sign(compareFinnish(a, b)), sign(compareFinnish(a + viaCollator, b + viaCollator)))
            << a.toStdString() << " / " << b.toStdString();
    }
}

TEST(JetLike, MatchesJetPatterns)
{
    const struct {
        const char* value;
        const char* pattern;
        bool matches;
    } cases[] = {
        {"Äijälä Oy", "ä*", true}, {"äijälä oy", "*OY", true}, {"abc", "a?c", true},   {"ac", "a?c", false},
        {"a1c", "a#c", true},      {"abc", "a#c", false},      {"b", "[a-c]", true},   {"ä", "[a-z]", false},
        {"ä", "[a-ö]", true},      {"Ä", "[!a-z]", true},      {"B", "[abc]", true},   {"d", "[!abc]", true},
        {"*", "[*]", true},        {"x", "[*]", false},        {"a-", "a[-]", true},   {"ab", "a[]b", true},
        {"abc", "*b*", true},      {"abc", "*d*", false},      {"", "*", true},        {"", "?", false},
        {"aXbXc", "a*b*c", true},  {"abc", "ABC", true},       {"abcd", "abc", false},
        // The end after the last * fitted first: shorter texts, sets, digits and folded letters.
        {"b", "*ab", false},       {"ab", "a*ab", false},      {"Firma 7 Oy", "*# [n-p]Y", true},
        {"Firma 7 Ab", "*# [n-p]Y", false}, {"Äijä", "*Ä", true}, {"Äijö", "*j?", true},
    };
    for (const auto& c : cases) {
        const LikePattern pattern(QString::fromUtf8(c.pattern));
        EXPECT_EQ(pattern.matches(QString::fromUtf8(c.value)), c.matches) << c.value << " Like " << c.pattern;
        // As SQLite hands a stored text over: ASCII read byte by byte, anything else as UTF-8.
        EXPECT_EQ(pattern.matchesUtf8(c.value, int(std::strlen(c.value))), c.matches)
            << c.value << " Like " << c.pattern << " (UTF-8)";
    }
}

TEST(JetLike, UnclosedSetIsAnInvalidPattern)
{
    try {
        LikePattern(QStringLiteral("a[bc"));
        FAIL() << "no error";
    } catch (const vb::Error& e) {
        EXPECT_EQ(e.number(), 93);
    }
}

// The collation is what SQLite sorts and compares with once a connection has it.
TEST(JetFunctions, ConnectionSortsWithTheFinnishCollation)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    registerJetFunctions(db);
    sqlite3_exec(db, "CREATE TABLE t (x TEXT COLLATE FINNISH); INSERT INTO t VALUES ('ö'), ('A'), ('z'), ('å'), ('a')",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT group_concat(x, '') FROM (SELECT x FROM t ORDER BY x, rowid)", -1, &statement,
                       nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))),
              QStringLiteral("Aazåö"));
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

TEST(JetFunctions, ErrorOfAFunctionComesBackWithItsNumber)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    registerJetFunctions(db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT jet_div(1, 0), jetnull_div(1, 0)", -1, &statement, nullptr);
    EXPECT_EQ(sqlite3_step(statement), SQLITE_ERROR);
    const std::optional<vb::Error> error = functionError(QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_finalize(statement);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->number(), 11);
    EXPECT_EQ(error->description(), vb::errorText(11));
    EXPECT_FALSE(functionError(QStringLiteral("no such table: x")));
    sqlite3_close(db);
}

// Stars before a letter that never comes: the matcher must not try every way to share the
// text among the stars.
TEST(JetLike, ManyStarsTakeTimeInProportionToTheLengths)
{
    const QString value(255, QLatin1Char('a'));
    const qint64 start = threadCpuMs();
    EXPECT_FALSE(LikePattern(QStringLiteral("*****b")).matches(value));
    EXPECT_TRUE(LikePattern(QStringLiteral("*a*a*a*a*a")).matches(value));
    EXPECT_FALSE(LikePattern(QStringLiteral("*a*[]*a*?#")).matches(value));
    // Every way of sharing the text would take billions of steps; a linear match takes microseconds.
    EXPECT_LT(threadCpuMs() - start, 1000);
}

// A pattern of a megabyte is read once and matched against each value in time that grows with
// the lengths, whatever it is made of: a run of stars is not walked again for every value.
TEST(JetLike, AMegabytePatternTakesTimeInProportionToItsLength)
{
    const qsizetype megabyte = 1 << 20;
    const struct {
        QString pattern;
        bool matches;
        int rows;
    } cases[] = {
        {QString(megabyte, u'a'), false, 1000},
        {QString(megabyte, u'*'), true, 20000},
        {QString(megabyte, u'?'), false, 1000},
        {QStringLiteral("[a]").repeated(megabyte / 3), false, 1000},
        {QStringLiteral("*a").repeated(megabyte / 2), false, 1000},
        {QStringLiteral("[]").repeated(megabyte / 2) + u'N' + u'*', true, 1000},
    };
    const qint64 start = threadCpuMs();
    for (const auto& c : cases) {
        const LikePattern pattern(c.pattern);
        for (int row = 0; row < c.rows; ++row)
            ASSERT_EQ(pattern.matches(QStringLiteral("Nimi %1 Oy").arg(row)), c.matches) << c.pattern.left(8).toStdString();
    }
    EXPECT_LT(threadCpuMs() - start, 10000);
}

// & joins texts as they are, numbers in their regional form, and leaves Nulls out; only Nulls
// give Null.
TEST(JetFunctions, JoinTakesEachKindOfArgument)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    registerJetFunctions(db);
    const struct {
        const char* arguments;
        const char* joined;  // nullptr for Null
    } cases[] = {
        {"'', '4000'", "4000"}, {"'a', NULL, 'b'", "ab"}, {"'', NULL", ""},    {"NULL, NULL", nullptr},
        {"'ä', 'b'", "äb"},     {"'x', 2.5", "x2,5"},     {"1, 'a'", "1a"},     {"'a', x'62'", "ab"},
    };
    for (const auto& c : cases) {
        sqlite3_stmt* statement = nullptr;
        const QByteArray sql = QByteArray("SELECT jet_concat(") + c.arguments + ")";
        ASSERT_EQ(sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr), SQLITE_OK) << c.arguments;
        ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW) << c.arguments;
        if (c.joined) {
            EXPECT_EQ(sqlite3_column_type(statement, 0), SQLITE_TEXT) << c.arguments;
            EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), c.joined) << c.arguments;
        } else {
            EXPECT_EQ(sqlite3_column_type(statement, 0), SQLITE_NULL) << c.arguments;
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}
