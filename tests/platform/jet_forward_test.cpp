/*
 * Checks reading a query row by row through callbacks against opening the same query as a
 * recordset, which serves as the reference for values, types and order. A fresh four-row table is
 * made for each test. Rows are taken either as lists of variants or through typed accessors,
 * collected, and then compared with a snapshot walked in step. The remaining tests cover
 * statements that are refused and writes made during or after a read.
 */
#include "jet_fixture.h"

#include "platform/jet/forward.h"
#include "platform/jet/typedrows.h"

#include <QDateTime>

using namespace jet;

class JetForward : public JetFixture {
protected:
    // Nro is inserted as 3, 1, 2, 4, so insertion order and sorted order can be told apart; row 2
    // carries the Nulls.
    void SetUp() override
    {
        db = invoices("a.kvo",
                      {"3, 'Öljy', 30.5, #3/1/2024#, True", "1, 'auto', 10, #1/15/2024 13:30#, False",
                       "2, 'Äes', Null, Null, False", "4, 'bensa', 40, #2/1/2024#, True"});
    }

    std::vector<QVariantList> rowsOf(const QString& sql, const QVariantList& parameters = {})
    {
        std::vector<QVariantList> rows;
        forEachRow(db, sql, parameters, RowOrder::Table, [&](const QVariantList& row) { rows.push_back(row); });
        return rows;
    }

    // Being a member of the derived class, it is destroyed before the base's temporary folder is
    // removed.
    Database db;
};

TEST_F(JetForward, RowsComeInTheStatementsOrderWithTheValuesARecordsetGives)
{
    const QString sql = "SELECT * FROM Laskut WHERE Nro <> ?";
    const std::vector<QVariantList> rows = rowsOf(sql, {1});
    // A new recordset is taken to stand on its first record, so the loop below starts without
    // moveFirst.
    auto rs = db.openRecordset(sql, RecordsetType::Snapshot, {1});
    // Fatal on purpose: with unequal counts the loop would read past the recordset's end or leave
    // records unchecked.
    ASSERT_EQ(int(rows.size()), rs->recordCount());
    for (const QVariantList& row : rows) {
        ASSERT_EQ(row.size(), rs->fields().size());
        for (int field = 0; field < row.size(); ++field) {
            // QVariant equality converts between number types, so an int 3 would equal a double
            // 3.0; the type has to be compared separately.
            EXPECT_EQ(row[field].typeId(), rs->value(field).typeId());
            EXPECT_EQ(row[field], rs->value(field));
        }
        rs->moveNext();
    }
    // Leaving out Nro 1 gives 3, 2, 4, so rows[1] is the record with the Nulls.
    EXPECT_EQ(rows[0][0].toInt(), 3);
    EXPECT_EQ(rows[0][3].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(rows[0][4], QVariant(true));
    EXPECT_FALSE(rows[1][2].isValid());
    EXPECT_EQ(rows[2][0].toInt(), 4);

    std::vector<QVariantList> sorted = rowsOf("SELECT Nimi FROM Laskut ORDER BY Nimi");
    QStringList names;
    for (const QVariantList& row : sorted) names.append(row[0].toString());
    // Ä sorts after the plain letters; treated as A, "Äes" would come before "auto".
    EXPECT_EQ(names, QStringList({"auto", "bensa", "Äes", "Öljy"}));
    EXPECT_TRUE(rowsOf("SELECT Nro FROM Laskut WHERE Nro > 9").empty());
}

// Each field in the type the caller takes it in agrees with the value a recordset gives: a number,
// a date as its serial with the time of day, a text, a Null; and what the statement stores as text.
TEST_F(JetForward, TypedFieldsAgreeWithTheValuesARecordsetGives)
{
    const QString sql = "SELECT Nro, Nimi, Summa, Pvm, Nimi & '' FROM Laskut ORDER BY Nro";
    std::vector<QVariantList> values;
    QStringList typed;
    forEachTypedRow(db, sql, {}, RowOrder::Table, [&](const TypedRow& row) {
        // A failed ASSERT leaves only this callback, not the test; the row is then missing from
        // typed and the comparison below fails.
        ASSERT_EQ(row.fieldCount(), 5);
        EXPECT_EQ(row.fieldType(3), DaoType::Date);
        QVariantList asGiven;
        for (int field = 0; field < row.fieldCount(); ++field) asGiven.append(row.value(field));
        values.push_back(asGiven);
        typed.append(QStringLiteral("%1|%2|%3|%4|%5")
                         .arg(row.number(0))
                         .arg(row.text(1))
                         .arg(row.isNull(2) ? QStringLiteral("Null") : QString::number(row.number(2)))
                         .arg(row.isNull(3) ? QStringLiteral("Null") : QString::number(row.number(3), 'f', 4))
                         .arg(row.holdsText(4) && !row.holdsText(0)));
        // A Null reads as a null QString, not merely an empty one.
        EXPECT_EQ(row.text(2).isNull(), row.isNull(2));
    });
    EXPECT_EQ(typed, (QStringList{"1|auto|10|45306.5625|1", "2|Äes|Null|Null|1", "3|Öljy|30.5|45352.0000|1",
                                  "4|bensa|40|45323.0000|1"}));
    auto rs = db.openRecordset(sql, RecordsetType::Snapshot);
    for (const QVariantList& row : values) {
        for (int field = 0; field < row.size(); ++field) EXPECT_EQ(row[field], rs->value(field));
        rs->moveNext();
    }
}

TEST_F(JetForward, RefusesWhatGivesNoRowsAndDoesNotRunIt)
{
    EXPECT_EQ(errorOf([&] { rowsOf("DELETE * FROM Laskut"); }), errInvalidOperation);
    EXPECT_EQ(errorOf([&] { rowsOf("SELECT Nro FROM Puuttuu"); }), errNoSuchTable);
    // Four records still there show that the DELETE was refused before it ran.
    EXPECT_EQ(db.openRecordset("Laskut")->recordCount(), 4);
}

// The reading statement's lock on the file lasts only while rows are read: neither writes of
// the same program in between nor a stop by an error leave another writer waiting.
TEST_F(JetForward, ReadingLocksTheFileOnlyWhileRowsAreRead)
{
    // A second connection, opened before the reading starts, plays the other writer below.
    Database other = Database::open(path("a.kvo"));
    QStringList visited;
    forEachRow(db, "SELECT Nro FROM Laskut", {}, RowOrder::Table, [&](const QVariantList& row) {
        visited.append(row[0].toString());
        // Updates the very row being visited; the visiting order checked afterwards must not
        // change.
        db.execute("UPDATE Laskut SET Summa = Nro * 100 WHERE Nro = ?", {row[0]});
        EXPECT_EQ(db.openRecordset("SELECT Summa FROM Laskut WHERE Nro = ?", RecordsetType::Snapshot, {row[0]})
                      ->value(0)
                      .toInt(),
                  row[0].toInt() * 100);
    });
    EXPECT_EQ(visited, QStringList({"3", "1", "2", "4"}));
    // The error leaves on the first row, with the statement unfinished; a read lock left behind
    // would make the other connection's update below fail.
    EXPECT_EQ(errorOf([&] { forEachRow(db, "SELECT Nro FROM Laskut", {}, RowOrder::Table, [](const QVariantList&) { vb::raise(5); }); }),
              5);
    EXPECT_EQ(errorOf([&] { other.execute("UPDATE Laskut SET Nimi = 'muu' WHERE Nro = 1"); }), 0);
    // Summa 100 comes from the update inside the loop (1 * 100), Nimi from the other connection.
    EXPECT_EQ(rowsOf("SELECT Nimi, Summa FROM Laskut WHERE Nro = 1").front(), QVariantList({"muu", 100.0}));
}
