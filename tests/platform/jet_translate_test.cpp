/*
 * Feeds Jet SQL to translate(), runs the SQLite statements it writes on a scratch file, and
 * compares the rows, field types or error numbers with the expected ones. The JetSql fixture plays
 * two parts: it is the SchemaInfo the translator asks about tables and fields, and it is the
 * engine that attaches the files a translation names, runs its statements and detaches them.
 * Results reach the checks through rows(), which flattens them into one line of text, or through
 * errorOf(), which turns a thrown vb::Error into a value. SetUp must have filled db_ first, and
 * the tests count on the order of its rows.
 */
#include "support/cputime.h"
#include "support/jet_fuzz.h"
#include "test_paths.h"

#include "platform/jet/functions.h"
#include "platform/jet/translate.h"
#include "platform/vb/datetime.h"
#include "platform/vb/error.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace jet;

namespace {

// Runs Jet statements through the translator on a real SQLite file with the Jet functions, and
// answers the translator's schema questions from that file.
class JetSql : public ::testing::Test, public SchemaInfo {
protected:
    // Builds the data through run(), so the translator already has to manage CREATE TABLE and
    // INSERT before a test body starts. The rows go in as 1, 2, 3, 10, 4, and many expected texts
    // without ORDER BY list them in that order. They hold two names that differ only in case, a
    // tie on 15.1.2024, a date with a time, Nulls in three fields, and Tunniste '10', which as
    // text sorts before '2'. Changing a row or its place changes expected results all over the
    // tests.
    void SetUp() override
    {
        db_ = openFile(path(QStringLiteral("main.db")));
        for (const char* statement : {
                 "CREATE TABLE Laskut (Tunniste TEXT(255), Nimi TEXT(255), Summa DOUBLE, Pvm DATETIME, "
                 "Tila TEXT(10), Maara LONG)",
                 "INSERT INTO Laskut VALUES ('1', 'Äijälä Oy', 100.5, #1/15/2024#, '1', 2)",
                 "INSERT INTO Laskut VALUES ('2', 'äijälä oy', 50, #2/1/2024#, '2', Null)",
                 "INSERT INTO Laskut VALUES ('3', 'Örn Ab', Null, Null, '3', 5)",
                 "INSERT INTO Laskut VALUES ('10', 'Aalto', 20.25, #12/31/2023 13:45:00#, '1', 7)",
                 "INSERT INTO Laskut VALUES ('4', 'zeta', 0, #1/15/2024#, '2', 1)",
                 "CREATE TABLE Rivit (Tunniste TEXT(255), Debet TEXT(255), Summa DOUBLE)",
                 "INSERT INTO Rivit VALUES ('1', '4000', 60)",
                 "INSERT INTO Rivit VALUES ('1', '4010', 40.5)",
                 "INSERT INTO Rivit VALUES ('2', '4000', 50)",
                 "INSERT INTO Rivit VALUES ('9', '4000', 1)",
                 "CREATE TABLE Tilit (Numero TEXT(255), Nimi TEXT(255))",
                 "INSERT INTO Tilit VALUES ('4000', 'Ostot')",
                 "CREATE TABLE [Avoimet-per-pvm] ([Myyjän nimi] TEXT(255), [Laskun pvm] DATETIME, [Kassa-ale] DOUBLE)",
                 "INSERT INTO [Avoimet-per-pvm] VALUES ('Äijä', #3/4/2024#, 1.5)",
                 "CREATE TABLE Yksi (N LONG)",
                 "INSERT INTO Yksi VALUES (1)",
             }) {
            // The list is read as UTF-8 because table, field and text values hold Ä, Ö and ä. A
            // statement that fails throws out of SetUp instead of leaving a half-filled file to
            // the test.
            run(QString::fromUtf8(statement));
        }
    }

    // Runs before dir_ is destroyed, so the file is closed by the time its directory is removed.
    // sqlite3_close refuses a connection with unfinished statements, which is why raw() finalizes
    // on its error path too.
    void TearDown() override { sqlite3_close(db_); }

    QString path(const QString& name) const { return dir_.filePath(name); }

    // SQLite keeps functions per connection, so each file opened here gets the Jet functions
    // registered anew; without them the translated SQL would name functions the engine does not
    // know. sqlite3_open creates the file when it is not there yet. The caller closes the
    // connection.
    static sqlite3* openFile(const QString& file)
    {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(file.toUtf8().constData(), &db), SQLITE_OK);
        sqlite3_exec(db, "PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);  // scratch files
        registerJetFunctions(db);
        return db;
    }

    // Asks findTable with an empty file name, so the answer always comes from db_. No value means
    // there is no such table, which the DROP TABLE checks rely on.
    std::optional<QList<FieldDef>> tableFields(const QString& table, const QString&) const override
    {
        const std::optional<Table> found = findTable(table, {});
        return found ? std::optional(found->fields) : std::nullopt;
    }

    // Reads the schema from the file at every call and keeps no cache, so a table that an earlier
    // statement created, altered or dropped is seen at once by the next translation.
    std::optional<Table> findTable(const QString& table, const QString& file) const override
    {
        // A table in another file is left to the lookup of the base class; the loop below knows
        // just the tables of db_.
        if (!file.isEmpty()) return SchemaInfo::findTable(table, file);
        for (const QVariantList& row :
             raw(db_, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
            // Qt does the comparing because SQLite folds case for ASCII letters alone, and
            // Tiliöintirivit has to find TILIÖINTIRIVIT. The table is returned under its stored
            // spelling, not under the one asked for.
            const QString name = row[0].toString();
            if (name.compare(table, Qt::CaseInsensitive) != 0) continue;
            Table found{name, {}};
            // In a table_info row, column 1 is the field's name and column 2 its declared type.
            // The result is dereferenced, so a table made in these tests has to declare types that
            // fieldFromDeclaredType knows.
            for (const QVariantList& column :
                 raw(db_, QStringLiteral("PRAGMA table_info(%1)").arg(quoteSqliteName(name))))
                found.fields.append(*fieldFromDeclaredType(column[1].toString(), column[2].toString()));
            return found;
        }
        return std::nullopt;
    }

    // The rows of an SQLite statement; a failure of a Jet function comes back as its vb::Error.
    static QList<QVariantList> raw(sqlite3* db, const QString& sql)
    {
        // A failed prepare leaves this null, so the throw below has nothing to finalize.
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            throw vb::Error(-1, QString::fromUtf8(sqlite3_errmsg(db)) + QStringLiteral(" in ") + sql);
        QList<QVariantList> rows;
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QVariantList row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) row.append(columnValue(statement, c));
            rows.append(row);
        }
        // Finalized before the result code is looked at, so no path leaves a statement open; an
        // open one would keep DETACH and sqlite3_close from working. The message of the failed
        // step stays on the connection and can still be read afterwards.
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE) {
            // A Jet function can hand SQLite nothing but a text when it fails. functionError reads
            // the error number back out of that text; a failure of the engine itself has none and
            // becomes error -1, with the SQL added so that the failing statement can be seen.
            const QString message = QString::fromUtf8(sqlite3_errmsg(db));
            if (const std::optional<vb::Error> error = functionError(message)) throw *error;
            throw vb::Error(-1, message + QStringLiteral(" in ") + sql);
        }
        return rows;
    }

    // Keeps SQLite's own storage class: a whole number stays a 64-bit integer and is not passed
    // through a double, which the overflow test needs to tell 9223372036854775807 from its
    // neighbours. NULL becomes an invalid QVariant, which isNull() recognizes later.
    static QVariant columnValue(sqlite3_stmt* statement, int column)
    {
        switch (sqlite3_column_type(statement, column)) {
        case SQLITE_NULL: return QVariant();
        case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT: return sqlite3_column_double(statement, column);
        default: return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
        }
    }

    // Runs every statement of the translation with its files attached, as the database does.
    QList<QVariantList> execute(const Translation& t)
    {
        // Attaching comes before the first statement because the SQL refers to the other files by
        // these aliases. The path is quoted as a text and the alias as a name, so blanks or quotes
        // in either do no harm.
        for (const Attachment& a : t.attachments)
            raw(db_, QStringLiteral("ATTACH DATABASE %1 AS %2").arg(quoteText(a.path), quoteSqliteName(a.alias)));
        QList<QVariantList> rows;
        try {
            // One Jet statement may become several SQLite statements. Each assignment replaces the
            // rows before it, so the caller gets what the last statement gave.
            for (const QString& sql : t.statements) rows = raw(db_, sql);
        } catch (...) {
            // The files are detached on failure as well; otherwise the alias would stay taken on
            // db_ and the next statement that attaches under it would fail.
            detach(t);
            throw;
        }
        detach(t);
        return rows;
    }

    void detach(const Translation& t)
    {
        for (const Attachment& a : t.attachments)
            raw(db_, QStringLiteral("DETACH DATABASE %1").arg(quoteSqliteName(a.alias)));
    }

    // For statements whose rows do not matter. Errors of the translation and of the execution both
    // pass through to the caller, so errorOf can wrap either kind.
    void run(const QString& jetSql) { execute(translate(jetSql, *this)); }

    // The rows as text: columns joined by ", ", rows by " | ", Null as "Null", a date column
    // as its date text.
    QString rows(const QString& jetSql)
    {
        // The translation is kept because it alone knows which columns are dates: in the file a
        // date is a plain number. fields.value(c) gives a default field when the list is shorter
        // than the row, so such a column is shown by its stored value.
        const Translation t = translate(jetSql, *this);
        QStringList lines;
        for (const QVariantList& row : execute(t)) {
            QStringList cells;
            for (int c = 0; c < row.size(); ++c)
                cells.append(cellText(row[c], t.fields.value(c).type == DaoType::Date));
            lines.append(cells.join(QLatin1String(", ")));
        }
        return lines.join(QLatin1String(" | "));
    }

    // Null is tested first, since an empty QVariant converts to 0.0 and would otherwise show as a
    // date or as 0. Doubles get 15 significant digits: 123456789012345 has exactly 15 and prints
    // in full, while 9007199254740993 has 16 and prints as 9.00719925474099e+15.
    static QString cellText(const QVariant& value, bool isDate)
    {
        if (value.isNull()) return QStringLiteral("Null");
        if (isDate) return vb::dateText(vb::fromDateSerial(value.toDouble()));
        if (value.typeId() == QMetaType::Double) return QString::number(value.toDouble(), 'g', 15);
        return value.toString();
    }

    // Returns number 0 when nothing was thrown, so a test that expects an error fails on the
    // number and does not need a check of its own. Exceptions of another type are not caught and
    // fail the test.
    template <class F>
    static vb::Error errorOf(F&& action)
    {
        try {
            action();
        } catch (const vb::Error& e) {
            return e;
        }
        return vb::Error(0, QStringLiteral("no error"));
    }

    QTemporaryDir dir_;
    sqlite3* db_ = nullptr;
};

// A statement, or in the function test a list of expressions, with the line rows() has to give for
// it. Both are UTF-8.
struct QueryCase {
    const char* sql;
    const char* expected;
};

}  // namespace

TEST_F(JetSql, QueriesGiveWhatJetGives)
{
    // Some results come from steps that are easy to miss. 5.5 Mod 2 is 0 because 5.5 rounds to 6
    // first. 1 + 2 & 3 is 33 because + binds tighter than &. TOP 2 by Pvm gives 3 rows:
    // 31.12.2023, then 15.1.2024, which two records share. For Tila '2', Avg(Maara) is 1 and not
    // 0.5, as the Null is left out of the count. The DISTINCT over five names gives 4, since
    // Äijälä Oy and äijälä oy are equal.
    const QueryCase cases[] = {
        // names in brackets with blanks, hyphens and ä; text literals in either quotes
        {"SELECT [Myyjän nimi], [Laskun pvm], [Kassa-ale] FROM [Avoimet-per-pvm]", "Äijä, 4.3.2024, 1.5"},
        {"SELECT Tunniste FROM Laskut WHERE Nimi = \"Aalto\"", "10"},
        {"SELECT 'it''s', \"say \"\"x\"\"\" FROM Yksi", "it's, say \"x\""},
        // #m/d/yyyy# is month first; a date with a time keeps it
        {"SELECT Tunniste FROM Laskut WHERE Pvm = #2/1/2024#", "2"},
        {"SELECT Tunniste FROM Laskut WHERE Pvm > #12/31/2023 12:00#", "1 | 2 | 10 | 4"},
        // a text compared with a date or a number is read as one
        {"SELECT Tunniste FROM Laskut WHERE Pvm >= '15.1.2024' AND Summa < '60,5'", "2 | 4"},
        // text compares without regard to case, ä and ö included, and sorts Å Ä Ö after Z
        {"SELECT Tunniste FROM Laskut WHERE Nimi = 'ÄIJÄLÄ OY'", "1 | 2"},
        {"SELECT Nimi FROM Laskut ORDER BY Nimi, Tunniste", "Aalto | zeta | Äijälä Oy | äijälä oy | Örn Ab"},
        {"SELECT Tunniste FROM Laskut WHERE Nimi > 'Z' ORDER BY Tunniste", "1 | 2 | 3 | 4"},
        {"SELECT Tunniste FROM Laskut WHERE Nimi Between 'a' And 'ZZ' ORDER BY Tunniste", "10 | 4"},
        {"SELECT Count(*) FROM (SELECT DISTINCT Nimi FROM Laskut)", "4"},
        {"SELECT Count(*) AS N FROM Laskut GROUP BY Nimi HAVING Count(*) > 1", "2"},
        // & joins texts with Null as empty, numbers with the decimal comma, dates as D.M.YYYY
        {"SELECT 'x' & Null & Summa & '/' & Pvm FROM Laskut WHERE Tunniste = '10'", "x20,25/31.12.2023 13:45:00"},
        {"SELECT 'x' & Summa & Pvm FROM Laskut WHERE Tunniste = '3'", "x"},
        {"SELECT Null & Null FROM Yksi", "Null"},
        {"SELECT 1 + 2 & 3, 'a' + 'b', 'a' + Null, '1' + 2 FROM Yksi", "33, ab, Null, 3"},
        {"SELECT Pvm + 1 & '' FROM Laskut WHERE Tunniste = '1'", "16.1.2024"},
        {"SELECT Pvm - #1/1/2024# FROM Laskut WHERE Tunniste = '1'", "14"},
        // operators: Mod and \ round first, / never truncates, ^ binds tighter than negation
        {"SELECT 7 Mod 3, 7 \\ 2, 5.5 Mod 2, 7 / 2, 2 ^ 10, -2 ^ 2, 2 + 3 * 4 FROM Yksi", "1, 3, 0, 3.5, 1024, -4, 14"},
        {"SELECT True, False, 1 = 1, 2 < 1, Not 0, Not True FROM Yksi", "-1, 0, -1, 0, -1, 0"},
        {"SELECT Tunniste FROM Laskut WHERE Not (Tila = '1') And Maara Is Not Null", "3 | 4"},
        {"SELECT Tunniste FROM Laskut WHERE Pvm Is Null Or IsNull(Maara)", "2 | 3"},
        {"SELECT Tunniste FROM Laskut WHERE Summa Between 20 And 60", "2 | 10"},
        {"SELECT Tunniste FROM Laskut WHERE Summa Not Between 20 And 60", "1 | 4"},
        {"SELECT Tunniste FROM Laskut WHERE Tila In ('1', '3')", "1 | 3 | 10"},
        {"SELECT Tunniste FROM Laskut WHERE Tila Not In ('1', '3')", "2 | 4"},
        {"SELECT Tunniste FROM Laskut WHERE Tunniste In (SELECT Tunniste FROM Rivit)", "1 | 2"},
        {"SELECT Tunniste FROM Laskut WHERE Exists (SELECT * FROM Rivit WHERE Rivit.Tunniste = Laskut.Tunniste "
         "AND Rivit.Summa > 55)",
         "1"},
        {"SELECT (SELECT Max(Pvm) FROM Laskut), Tunniste FROM Laskut WHERE Summa = (SELECT Max(Summa) FROM Laskut)",
         "1.2.2024, 1"},
        // Like: * ? # [..] [!..], case ignored for ä and ö too
        {"SELECT Tunniste FROM Laskut WHERE Nimi Like 'ä*'", "1 | 2"},
        {"SELECT Tunniste FROM Laskut WHERE Nimi Like '*OY'", "1 | 2"},
        {"SELECT Tunniste FROM Laskut WHERE Nimi Like '[a-c]*'", "10"},
        {"SELECT Tunniste FROM Laskut WHERE Nimi Like '[!a-z]*'", "1 | 2 | 3"},
        {"SELECT Tunniste FROM Laskut WHERE Tunniste Like '#'", "1 | 2 | 3 | 4"},
        {"SELECT Tunniste FROM Laskut WHERE Tunniste Not Like '?'", "10"},
        // TOP keeps rows that tie with the last one; DISTINCTROW repeats no record of the table shown
        {"SELECT TOP 1 Tunniste FROM Laskut ORDER BY Pvm DESC", "2"},
        {"SELECT Count(*) FROM (SELECT TOP 2 Tunniste FROM Laskut WHERE Pvm Is Not Null ORDER BY Pvm)", "3"},
        {"SELECT TOP 2 Tunniste FROM Laskut", "1 | 2"},
        {"SELECT DISTINCTROW Laskut.Tunniste FROM Laskut INNER JOIN Rivit ON Laskut.Tunniste = Rivit.Tunniste "
         "ORDER BY Laskut.Tunniste",
         "1 | 2"},
        {"SELECT Laskut.Tunniste FROM Laskut INNER JOIN Rivit ON Laskut.Tunniste = Rivit.Tunniste "
         "ORDER BY Laskut.Tunniste",
         "1 | 1 | 2"},
        // joins, nested in parentheses; a name two tables give is qualified
        {"SELECT Laskut.Tunniste, Rivit.Debet, Tilit.Nimi FROM (Laskut INNER JOIN Rivit ON Laskut.Tunniste = "
         "Rivit.Tunniste) LEFT JOIN Tilit ON Rivit.Debet = Tilit.Numero ORDER BY Rivit.Summa",
         "1, 4010, Null | 2, 4000, Ostot | 1, 4000, Ostot"},
        {"SELECT Rivit.Tunniste FROM Laskut RIGHT JOIN Rivit ON Laskut.Tunniste = Rivit.Tunniste "
         "WHERE Laskut.Nimi Is Null",
         "9"},
        {"SELECT Laskut.Nimi, Tilit.Nimi FROM Laskut, Tilit WHERE Laskut.Tunniste = '10'", "Aalto, Ostot"},
        {"SELECT L.Tunniste FROM Laskut AS L INNER JOIN (Rivit R INNER JOIN Tilit ON R.Debet = Tilit.Numero) "
         "ON L.Tunniste = R.Tunniste WHERE R.Summa > 55",
         "1"},
        // derived tables with and without a name; UNION removes duplicates the way = compares
        {"SELECT * FROM (SELECT Tila, Count(*) AS Lkm FROM Laskut GROUP BY Tila) WHERE Lkm > 1", "1, 2 | 2, 2"},
        {"SELECT D.N FROM (SELECT Count(*) AS N FROM Rivit) AS D", "4"},
        {"SELECT Count(*) FROM (SELECT Nimi FROM Laskut WHERE Tunniste = '1' UNION SELECT Nimi FROM Laskut "
         "WHERE Tunniste = '2')",
         "1"},
        {"SELECT Tila FROM Laskut WHERE Tunniste = '1' UNION ALL SELECT Tila FROM Laskut WHERE Tunniste = '10'",
         "1 | 1"},
        {"SELECT Tunniste AS T FROM Laskut WHERE Tila = '1' UNION SELECT Debet FROM Rivit ORDER BY T DESC",
         "4010 | 4000 | 10 | 1"},
        // grouping and the aggregates; the order of the rows read decides First and Last
        {"SELECT Tila, Sum(Summa) AS S, Count(*), Count(Summa), Avg(Maara), Min(Nimi), Max(Pvm) FROM Laskut "
         "GROUP BY Tila ORDER BY Tila",
         "1, 120.75, 2, 2, 4.5, Aalto, 15.1.2024 | 2, 50, 2, 2, 1, zeta, 1.2.2024 | "
         "3, Null, 1, 0, 5, Örn Ab, Null"},
        {"SELECT First(Tunniste), Last(Tunniste), First(Pvm) FROM Laskut", "1, 4, 15.1.2024"},
        {"SELECT Tila FROM Laskut GROUP BY Tila HAVING Sum(Summa) > 100", "1"},
        {"SELECT Tila, Max(Val(Tunniste)) FROM Laskut GROUP BY Tila ORDER BY Max(Val(Tunniste)) DESC",
         "1, 10 | 2, 4 | 3, 3"},
        {"SELECT Val('' & Tunniste) AS N, N * 2 AS M FROM Laskut WHERE M > 2 ORDER BY N",
         "2, 4 | 3, 6 | 4, 8 | 10, 20"},
        // the statements of the routines
        {"SELECT MIN(CDATE([Pvm])) FROM Laskut WHERE (Summa > 0) AND (Tila = '1' OR Tila = '2') "
         "AND IIF(ISDATE([Pvm]), TRUE, FALSE)",
         "31.12.2023 13:45:00"},
        {"SELECT Tunniste FROM Laskut WHERE [Pvm] BETWEEN DateValue('1.1.2024') AND DateValue('31.1.2024')", "1 | 4"},
        {"SELECT Tunniste FROM Laskut WHERE Trim('' & [Tila]) <> '' AND Val('' & [Maara]) <> 0 AND Maara <> NULL",
         "1 | 3 | 10 | 4"},
    };
    // The statements are all SELECTs, so none changes what a later case reads and cases may be
    // added or moved freely.
    for (const QueryCase& c : cases) EXPECT_EQ(rows(QString::fromUtf8(c.sql)).toStdString(), c.expected) << c.sql;
}

// The routines write "x <> NULL" for "x has a value" and "x = NULL" for "x has none"; this layer
// reads them so, where SQL would call both unknown.
TEST_F(JetSql, ComparingWithNullAsksWhetherThereIsAValue)
{
    // Row 3 is the one whose Summa is Null, so these two statements split the table between them.
    // In the third, a comparison by < keeps SQL's meaning: it is true for no row, and the And then
    // leaves nothing.
    EXPECT_EQ(rows("SELECT Tunniste FROM Laskut WHERE Summa <> NULL").toStdString(), "1 | 2 | 10 | 4");
    EXPECT_EQ(rows("SELECT Tunniste FROM Laskut WHERE Summa = NULL").toStdString(), "3");
    EXPECT_EQ(rows("SELECT Tunniste FROM Laskut WHERE NULL <> Pvm AND Summa < NULL").toStdString(), "");
}

TEST_F(JetSql, FunctionsFollowTheRunTime)
{
    // Fixes the time that Now() and Date() see, so the last case can expect 6.5.2024 7:08:09.
    vb::setClock([] { return QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9)); });
    // Val stops at the first character that cannot continue a number, and a comma is one:
    // Val('12,5abc') is 12, and Val(1.5) is 1 because the number's text is 1,5. Blanks are
    // skipped, so ' 1 2.5' is 12.5. Halves round to the even neighbour: 2.5 to 2, 3.5 to 4. Len
    // counts UTF-16 units, so the emoji adds 2. DateSerial(2024, 13, 0) is day 0 of January 2025,
    // which is 31.12.2024. IIf leaves 1 / 0 unevaluated when the condition picks the other branch.
    const QueryCase cases[] = {
        {"Val('12,5abc'), Val(' 1 2.5'), Val(Null), Val(1.5)", "12, 12.5, 0, 1"},
        {"Val('0042'), Val('123456789012345'), Val('9007199254740993'), Val(''), Val('7-1')",
         "42, 123456789012345, 9.00719925474099e+15, 0, 7"},
        {"CDate('15.1.2024'), DateValue('15.1.2024 13:00'), TimeValue('13:30') & ''", "15.1.2024, 15.1.2024, 13:30:00"},
        {"IsDate('31.2.2024'), IsDate('1.2.2024'), IsDate(Null), IsDate(#1/1/2024#), IsDate(5)", "0, -1, 0, -1, 0"},
        {"IIf(Null, 'a', 'b'), IIf(1 > 0, 'a', 1 / 0), Nz(Null, 5), Nz(Null) & '|', IsNull(Null)", "b, a, 5, |, -1"},
        {"Mid('abcdef', 2, 3), Mid$('abc', 5), Left('abc', 2), Right('abc', 2), Len('äö'), Len(Null)",
         "bcd, , ab, bc, 2, Null"},
        {"Len('abc'), Len(''), Len(12.5), Len(120), Len('a😀')", "3, 0, 4, 3, 3"},
        {"InStr('abcABC', 'C'), InStr(4, 'abcabc', 'b'), InStr(1, 'abc', 'B', 0), InStr(Null, 'a')", "3, 5, 0, Null"},
        {"'[' & Trim('  a b  ') & '|' & LTrim('  a ') & '|' & RTrim(' a  ') & ']', UCase('äö'), LCase('ÅÖ')",
         "[a b|a | a], ÄÖ, åö"},
        {"Format(1234.5, '0.00'), Format(#1/15/2024#, 'dd.mm.yyyy'), Format(#1/15/2024#), Format(0.5)",
         "1234,50, 15.01.2024, 15.1.2024, 0,5"},
        {"Int(-2.5), Fix(-2.5), Abs(-3), Round(2.5), Round(3.5), Round(0.125, 2)", "-3, -2, 3, 2, 4, 0.12"},
        {"Str(5), Str(-1.5), CStr(1.5), CStr(#1/15/2024#), CDbl('1,5'), CLng(2.5), CLng('3,5')",
         " 5, -1.5, 1,5, 15.1.2024, 1.5, 2, 4"},
        {"Year(#1/15/2024#), Month(#1/15/2024#), Day('15.1.2024'), Weekday(#1/15/2024#), Weekday(#1/15/2024#, 2)",
         "2024, 1, 15, 2, 1"},
        {"Hour(#1/1/2024 13:45:10#), Minute(#1/1/2024 13:45:10#), Second(#1/1/2024 13:45:10#)", "13, 45, 10"},
        {"DateSerial(2024, 13, 0), DateAdd('m', 1, #1/31/2024#), DateDiff('d', #1/1/2024#, #3/1/2024#)",
         "31.12.2024, 29.2.2024, 60"},
        {"Now(), Date(), Year(Date())", "6.5.2024 7:08:09, 6.5.2024, 2024"},
    };
    for (const QueryCase& c : cases) {
        // Yksi holds a single row, so a list of expressions comes back as one line without a row
        // separator.
        const QString sql = QStringLiteral("SELECT %1 FROM Yksi").arg(QString::fromUtf8(c.sql));
        EXPECT_EQ(rows(sql).toStdString(), c.expected) << c.sql;
    }
    // The clock belongs to vb and not to the fixture, so it would stay fixed for later tests in
    // the same process if it were not taken away here.
    vb::setClock({});
}

TEST_F(JetSql, ResultColumnsAreNamedAndTypedAsJetDoes)
{
    // Nimi comes from two tables, so both columns keep their table in the name. A column without a
    // name gets Expr and 1000 plus its position counted from 0: CDate(Pvm) stands at 3 and becomes
    // Expr1003, although the two before S and S itself took no such name. The statement is
    // translated but not run.
    const Translation t = translate(
        "SELECT Laskut.Nimi, Tilit.Nimi, Sum(Summa) AS S, CDate(Pvm), Count(*), "
        "Laskut.Nimi & '' FROM Laskut, Tilit GROUP BY Laskut.Nimi, Tilit.Nimi, Pvm",
        *this);
    QStringList names;
    for (const FieldDef& field : t.fields) names.append(field.name);
    EXPECT_EQ(names.join(',').toStdString(), "Laskut.Nimi,Tilit.Nimi,S,Expr1003,Expr1004,Expr1005");
    EXPECT_EQ(t.fields[0].type, DaoType::Text);
    EXPECT_EQ(t.fields[2].type, DaoType::Double);
    EXPECT_EQ(t.fields[3].type, DaoType::Date);
    EXPECT_EQ(t.fields[4].type, DaoType::Long);
}

TEST_F(JetSql, ActionStatementsConvertValuesToTheFieldsTypes)
{
    // One field of each kind that converts in its own way; the inserts below give each field a
    // value of a foreign type.
    run("CREATE TABLE Kohde (Teksti TEXT(20), Luku DOUBLE, Pvm DATETIME, Kpl LONG, Kylla YESNO)");
    // Traced by field: the date becomes the text 15.1.2024, '2,5' is read with a decimal comma as
    // 2.5, the text date becomes a date, 2.5 rounds to the even 2, and 5 is stored as -1, the
    // value of True. That -1 is what Kylla = True finds in the update further down.
    run("INSERT INTO Kohde (Teksti, Luku, Pvm, Kpl, Kylla) VALUES (#1/15/2024#, '2,5', '15.1.2024', 2.5, 5)");
    run("INSERT INTO Kohde VALUES (1.5, 'abc', CDate(''), '3,5', 0)");
    EXPECT_EQ(rows("SELECT Teksti, Luku, Pvm, Kpl, Kylla FROM Kohde").toStdString(),
              "15.1.2024, 2.5, 15.1.2024, 2, -1 | 1,5, Null, Null, 4, 0");

    // An update writes the same conversions; a value that does not convert is stored as Null.
    run("UPDATE Kohde SET Teksti = Pvm + 1 WHERE Kylla = True");
    // The first row's text 16.1.2024 is read as a date again. The second row's text is 1,5, no
    // date, and gives Null here, whereas CDate('xyz') in a SELECT raises 3464.
    run("UPDATE Kohde SET Pvm = CDate(Teksti)");
    EXPECT_EQ(rows("SELECT Teksti, Pvm FROM Kohde").toStdString(), "16.1.2024, 16.1.2024 | 1,5, Null");

    // DELETE * FROM removes the rows the condition names.
    run("DELETE * FROM Kohde WHERE Kpl = 4");
    EXPECT_EQ(rows("SELECT Count(*) FROM Kohde").toStdString(), "1");
    // The form with the table's name before the star; without a condition it empties the table.
    run("DELETE Kohde.* FROM Kohde");
    EXPECT_EQ(rows("SELECT Count(*) FROM Kohde").toStdString(), "0");
}

// INSERT INTO t SELECT puts each result column into the field of its name, whatever the order
// and number of fields, as when a 7-field posting table is copied back into its 8-field
// successor from the backup file.
TEST_F(JetSql, InsertSelectMatchesFieldsByName)
{
    // The source is a separate file written in plain SQLite, because run() works on db_ alone. Its
    // seven fields stand in another order than those of the target and lack Selite2.
    sqlite3* backup = openFile(path(QStringLiteral("vanha.kvo")));
    raw(backup,
        QStringLiteral("CREATE TABLE \"Tiliöintirivit\" (Laskuntunniste TEXT(255), \"Ostor kp\" TEXT(255), "
                       "Selite TEXT(255), Debet TEXT(255), Kredit TEXT(255), Summa DOUBLE, "
                       "\"Kirjanp kp\" TEXT(255))"));
    raw(backup,
        QStringLiteral("INSERT INTO \"Tiliöintirivit\" VALUES ('1', 'A', 'eka', '4000', '2871', 10.5, 'K'), "
                       "('2', 'B', 'toka', '4010', '2871', 3, NULL)"));
    sqlite3_close(backup);
    run("CREATE TABLE [TILIÖINTIRIVIT] (Laskuntunniste TEXT (255), [Ostor kp] TEXT (255), [Kirjanp kp] TEXT (255), "
        "Selite TEXT (255), Selite2 TEXT (255), Debet TEXT (255), Kredit TEXT (255), Summa DOUBLE)");

    // The table is spelled in three ways by now, in the target's CREATE, here and in the IN
    // clause, so the names have to match without regard to case, Ö included. In the expected rows
    // K has moved from the last field to the third, and Selite2 is Null since no source field
    // bears its name.
    run(QStringLiteral("INSERT INTO [Tiliöintirivit] SELECT * FROM [tiliöintirivit] IN '%1'").arg(path("vanha.kvo")));
    EXPECT_EQ(rows("SELECT * FROM Tiliöintirivit").toStdString(),
              "1, A, K, eka, Null, 4000, 2871, 10.5 | 2, B, Null, toka, Null, 4010, 2871, 3");

    // Reads the table it writes to. Its two groups are added as new rows, 4010 with 3 before 4000
    // with 10.5, because the descending sort also decides the order of insertion. Laskuntunniste
    // is not among the result columns and stays Null, which is how the next query picks out the
    // new rows.
    run("INSERT INTO Tiliöintirivit SELECT Debet AS Selite2, Sum(Summa) AS Summa FROM Tiliöintirivit GROUP BY Debet "
        "ORDER BY Debet DESC");
    EXPECT_EQ(rows("SELECT Selite2, Summa FROM Tiliöintirivit WHERE Laskuntunniste Is Null").toStdString(),
              "4010, 3 | 4000, 10.5");

    // A result column that no field of the target is named after is an error, not a value silently
    // dropped. The message has to give the column's new name Tili and not its source, Debet.
    const vb::Error unknown = errorOf([&] { run("INSERT INTO Tiliöintirivit SELECT Debet AS Tili FROM Rivit"); });
    EXPECT_EQ(unknown.number(), 3127);
    EXPECT_TRUE(unknown.description().contains("'Tili'")) << unknown.description().toStdString();
}

TEST_F(JetSql, SelectIntoMakesTheTableFromTheResult)
{
    // A copy of the open file is complete because the statements of SetUp are committed and no
    // transaction is open. QFile::copy does not overwrite, but dir_ is new for each test.
    ASSERT_TRUE(QFile::copy(path("main.db"), path("toinen.db")));
    // The star has to become the fields of the table in the other file. Row 3 is the one with Tila
    // '3', so four of the five records are copied.
    run(QStringLiteral("SELECT Laskut.* INTO Kopio FROM Laskut IN '%1' WHERE Tila <> '3'").arg(path("toinen.db")));
    EXPECT_EQ(rows("SELECT Tunniste, Pvm FROM Kopio").toStdString(),
              "1, 15.1.2024 | 2, 1.2.2024 | 10, 31.12.2023 13:45:00 | 4, 15.1.2024");
    EXPECT_EQ(tableFields("Kopio", {})->size(), 6);

    run("SELECT Tila, Sum(Summa) AS Yht, Max(Pvm) AS Viimeisin, Tila & '' AS T INTO Summat FROM Laskut GROUP BY Tila");
    // The new table's types come from the result columns. Tila keeps its declared size of 10, a
    // sum of doubles is a Double and the latest date is still a Date and not the number it is
    // stored as; an expression with & is Text.
    const QList<FieldDef> fields = *tableFields("Summat", {});
    ASSERT_EQ(fields.size(), 4);
    EXPECT_EQ(fields[0].type, DaoType::Text);
    EXPECT_EQ(fields[0].size, 10);
    EXPECT_EQ(fields[1].type, DaoType::Double);
    EXPECT_EQ(fields[2].type, DaoType::Date);
    EXPECT_EQ(fields[3].type, DaoType::Text);
    EXPECT_EQ(rows("SELECT * FROM Summat").toStdString(),
              "1, 120.75, 15.1.2024, 1 | 2, 50, 1.2.2024, 2 | 3, Null, Null, 3");

    // An existing table is neither replaced nor added to.
    EXPECT_EQ(errorOf([&] { run("SELECT * INTO Summat FROM Laskut"); }).number(), 3010);
}

// A whole table is copied record for record in table order, whether its file declares it as the
// layer does (moved as stored) or in another way (copied value by value).
TEST_F(JetSql, SelectIntoOfAWholeTableCopiesItsRecordsInTableOrder)
{
    // The delete leaves a gap in the middle, and the record with the smallest Tunniste is added
    // last. A copy sorted by key instead of by the table's order would therefore differ.
    run("DELETE FROM Laskut WHERE Tunniste = '2'");
    run("INSERT INTO Laskut VALUES ('0', 'Uusi', 1.5, #3/1/2024#, '1', 3)");
    raw(db_, QStringLiteral("CREATE TABLE Vanha (Tunniste TEXT(255), Summa DOUBLE)"));
    raw(db_, QStringLiteral("INSERT INTO Vanha VALUES ('b', 2), ('a', NULL), ('c', 1.25)"));
    // Copied after the changes above, so both files hold the same records and the original in db_
    // can serve as the expected result for the copy read from the other file.
    ASSERT_TRUE(QFile::copy(path("main.db"), path("toinen.db")));
    for (const char* table : {"Laskut", "Vanha"}) {
        const QString kopio = QStringLiteral("Kopio") + QString::fromLatin1(table);
        run(QStringLiteral("SELECT %1.* INTO %2 FROM %1 IN '%3'").arg(table, kopio, path("toinen.db")));
        EXPECT_EQ(rows("SELECT * FROM " + kopio).toStdString(),
                  rows(QStringLiteral("SELECT * FROM ") + table).toStdString())
            << table;
    }
}

// A reader that needs no order gets the rows as SQLite finds them; rows that TOP picks, and rows
// copied into a table, keep the table's order.
TEST_F(JetSql, OnlyAReaderThatAsksForTheTablesOrderGetsItsRowsSorted)
{
    const struct {
        const char* sql;
        bool sortedAnyway;
    } cases[] = {
        {"SELECT Summa FROM Laskut WHERE Tila = '1'", false},
        {"SELECT TOP 2 Tunniste FROM Laskut WHERE Tila = '1'", true},
        {"SELECT Tunniste INTO Kopio FROM Laskut WHERE Tila = '1'", true},
        {"INSERT INTO Rivit (Tunniste) SELECT Tunniste FROM Laskut WHERE Tila = '1'", true},
    };
    // Looks for the word rowid in the SQL written, since that is what a sort into the table's
    // order is made by. The cases must not mention rowid themselves. Nothing is executed, so Kopio
    // is never made and Rivit gets no rows.
    const auto sorted = [&](const char* sql, RowOrder order) {
        return translate(QString::fromUtf8(sql), *this, true, order).statements.join(u' ').contains(u"rowid");
    };
    // With RowOrder::Table all four statements sort. With RowOrder::Any the plain SELECT alone
    // loses its sort; the others need it because the order decides which rows TOP keeps or how the
    // copied rows are stored.
    for (const auto& c : cases) {
        EXPECT_TRUE(sorted(c.sql, RowOrder::Table)) << c.sql;
        EXPECT_EQ(sorted(c.sql, RowOrder::Any), c.sortedAnyway) << c.sql;
    }
}

TEST_F(JetSql, DefinitionStatementsKeepTheJetTypes)
{
    // Thirteen fields, a to m, and the ALTER TABLE adds a fourteenth. The declared types have to
    // survive the way into the file and back through fieldFromDeclaredType: SHORT reads back as
    // Integer, COUNTER as Long, and TEXT without a length as size 255.
    run("CREATE TABLE Tyypit (a TEXT (20), b MEMO, c DOUBLE, d SINGLE, e DATETIME, f SHORT, g LONG, h BYTE, "
        "i CURRENCY, j YESNO, k COUNTER, l TEXT, m VARCHAR(5) NOT NULL)");
    run("ALTER TABLE Tyypit ADD COLUMN Selite2 TEXT(255)");
    const QList<FieldDef> fields = *tableFields("Tyypit", {});
    const DaoType expected[] = {DaoType::Text,    DaoType::Memo, DaoType::Double, DaoType::Single,   DaoType::Date,
                                DaoType::Integer, DaoType::Long, DaoType::Byte,   DaoType::Currency, DaoType::Boolean,
                                DaoType::Long,    DaoType::Text, DaoType::Text,   DaoType::Text};
    // Asserted, not just expected, because the loop indexes the expected array by the number of
    // fields found.
    ASSERT_EQ(fields.size(), int(std::size(expected)));
    for (int i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].type, expected[i]) << fields[i].name.toStdString();
    EXPECT_EQ(fields[0].size, 20);
    EXPECT_EQ(fields[11].size, 255);

    // Text in an index compares without regard to case too, so 'X', 1 collides with 'x', 1. Both
    // inserts fill m, which is NOT NULL; left out, it would make the second insert fail for a
    // reason that has nothing to do with the index.
    run("CREATE UNIQUE INDEX Avain ON Tyypit (a, g DESC)");
    run("INSERT INTO Tyypit (a, g, m) VALUES ('x', 1, 'y')");
    EXPECT_THROW(run("INSERT INTO Tyypit (a, g, m) VALUES ('X', 1, 'y')"), vb::Error);
    run("DROP INDEX Avain ON Tyypit");
    run("ALTER TABLE Tyypit DROP COLUMN b");
    EXPECT_EQ(tableFields("Tyypit", {})->size(), 13);
    // Dropped under another spelling than it was created with; the lookup afterwards has to find
    // nothing.
    run("DROP TABLE tyypit");
    EXPECT_FALSE(tableFields("Tyypit", {}));
}

TEST_F(JetSql, UnsupportedOrWrongStatementsNameWhatIsWrong)
{
    // Besides the number, the message must contain the piece named, so that a user can find the
    // place in a long statement. #31/1/2024# is refused because the month comes first and there is
    // no month 31; UNION is named when one side gives one column and the other two.
    const struct {
        const char* sql;
        int number;
        const char* named;
    } cases[] = {
        {"SELECT * FROM Laskut WHERE Tila = '1' XOR Tila = '2'", 3075, "XOR"},
        {"SELECT 1 FROM Yksi WHERE", 3075, "lauseen loppu"},
        {"SELECT 'abc FROM Yksi", 3075, "merkkijonossa"},
        {"SELECT * FROM Laskut FULL JOIN Rivit ON 1 = 1", 3131, "JOIN"},
        {"SELECT TOP 10 PERCENT * FROM Laskut", 3141, "PERCENT"},
        {"SELECT * FROM Laskut ORDER BY Nimi Nimi", 3142, "Nimi"},
        {"MERGE INTO Laskut", 3129, "MERGE"},
        {"SELECT Outo(1) FROM Yksi", 3085, "Outo"},
        {"SELECT Left('a') FROM Yksi", 3075, "Left('a')"},
        {"SELECT * FROM Puuttuu", 3078, "Puuttuu"},
        {"SELECT Tuntematon FROM Laskut", 3061, "Tuntematon"},
        {"UPDATE Laskut SET Puuttuva = 1", 3061, "Puuttuva"},
        {"SELECT Tunniste FROM Laskut, Rivit", 3079, "Tunniste"},
        {"SELECT Nimi, Count(*) FROM Laskut", 3122, "Nimi"},
        {"SELECT Tila, Nimi FROM Laskut GROUP BY Tila", 3122, "Nimi"},
        {"SELECT Sum(Count(*)) FROM Laskut", 3096, "Count(*)"},
        {"SELECT Tila FROM Laskut UNION SELECT Tila, Nimi FROM Laskut", 3307, "UNION"},
        {"CREATE TABLE Laskut (A TEXT)", 3010, "Laskut"},
        {"CREATE TABLE Uusi (A BLOB)", 3292, "BLOB"},
        {"CREATE TABLE Uusi (A TEXT, a LONG)", 3191, "useammin kuin kerran"},
        {"DROP TABLE Puuttuu", 3376, "Puuttuu"},
        {"INSERT INTO Puuttuu VALUES (1)", 3192, "Puuttuu"},
        {"INSERT INTO Yksi VALUES (1, 2)", 3346, "kohdekenttien"},
        {"SELECT #31/1/2024# FROM Yksi", 3075, "#31/1/2024#"},
    };
    for (const auto& c : cases) {
        const vb::Error e = errorOf([&] { run(QString::fromUtf8(c.sql)); });
        EXPECT_EQ(e.number(), c.number) << c.sql << ": " << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QString::fromUtf8(c.named)))
            << c.sql << ": " << e.description().toStdString();
    }
}

TEST_F(JetSql, FailingFunctionsRaiseTheRunTimeErrors)
{
    // These statements translate without complaint and fail while SQLite steps through them.
    // CDate(Pvm) gets past rows 1 and 2 and raises 94 at row 3, whose Pvm is Null.
    // CLng(3000000000) passes 2147483647, the largest LONG. The number survives the trip through
    // SQLite because raw() asks functionError for it.
    const struct {
        const char* sql;
        int number;
    } cases[] = {
        {"SELECT 1 / 0 FROM Yksi", 11},
        {"SELECT 5 Mod 0 FROM Yksi", 11},
        {"SELECT CDate('xyz') FROM Yksi", 3464},
        {"SELECT CStr(Null) FROM Yksi", 94},
        {"SELECT CDate(Pvm) FROM Laskut", 94},
        {"SELECT Mid('abc', 0) FROM Yksi", 5},
        {"SELECT CLng(3000000000) FROM Yksi", 6},
        {"SELECT Tunniste FROM Laskut WHERE Nimi = 5", 3464},
        {"SELECT Tunniste FROM Laskut ORDER BY CDate(Tila & '.')", 3464},
        {"SELECT Tunniste FROM Laskut WHERE Nimi Like '[a'", 93},
    };
    for (const auto& c : cases) EXPECT_EQ(errorOf([&] { rows(QString::fromUtf8(c.sql)); }).number(), c.number) << c.sql;
}

TEST_F(JetSql, CriteriaAndSortOfARecordsetUseItsFields)
{
    const QList<FieldDef> fields = *tableFields("Laskut", {});
    // The two pieces go straight into a plain SQLite statement, as a recordset's criteria would.
    // And binds before Or: row 1 passes by name and date, row 2 fails as its date is 1.2.2024
    // itself, and row 10 passes by Maara = 7. Sorted by name downwards, Äijälä Oy comes before
    // Aalto, so 1 is first.
    const QString where = translateExpression("Laskut.Nimi Like 'ä*' And Pvm < #2/1/2024# Or Maara = 7", fields);
    const QString order = translateOrderBy("Nimi DESC, [Tunniste]", fields);
    const QList<QVariantList> found =
        raw(db_, QStringLiteral("SELECT Tunniste FROM Laskut WHERE %1 ORDER BY %2").arg(where, order));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0][0], "1");
    EXPECT_EQ(found[1][0], "10");
    // A name outside the given field list is refused during translation, before any SQL exists.
    EXPECT_EQ(errorOf([&] { translateExpression("Puuttuu = 1", fields); }).number(), 3061);
}

// ---- what the layer writes, whatever the statement holds ------------------------------------

TEST_F(JetSql, ASignBeforeANegativeDateCannotOpenAComment)
{
    const QString before = rows("SELECT Summa FROM Laskut");
    // A date before 30.12.1899 is a negative number, here -36522, so a minus written right before
    // it would give two hyphens, which open a comment in SQL. The comment would swallow the rest
    // of the line, and the text after the line break would then be read as SQL whose condition
    // holds for all rows. Written properly, the condition compares Nimi with that odd text and
    // matches no row.
    run(QStringLiteral("UPDATE Laskut SET Summa = -#1/1/1800# WHERE Nimi = '\n0) WHERE 1 --'"));
    EXPECT_EQ(rows("SELECT Summa FROM Laskut"), before);
}

// Negative literals, sign chains, dates, texts with line breaks, comment marks and semicolons,
// bracketed names: every emitted statement is one statement whose marks all stay in quotes,
// and an update of no row changes none.
TEST_F(JetSql, GeneratedStatementsStayOneStatementWithTheirTextsQuoted)
{
    // Sixteen operands on both sides of eight operators give 2048 expressions, and with two
    // statements for each 4096 translations. The operands are chosen for their meeting points:
    // signs next to negative values, and texts that hold a line break, comment marks, a semicolon
    // or an open bracket.
    const QStringList operands = {
        "-#1/1/1800#", "- -#1/1/1800#", "--1", "-(-1)", "- - -Summa", "#2/1/2024#", "-0.5", "1e10",
        "'a\n-- x'",   "\"b;/*c*/\"",   "'#'", "'['",   "[Nimi]",     "Maara",      "?",    "'; DROP TABLE Laskut'",
    };
    const QStringList operators = {"+", "-", "*", "/", "&", "=", "Mod", "Like"};
    int checked = 0;
    for (const QString& a : operands) {
        for (const QString& op : operators) {
            for (const QString& b : operands) {
                const QString expression = a + QLatin1Char(' ') + op + QLatin1Char(' ') + b;
                // The SELECT puts the expression among the columns, the UPDATE among the values
                // written. No record has the Tunniste in the UPDATE's condition, so a changed row
                // would mean that the condition was cut off.
                for (const QString& jet :
                     {QStringLiteral("SELECT %1 FROM Laskut").arg(expression),
                      QStringLiteral("UPDATE Laskut SET Nimi = %1 WHERE Tunniste = '\n1 --'").arg(expression)}) {
                    Translation t;
                    try {
                        t = translate(jet, *this);
                    } catch (const vb::Error&) {
                        continue;  // a statement the dialect refuses writes nothing
                    }
                    for (const QString& sql : t.statements) {
                        // Checked before the statement is prepared, so a mark outside quotes is
                        // reported with the Jet text that led to it. An empty answer means no
                        // problem.
                        ASSERT_EQ(jetfuzz::sqlShapeProblem(sql), QString()) << jet.toStdString() << "\n"
                                                                            << sql.toStdString();
                        sqlite3_stmt* statement = nullptr;
                        const char* tail = nullptr;
                        // Held in a variable because tail points into these bytes and is read
                        // after the call.
                        const QByteArray text = sql.toUtf8();
                        ASSERT_EQ(sqlite3_prepare_v2(db_, text.constData(), -1, &statement, &tail), SQLITE_OK)
                            << sql.toStdString();
                        // SQLite compiles the first statement and leaves tail at whatever follows,
                        // so an empty tail shows that the text was one statement to its end.
                        EXPECT_STREQ(tail, "") << sql.toStdString();
                        if (t.kind == Translation::Kind::Action) {
                            sqlite3_step(statement);
                            EXPECT_EQ(sqlite3_changes(db_), 0) << sql.toStdString();
                        }
                        sqlite3_finalize(statement);
                        ++checked;
                    }
                }
            }
        }
    }
    // Guards against a pass with nothing tested: if the translator refused most of the 4096
    // combinations, the loop above would skip them without a failure.
    EXPECT_GT(checked, 2000);
}

TEST_F(JetSql, NestingPastTheLimitIsTooComplexAndFlatChainsAreNot)
{
    // Deep enough to exhaust the stack of a parser that recursed without a limit, so the limit has
    // to act during parsing and not after it.
    const int levels = 100000;
    const struct {
        const char* name;
        QString sql;
    } deep[] = {
        {"parentheses", "SELECT " + QString(levels, '(') + "1" + QString(levels, ')') + " FROM Yksi"},
        {"Not", "SELECT * FROM Yksi WHERE " + QStringLiteral("NOT ").repeated(levels) + "N = 1"},
        {"signs", "SELECT " + QString(levels, '-') + "1 FROM Yksi"},
        {"alternating", "SELECT 1" + QStringLiteral("+1-1").repeated(levels / 2) + " FROM Yksi"},
        {"functions", "SELECT " + QStringLiteral("Abs(").repeated(levels) + "1" + QString(levels, ')') + " FROM Yksi"},
        {"subqueries",
         "SELECT * FROM Yksi WHERE N IN " + QStringLiteral("(SELECT N FROM Yksi WHERE N IN ").repeated(levels) + "(1)"
             + QString(levels, ')')},
        {"sources", "SELECT * FROM " + QString(levels, '(') + "Yksi" + QString(levels, ')')},
    };
    // Each kind of nesting has to be counted on its own path through the parser. A chain that
    // alternates + and - counts as nesting here too, although it has no parentheses. Nothing is
    // run; the error comes from translate().
    for (const auto& c : deep) EXPECT_EQ(errorOf([&] { translate(c.sql, *this); }).number(), 3360) << c.name;

    // Below the limit the statements have to work in the engine as well: 150 pairs of parentheses,
    // 1 plus 499 further ones giving 500, and a chain of OR whose last term alone is true. The
    // product of 100000 factors is translated but not executed.
    EXPECT_EQ(rows("SELECT " + QString(150, '(') + "-(-2)" + QString(150, ')') + " FROM Yksi"), "2");
    EXPECT_EQ(rows("SELECT 1" + QStringLiteral(" + 1").repeated(499) + " FROM Yksi"), "500");
    EXPECT_EQ(rows("SELECT N FROM Yksi WHERE N = 2" + QStringLiteral(" OR N = 2").repeated(300) + " OR N = 1"), "1");
    EXPECT_NO_THROW(translate("SELECT 1" + QStringLiteral(" * 1").repeated(levels) + " FROM Yksi", *this));
}

// A chain of & longer than the engine takes in one call still gives its whole text, and Null only
// when every term is Null.
TEST_F(JetSql, ALongConcatenationGivesTheWholeText)
{
    const int terms = 20000;
    // 'a', then 9999 pairs of Null and N, then 'z' make 20000 terms. N is 1 in Yksi and Null adds
    // nothing, so the text is a, 9999 ones and z; a piece lost or put in the wrong place where the
    // chain is divided would show.
    EXPECT_EQ(rows("SELECT 'a'" + QStringLiteral(" & Null & N").repeated(terms / 2 - 1) + " & 'z' FROM Yksi"),
              "a" + QString(terms / 2 - 1, u'1') + "z");
    EXPECT_EQ(rows("SELECT Null" + QStringLiteral(" & Null").repeated(terms - 1) + " FROM Yksi"), "Null");
}

// A megabyte of statement translates in a time and memory in proportion to its length.
TEST_F(JetSql, ALongStatementTranslatesInLinearTimeAndMemory)
{
    // 120000 times 8 characters and 12000 times 18 give about 1.18 million, which the assertion
    // below confirms. Both a long sum and a long chain of conditions are covered.
    const QString sum = "SELECT Summa" + QStringLiteral(" + Summa").repeated(120000) + " FROM Laskut WHERE Nimi = 'a'"
        + QStringLiteral(" OR Nimi Like 'b*'").repeated(12000);
    ASSERT_GT(sum.size(), 1000000);
    // ru_maxrss is the highest memory use of the process so far and never falls, so the difference
    // is what the translation adds above an earlier peak.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    // Measured as the time this thread spent computing, so other work on the machine does not push
    // it past the bound.
    const qint64 start = threadCpuMs();
    const Translation t = translate(sum, *this);
    EXPECT_LT(threadCpuMs() - start, 20000);
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 1024 * 1024) << "KiB";  // under 1 GiB
    EXPECT_EQ(jetfuzz::sqlShapeProblem(t.statements.value(0)), QString());
}

TEST_F(JetSql, NumberLiteralsBeyondADoubleAreSyntaxErrors)
{
    // The largest double is about 1.8e308. A literal beyond it is refused at translation and does
    // not become infinity; 1e300 still fits and multiplies as usual.
    for (const char* sql : {"SELECT 1e999 FROM Yksi", "SELECT -1.5e400 FROM Yksi"})
        EXPECT_EQ(errorOf([&] { run(QString::fromUtf8(sql)); }).number(), 3075) << sql;
    EXPECT_EQ(rows("SELECT 1e300 * 0 FROM Yksi"), "0");
}

// Whole numbers of 64 bits stay exact, and a result beyond them is the run-time's overflow.
TEST_F(JetSql, WholeNumberArithmeticOverflowsAsTheRunTimeDoes)
{
    // Calls the layer's SQLite functions directly, without the translator, to reach values at the
    // edge. The smallest 64-bit number is written as -9223372036854775807 - 1. Its absolute value
    // would be 9223372036854775808, one more than fits, so jet_abs fails with error 6, while
    // jet_fix returns it unchanged.
    const struct {
        const char* sql;
        const char* result;  // nullptr: error 6
    } cases[] = {
        {"SELECT jet_add(9223372036854775807, 1)", nullptr},
        {"SELECT jet_add(-9223372036854775807 - 1, -1)", nullptr},
        {"SELECT jet_add(9223372036854775806, 1)", "9223372036854775807"},
        {"SELECT jet_abs(-9223372036854775807 - 1)", nullptr},
        {"SELECT jet_abs(-9223372036854775807)", "9223372036854775807"},
        {"SELECT jet_int(9223372036854775807)", "9223372036854775807"},
        {"SELECT jet_fix(-9223372036854775807 - 1)", "-9223372036854775808"},
        {"SELECT jet_int(-2.5)", "-3"},
    };
    for (const auto& c : cases) {
        const QString sql = QString::fromUtf8(c.sql);
        if (!c.result) {
            EXPECT_EQ(errorOf([&] { raw(db_, sql); }).number(), 6) << c.sql;
            continue;
        }
        const QList<QVariantList> found = raw(db_, sql);
        // Compared as text, digit by digit: a result that had passed through a double could not
        // give 9223372036854775807 exactly. value(0) yields an empty value when no row came back,
        // so that case fails here and does not crash.
        EXPECT_EQ(found.value(0).value(0).toString(), c.result) << c.sql;
    }
}

// The inputs the fuzz target once found to crash, hang or inject, each within a time bound.
TEST(JetFuzzInputs, OnceFailingInputsPass)
{
    const QDir folder(QStringLiteral(FIXTURE_DIR "/../bench/jet_fuzz_inputs"));
    const QStringList names = folder.entryList(QDir::Files);
    // A folder that is missing or moved gives an empty list, and the loop would then pass without
    // testing anything. A file added to the folder is picked up without a change here.
    ASSERT_GE(names.size(), 7);
    for (const QString& name : names) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const qint64 start = threadCpuMs();
        // The empty string means that the input passed; otherwise the text tells what went wrong.
        // The time bound holds for each file separately, so one slow input cannot hide among quick
        // ones.
        EXPECT_EQ(jetfuzz::runInput(file.readAll()), QString()) << name.toStdString();
        EXPECT_LT(threadCpuMs() - start, 2000) << name.toStdString();
    }
}
