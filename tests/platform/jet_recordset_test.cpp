/*
 * Exercises Jet-style recordsets over a small invoice table: moving, converting and writing
 * values, finding, filtering, cloning, bulk reading and appending to another database. Each test
 * starts from the four rows that SetUp writes, opens recordsets from a table name or an SQL
 * statement, and checks either the values read or the error code that errorOf gives for a lambda.
 * Many tests change the table through a second connection, db.execute or a rolled-back
 * transaction, and then check which recordsets follow the change and which keep what they had.
 * Others read one set of records by two routes and require equal results. The order of steps
 * inside a test matters, since the current record, pending edits and reused statements carry over
 * from one step to the next.
 */
#include "jet_fixture.h"

#include "platform/jet/connection.h"
#include "platform/jet/transaction.h"

#include <QDateTime>

using namespace jet;

namespace {

// Gives the names in field order, so comparing the list checks the order of the fields as well as
// their number. The schema tests use it to see which definition of a table a recordset was opened
// with.
QStringList fieldNames(const Recordset& rs)
{
    QStringList names;
    for (const FieldDef& field : rs.fields()) names.append(field.name);
    return names;
}

}  // namespace

// GoogleTest builds a new fixture object and runs SetUp before each test, so a test may change or
// delete the invoices without restoring them. Tests that loop over destructive cases create a file
// of their own for each case instead.
class JetRecordset : public JetFixture {
protected:
    void SetUp() override
    {
        // The rows are stored as 3, 1, 2, 4, so table order differs from the order by number,
        // name, amount or date, and an expected list shows which order was used. Row 2 carries the
        // Nulls, row 1 is the only one with a time of day, and the names starting with Ö and Ä
        // test sorting and case folding outside ASCII.
        db = invoices("a.kvo",
                      {"3, 'Öljy', 30.5, #3/1/2024#, True", "1, 'auto', 10, #1/15/2024 13:30#, False",
                       "2, 'Äes', Null, Null, False", "4, 'bensa', 40, #2/1/2024#, True"});
    }
    Database db;
};

TEST_F(JetRecordset, MovesInTableOrderAndStopsAtTheEnds)
{
    auto rs = db.openRecordset("Laskut");
    EXPECT_EQ(rs->type(), RecordsetType::Table);
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_FALSE(rs->bof());
    // Reading a column walks the recordset to its end, which is why eof is true right after it and
    // why other tests call moveFirst before they go on.
    EXPECT_EQ(column(*rs, "Nro"), QStringList({"3", "1", "2", "4"}));
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), errNoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), errNoCurrentRecord);
    // Past the end there is no current record, but one step back lands on the last one, Nro 4. At
    // the other end, one step back from the first record is allowed and sets bof; only the step
    // after that fails.
    rs->movePrevious();
    EXPECT_EQ(rs->value("Nro").toInt(), 4);
    rs->moveFirst();
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), errNoCurrentRecord);
    // Positions count from zero, so 2 is the third stored row, which is Nro 2. With four records
    // the valid positions are 0 to 3, and 4 is refused as an argument rather than taken as the
    // end.
    rs->setAbsolutePosition(2);
    EXPECT_EQ(rs->value("Nro").toInt(), 2);
    EXPECT_EQ(rs->absolutePosition(), 2);
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(4); }), errInvalidArgument);

    // With no rows both ends are true at once, and even moveFirst fails because there is no record
    // to move to.
    auto empty = db.openRecordset("SELECT * FROM Laskut WHERE Nro > 9");
    EXPECT_TRUE(empty->bof());
    EXPECT_TRUE(empty->eof());
    EXPECT_EQ(empty->recordCount(), 0);
    EXPECT_EQ(errorOf([&] { empty->moveFirst(); }), errNoCurrentRecord);
}

TEST_F(JetRecordset, FieldsGiveTheirTypesAtTheEdge)
{
    auto rs = db.openRecordset("SELECT * FROM Laskut WHERE Nro = 1");
    // Field names are matched without regard to case: the column is Pvm in other lookups, and NIMI
    // below finds index 1.
    EXPECT_EQ(rs->value("pvm").toDateTime(), QDateTime(QDate(2024, 1, 15), QTime(13, 30)));
    EXPECT_EQ(rs->value("Maksettu").typeId(), QMetaType::Bool);
    EXPECT_FALSE(rs->value("Maksettu").toBool());
    EXPECT_EQ(rs->value("Nimi").toString(), "auto");
    EXPECT_EQ(rs->value("Summa").toDouble(), 10.0);
    EXPECT_EQ(rs->field(1).type, DaoType::Text);
    EXPECT_EQ(rs->field(1).size, 20);
    EXPECT_EQ(rs->fieldIndex("NIMI"), 1);
    EXPECT_EQ(errorOf([&] { rs->value("Puuttuva"); }), errItemNotFound);
    rs = db.openRecordset("SELECT * FROM Laskut WHERE Nro = 2");
    // A Null comes back as an invalid QVariant, not as 0 or an empty date, so callers can tell it
    // from a stored zero.
    EXPECT_FALSE(rs->value("Summa").isValid());
    EXPECT_FALSE(rs->value("Pvm").isValid());
}

// What a routine assigns is converted as the engine converts it; what cannot be is refused.
TEST_F(JetRecordset, AssignmentsAreConvertedByTheFieldsType)
{
    // Text follows Finnish conventions: "12,5" has a decimal comma, and "5.6.2024" is the 5th of
    // June. 2.5 becomes 2 in a whole number field because halves round to the even neighbour. 3e10
    // is beyond the 2147483647 that a LONG can hold, so it fails with error 6. An empty text is
    // not a Null for a number field but a failed conversion. An expected error of 0 means that the
    // assignment succeeds.
    const struct {
        const char* field;
        QVariant assigned;
        QVariant read;  // invalid: the assignment fails with error
        int error;
    } cases[] = {
        {"Summa", QString("12,5"), 12.5, 0},
        {"Summa", QString(""), QVariant(), errConversion},
        {"Summa", QString("abc"), QVariant(), errConversion},
        {"Nro", 2.5, 2, 0},
        {"Nro", QString("7"), 7, 0},
        {"Nro", 3e10, QVariant(), 6},
        {"Nimi", 1.5, QString("1,5"), 0},
        {"Pvm", QString("5.6.2024"), QDateTime(QDate(2024, 6, 5), QTime(0, 0)), 0},
        {"Pvm", QDate(2024, 6, 5), QDateTime(QDate(2024, 6, 5), QTime(0, 0)), 0},
        {"Pvm", QString("ei päivä"), QVariant(), errConversion},
        {"Maksettu", -1, true, 0},
        {"Maksettu", QString("False"), false, 0},
    };
    auto rs = db.openRecordset("Laskut");
    for (const auto& c : cases) {
        // A refused assignment leaves the edit open, and this move abandons it before the next
        // case starts. The last case in the table must be one that succeeds: its update closes the
        // edit, and the checks after the loop rely on no edit being under way.
        rs->moveFirst();
        rs->edit();
        EXPECT_EQ(errorOf([&] { rs->setValue(c.field, c.assigned); }), c.error) << c.field;
        if (c.error) continue;
        rs->update();
        EXPECT_EQ(rs->value(c.field), c.read) << c.field;
    }
    EXPECT_EQ(errorOf([&] { rs->setValue("Nimi", "x"); }), errUpdateWithoutEdit);
    EXPECT_EQ(errorOf([&] { rs->update(); }), errUpdateWithoutEdit);
}

TEST_F(JetRecordset, AddEditAndDeleteWriteThroughToTheTable)
{
    // The condition picks 40 (Nro 4) and 30.5 (Nro 3), in that order.
    auto rs = db.openRecordset("SELECT * FROM Laskut WHERE Summa > 20 ORDER BY Summa DESC");
    EXPECT_EQ(column(*rs, "Nro"), QStringList({"4", "3"}));
    rs->moveFirst();
    rs->addNew();
    EXPECT_EQ(rs->editMode(), EditMode::Add);
    rs->setValue("Nro", 5);
    // An amount of 1 does not meet the condition Summa > 20, and yet the added record joins the
    // open recordset. It goes to the end, at position 2 after Nro 4 and Nro 3, not to a place
    // given by the sort order.
    rs->setValue("Summa", 1);
    rs->update();
    // The record that was current stays current; the new one is reached by its bookmark.
    EXPECT_EQ(rs->value("Nro").toInt(), 4);
    rs->setBookmark(rs->lastModified());
    EXPECT_EQ(rs->value("Nro").toInt(), 5);
    EXPECT_EQ(rs->absolutePosition(), 2);

    // A record edited out of the query's condition stays in the recordset.
    rs->moveFirst();
    rs->edit();
    rs->setValue("Summa", 0);
    rs->update();
    EXPECT_EQ(rs->value("Summa").toDouble(), 0.0);

    rs->moveNext();
    // The deleted record stays current until the next move, so reading it reports a deleted record
    // rather than a missing one. The count drops at once from 3 to 2, and moveNext goes on to Nro
    // 5 as if the gap were not there.
    rs->remove();
    EXPECT_EQ(errorOf([&] { rs->value(0); }), errRecordDeleted);
    EXPECT_EQ(rs->recordCount(), 2);
    rs->moveNext();
    EXPECT_EQ(rs->value("Nro").toInt(), 5);
    EXPECT_EQ(column(*rs, "Nro"), QStringList({"4", "5"}));

    // A recordset opened afresh on the table shows that the deletion and the addition reached the
    // file: 3 is gone and 5 comes last. Nro 4 holds the 0 that was written while it no longer met
    // the condition.
    EXPECT_EQ(column(*db.openRecordset("Laskut"), "Nro"), QStringList({"1", "2", "4", "5"}));
    EXPECT_EQ(db.openRecordset("SELECT Summa FROM Laskut WHERE Nro = 4")->value(0).toDouble(), 0.0);
}

TEST_F(JetRecordset, AddedRecordsStoreTheFieldsEachOneSet)
{
    // A loop of additions reuses its statement; one that sets other fields must not.
    auto rs = db.openRecordset("Laskut");
    // The first two additions set the same field and can share a statement. The third adds Summa,
    // and the fourth drops it again, so a leftover 70 would show up in record 8. The last sets the
    // two fields in reverse order, so binding by the earlier order would store 90 as Nro and 9 as
    // Summa.
    const std::vector<std::vector<std::pair<const char*, QVariant>>> lisattavat{
        {{"Nro", 5}}, {{"Nro", 6}}, {{"Nro", 7}, {"Summa", 70}}, {{"Nro", 8}}, {{"Summa", 90}, {"Nro", 9}}};
    for (const auto& kentat : lisattavat) {
        rs->addNew();
        for (const auto& [nimi, arvo] : kentat) rs->setValue(nimi, arvo);
        rs->update();
    }
    auto lisatyt = db.openRecordset("SELECT Nro, Summa FROM Laskut WHERE Nro > 4 ORDER BY Nro");
    EXPECT_EQ(column(*lisatyt, "Nro"), QStringList({"5", "6", "7", "8", "9"}));
    // Nulls come out of column as empty strings, so the empty entries stand for records whose
    // Summa was not set.
    EXPECT_EQ(column(*lisatyt, "Summa"), QStringList({"", "", "70", "", "90"}));
}

TEST_F(JetRecordset, CancelledAndAbandonedEditsWriteNothing)
{
    auto rs = db.openRecordset("Laskut");
    rs->edit();
    rs->setValue("Nimi", "muutettu");
    // While an edit is open, value reads the pending value. cancelUpdate drops it, and the stored
    // one shows again.
    EXPECT_EQ(rs->value("Nimi").toString(), "muutettu");
    rs->cancelUpdate();
    EXPECT_EQ(rs->value("Nimi").toString(), "Öljy");
    rs->addNew();
    rs->setValue("Nro", 9);
    // Moving away from an unfinished addition discards it without an error: the edit mode returns
    // to None and the count stays 4.
    rs->moveLast();
    EXPECT_EQ(rs->editMode(), EditMode::None);
    EXPECT_EQ(rs->recordCount(), 4);
}

// A record changed or deleted behind the recordset's back shows what is stored now.
TEST_F(JetRecordset, ChangesByOthersShowOrReportTheDeletedRecord)
{
    auto rs = db.openRecordset("Laskut");
    EXPECT_EQ(rs->value("Nimi").toString(), "Öljy");
    // The same criteria fail here and match after the other connection's update, so a find has to
    // look at the rows again and may not repeat an earlier answer. The failed find leaves Nro 3
    // current, and the checks below depend on that.
    rs->findFirst("Nimi = 'öljy2'");
    EXPECT_TRUE(rs->noMatch());
    Database other = Database::open(path("a.kvo"));
    other.execute("UPDATE Laskut SET Nimi = 'öljy2' WHERE Nro = 3");
    other.execute("DELETE * FROM Laskut WHERE Nro = 1");
    rs->findFirst("Nimi = 'öljy2'");
    EXPECT_FALSE(rs->noMatch());
    // Starting an edit takes the values stored now, so the edit begins from the other connection's
    // text and not from the "Öljy" read earlier.
    rs->edit();
    EXPECT_EQ(rs->value("Nimi").toString(), "öljy2");
    rs->cancelUpdate();
    db.execute("UPDATE Laskut SET Nimi = 'oma' WHERE Nro = 3");
    EXPECT_EQ(rs->value("Nimi").toString(), "oma");
    // The recordset still holds a place for Nro 1, which the other connection deleted. Moving onto
    // it succeeds, and the deletion is reported only when the record is read or edited.
    rs->moveNext();
    EXPECT_EQ(errorOf([&] { rs->value("Nimi"); }), errRecordDeleted);
    EXPECT_EQ(errorOf([&] { rs->edit(); }), errRecordDeleted);
}

TEST_F(JetRecordset, FindsMoveToTheNearestMatchAndStayOnNoMatch)
{
    auto rs = db.openRecordset("SELECT * FROM Laskut ORDER BY Nro");
    rs->findFirst("Maksettu = True");
    EXPECT_FALSE(rs->noMatch());
    EXPECT_EQ(rs->value("Nro").toInt(), 3);
    // findNext begins after the current record and findPrevious before it. The paid invoices are 3
    // and 4, so the second findNext has nothing left and stays on 4, from where findPrevious
    // reaches 3.
    rs->findNext("Maksettu = True");
    EXPECT_EQ(rs->value("Nro").toInt(), 4);
    rs->findNext("Maksettu = True");
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->value("Nro").toInt(), 4);
    rs->findPrevious("Maksettu = True");
    EXPECT_EQ(rs->value("Nro").toInt(), 3);
    // Comparisons ignore case, also for Ä: 'ä*' matches Äes (Nro 2) and 'AUTO' matches auto (Nro
    // 1). In order of Nro the last match is therefore 2 and the one before it 1.
    rs->findLast("Nimi Like 'ä*' OR Nimi = 'AUTO'");
    EXPECT_EQ(rs->value("Nro").toInt(), 2);
    rs->findPrevious("Nimi Like 'ä*' OR Nimi = 'AUTO'");
    EXPECT_EQ(rs->value("Nro").toInt(), 1);
    // Date literals put the month first, so this is the 1st of February. Only the invoice of 15
    // January lies before it; read as 2 January, the literal would match nothing.
    rs->findFirst("Pvm < #2/1/2024#");
    EXPECT_EQ(rs->value("Nro").toInt(), 1);
    rs->findFirst("Summa Is Null");
    EXPECT_EQ(rs->value("Nro").toInt(), 2);
    EXPECT_EQ(errorOf([&] { rs->findFirst("Summa = = 1"); }), errSyntaxInExpression);
}

// The same criteria find by each recordset's own fields, also where another recordset used them
// just before; one with a subquery finds by the tables as they are now.
TEST_F(JetRecordset, FindsReadTheSameCriteriaByEachRecordsetsFields)
{
    // Nro is text here and a number in Laskut, so the same criteria mean different things. '02'
    // equals the number 2 in Laskut but is distinct from the text '2' in Koodit.
    db.execute("CREATE TABLE Koodit (Nro TEXT (5), Nimi TEXT (20))");
    db.execute("INSERT INTO Koodit VALUES ('2', 'kaksi')");
    db.execute("INSERT INTO Koodit VALUES ('02', 'nolla kaksi')");
    db.execute("CREATE TABLE Ämpäri (A LONG)");
    db.execute("INSERT INTO Ämpäri VALUES (1)");
    // Opens a new recordset for each search but on the same connection, so anything the connection
    // keeps from one search is there for the next. A dash stands for no match.
    const auto found = [&](const QString& source, const QString& criteria) {
        auto rs = db.openRecordset(source);
        rs->findFirst(criteria);
        return rs->noMatch() ? QString("-") : rs->value("Nimi").toString();
    };
    // The order of the cases matters: the first criteria come back for another table and then
    // again for the first one, so a translation kept by text alone would compare with the wrong
    // field type. In the aliased query Nro is the amount, and '10' finds auto. 'x''' is the text x
    // followed by an apostrophe, which no name equals.
    const struct {
        const char* source;
        const char* criteria;
        const char* nimi;
    } cases[] = {
        {"Laskut", "Nro = '02'", "Äes"},
        {"Koodit", "Nro = '02'", "nolla kaksi"},
        {"SELECT Nimi, Summa AS Nro FROM Laskut", "Nro = '10'", "auto"},
        {"Laskut", "Nro = '02'", "Äes"},
        {"Laskut", "EXISTS (SELECT * FROM ämpäri) AND Nro = 4", "bensa"},
        // Criteria that differ only in their texts: each finds by its own.
        {"Laskut", "Nimi = 'BENSA' OR Nimi = 'x'", "bensa"},
        {"Laskut", "Nimi = 'öljy' OR Nimi = 'x'", "Öljy"},
        {"Laskut", "Nimi = 'x''' OR Nimi = 'x'", "-"},
        {"Koodit", "Nimi = 'x' OR Nimi = 'kaksi'", "kaksi"},
        {"Laskut", "EXISTS (SELECT * FROM Koodit WHERE Nimi = 'kaksi') AND Nimi = 'auto'", "auto"},
        {"Laskut", "EXISTS (SELECT * FROM Koodit WHERE Nimi = 'yksi') AND Nimi = 'auto'", "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(found(c.source, c.criteria), QString::fromUtf8(c.nimi)) << c.source << ": " << c.criteria;

    // The new table differs from the dropped one only in the case of its first letter and starts
    // empty. EXISTS is then false and nothing is found, until the insert below makes the same
    // criteria match again.
    db.execute("DROP TABLE Ämpäri");
    db.execute("CREATE TABLE ämpäri (A LONG)");
    EXPECT_EQ(found("Laskut", "EXISTS (SELECT * FROM ämpäri) AND Nro = 4"), "-");
    db.execute("INSERT INTO ämpäri VALUES (1)");
    EXPECT_EQ(found("Laskut", "EXISTS (SELECT * FROM ämpäri) AND Nro = 4"), "bensa");
}

TEST_F(JetRecordset, FilterAndSortGiveADerivedRecordset)
{
    auto rs = db.openRecordset("SELECT Nro, Nimi AS Tuote, Summa FROM Laskut");
    // A filter or sort changes nothing in this recordset; it takes effect in the one that
    // openRecordset derives from it. Row 2 drops out because comparing its Null amount with 10
    // does not give true.
    rs->setFilter("Summa >= 10");
    auto filtered = rs->openRecordset();
    EXPECT_EQ(column(*filtered, "Nro"), QStringList({"3", "1", "4"}));
    rs->setFilter({});
    // The sort uses the recordset's own field name Tuote, not the table's Nimi. The order ignores
    // case and puts Ä and Ö after the other letters, as in the Finnish alphabet.
    rs->setSort("Tuote");
    auto sorted = rs->openRecordset();
    EXPECT_EQ(column(*sorted, "Tuote"), QStringList({"auto", "bensa", "Äes", "Öljy"}));
    EXPECT_TRUE(sorted->updatable());
    sorted->moveFirst();
    sorted->edit();
    // The derived recordset can still be updated, and a write to the alias goes to the column Nimi
    // of the table.
    sorted->setValue("Tuote", "AUTO");
    sorted->update();
    EXPECT_EQ(db.openRecordset("SELECT Nimi FROM Laskut WHERE Nro = 1")->value(0).toString(), "AUTO");
    sorted->requery();
    EXPECT_EQ(column(*sorted, "Tuote"), QStringList({"AUTO", "bensa", "Äes", "Öljy"}));
}

// Statements whose rows are not one table's rows are read-only copies, typed as Jet types them.
TEST_F(JetRecordset, GroupedAndJoinedStatementsAreSnapshots)
{
    db.execute("CREATE TABLE Rivit (Nro LONG, Nimi TEXT (10))");
    db.execute("INSERT INTO Rivit VALUES (1, 'rivi')");
    auto grouped = db.openRecordset(
        "SELECT Maksettu, Count(*) AS Lkm, Max(Pvm) AS Viimeisin FROM Laskut "
        "GROUP BY Maksettu ORDER BY Maksettu");
    EXPECT_FALSE(grouped->updatable());
    EXPECT_EQ(errorOf([&] { grouped->edit(); }), errReadOnly);
    EXPECT_EQ(grouped->recordCount(), 2);
    EXPECT_EQ(grouped->value("Lkm").toInt(), 2);
    // True is -1 in Jet and sorts before False, which is 0, so the first group is the paid
    // invoices 3 and 4 and their latest date is 1 March. With False first, this would be 15
    // January 13:30.
    EXPECT_EQ(grouped->value("Viimeisin").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));

    auto joined = db.openRecordset("SELECT * FROM Laskut INNER JOIN Rivit ON Laskut.Nro = Rivit.Nro");
    EXPECT_FALSE(joined->updatable());
    // Both tables have fields Nro and Nimi, so the joined fields carry their table's name. In
    // criteria such a name goes in brackets as a whole, because the dot is part of the field name.
    EXPECT_EQ(joined->value("Laskut.Nimi").toString(), "auto");
    EXPECT_EQ(joined->value("Rivit.Nimi").toString(), "rivi");
    joined->findFirst("[Rivit.Nimi] = 'RIVI'");
    EXPECT_FALSE(joined->noMatch());

    // A snapshot of a table keeps what it read.
    auto snapshot = db.openRecordset("Laskut", RecordsetType::Snapshot);
    db.execute("DELETE * FROM Laskut");
    EXPECT_EQ(column(*snapshot, "Nro"), QStringList({"3", "1", "2", "4"}));
}

TEST_F(JetRecordset, ClonesMoveOnTheirOwnOverTheSameRecords)
{
    auto rs = db.openRecordset("SELECT * FROM Laskut ORDER BY Nimi");
    rs->moveLast();
    auto copy = rs->clone();
    // A clone starts without a current record. It shares the records and their bookmarks with its
    // source, so a bookmark taken from one can be set in the other, while each keeps its own
    // position.
    EXPECT_FALSE(copy->hasCurrentRecord());
    copy->setBookmark(rs->bookmark());
    EXPECT_EQ(copy->value("Nimi").toString(), "Öljy");
    copy->moveFirst();
    EXPECT_EQ(rs->value("Nimi").toString(), "Öljy");
    // The clone removes auto, its first record. The source loses it too: its count falls to 3 and
    // its first record becomes bensa.
    copy->remove();
    EXPECT_EQ(rs->recordCount(), 3);
    rs->moveFirst();
    EXPECT_EQ(rs->value("Nimi").toString(), "bensa");

    // A row inserted past the recordset does not belong to it until requery runs the statement
    // again. Requery also moves to the first record, here the new name aa.
    db.execute("INSERT INTO Laskut (Nro, Nimi) VALUES (7, 'aa')");
    EXPECT_EQ(rs->recordCount(), 3);
    rs->requery();
    EXPECT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(rs->value("Nimi").toString(), "aa");
    // A bookmark that belongs to no record of this set is refused, not taken as the end.
    EXPECT_EQ(errorOf([&] { rs->setBookmark(Bookmark(999)); }), errNotValidBookmark);
}

TEST_F(JetRecordset, RefusesWhatItCannotOpen)
{
    EXPECT_EQ(errorOf([&] { db.openRecordset("Puuttuva"); }), errNoSuchTable);
    // Only a table's name can be opened with the Table type. A SELECT is refused even though it
    // reads that one table whole.
    EXPECT_EQ(errorOf([&] { db.openRecordset("SELECT * FROM Laskut", RecordsetType::Table); }), errInvalidOperation);
    EXPECT_EQ(errorOf([&] { db.openRecordset("SELECT * FROM Puuttuva"); }), errNoSuchTable);
    auto rs = db.openRecordset("Laskut");
    rs->close();
    EXPECT_EQ(errorOf([&] { rs->moveFirst(); }), errObjectClosed);
}

// A large recordset keeps row ids, not rows: stepping through it reads each row once in pages.
TEST_F(JetRecordset, LargeRecordsetStepsThroughEveryRow)
{
    db.execute("CREATE TABLE Iso (Nro LONG, Nimi TEXT (50))");
    db.execute("INSERT INTO Iso (Nro, Nimi) SELECT Nro, Nimi FROM Laskut");
    for (int i = 0; i < 10; ++i)
        db.execute("INSERT INTO Iso (Nro, Nimi) SELECT Nro + 4 * (SELECT Count(*) FROM Iso) / 4, Nimi FROM Iso");
    auto rs = db.openRecordset("SELECT * FROM Iso WHERE Nro Mod 2 = 0 ORDER BY Nro DESC");
    EXPECT_EQ(rs->recordCount(), 2048);
    // Larger than any Nro in the table, so the first comparison holds.
    int previous = 1 << 30;
    int seen = 0;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        const int nro = rs->value("Nro").toInt();
        EXPECT_LE(nro, previous);
        previous = nro;
        ++seen;
    }
    EXPECT_EQ(seen, 2048);
    rs->setAbsolutePosition(1500);
    const int at1500 = rs->value("Nro").toInt();
    // Reading by position must give the same record as moving there. In descending even numbers,
    // position 1500 is 4096 - 2 * 1500 = 1096.
    EXPECT_EQ(rs->valueAt(1500, 0).toInt(), at1500);
}

TEST_F(JetRecordset, CounterTakesAGivenValueOnlyInANewRecord)
{
    db.execute("CREATE TABLE Numeroitu (Id COUNTER, Nimi TEXT (10))");
    auto rs = db.openRecordset("Numeroitu");
    rs->addNew();
    // A new record may bring its own counter value, and the counter goes on from it: after 10 the
    // next record gets 11 by itself.
    rs->setValue("Id", 10);
    rs->update();
    rs->addNew();
    rs->setValue("Nimi", "seuraava");
    rs->update();
    EXPECT_EQ(column(*rs, "Id"), QStringList({"10", "11"}));
    rs->moveFirst();
    rs->edit();
    // In an existing record the counter is refused at the assignment. In a new record a value
    // already in use passes setValue and fails only at update, since only the write meets the
    // stored 10.
    EXPECT_EQ(errorOf([&] { rs->setValue("Id", 12); }), errFieldNotUpdatable);
    rs->addNew();
    rs->setValue("Id", 10);
    EXPECT_EQ(errorOf([&] { rs->update(); }), errDuplicateValue);
}

TEST_F(JetRecordset, TransactionOnTheRecordsetsDatabaseUndoesItsChanges)
{
    auto rs = db.openRecordset("Laskut");
    {
        // The transaction takes the database from the recordset. The block ends without a commit,
        // so leaving it rolls back both the addition and the deletion.
        Transaction undone(*rs);
        rs->addNew();
        rs->setValue("Nro", 9);
        rs->update();
        // After an addition the earlier record stays current, so this deletes Nro 3 and not the
        // new 9. The requery below is what brings the recordset back in line with the restored
        // table.
        rs->remove();
    }
    rs->requery();
    EXPECT_EQ(column(*rs, "Nro"), QStringList({"3", "1", "2", "4"}));
}

// Positions count only the rows still there: after a delete the rows are read by position and a
// row is added without the recordset being read again.
TEST_F(JetRecordset, PositionsSkipADeletedRowThroughReadsAndAdditions)
{
    auto rs = db.openRecordset("Laskut", RecordsetType::Dynaset);
    rs->setAbsolutePosition(1);
    rs->edit();
    rs->setValue("Nimi", "muutettu");
    rs->update();
    rs->setAbsolutePosition(1);
    rs->remove();
    const auto numbers = [&] {
        QStringList values;
        for (int row = 0; row < rs->recordCount(); ++row) values.append(rs->valueAt(row, 0).toString());
        return values;
    };
    EXPECT_EQ(numbers(), QStringList({"3", "2", "4"}));
    rs->addNew();
    rs->setValue("Nro", 5);
    rs->update();
    EXPECT_EQ(numbers(), QStringList({"3", "2", "4", "5"}));
    // The remaining records are 3, 2, 4, 5, so position 3 is Nro 5. If the deleted row still took
    // up a place, position 3 would be Nro 4.
    rs->setAbsolutePosition(3);
    EXPECT_EQ(rs->value("Nro").toInt(), 5);
    rs->setAbsolutePosition(1);
    rs->remove();
    rs->addNew();
    rs->setValue("Nro", 6);
    rs->update();
    EXPECT_EQ(numbers(), QStringList({"3", "4", "5", "6"}));
    for (int row = 0; row < rs->recordCount(); ++row) {
        // The bookmark asked for by position must equal the one of the record moved to, also after
        // two deletions and two additions. Four records remain, so asking for position 4 fails
        // with errNoCurrentRecord, where setAbsolutePosition reports an invalid argument.
        const Bookmark unmoved = rs->bookmarkAt(row);
        rs->setAbsolutePosition(row);
        EXPECT_EQ(unmoved, rs->bookmark()) << row;
    }
    EXPECT_EQ(errorOf([&] { rs->bookmarkAt(4); }), errNoCurrentRecord);
}

// The file gives a new row the row id of the last row when that row was deleted: the bookmark
// of the added record finds the added record, not the deleted one.
TEST_F(JetRecordset, ARecordAddedAfterTheLastOneWasDeletedIsFoundByItsBookmark)
{
    // The second pass works on the table the first one left, with 5 as its last row. It deletes
    // that and adds a 5 again, so both passes end with the new record at position 3.
    for (const RecordsetType type : {RecordsetType::Table, RecordsetType::Dynaset}) {
        auto rs = db.openRecordset("Laskut", type);
        rs->moveLast();
        rs->remove();
        rs->addNew();
        rs->setValue("Nro", 5);
        rs->update();
        rs->setBookmark(rs->lastModified());
        EXPECT_EQ(rs->value("Nro").toInt(), 5);
        EXPECT_EQ(rs->absolutePosition(), 3);
    }
}

// ---- what the layer keeps between calls: prepared statements, translations, table definitions,
// small snapshots in memory; none of it may show a stale value or another run's ----

TEST_F(JetRecordset, RecordsetsOfOneStatementOpenAtOnceKeepTheirOwnRows)
{
    const QString sql = "SELECT Nro FROM Laskut WHERE Summa > ? ORDER BY Nro";
    for (const RecordsetType type : {RecordsetType::Snapshot, RecordsetType::Dynaset}) {
        // Both recordsets come from one statement text with different parameters, and the second
        // is read to its end while the first stands on a record. If they shared a running
        // statement, the first would lose its place on Nro 3 or show the rows above 5.
        auto over20 = db.openRecordset(sql, type, {20});
        over20->moveFirst();
        auto over5 = db.openRecordset(sql, type, {5});
        EXPECT_EQ(column(*over5, "Nro"), QStringList({"1", "3", "4"}));
        EXPECT_EQ(over20->value("Nro").toInt(), 3);
        EXPECT_EQ(column(*over20, "Nro"), QStringList({"3", "4"}));
    }

    // A statement lent out is not lent again until its user is done with it.
    const std::shared_ptr<detail::Connection>& connection = db.connection();
    const QString rows = "SELECT Nro FROM Laskut ORDER BY Nro";
    {
        // The outer statement stands on its first row while the same text is asked for again, so a
        // second statement must be handed out. The inner one then advances to 2 without moving the
        // outer one, whose next step also gives 2.
        const detail::CachedStatement outer = connection->cached(rows);
        ASSERT_TRUE(outer->step());
        const detail::CachedStatement inner = connection->cached(rows);
        EXPECT_NE(outer->get(), inner->get());
        ASSERT_TRUE(inner->step());
        ASSERT_TRUE(inner->step());
        EXPECT_EQ(inner->value(0).toInt(), 2);
        ASSERT_TRUE(outer->step());
        EXPECT_EQ(outer->value(0).toInt(), 2);
    }
    // Both users have given their statements back at the end of the block. The one handed out now
    // starts from the first row, not from where the last user stopped.
    const detail::CachedStatement again = connection->cached(rows);
    ASSERT_TRUE(again->step());
    EXPECT_EQ(again->value(0).toInt(), 1);
}

TEST_F(JetRecordset, ARunFindsNoValueBoundByThePreviousOne)
{
    const std::shared_ptr<detail::Connection>& connection = db.connection();
    const QString sql = "SELECT ?1, ?2";
    {
        const detail::CachedStatement first = connection->cached(sql);
        first->bindAll({7, "seitsemän"});
        ASSERT_TRUE(first->step());
    }
    const detail::CachedStatement second = connection->cached(sql);
    // Only the first parameter is bound. SQLite keeps bindings when a statement is reset, so
    // unless they are cleared between users the second column would show the earlier text instead
    // of Null.
    second->bind(1, 8);
    ASSERT_TRUE(second->step());
    EXPECT_EQ(second->value(0).toInt(), 8);
    EXPECT_FALSE(second->value(1).isValid());

    db.execute("UPDATE Laskut SET Nimi = ? WHERE Nro = ?", {"uusi", 1});
    db.execute("UPDATE Laskut SET Nimi = ? WHERE Nro = ?", {QVariant(), 2});
    EXPECT_EQ(column(*db.openRecordset("SELECT Nimi FROM Laskut ORDER BY Nro", RecordsetType::Snapshot), "Nimi"),
              QStringList({"uusi", "", "Öljy", "bensa"}));
}

// The same statement text after a change of the table, by this connection or by another one on
// the file, reads the table as it is now.
TEST_F(JetRecordset, StatementsAfterASchemaChangeSeeTheTableAsItIsNow)
{
    const QString sql = "SELECT * FROM Laskut WHERE Nro = ?";
    EXPECT_EQ(fieldNames(*db.openRecordset(sql, RecordsetType::Snapshot, {1})).size(), 5);

    db.execute("ALTER TABLE Laskut ADD COLUMN Viite TEXT (20)");
    db.execute("UPDATE Laskut SET Viite = '13' WHERE Nro = 1");
    auto widened = db.openRecordset(sql, RecordsetType::Snapshot, {1});
    EXPECT_EQ(fieldNames(*widened).size(), 6);
    EXPECT_EQ(widened->value("Viite").toString(), "13");

    Database other = Database::open(path("a.kvo"));
    other.execute("DROP TABLE Laskut");
    other.execute("CREATE TABLE Laskut (Nro TEXT (5), Pvm DATETIME)");
    other.execute("INSERT INTO Laskut VALUES ('1', #5/6/2024#)");
    for (const RecordsetType type : {RecordsetType::Snapshot, RecordsetType::Dynaset}) {
        // The parameter is a text because Nro is now a text field. The new table came from another
        // connection, so this one gets no notice through its own calls and has to detect the
        // change when the statement runs again.
        auto rebuilt = db.openRecordset(sql, type, {"1"});
        EXPECT_EQ(fieldNames(*rebuilt), QStringList({"Nro", "Pvm"}));
        EXPECT_EQ(rebuilt->field(0).type, DaoType::Text);
        EXPECT_EQ(rebuilt->value("Pvm").toDateTime(), QDateTime(QDate(2024, 5, 6), QTime(0, 0)));
    }

    other.execute("DROP TABLE Laskut");
    EXPECT_EQ(errorOf([&] { db.openRecordset(sql, RecordsetType::Snapshot, {1}); }), errNoSuchTable);
    EXPECT_FALSE(db.hasTable("Laskut"));

    // A table created and rolled back is gone, and one made after it in its place is read as made.
    {
        // The definition of the table is read inside the transaction, and the rollback makes it
        // void. The table made next has the same name and the field B, so a definition kept from
        // inside the block would show A.
        Transaction undone(db);
        db.execute("CREATE TABLE Laskut (A LONG)");
        EXPECT_EQ(fieldNames(*db.openRecordset("Laskut")), QStringList({"A"}));
    }
    db.execute("CREATE TABLE Laskut (B TEXT (5))");
    EXPECT_EQ(fieldNames(*db.openRecordset("SELECT * FROM Laskut")), QStringList({"B"}));
}

// A snapshot's rows are held in memory; one with a value that a scratch column would store
// otherwise (here a text in a number column) is stored in a scratch table: either reads, finds
// and filters the same.
TEST_F(JetRecordset, HeldAndStoredSnapshotsReadTheSame)
{
    db.execute("CREATE TABLE Iso (Nro LONG, Nimi TEXT (50), Arvo DOUBLE)");
    {
        Transaction rows(db);
        for (int i = 1; i <= 1100; ++i) db.execute("INSERT INTO Iso VALUES (?, ?, ?)", {i, QString("r%1").arg(i), i});
        rows.commit();
    }
    // Goes straight to SQLite, past the layer's conversion, to put a text in the number column.
    // SQLite keeps a value there that it cannot turn into a number.
    sqlite3_exec(db.connection()->db(), "UPDATE Iso SET Arvo = 'x' WHERE Nro = 1050", nullptr, nullptr, nullptr);
    // Only the largest count takes in row 1050 and its text, so the sizes cover both ways of
    // keeping the rows.
    for (const int count : {10, 1030, 1100}) {
        auto rs = db.openRecordset("SELECT Nro, Nimi, Arvo FROM Iso WHERE Nro <= ? ORDER BY Nro",
                                   RecordsetType::Snapshot, {count});
        EXPECT_EQ(rs->recordCount(), count);
        rs->moveLast();
        EXPECT_EQ(rs->value("Nro").toInt(), count);
        rs->findFirst("Nro = 7");
        EXPECT_EQ(rs->value("Nimi").toString(), "r7");
        rs->setFilter("Nro Mod 5 = 0");
        rs->setSort("Nro DESC");
        auto filtered = rs->openRecordset();
        // The counts are multiples of 5, so the filter keeps count / 5 rows, that is 2, 206 and
        // 220, and the descending sort puts the count itself first.
        EXPECT_EQ(filtered->recordCount(), count / 5);
        EXPECT_EQ(filtered->value("Nro").toInt(), count);
    }

    auto held = db.openRecordset("SELECT Nimi FROM Iso WHERE Nro = 1", RecordsetType::Snapshot);
    // Closing the database also ends the snapshots opened from it, even when their rows need no
    // further reading.
    db.close();
    EXPECT_EQ(errorOf([&] { held->value("Nimi"); }), errObjectClosed);
}

// A small snapshot copies its rows into a scratch table at its first find; a rollback of the
// transaction around that find takes the table away, not the snapshot's rows.
TEST_F(JetRecordset, SmallSnapshotStillFindsAfterARollbackAroundItsFirstFind)
{
    auto before = db.openRecordset("SELECT Nro, Nimi FROM Laskut", RecordsetType::Snapshot);
    {
        Transaction undone(db);
        before->findFirst("Nro = 2");
        EXPECT_EQ(before->value("Nimi").toString(), "Äes");
    }
    before->findFirst("Nro = 4");
    EXPECT_EQ(before->value("Nimi").toString(), "bensa");
    before->setFilter("Nro < 3");
    EXPECT_EQ(column(*before->openRecordset(), "Nro"), QStringList({"1", "2"}));

    // Transactions nest: the inner block rolls back its own work while the outer one stays open.
    // The snapshot is opened in the outer transaction and first searched in the inner one, so its
    // scratch table goes while its rows must stay findable.
    Transaction kept(db);
    auto inside = db.openRecordset("SELECT Nro, Nimi FROM Laskut WHERE Nro > 1", RecordsetType::Snapshot);
    {
        Transaction undone(db);
        inside->findFirst("Nro = 2");
    }
    inside->findFirst("Nro = 4");
    EXPECT_EQ(inside->value("Nimi").toString(), "bensa");
    kept.commit();
}

// A rollback takes back rows the recordset read inside the transaction: afterwards neither its
// values nor its finds show them.
TEST_F(JetRecordset, RollbackTakesBackWhatTheRecordsetReadInsideIt)
{
    auto rs = db.openRecordset("Laskut");
    rs->moveNext();
    {
        Transaction undone(db);
        db.execute("UPDATE Laskut SET Nimi = 'x' WHERE Nro = 1");
        // Reading the value here makes the recordset take in the uncommitted text, which is what
        // the rollback has to undo. The record stays current through it and shows auto again.
        EXPECT_EQ(rs->value("Nimi").toString(), "x");
        rs->findFirst("Nimi = 'x'");
        EXPECT_FALSE(rs->noMatch());
    }
    EXPECT_EQ(rs->value("Nimi").toString(), "auto");
    rs->moveFirst();
    rs->findFirst("Nimi = 'x'");
    EXPECT_TRUE(rs->noMatch());
    EXPECT_EQ(rs->value("Nimi").toString(), "Öljy");

    Transaction kept(db);
    {
        Transaction undone(db);
        rs->edit();
        rs->setValue("Nimi", "y");
        rs->update();
    }
    // This change was written through the recordset itself, and only the inner transaction was
    // undone. The value must go back while the outer transaction is still open.
    EXPECT_EQ(rs->value("Nimi").toString(), "Öljy");
    kept.commit();
}

// Reading every record at once gives what a cursor stepping through a clone reads; after another
// connection's changes it gives the records of the recordset as they are stored now, also one that
// the statement would no longer choose, and no record the other added. Totals add up the same.
TEST_F(JetRecordset, ReadingEveryRecordGivesTheRecordsetsRecordsAsStored)
{
    const auto everyRecord = [](const Recordset& rs) {
        QStringList rows;
        // Values come in the order the fields were asked for, not in field order: values[0] is
        // field 1 and values[1] is field 0. The stepped version joins them in the same order so
        // that the two lists can be compared.
        rs.forEachRecord({1, 0}, [&](const QVariantList& values) {
            rows.append(values[0].toString() + u',' + values[1].toString());
        });
        return rows;
    };
    const auto stepped = [](const Recordset& rs) {
        QStringList rows;
        // A clone does the stepping, so the position of the recordset under test is left alone.
        const auto cursor = rs.clone();
        for (int row = 0; row < cursor->recordCount(); ++row)
            rows.append(cursor->valueAt(row, 1).toString() + u',' + cursor->valueAt(row, 0).toString());
        return rows;
    };
    // In the second case invoice 3 drops to an amount of 5 and no longer meets the condition but
    // keeps its place at the top. The grouped statement is a copy, so it shows the amounts and
    // names from before the other connection's update.
    const struct {
        const char* source;
        QStringList afterOthers;
    } cases[] = {
        {"Laskut", {"muutettu,3", "auto,1", "Äes,2", "bensa,4"}},
        {"SELECT * FROM Laskut WHERE Summa > 20 OR Summa Is Null ORDER BY Pvm DESC",
         {"muutettu,3", "bensa,4", "Äes,2"}},
        {"SELECT Nimi, Sum(Summa) FROM Laskut GROUP BY Nimi", {"10,auto", "40,bensa", ",Äes", "30.5,Öljy"}},
    };
    // The totals of a number field are those of what reading every record gives; another field's
    // are what the reader given makes of those values.
    const auto sameTotal = [](const Recordset& rs) {
        const int amount = rs.fieldCount() == 2 ? 1 : 2;
        const int other = rs.fieldCount() == 2 ? 0 : 3;  // a name, or a date
        const auto length = [](const QVariant& value) { return double(value.toString().size()); };
        std::vector<double> sums(2, 0.0);
        rs.forEachRecord({amount, other}, [&](const QVariantList& values) {
            sums[0] += values[0].toDouble();
            sums[1] += length(values[1]);
        });
        // The sums are compared for exact equality, which works because amounts such as 30.5, 10
        // and 5 are exact in binary. A Null amount adds 0 on both sides.
        return rs.totals({amount}) == std::vector<double>{sums[0]} && rs.totals({amount, other}, length) == sums;
    };
    int file = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("r%1.kvo").arg(++file);
        Database own = invoices(name,
                                {"3, 'Öljy', 30.5, #3/1/2024#, True", "1, 'auto', 10, #1/15/2024 13:30#, False",
                                 "2, 'Äes', Null, Null, False", "4, 'bensa', 40, #2/1/2024#, True"});
        auto rs = own.openRecordset(c.source);
        EXPECT_EQ(everyRecord(*rs), stepped(*rs)) << c.source;
        EXPECT_TRUE(sameTotal(*rs)) << c.source;
        Database other = Database::open(path(name));
        other.execute("UPDATE Laskut SET Summa = 5, Nimi = 'muutettu' WHERE Nro = 3");
        other.execute("INSERT INTO Laskut (Nro, Nimi, Summa) VALUES (9, 'uusi', 90)");
        EXPECT_EQ(everyRecord(*rs), c.afterOthers) << c.source;
        EXPECT_TRUE(sameTotal(*rs)) << c.source;
        // The grouped recordset is read-only, so only the others go on to mix their own deletion
        // and edit with the changes already made by the other connection.
        if (!rs->updatable()) continue;
        rs->moveLast();
        rs->remove();
        rs->moveFirst();
        rs->edit();
        rs->setValue("Nimi", "oma");
        rs->update();
        EXPECT_EQ(everyRecord(*rs), stepped(*rs)) << c.source;
        EXPECT_TRUE(sameTotal(*rs)) << c.source;
    }
}

// Every record of a large set, a query's or a whole table's: a record changed since, also so that
// the statement no longer chooses it, is read as it is now, one deleted is passed over when asked,
// one added is not read.
TEST_F(JetRecordset, ReadingEveryRecordOfALargeSetGivesItsRecordsAsStored)
{
    const struct {
        const char* source;
        const char* first;
        const char* last;
        int changedAt;
    } cases[] = {
        {"SELECT * FROM Rivit WHERE Nimi = 'rivi' ORDER BY Nro DESC", "999,rivi", "2,rivi", 500},
        {"Rivit", "2,rivi", "999,rivi", 499},
    };
    int file = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("iso%1.kvo").arg(++file);
        Database own = Database::create(path(name));
        own.execute("CREATE TABLE Rivit (Nro LONG, Nimi TEXT (20))");
        {
            Transaction fill(own);
            for (int nro = 1; nro <= 1000; ++nro) own.execute("INSERT INTO Rivit VALUES (?, 'rivi')", {nro});
            fill.commit();
        }
        auto rs = own.openRecordset(c.source);
        Database other = Database::open(path(name));
        other.execute("UPDATE Rivit SET Nimi = 'muutettu' WHERE Nro = 500");
        other.execute("INSERT INTO Rivit VALUES (2000, 'rivi')");
        other.execute("DELETE FROM Rivit WHERE Nro = 1 OR Nro = 1000");
        QStringList rows;
        const auto read = [&](QVariantList& values) { rows.append(values[0].toString() + u',' + values[1].toString()); };
        // By default a deleted record stops the reading with an error; passing over it must be
        // asked for.
        EXPECT_THROW(rs->forEachRecord({0, 1}, read), vb::Error) << c.source;
        // This row has the number of a deleted one but is a new record, so it must not be read in
        // its place, and the count stays 998.
        other.execute("INSERT INTO Rivit VALUES (1, 'rivi')");
        // The read that failed may already have added rows before it reached a deleted record.
        rows.clear();
        rs->forEachRecord({0, 1}, read, GoneRecords::PassedOver);
        ASSERT_EQ(rows.size(), 998) << c.source;
        EXPECT_EQ(rows.first(), c.first) << c.source;
        EXPECT_EQ(rows.last(), c.last) << c.source;
        EXPECT_EQ(rows[c.changedAt - 1], "500,muutettu") << c.source;
        EXPECT_FALSE(rows.contains("2000,rivi")) << c.source;
    }
}

// A walk that reads a row whole and then one field of most rows, and a row whole again now and
// then, reads each value of its own row, from pages of every field and of the few it reads.
TEST_F(JetRecordset, AWalkReadsEachRowsOwnValuesWhateverFieldsItReads)
{
    Database own = Database::create(path("kavely.kvo"));
    own.execute("CREATE TABLE Rivit (A LONG, B TEXT (10), C LONG, D TEXT (10), E LONG, F TEXT (10))");
    {
        Transaction fill(own);
        for (int nro = 0; nro < 300; ++nro)
            own.execute("INSERT INTO Rivit VALUES (?, ?, ?, ?, ?, ?)",
                        {nro, QString("b%1").arg(nro), 2 * nro, QString("d%1").arg(nro), 3 * nro, QString("f%1").arg(nro)});
        fill.commit();
    }
    auto rs = own.openRecordset("SELECT * FROM Rivit ORDER BY A DESC");
    for (int row = 0; row < rs->recordCount(); ++row) {
        rs->setAbsolutePosition(row);
        const int nro = 299 - row;
        ASSERT_EQ(rs->value("A").toInt(), nro);
        // Most rows have only A read. Rows 0, 97, 194 and 291 are read whole, and in an order that
        // is not the fields' order, so the pattern of fields changes several times during the
        // walk.
        if (row % 97 != 0) continue;
        EXPECT_EQ(rs->value("F").toString(), QString("f%1").arg(nro));
        EXPECT_EQ(rs->value("B").toString(), QString("b%1").arg(nro));
        EXPECT_EQ(rs->value("E").toInt(), 3 * nro);
        EXPECT_EQ(rs->value("D").toString(), QString("d%1").arg(nro));
        EXPECT_EQ(rs->value("C").toInt(), 2 * nro);
    }
}

// The stored values come in the recordset's order also where another connection moved a record in
// the statement's order or took it out of the statement's choice; each value is the stored one,
// read as a number, a date serial or UTF-8 text, and its value is what reading every record gives.
TEST_F(JetRecordset, StoredRecordsComeInTheRecordsetsOrderAsStoredNow)
{
    Database own = invoices("s.kvo", {"1, 'auto', 10, #1/15/2024 13:30#, False", "2, 'Äes', Null, Null, False",
                                      "3, 'bensa', 30.5, #3/1/2024#, True", "4, 'öljy', 40, #2/1/2024#, True"});
    auto rs = own.openRecordset("SELECT Nimi, Summa, Pvm FROM Laskut WHERE Nro < 4 OR Summa > 35 ORDER BY Nimi");
    Database other = Database::open(path("s.kvo"));
    // By name the records are auto, bensa, Äes, öljy when the recordset opens. Afterwards Ökkö
    // would sort elsewhere, the amount of 5 takes invoice 4 out of the condition, and aa would
    // come first if the statement ran again; none of this may change the order or the set.
    other.execute("UPDATE Laskut SET Nimi = 'Ökkö' WHERE Nro = 1");
    other.execute("UPDATE Laskut SET Summa = 5, Nimi = 'x' WHERE Nro = 4");
    other.execute("INSERT INTO Laskut (Nro, Nimi, Summa) VALUES (0, 'aa', 90)");
    QStringList stored;
    QStringList values;
    rs->forEachStoredRecord({0, 1, 2}, [&](const StoredRow& row) {
        // Twelve digits are needed for the time of day: with the default six, 45306.5625 would
        // come out as 45306.6. A null is tested first, since a number alone would not show that
        // nothing is stored.
        const QString date = row.isNull(2) ? QStringLiteral("-") : QString::number(row.number(2), 'g', 12);
        stored.append(QString::fromUtf8(row.utf8(0)) + u',' + (row.isNull(1) ? QStringLiteral("-") : QString::number(row.number(1)))
                      + u',' + date);
        values.append(row.value(0).toString() + u',' + row.value(1).toString() + u',' + row.value(2).toString());
    });
    // A date serial counts days, with the time as a fraction: 45306 is 15 January 2024, and 13:30
    // is 13.5 / 24 = 0.5625.
    EXPECT_EQ(stored, (QStringList{"Ökkö,10,45306.5625", "bensa,30.5,45352", "Äes,-,-", "x,5,45323"}));
    QStringList everyRecord;
    rs->forEachRecord({0, 1, 2}, [&](const QVariantList& row) {
        everyRecord.append(row[0].toString() + u',' + row[1].toString() + u',' + row[2].toString());
    });
    EXPECT_EQ(values, everyRecord);
}

TEST_F(JetRecordset, AppendingCopiesTheChosenRecordsWholeInTableOrder)
{
    Database target = Database::create(path("b.kvo"));
    // WHERE False selects no rows, so this creates the target table with the source's fields and
    // leaves it empty.
    target.execute("SELECT Laskut.* INTO Laskut FROM Laskut IN '" + path("a.kvo") + "' WHERE False");
    auto rs = db.openRecordset("Laskut", RecordsetType::Dynaset);
    std::vector<Bookmark> chosen;
    // The bookmarks are gathered from the end backwards, as 4, 1, 3 with 2 left out. The copies
    // still arrive as 3, 1, 4, so the order of the list has no effect on the order of the rows.
    for (rs->moveLast(); !rs->bof(); rs->movePrevious())
        if (rs->value("Nro").toInt() != 2) chosen.push_back(rs->bookmark());
    rs->appendTo(target, "laskut", chosen);
    // Joining everything into one text shows each value as Jet writes it: a decimal comma, day
    // before month, no time at midnight, and -1 for True. The expression has no name of its own in
    // the SQL, so the check asks the recordset for it.
    auto copied =
        target.openRecordset("SELECT Nro & ' ' & Nimi & ' ' & Summa & ' ' & Pvm & ' ' & Maksettu FROM Laskut");
    EXPECT_EQ(column(*copied, copied->field(0).name),
              (QStringList{"3 Öljy 30,5 1.3.2024 -1", "1 auto 10 15.1.2024 13:30:00 0", "4 bensa 40 1.2.2024 -1"}));
    // An empty list means no records, not all of them, so the target still has three.
    rs->appendTo(target, "Laskut", {});
    EXPECT_EQ(target.openRecordset("SELECT Count(*) FROM Laskut")->value(0).toInt(), 3);
    auto snapshot = db.openRecordset("Laskut", RecordsetType::Snapshot);
    // Appending needs a source that refers to stored rows; a snapshot's bookmark is refused.
    EXPECT_EQ(errorOf([&] { snapshot->appendTo(target, "Laskut", {snapshot->bookmark()}); }), errInvalidOperation);
}

// A copy into a table as wide as the source's is not measured again; into a narrower one every
// text is, and the table checks later writes either way.
TEST_F(JetRecordset, AppendingRefusesTextsTooLongForTheTarget)
{
    const struct {
        const char* file;
        int nameSize;
        int error;
    } cases[] = {{"sama.kvo", 20, 0}, {"kapea.kvo", 4, errFieldTooSmall}};
    // Only bensa, with five characters, is too long for a field of four, and it is the last record
    // in table order. The three names before it fit, so the count of 0 shows that a refused append
    // leaves none of its rows behind.
    auto rs = db.openRecordset("Laskut", RecordsetType::Dynaset);
    std::vector<Bookmark> all;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) all.push_back(rs->bookmark());
    for (const auto& c : cases) {
        Database target = Database::create(path(c.file));
        target.execute(QStringLiteral("CREATE TABLE Laskut (Nro LONG, Nimi TEXT (%1), Summa DOUBLE, Pvm DATETIME, "
                                      "Maksettu YESNO)")
                           .arg(c.nameSize));
        EXPECT_EQ(errorOf([&] { rs->appendTo(target, "Laskut", all); }), c.error) << c.file;
        EXPECT_EQ(target.openRecordset("SELECT Count(*) FROM Laskut")->value(0).toInt(), c.error ? 0 : 4) << c.file;
        // 21 characters exceed both field sizes, so this insert must fail in each target, also in
        // the one whose append went through.
        EXPECT_EQ(errorOf([&] { target.execute("INSERT INTO Laskut (Nimi) VALUES (?)", {QString(21, u'x')}); }),
                  errFieldTooSmall)
            << c.file;
    }
}
