// A view's row is the record it is, read as it is now: no id is given twice, a view follows a
// record that moved to a new id, reads it fresh after another's commit, and writes it only as it
// showed it.
#include "jet_fixture.h"
#include "platform/jet/appender.h"
#include "platform/jet/rowidentity.h"
#include "platform/jet/functions.h"
#include "platform/jet/transaction.h"
#include "support/testenv.h"

#include <QCoreApplication>

#include <set>
#include <thread>

using namespace jet;

namespace {

class RowIdentity : public JetFixture {
protected:
    // Laskut with A, B and C, in that order.
    Database abc(const QString& name)
    {
        return invoices(name, {"1, 'A', 10, Null, False", "2, 'B', 20, Null, False", "3, 'C', 30, Null, False"});
    }

    // The ids of the rows of the names; of every row without names.
    static std::set<qint64> idsOf(const QString& file, const QStringList& names = {})
    {
        std::set<qint64> ids;
        const QStringList rows = rawRows(file, "SELECT rowid || '|' || ifnull(Nimi, '') FROM Laskut", firstColumn);
        for (const QString& row : rows) {
            if (names.isEmpty() || names.contains(row.section(u'|', 1))) ids.insert(row.section(u'|', 0, 0).toLongLong());
        }
        return ids;
    }

    static QStringList names(const QString& file)
    {
        return rawRows(file, "SELECT Nimi FROM Laskut ORDER BY rowid", firstColumn);
    }

    // What the view shows at each position: the name, or the engine's error.
    static QStringList shown(Recordset& view)
    {
        QStringList texts;
        for (int row = 0; row < view.recordCount(); ++row) {
            try {
                texts.append(view.valueAt(row, 1).toString());
            } catch (const vb::Error& e) {
                texts.append(QString::number(e.number()));
            }
        }
        return texts;
    }

    // Another program's commit, past this program's connections (and unseen by its count of its
    // own commits).
    static void elsewhere(const QString& file, const char* sql)
    {
        sqlite3* db = nullptr;
        sqlite3_open(file.toUtf8().constData(), &db);
        registerJetFunctions(db);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

    // How many forwards the file keeps from old ids to new ones.
    static int forwardsIn(const QString& file)
    {
        const QStringList tables =
            rawRows(file, "SELECT name FROM sqlite_master WHERE name = 'jet_own_rowid_moves'", firstColumn);
        if (tables.isEmpty()) return 0;
        return rawRows(file, "SELECT count(*) FROM jet_own_rowid_moves", firstColumn).value(0).toInt();
    }
};

TEST_F(RowIdentity, NoIdIsEverGivenTwice)
{
    const std::vector<std::pair<const char*, std::function<void(Database&)>>> deletes = {
        {"the last row through a recordset",
         [](Database& db) {
             auto rs = db.openRecordset("Laskut");
             rs->moveLast();
             rs->remove();
         }},
        {"the last rows by a statement", [](Database& db) { db.execute("DELETE FROM Laskut WHERE Nro >= 2"); }},
        {"every row", [](Database& db) { db.execute("DELETE * FROM Laskut"); }},
        {"the table dropped and made again",
         [](Database& db) {
             db.execute("DROP TABLE Laskut");
             db.execute("CREATE TABLE Laskut (Nro LONG, Nimi TEXT (20), Summa DOUBLE, Pvm DATETIME, Maksettu YESNO)");
         }},
    };
    const std::vector<std::pair<const char*, std::function<void(Database&)>>> adds = {
        {"a recordset",
         [](Database& db) {
             auto rs = db.openForAdding("Laskut");
             for (const char* name : {"D", "E"}) {
                 rs->addNew();
                 rs->setValue("Nimi", name);
                 rs->update();
             }
         }},
        {"statements",
         [](Database& db) {
             db.execute("INSERT INTO Laskut (Nimi) VALUES ('D')");
             db.execute("INSERT INTO Laskut (Nimi) SELECT Nimi FROM Lisat");
         }},
        {"the appender",
         [](Database& db) {
             Appender appender(db, "Laskut", {"Nimi"});
             appender.append({QString("D")});
             appender.append({QString("E")});
         }},
    };
    int file = 0;
    for (const auto& [deleted, deleting] : deletes) {
        for (const auto& [through, adding] : adds) {
            SCOPED_TRACE(std::string(deleted) + " deleted, then rows added through " + through);
            const QString name = QString("tapaus%1.kvo").arg(++file);
            Database db = abc(name);
            db.execute("CREATE TABLE Lisat (Nimi TEXT (20))");
            db.execute("INSERT INTO Lisat VALUES ('E')");
            auto view = db.openRecordset("SELECT * FROM Laskut");
            ASSERT_EQ(shown(*view), (QStringList{"A", "B", "C"}));
            const qint64 highest = *idsOf(path(name)).rbegin();
            deleting(db);
            adding(db);
            const std::set<qint64> added = idsOf(path(name), {"D", "E"});
            ASSERT_EQ(added.size(), 2u);
            EXPECT_GT(*added.begin(), highest);
            // The view shows no added row in the place of a deleted one.
            for (const QString& text : shown(*view))
                EXPECT_TRUE(text == "A" || text == "B" || text == "3167") << text.toStdString();
        }
    }
}

TEST_F(RowIdentity, AViewFollowsRecordsMovedToNewIds)
{
    const std::vector<std::pair<const char*, std::function<void(Database&)>>> moves = {
        {"put in another order", [](Database& db) { db.putInOrder("Laskut", "ORDER BY Nimi DESC"); }},
        {"a row put before the first",
         [](Database& db) {
             auto rs = db.openRecordset("Laskut");
             rs->insertEmptyBefore();
         }},
        {"the last row deleted", [](Database& db) { db.execute("DELETE FROM Laskut WHERE Nimi = 'C'"); }},
    };
    int file = 0;
    for (const auto& [what, moving] : moves) {
        SCOPED_TRACE(what);
        const QString name = QString("siirto%1.kvo").arg(++file);
        abc(name).close();
        Database own = Database::open(path(name));
        Database other = Database::open(path(name));
        auto view = own.openRecordset("SELECT * FROM Laskut WHERE Nro <= 2");
        auto table = own.openRecordset("Laskut", RecordsetType::Table);
        table->moveNext();
        const Bookmark b = table->bookmark();
        ASSERT_EQ(shown(*view), (QStringList{"A", "B"}));

        moving(other);

        EXPECT_EQ(shown(*view), (QStringList{"A", "B"}));
        table->moveFirst();
        table->setBookmark(b);
        EXPECT_EQ(table->value("Nimi").toString(), "B");
        // A grid's edit and a delete of the view land on the records it shows.
        view->setAbsolutePosition(1);
        view->edit();
        view->setValue("Summa", 21);
        view->update();
        view->setAbsolutePosition(0);
        view->remove();
        EXPECT_EQ(databaseRows(path(name), "SELECT Nimi, Summa FROM Laskut WHERE Nimi Is Not Null ORDER BY Nimi"),
                  (QStringList{"B|21"} + (QString(what).contains("deleted") ? QStringList{} : QStringList{"C|30"})));
    }
}

TEST_F(RowIdentity, AViewReadsItsRowsAsTheyAreNow)
{
    const std::vector<std::pair<const char*, std::function<void(const QString&, const char*)>>> writers = {
        {"another connection of this program",
         [](const QString& file, const char* sql) { Database::open(file).execute(sql); }},
        {"another program, waited for",
         [](const QString& file, const char* sql) {
             elsewhere(file, sql);
             lookAgainAtNextRead();
         }},
    };
    int file = 0;
    for (const auto& [who, writes] : writers) {
        SCOPED_TRACE(who);
        const QString name = QString("tuore%1.kvo").arg(++file);
        Database db = abc(name);
        auto rs = db.openRecordset("SELECT * FROM Laskut ORDER BY Nro");
        EXPECT_EQ(shown(*rs), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(rs->value("Nimi").toString(), "A");

        writes(path(name), "UPDATE Laskut SET Nimi = 'uusi B', Summa = 22 WHERE Nro = 2");
        rs->moveNext();
        EXPECT_EQ(rs->value("Nimi").toString(), "uusi B");
        QStringList read;
        rs->forEachRecord({1}, [&](QVariantList& values) { read.append(values[0].toString()); });
        EXPECT_EQ(read, (QStringList{"A", "uusi B", "C"}));
        EXPECT_EQ(rs->totals({2})[0], 62.0);
        writes(path(name), "DELETE FROM Laskut WHERE Nro = 3");
        EXPECT_EQ(shown(*rs), (QStringList{"A", "uusi B", "3167"}));
    }
}

// Nobody tells the view that another committed: it looks at a move inside a transaction, at a move
// after the event loop ran (a user's click or key), and at a read once the pause has passed.
TEST_F(RowIdentity, AViewLooksInATransactionAfterTheEventLoopRanOrAfterThePause)
{
    Database db = abc("tauko.kvo");
    auto rs = db.openRecordset("Laskut");
    EXPECT_EQ(rs->value("Nimi").toString(), "A");
    elsewhere(path("tauko.kvo"), "UPDATE Laskut SET Nimi = 'toinen' WHERE Nro = 1");
    {
        Transaction reading(db);
        rs->moveFirst();
        EXPECT_EQ(rs->value("Nimi").toString(), "toinen");
    }
    elsewhere(path("tauko.kvo"), "UPDATE Laskut SET Nimi = 'kolmas' WHERE Nro = 1");
    std::this_thread::sleep_for(lookPause + std::chrono::milliseconds(10));
    EXPECT_EQ(rs->value("Nimi").toString(), "kolmas");
    elsewhere(path("tauko.kvo"), "UPDATE Laskut SET Nimi = 'neljas' WHERE Nro = 1");
    QCoreApplication::processEvents();
    rs->moveFirst();
    EXPECT_EQ(rs->value("Nimi").toString(), "neljas");
}

TEST_F(RowIdentity, AWriteFromAViewIsMadeOnlyToTheRecordAsShown)
{
    Database db = abc("naytetty.kvo");
    auto rs = db.openRecordset("SELECT * FROM Laskut");
    const auto before = [&](const char* sql) {
        Database::open(path("naytetty.kvo")).execute(sql);
        rs->setAbsolutePosition(0);
    };

    // A grid showed the sum; another changed it: neither an edit of another field nor a delete
    // goes through, and the row then reads as it is now.
    EXPECT_EQ(shown(*rs).value(0), "A");
    EXPECT_EQ(rs->valueAt(0, 2).toDouble(), 10.0);
    before("UPDATE Laskut SET Summa = 11 WHERE Nro = 1");
    rs->edit();
    rs->setValue("Nimi", "oma");
    EXPECT_EQ(errorOf([&] { rs->update(); }), errChangedByAnother);
    EXPECT_EQ(errorOf([&] { rs->remove(); }), 0) << "the sum was read anew since";
    EXPECT_EQ(names(path("naytetty.kvo")), (QStringList{"B", "C"}));

    // A card read the name; another changed it: the delete is refused, the card reads it anew,
    // and the next delete goes.
    rs->moveFirst();
    EXPECT_EQ(rs->value("Nimi").toString(), "B");
    before("UPDATE Laskut SET Nimi = 'toisen B' WHERE Nro = 2");
    rs->moveFirst();
    EXPECT_EQ(rs->value("Nimi").toString(), "toisen B");
    before("UPDATE Laskut SET Nimi = 'kolmas B' WHERE Nro = 2");
    EXPECT_EQ(rs->valueAt(0, 1).toString(), "kolmas B");
    before("UPDATE Laskut SET Nimi = 'neljäs B' WHERE Nro = 2");
    EXPECT_EQ(errorOf([&] { rs->remove(); }), errChangedByAnother);
    EXPECT_EQ(names(path("naytetty.kvo")), (QStringList{"neljäs B", "C"}));
    EXPECT_EQ(rs->value("Nimi").toString(), "neljäs B");
    rs->remove();

    // Gone meanwhile: 3167, whatever was shown.
    rs->moveNext();
    EXPECT_EQ(rs->value("Nimi").toString(), "C");
    before("DELETE FROM Laskut WHERE Nro = 3");
    rs->moveLast();
    EXPECT_EQ(errorOf([&] { rs->remove(); }), errRecordDeleted);
    EXPECT_TRUE(names(path("naytetty.kvo")).isEmpty());
}

// A move, a delete or a row added inside a transaction that rolls back leaves every view of the
// file as it was: the same records at the same places, and a write through the view lands on the
// record it shows. What the dead move gave is no id any view follows later.
TEST_F(RowIdentity, ARollbackLeavesEveryViewAsItWas)
{
    const struct {
        const char* what;
        std::function<void(Database&, Recordset&)> change;
        QStringList after;  // what the view shows once the change is made for good
        QStringList elsewhere;  // and the view of another connection
    } undone[] = {
        {"a row put before another",
         [](Database&, Recordset& view) {
             view.setAbsolutePosition(1);
             view.insertEmptyBefore();
         },
         {"A", "", "B", "C"},
         {"A", "B", "C"}},
        {"the last rows deleted",
         [](Database&, Recordset& view) {
             view.setAbsolutePosition(2);
             view.remove();
             view.setAbsolutePosition(1);
             view.remove();
         },
         {"A"},
         {"A", "3167", "3167"}},
        {"a row added",
         [](Database&, Recordset& view) {
             view.addNew();
             view.setValue("Nimi", "D");
             view.update();
         },
         {"A", "B", "C", "D"},
         {"A", "B", "C"}},
        {"the table put in order", [](Database& db, Recordset&) { db.putInOrder("Laskut", "ORDER BY Nimi DESC"); },
         {"A", "B", "C"},
         {"A", "B", "C"}},
    };
    int file = 0;
    for (const auto& c : undone) {
        SCOPED_TRACE(c.what);
        const QString name = QString("peruttu%1.kvo").arg(++file);
        Database db = abc(name);
        Database other = Database::open(path(name));
        auto view = db.openRecordset("SELECT * FROM Laskut");
        auto otherView = other.openRecordset("SELECT * FROM Laskut");
        ASSERT_EQ(shown(*view), (QStringList{"A", "B", "C"}));
        ASSERT_EQ(shown(*otherView), (QStringList{"A", "B", "C"}));
        {
            Transaction dead(db);
            c.change(db, *view);
        }
        EXPECT_EQ(shown(*view), (QStringList{"A", "B", "C"}));
        EXPECT_EQ(shown(*otherView), (QStringList{"A", "B", "C"}));
        // Made for good, and then a row put before the first: each record once, where it is, and a
        // write to the last lands on it.
        c.change(db, *view);
        view->moveFirst();
        view->insertEmptyBefore();
        EXPECT_EQ(shown(*view), QStringList{""} + c.after);
        view->setAbsolutePosition(view->recordCount() - 1);
        view->edit();
        view->setValue("Summa", 99);
        view->update();
        EXPECT_EQ(databaseRows(path(name), "SELECT Nimi FROM Laskut WHERE Summa = 99"), QStringList{c.after.last()});
        EXPECT_EQ(shown(*otherView), c.elsewhere);
    }
}

// Forwards live only as long as a view may hold the old ids: the moves of a program alone in the
// file leave none behind, however many there are, and its views on other connections follow them
// all the same, a bookmark of the last move's old id too.
TEST_F(RowIdentity, MovesLeaveNoForwardsThatNoViewNeeds)
{
    abc("siirrot.kvo").close();
    Database db = Database::open(path("siirrot.kvo"));
    Database other = Database::open(path("siirrot.kvo"));
    auto view = other.openRecordset("SELECT * FROM Laskut WHERE Nro <= 2");
    ASSERT_EQ(shown(*view), (QStringList{"A", "B"}));
    view->moveLast();
    for (int sort = 0; sort < 10; ++sort) {
        const Bookmark b = view->bookmark();
        db.putInOrder("Laskut", sort % 2 ? "ORDER BY Nimi" : "ORDER BY Nimi DESC");
        view->moveFirst();
        view->setBookmark(b);
        EXPECT_EQ(view->value("Nimi").toString(), "B") << sort;
        EXPECT_EQ(shown(*view), (QStringList{"A", "B"})) << sort;
    }
    EXPECT_EQ(forwardsIn(path("siirrot.kvo")), 0);
    view->setAbsolutePosition(0);
    view->edit();
    view->setValue("Summa", 11);
    view->update();
    EXPECT_EQ(databaseRows(path("siirrot.kvo"), "SELECT Nimi, Summa FROM Laskut ORDER BY Nimi"),
              (QStringList{"A|11", "B|20", "C|30"}));
}

// Another SQLite program's writes cost at most the guarantee, never the ability to write: a text
// that is not UTF-8, a table it emptied and filled again, a row at the largest id.
TEST_F(RowIdentity, AnotherProgramsWritesNeverStopTheProgramsOwn)
{
    // Bytes no UTF-8 reader takes as they are: a lone byte, a cut sequence, a surrogate, an
    // overlong form.
    for (const char* bytes : {"ff41", "41c3", "eda080", "c0af"}) {
        SCOPED_TRACE(bytes);
        const QString name = QString("tavut%1.kvo").arg(bytes);
        Database db = abc(name);
        elsewhere(path(name),
                  QString("UPDATE Laskut SET Nimi = CAST(x'%1' AS TEXT) WHERE Nro = 2").arg(bytes).toUtf8().constData());
        auto view = db.openRecordset("SELECT * FROM Laskut");
        EXPECT_FALSE(shown(*view).value(1).isEmpty());
        view->setAbsolutePosition(1);
        view->edit();
        view->setValue("Summa", 21);
        EXPECT_EQ(errorOf([&] { view->update(); }), 0);
        EXPECT_EQ(errorOf([&] { view->remove(); }), 0);
        EXPECT_EQ(names(path(name)), (QStringList{"A", "C"}));
    }

    // Emptied and filled again past the layer, below the ids the layer gave and forwarded.
    {
        Database db = abc("uudelleen.kvo");
        db.execute("DELETE FROM Laskut WHERE Nro = 3");
        elsewhere(path("uudelleen.kvo"), "DELETE FROM Laskut; INSERT INTO Laskut (Nro, Nimi) VALUES (1, 'X'), "
                                         "(2, 'Y'), (3, 'Z')");
        db.execute("INSERT INTO Laskut (Nro, Nimi) VALUES (4, 'uusi')");
        const qint64 added = *idsOf(path("uudelleen.kvo"), {"uusi"}).begin();
        EXPECT_FALSE(rawRows(path("uudelleen.kvo"), "SELECT new FROM jet_own_rowid_moves", firstColumn)
                         .contains(QString::number(added)));
        EXPECT_EQ(errorOf([&] { db.execute("DELETE FROM Laskut WHERE Nro = 4"); }), 0);
        EXPECT_EQ(errorOf([&] { db.execute("DELETE FROM Laskut WHERE Nro = 3"); }), 0);
        EXPECT_EQ(errorOf([&] { db.putInOrder("Laskut", "ORDER BY Nimi DESC"); }), 0);
        EXPECT_EQ(names(path("uudelleen.kvo")), (QStringList{"Y", "X"}));
    }

    // A row at the largest id leaves no id to move to: the move is refused, nothing changed.
    {
        Database db = abc("suurin.kvo");
        elsewhere(path("suurin.kvo"), "INSERT INTO Laskut (rowid, Nimi) VALUES (9223372036854775807, 'D')");
        EXPECT_EQ(errorOf([&] { db.putInOrder("Laskut", "ORDER BY Nimi DESC"); }), errInvalidOperation);
        EXPECT_EQ(errorOf([&] { db.execute("DELETE FROM Laskut WHERE Nimi = 'D'"); }), errInvalidOperation);
        EXPECT_EQ(names(path("suurin.kvo")), (QStringList{"A", "B", "C", "D"}));
    }
}

// A table whose id is a counter keeps its order: a permanent sort is refused, nothing moved.
TEST_F(RowIdentity, ATableNumberedByACounterIsNotPutInAnotherOrder)
{
    Database db = Database::create(path("laskuri.kvo"));
    db.execute("CREATE TABLE Numeroidut (Nro COUNTER, Nimi TEXT (20))");
    for (const char* name : {"B", "A"}) db.execute(QString("INSERT INTO Numeroidut (Nimi) VALUES ('%1')").arg(name));
    EXPECT_EQ(errorOf([&] { db.putInOrder("Numeroidut", "ORDER BY Nimi"); }), errInvalidOperation);
    EXPECT_EQ(databaseRows(path("laskuri.kvo"), "SELECT Nro, Nimi FROM Numeroidut"), (QStringList{"1|B", "2|A"}));
}

// The records a view chose are appended to another file where they are now: after another
// program's sort, and without one another deleted, which the answer names.
TEST_F(RowIdentity, AppendedRecordsAreTheOnesTheBookmarksName)
{
    abc("lahde.kvo").close();
    Database db = Database::open(path("lahde.kvo"));
    Database::create(path("kohde.kvo")).execute("CREATE TABLE Laskut (Nro LONG, Nimi TEXT (20), Summa DOUBLE)");
    auto view = db.openRecordset("Laskut", RecordsetType::Dynaset);
    std::vector<Bookmark> chosen;
    for (view->moveFirst(); !view->eof(); view->moveNext()) chosen.push_back(view->bookmark());
    Database other = Database::open(path("lahde.kvo"));
    other.putInOrder("Laskut", "ORDER BY Nimi DESC");
    elsewhere(path("lahde.kvo"), "DELETE FROM Laskut WHERE Nimi = 'B'");
    lookAgainAtNextRead();
    const std::vector<Bookmark> gone = view->appendTo(Database::open(path("kohde.kvo")), "Laskut", chosen);
    EXPECT_EQ(gone, std::vector<Bookmark>{chosen[1]});
    EXPECT_EQ(databaseRows(path("kohde.kvo"), "SELECT Nimi FROM Laskut"), (QStringList{"C", "A"}));
}

}  // namespace
