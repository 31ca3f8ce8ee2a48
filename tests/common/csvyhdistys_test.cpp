/*
 * Runs the CSV merge, the insert-before and the paste routine on a real database file and compares
 * the table afterwards as plain text. SetUp builds an empty table and leaves `rs` open on it; the
 * tests fill it through `add` or a file from `csv`, call one routine on `rs`, and read the result
 * with `records`, which opens a recordset of its own. Problem reports gather in `prompts`, so a
 * test that provokes one calls expectProblemReports() before the failing call.
 */
#include "common/csvyhdistys.h"

#include "common/leikepoyta.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/os/codepage.h"
#include "support/fifo.h"
#include "support/testenv.h"
#include "support/workstations.h"

#include <gtest/gtest.h>

namespace {

class CsvYhdistys : public TestEnv {
protected:
    void SetUp() override
    {
        TestEnv::SetUp();
        db = jet::Database::create(rootPath(QStringLiteral("kortisto.kor")));
        // The types matter to the tests: TEXT (20) sets where long names are cut, SHORT makes
        // 99999 overflow, and COUNTER numbers the records from 1 in the order they are added.
        db.execute(
            QStringLiteral("CREATE TABLE Myyjat (Nro COUNTER, Nimi TEXT (20), Osoite TEXT (20), "
                           "Paikka TEXT (20), Saldo DOUBLE, Lkm SHORT, Muistio MEMO)"));
        rs = db.openRecordset(QStringLiteral("Myyjat"));
    }

    QString csv(const QString& text)
    {
        const QString path = rootPath(QStringLiteral("siirto.csv"));
        // Windows-1252 gives "ä" and "þ" one byte each, so the reader has to decode the file
        // rather than take it as UTF-8.
        writeBytes(path, os::encode(text, os::CodePage::Windows1252));
        return path;
    }

    // Every record as its fields' texts joined by "|", counter included, one line each.
    std::string records()
    {
        QStringList rows;
        auto all = db.openRecordset(QStringLiteral("SELECT * FROM Myyjat ORDER BY Nro"));
        // An empty table ends here as "", before moveFirst would need a record to stand on.
        if (all->recordCount() == 0) return {};
        for (all->moveFirst(); !all->eof(); all->moveNext()) {
            QStringList cells;
            // A null field turns into an empty text, so null and "" look alike in the result,
            // whereas a number 0 shows as "0".
            for (int i = 0; i < all->fieldCount(); ++i) cells << all->value(i).toString();
            rows << cells.join(u'|');
        }
        return rows.join(u'\n').toStdString();
    }

    void add(const QStringList& names)
    {
        for (const QString& name : names) {
            rs->addNew();
            rs->setValue(QStringLiteral("Nimi"), name);
            rs->update();
        }
    }

    // Nro takes no column (and is never written), Nimi 1, Osoite 2, Paikka 3 and 4, Saldo 5,
    // Lkm 6, Muistio none.
    const QList<CsvLiitos> mapping{{1, 0}, {1, 0}, {2, 0}, {3, 4}, {5, 0}, {6, 0}};

    jet::Database db;
    std::shared_ptr<jet::Recordset> rs;
};

}  // namespace

TEST_F(CsvYhdistys, FieldSplitting)
{
    // Columns count from 1, and a number outside the line gives an empty field. Doubled quotes
    // become one even in a field that is not quoted (a""b gives a"b), and a quote left open runs
    // to the end of the line.
    const struct {
        QString line;
        int n;
        QString field;
    } cases[] = {
        {QStringLiteral("a;b;c"), 2, QStringLiteral("b")},
        {QStringLiteral("a;b;c"), 3, QStringLiteral("c")},
        {QStringLiteral("a;b;c"), 4, QString()},
        {QStringLiteral("a;b;c"), 0, QString()},
        {QStringLiteral("a;b;c"), -1, QString()},
        {QStringLiteral("a;;c"), 2, QString()},
        {QStringLiteral("\"say \"\"hi\"\"\";x"), 1, QStringLiteral("say \"hi\"")},
        {QStringLiteral("\"say \"\"hi\"\"\";x"), 2, QStringLiteral("x")},
        {QStringLiteral("a;\"\";c"), 2, QString()},
        {QStringLiteral("a;\"\";c"), 3, QStringLiteral("c")},
        {QStringLiteral("a;\"viimeinen\""), 2, QStringLiteral("viimeinen")},
        {QStringLiteral("\"a;b\";c"), 1, QStringLiteral("a;b")},
        {QStringLiteral("\"a;b\";c"), 2, QStringLiteral("c")},
        {QStringLiteral("\"auki jää"), 1, QStringLiteral("auki jää")},
        {QStringLiteral("a\"\"b;c"), 1, QStringLiteral("a\"b")},
        // Every character of the file reaches the field, also the one the old placeholder was.
        {QStringLiteral("þ;\"Åke þ \"\"x\"\"\""), 1, QStringLiteral("þ")},
        {QStringLiteral("þ;\"Åke þ \"\"x\"\"\""), 2, QStringLiteral("Åke þ \"x\"")},
    };
    // QString compares null and empty as equal, so these cases do not tell which of the two comes
    // back.
    for (const auto& c : cases) EXPECT_EQ(fe_CsvKentta(c.line, c.n), c.field) << c.line.toStdString() << " n=" << c.n;
    // The third argument does not move the cut: with "," passed, the line is still split at the
    // semicolon and column 1 is "a,b".
    EXPECT_EQ(fe_CsvKentta(QStringLiteral("a,b;c"), 1, QStringLiteral(",")), QStringLiteral("a,b"));
}

TEST_F(CsvYhdistys, EveryLineBecomesARecordWithColumnsMappedByFieldType)
{
    // The four lines end in CRLF, LF, CR and CRLF, and each must count as one line end. The
    // heading line has no special treatment: it becomes record 1.
    const QString file =
        csv(QStringLiteral("Nimi;Osoite;Postinumero;Toimipaikka;Saldo;Lkm\r\n"
                           "\"Ääni \"\"Oy\"\"\";Katu 1;00100;HELSINKI;1 234,50;7\n"
                           "Lyhyt;;00200;;x\r"
                           "  Nimi jonka pituus ylittää kentän koon;Tie 2\r\n"));
    yhdistaCsvTiedosto(*rs, file, mapping);

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    // "Postinumero Toimipaikka" is 23 characters and keeps 20. The last name is cut to 20 with its
    // two leading blanks counted and trimmed after that, which leaves "Nimi jonka pituus";
    // trimming first would have kept "yl" as well. Text that is no number, and a missing column,
    // give 0 in a number field.
    EXPECT_EQ(records(),
              "1|Nimi|Osoite|Postinumero Toimipai|0|0|\n"
              "2|Ääni \"Oy\"|Katu 1|00100 HELSINKI|1234.5|7|\n"
              "3|Lyhyt||00200|0|0|\n"
              "4|Nimi jonka pituus|Tie 2||0|0|");
}

TEST_F(CsvYhdistys, FailedLineLeavesTheTableAsItWasAndSaysSo)
{
    expectProblemReports();
    add({QStringLiteral("Ennestään")});
    // The first line is good and the second overflows the SHORT field (at most 32767), so the test
    // shows that a record already added is taken back too.
    const QString file = csv(QStringLiteral("Uusi;;;;1;2\r\nLiian iso;;;;1;99999\r\n"));
    yhdistaCsvTiedosto(*rs, file, mapping);

    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("se_RsYhdistaCsv")));
    EXPECT_TRUE(prompts.problems[0].step.contains(QStringLiteral("taulu on ennallaan")));
    EXPECT_EQ(records(), "1|Ennestään|||||");
    // The caller's own recordset must agree with the table and hold no trace of the undone record.
    EXPECT_EQ(rs->recordCount(), 1);
}

TEST_F(CsvYhdistys, MissingFileIsReportedAndAddsNothing)
{
    expectProblemReports();
    yhdistaCsvTiedosto(*rs, rootPath(QStringLiteral("puuttuu.csv")), mapping);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_EQ(records(), "");
}

// A named pipe in the file's place is refused at once instead of waiting for a writer.
TEST_F(CsvYhdistys, APipeIsReportedAsNoFileAndAddsNothing)
{
    expectProblemReports();
    const QString putki = rootPath(QStringLiteral("putki.csv"));
    // No one opens the pipe for writing, so a plain blocking open in the merge would hang the
    // test.
    const Fifo fifo(putki);
    yhdistaCsvTiedosto(*rs, putki, mapping);
    ASSERT_EQ(prompts.problems.size(), 1);
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("(virhe 75)")));
    EXPECT_TRUE(prompts.problems[0].message.contains(QStringLiteral("se_RsYhdistaCsv")));
    EXPECT_EQ(records(), "");
}

TEST_F(CsvYhdistys, InsertBeforeMovesTheCurrentAndLaterRecordsDown)
{
    add({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    rs->moveFirst();
    // A, B, C becomes empty, A, B, C. The third record is then B, and the second insert gives
    // empty, A, empty, B, C.
    se_RsLisaaEteen(*rs);
    rs->moveLast();
    rs->moveFirst();
    rs->moveNext();
    rs->moveNext();
    se_RsLisaaEteen(*rs);

    ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    // The counter values stay in their places; the new record is current.
    EXPECT_EQ(rs->value(QStringLiteral("Nro")).toInt(), 3);
    EXPECT_TRUE(rs->value(QStringLiteral("Nimi")).isNull());
    EXPECT_EQ(records(), "1||||||\n2|A|||||\n3||||||\n4|B|||||\n5|C|||||");
}

TEST_F(CsvYhdistys, InsertBeforeInAnEmptyRecordsetChangesNothing)
{
    se_RsLisaaEteen(*rs);
    EXPECT_TRUE(prompts.problems.isEmpty());
    EXPECT_EQ(records(), "");
}

// The changes made all together or not at all (a merged file, pasted rows, a row put before)
// wait while another workstation writes the table's file, and are then made in full.
TEST_F(CsvYhdistys, AllOrNothingChangesWaitWhileAnotherWorkstationWrites)
{
    add({QStringLiteral("A"), QStringLiteral("B")});
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"a merged file", [&] { yhdistaCsvTiedosto(*rs, csv(QStringLiteral("C\r\n")), mapping); }},
        {"pasted rows",
         [&] {
             // The row has a tab-separated cell for Nro and one for Nimi. The answer is queued
             // first because the paste asks its question during the call.
             ui::clipboard().setText(QStringLiteral("4\tD"));
             prompts.answer(ui::vbYes);
             se_RsLeikepoydalta(*rs);
         }},
        {"a row put before",
         [&] {
             rs->moveFirst();
             se_RsLisaaEteen(*rs);
         }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        EXPECT_TRUE(whileAnotherHoldsTheWriteLock(db.path(), change));
        ASSERT_TRUE(prompts.problems.isEmpty()) << prompts.problems.value(0).message.toStdString();
    }
    // The three changes build on each other: C and D are added as records 3 and 4, then the empty
    // row pushes them to 4 and 5. The merge writes 0 into C's number fields, while the paste
    // leaves D's null.
    EXPECT_EQ(records(), "1||||||\n2|A|||||\n3|B|||||\n4|C|||0|0|\n5|D|||||");
}
