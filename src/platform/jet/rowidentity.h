#pragma once
// A view's row is the record it is, read as it is now. A recordset knows its rows by row id, and
// several workstations write one file; so that an id a view holds never names another record:
//
// - An id is never given twice in a table. SQLite gives a new row the id after the highest one
//   present, so a delete that takes the highest row would free its id: the new highest row then
//   takes an id above the deleted one. The highest id a table has given is kept in a small table of
//   the layer's own in the file, and rows put into the table go above it, also where another
//   program's writes left the highest row present below it.
// - A rewrite of a whole table in a new order (the permanent sort, a row put before another) gives
//   the rows new ids above every id given before, and a view holding an old id follows it to the
//   new one. Each such move raises the table's count of moves, so that a view learns with one look
//   whether it has ids to follow. The views of this program follow a move of its own from a map it
//   keeps; a view of another program, from forwards in the file from each old id to the row's id
//   after the last move (a chain of moves is one step), which the move leaves only while another
//   program has the file open. A forward, kept or in the file, lives as long as a view may still
//   hold its old id: a move that finds no other program in the file drops what no view of this
//   program still needs, and so does an exclusive open.
// - The views of a connection follow its own moves inside its transaction, and go back to their ids
//   and rows when the transaction rolls back (Connection::onRollback).
//
// The layer keeps this record only in the program's own files (those made with the Finnish
// collation) that are open for writing, not in a run's work file that only one connection sees;
// and not for a table whose id is a counter field, which SQLite never gives twice.
//
// A view's cached rows are fresh while nothing has written the file since they were read: this
// connection's own writes, the commits of this process through its other connections, and the
// commits of other programs, which a look at the file's data version tells. A look takes the file's
// read lock, which costs several times the read of a row, so that a view does not look at every
// move or read: it looks at a move onto a row, and at a read, when the program's event loop has run
// since its last look (a user's click or key, after which a window acts on the row as it is now) or
// once a short pause has passed (a routine looping over the rows); inside a transaction, where a
// look takes no lock, at every move and read; before a statement over the set's rows and when an
// edit starts. A write from the view is compared with the row as the view showed it all the same,
// value by value as stored.
#include "platform/jet/connection.h"
#include "platform/jet/recordset.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <atomic>
#include <chrono>
#include <memory>
#include <cstdint>
#include <utility>
#include <vector>

namespace jet::detail {

// Whether a table of the file is one of the layer's own, which no listing shows.
bool isOwnTableName(const QString& name);

// Whether writes through the connection keep the record of row ids: a file of the program's own
// open for writing, not a run's work file.
bool keepsRowIdentity(const Connection& connection);
// A work file this process made (Connection::keepAsScratch) is one still when opened again, as
// long as it is the same file at the path.
void rememberWorkFile(const QString& path);
bool isRememberedWorkFile(const QString& path);

// The commits this process made to the file, through any of its connections: each connection
// counts its commits into the counter of its file (prepareForViews).
std::shared_ptr<std::atomic<quint64>> commitCounterFor(const os::FileId& file);
// Readies a new connection for the views: it counts its commits, and compares texts as the layer
// reads them (writeAsShown). A connection that holds the file alone drops the forwards.
void prepareForViews(Connection& connection);
// Drops every forward of the file and what this process kept of its moves: for a connection that
// holds the file alone, beside which no view is open.
void dropAllForwards(Connection& connection);

// The commits this process made to the file through its other connections. A connection's own
// commits change nothing its views read: its writes count when they are made.
quint64 othersCommitsInProcess(const Connection& connection);

// What a view compares to tell whether its cached rows may be stale.
struct ViewStamp {
    qint64 own = -1;  // this connection's writes and rollbacks
    quint64 process = 0;  // this process's commits to the file through its other connections
    qint64 others = -1;  // what the last look found of other programs' commits
    bool operator==(const ViewStamp&) const = default;
};
enum class Look {
    Kept,  // what the last look found, without looking
    AfterPause,  // a look after the event loop ran or once the pause has passed: a move, a read
    Now,  // a look: a statement over the set's rows, an edit
};
ViewStamp viewStamp(Connection& connection, Look look);

// ---- ids moved ----------------------------------------------------------------------------------

// The count of moves of the table's rows to new ids; 0 when the file has none.
qint64 movesOf(Connection& connection, const QString& table);
// A move's forwards, each from an old id to the row's id after it (or, in the file, after the last
// move that took it on).
struct MoveForwards {
    qint64 move = 0;
    std::vector<std::pair<qint64, qint64>> forwards;
};
// The forwards of the moves after `since`, as far as the table's count `until`, in the order of the
// moves: a view that holds ids as of `since` follows them, one move after another.
std::vector<MoveForwards> movesAfter(Connection& connection, const QString& table, qint64 since, qint64 until);
// The id now of a row the id named once; the id itself when it never moved, or when no forward
// leads from it any longer.
qint64 currentId(Connection& connection, const QString& table, qint64 id);

// What a view of this process that follows the table's moves tells the layer: the count of moves
// its ids are as of, so that no forward it still needs is dropped.
class MoveFollower {
public:
    virtual qint64 followedMoves() const = 0;

protected:
    ~MoveFollower() = default;
};
void startFollowing(const Connection& connection, const QString& table, const MoveFollower& view);
void stopFollowing(const Connection& connection, const QString& table, const MoveFollower& view);

// Leaves out the record of ids given and moved from a compacted file that no connection has
// open: compaction gives the rows new ids, and the file is compacted again without it.
void forgetMovedIds(const QString& compacted);
// The same on a connection that has the file to itself, without the compaction that follows.
void forgetMovedIds(const Connection& file);

// ---- writes that keep the record ------------------------------------------------------------------

// The highest id present in the table; 0 for an empty table.
qint64 highestId(const Connection& connection, const QString& table);
// After a statement put `rows` rows into the table (the last of them the connection's last
// insert): rows that took ids at or below the highest the table gave before (an empty table, or one
// another program emptied or cut short) are moved above it. The distance they moved, 0 when they
// stay. Error 3219, nothing moved, when no id is left above it.
qint64 settleInsert(Connection& connection, const QString& table, qint64 rows);
// After rows were deleted from the table whose highest id was `highestBefore`: when the highest
// row went, the new highest row moves above it (its old id forwarded), or the empty table keeps
// that id as given.
void settleDelete(Connection& connection, const QString& table, qint64 highestBefore);
// Before the table is dropped: its highest id given stays given under its name.
void beforeDrop(Connection& connection, const QString& table);
// Gives the rows of the ids, in the order given, new ids in that order above every id the table
// has given, the first `gap` ids after the highest left free for rows to be put there; each old id
// is forwarded to its new one. The first id left free (or the first new id without a gap). Inside
// the caller's transaction, which holds the write lock. A table whose id is a counter keeps its
// ids: nothing is moved, and the answer is 0. Error 3219, nothing moved, when the new ids would
// pass the largest id there is.
qint64 renumber(Connection& connection, const QString& table, const std::vector<qint64>& ids, int gap);

// ---- writes made only to the row as it was shown ----------------------------------------------

// Columns of a row and the values a view showed of them, as stored, which a write requires the
// row to hold still.
struct ShownRow {
    QStringList columns;
    QVariantList values;
};
enum class WriteOutcome { Written, Changed, Gone };
struct AsShown {
    WriteOutcome outcome;
    qint64 id;  // the row's id now
};
// Runs the action ("UPDATE ... SET ..." or "DELETE FROM ...", its placeholders ?1..?n the values)
// on the row of the id only while the row holds what was shown, compared value by value as the
// layer reads them, in the same statement, so that no commit of another connection comes between
// the look and the write. Where no row has the id, a move of the id is followed and the write tried
// there. Changed when the row is there but not as shown, Gone when it is not; nothing is written
// then. Inside the caller's transaction, which holds the write lock: the look at the id and the
// write at the id it moved to see one state of the file.
AsShown writeAsShown(Connection& connection, const QString& schema, const QString& table, qint64 id,
                     const QString& action, const QVariantList& values, const ShownRow& shown);

}  // namespace jet::detail
