/*
 * Checks the table model that shows a database recordset in a grid and writes the edits back. Each
 * test opens a recordset on the fixture's table, gives it to the model with a list of columns, and
 * compares cells, headers and row counts. Rows reach the model in blocks or through showThrough,
 * and an extra line for a new record can follow the last one. Edits pass a hook before the store
 * and another after it, and a failed store is told by a signal.
 */
#include "jet_fixture.h"

#include "platform/jet/transaction.h"
#include "platform/ui/recordset_model.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>

using namespace jet;
using ui::GridColumn;
using ui::RecordsetModel;

class RecordsetModelTest : public JetFixture {
protected:
    void SetUp() override
    {
        db = Database::create(path("a.kvo"));
        db.execute("CREATE TABLE Laskut (Id COUNTER, Nro LONG, Nimi TEXT (20), Summa DOUBLE, Pvm DATETIME)");
        db.execute("INSERT INTO Laskut (Nro, Nimi, Summa, Pvm) VALUES (1, 'auto', 30.5, #3/1/2024#)");
        // This record has no sum and no date, so the tests also meet Null fields.
        db.execute("INSERT INTO Laskut (Nro, Nimi) VALUES (2, 'bensa')");
    }
    QString cell(int row, int column, int role = Qt::DisplayRole) const
    {
        return model.data(model.index(row, column), role).toString();
    }

    // Members are destroyed in reverse order, so the model and the recordset it holds go before
    // the database. Keep db declared first.
    Database db;
    RecordsetModel model;
};

TEST_F(RecordsetModelTest, ColumnsShowTitlesAndFormattedValues)
{
    // A column is the field, its title, its width and its format. With an empty title the field's
    // name is shown, as for Summa.
    model.setRecordset(db.openRecordset("Laskut"), {{"Nimi", "Tuote", 1500}, {"Summa", {}, 0, "0.00"}, {"Pvm"}});
    ASSERT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Tuote");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Summa");
    EXPECT_EQ(cell(0, 0), "auto");
    EXPECT_EQ(cell(0, 1), "30,50");
    // The date in the SQL is month first, #3/1/2024#, and is shown day first: 1 March.
    EXPECT_EQ(cell(0, 2), "1.3.2024");
    EXPECT_EQ(cell(1, 1), "");
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    // 1440 twips make one inch, so the result is the screen's dots per inch.
    EXPECT_EQ(ui::twipsToPixels(1440), qRound(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));

    db.execute("DELETE * FROM Laskut WHERE Nro = 2");
    // A record deleted by SQL behind the recordset's back keeps its row, which then says so.
    EXPECT_EQ(cell(1, 0), "#Deleted");
    EXPECT_EQ(errorOf([&] { model.setRecordset(db.openRecordset("Laskut"), {{"Puuttuva"}}); }), errItemNotFound);
}

TEST_F(RecordsetModelTest, RowsArriveAsTheViewAsksForThem)
{
    {
        Transaction many(db);
        for (int i = 3; i <= 600; ++i) db.execute(QStringLiteral("INSERT INTO Laskut (Nro) VALUES (%1)").arg(i));
        many.commit();
    }
    model.setRecordset(db.openRecordset("SELECT Nro FROM Laskut ORDER BY Nro DESC"));
    model.setNewRowLine(true);
    // Only the first block of rows is there, and the line for a new record is not yet counted, or
    // there would be 257.
    EXPECT_EQ(model.rowCount(), 256);
    EXPECT_EQ(cell(0, 0), "600");
    int rounds = 0;
    while (model.canFetchMore()) {
        model.fetchMore();
        ++rounds;
    }
    // 600 records come as 256 + 256 + 88, so two more rounds fetch the rest; then the new line
    // makes 601 rows.
    EXPECT_EQ(rounds, 2);
    EXPECT_EQ(model.rowCount(), 601);
    EXPECT_TRUE(model.isNewRowLine(600));
    EXPECT_EQ(model.headerData(600, Qt::Vertical).toString(), "*");
    EXPECT_EQ(cell(599, 0), "1");
}

// A card window and the grid share one recordset: a record saved or deleted on the card reaches
// the grid when the grid is shown the card's record, and the view keeps as many rows as the model.
TEST_F(RecordsetModelTest, RecordsAddedOrDeletedBesideTheGridKeepTheViewAndTheModelAgreeing)
{
    const auto rs = db.openRecordset("Laskut");
    model.setRecordset(rs, {{"Nro"}, {"Nimi"}});
    model.setNewRowLine(true);
    QTableView view;
    view.setModel(&model);
    // The view's header counts rows by the model's signals. If the model gained or lost rows
    // without telling, the two numbers would differ.
    const auto viewAgrees = [&] { return view.verticalHeader()->count() == model.rowCount(); };

    for (const int nro : {3, 4}) {
        rs->addNew();
        rs->setValue("Nro", nro);
        rs->update();
        EXPECT_TRUE(viewAgrees());
        // Brings the model up to the record just saved: row 2 in the first round, row 3 in the
        // second.
        model.showThrough(rs->recordCount() - 1);
        EXPECT_TRUE(viewAgrees());
        EXPECT_EQ(cell(rs->recordCount() - 1, 0), QString::number(nro));
    }
    // Row 4 is the line for a new record, so writing there adds a fifth record and the line moves
    // to row 5.
    EXPECT_TRUE(model.setData(model.index(4, 1), "rivillä"));
    EXPECT_TRUE(viewAgrees());
    ASSERT_EQ(model.rowCount(), rs->recordCount() + 1);
    EXPECT_EQ(cell(4, 1), "rivillä");
    EXPECT_TRUE(model.isNewRowLine(5));
    EXPECT_EQ(model.headerData(5, Qt::Vertical).toString(), "*");

    rs->setAbsolutePosition(0);
    rs->remove();
    // Showing the row again takes the deleted record out of the model. The rows below move up by
    // one: "2" is now first, and the row written at 4 is found at 3.
    model.showThrough(0);
    EXPECT_TRUE(viewAgrees());
    EXPECT_EQ(model.rowCount(), rs->recordCount() + 1);
    EXPECT_EQ(cell(0, 0), "2");
    EXPECT_EQ(cell(3, 1), "rivillä");
}

TEST_F(RecordsetModelTest, EditsGoThroughTheHooksToTheTable)
{
    // The last value of the Nro column locks it. Id is not locked here, yet it cannot be edited
    // either, being a counter.
    model.setRecordset(db.openRecordset("Laskut"), {{"Nimi"}, {"Summa"}, {"Nro", {}, 0, {}, true}, {"Id"}});
    model.setNewRowLine(true);
    QList<int> stored;
    // The hook gets the value by reference, so what it changes is what gets stored, and returning
    // false refuses the edit. "kielletty" is put in capitals first and is therefore caught by the
    // comparison.
    model.setBeforeStore([](int, int column, QVariant& value) {
        if (column == 0) value = value.toString().toUpper();
        return value.toString() != "KIELLETTY";
    });
    model.setAfterStore([&](int row, int) { stored.append(row); });
    QSignalSpy failures(&model, &RecordsetModel::storeFailed);

    EXPECT_FALSE(model.flags(model.index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model.flags(model.index(0, 3)) & Qt::ItemIsEditable);
    EXPECT_TRUE(model.setData(model.index(1, 0), "diesel"));
    EXPECT_TRUE(model.setData(model.index(1, 1), "12,5"));
    EXPECT_FALSE(model.setData(model.index(0, 0), "kielletty"));
    EXPECT_FALSE(model.setData(model.index(0, 0), QString(21, 'x')));
    // Only the 21 letters, too long for TEXT (20), count as a failure; an edit refused by the hook
    // gives no signal.
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures.first().at(0).toInt(), errFieldTooSmall);
    // The hook after the store runs only for edits that were stored, here the two on row 1.
    EXPECT_EQ(stored, QList<int>({1, 1}));

    EXPECT_TRUE(model.setData(model.index(2, 0), "uusi"));
    EXPECT_EQ(model.rowCount(), 4);
    EXPECT_TRUE(model.isNewRowLine(3));
    // An empty text in a number field is stored as Null, which the check on Summa below reads back
    // as an invalid value.
    EXPECT_TRUE(model.setData(model.index(2, 1), ""));

    // Read through a recordset of its own, so the values come from the table and not from what the
    // model holds.
    auto rs = db.openRecordset("SELECT Nimi, Summa FROM Laskut ORDER BY Id");
    rs->moveNext();
    EXPECT_EQ(rs->value("Nimi").toString(), "DIESEL");
    EXPECT_EQ(rs->value("Summa").toDouble(), 12.5);
    rs->moveNext();
    EXPECT_EQ(rs->value("Nimi").toString(), "UUSI");
    EXPECT_FALSE(rs->value("Summa").isValid());
    EXPECT_EQ(cell(0, 0), "auto");

    model.setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
}
