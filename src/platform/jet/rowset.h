#pragma once
// Inside of a recordset: where its rows are (a table of the file, or a statement's result held in
// memory or in a scratch table), the row ids in recordset order shared by a recordset and its
// clones, and a small cache of rows read in pages.
#include "platform/jet/connection.h"
#include "platform/jet/database.h"
#include "platform/jet/rowidentity.h"
#include "platform/jet/translate.h"
#include "platform/jet/types.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace jet::detail {

// A table in the connection's temporary schema, dropped when its last user is gone.
struct ScratchTable {
    ScratchTable(std::shared_ptr<Connection> connection, const QString& name)
        : connection(std::move(connection)), name(name)
    {}
    ~ScratchTable();
    ScratchTable(const ScratchTable&) = delete;
    ScratchTable& operator=(const ScratchTable&) = delete;

    std::shared_ptr<Connection> connection;
    QString name;
};

// Rows of values as SQLite gives them, kept compact: a small cell per value, the bytes of texts and
// blobs in large blocks. Both grow by blocks that never move, so that many rows are copied into
// memory once and a value becomes a QVariant only when it is read.
class Cells {
public:
    Cells() = default;
    // Room for `rows` rows at once; with none, rows are added in blocks of about 64 KiB.
    Cells(int width, int rows);
    int width() const { return width_; }
    int rowCount() const { return rows_; }
    // Copies the statement's current row, width() columns from `first` on, into a row made room for.
    void setRow(int row, sqlite3_stmt* statement, int first = 0);
    void appendRow(sqlite3_stmt* statement);
    // A row of stored values as the layer keeps them in a QVariant (Null, whole number, real, text,
    // bytes), into a row made room for.
    void setRow(int row, const QVariantList& stored);
    // A row every cell of which is Null, for a routine that sets its cells one by one.
    void appendNullRow();
    void setNumber(int row, int column, double value);
    void setText(int row, int column, QByteArrayView utf8);
    // A stored value as the layer keeps it in a QVariant.
    void setStored(int row, int column, const QVariant& stored);
    // Lets go of the bytes of every text and blob kept, for cells set anew: the first block of
    // bytes is kept for them.
    void forgetBytes();
    QVariant value(int row, int column) const;
    // The cell as QVariant::toDouble reads its value, without making one for a stored number.
    double number(int row, int column) const;
    // SQLite's storage class of the cell.
    int type(int row, int column) const { return rowCells(row)[column].type; }
    // The bytes of a text (UTF-8) or a blob; empty for any other cell.
    QByteArrayView bytes(int row, int column) const;
    std::size_t memoryUsed() const
    {
        return cellBlocks_.size() * std::size_t(rowsPerBlock_ * width_) * sizeof(Cell) + bytesUsed_;
    }

private:
    // Left unset in a block of appended rows, each cell set as its row is copied: a block is
    // large and a small result would otherwise clear all of it.
    struct Cell {
        int type;  // SQLite's storage class
        int length;  // of text and blob bytes
        union {
            qint64 integer;
            double real;
            const char* bytes;
        };
    };
    Cell* rowCells(int row) const;
    const char* keep(const char* data, int length);
    void makeRoomForRow();

    int width_ = 0;
    int rows_ = 0;
    int rowsPerBlock_ = 1;
    std::vector<std::unique_ptr<Cell[]>> cellBlocks_;
    std::vector<std::unique_ptr<char[]>> byteBlocks_;
    char* free_ = nullptr;  // in the last byte block
    std::size_t freeLength_ = 0;
    std::size_t bytesUsed_ = 0;
    std::size_t firstBlockLength_ = 0;
};

// The rows of a snapshot, kept in memory as read: only a find, filter or sort, which SQL answers,
// copies them into the scratch table.
struct HeldRows {
    Cells rows;
    std::shared_ptr<ScratchTable> table;  // once copied
};

struct RowSource {
    std::shared_ptr<Connection> connection;
    QString schema;  // "main", or "temp" for a scratch table
    QString table;  // the table's stored name
    QList<FieldDef> fields;  // as the recordset shows them
    QStringList columns;  // the table's column behind each field
    bool updatable = false;
    std::shared_ptr<ScratchTable> scratch;
    std::shared_ptr<HeldRows> held;  // a snapshot whose rows are in memory

    // Creates and fills the scratch table of held rows, for SQL to read.
    void requireTable() const;
    QString qualifiedTable() const;
    // A FROM term whose columns carry the field names, and the name of its row id column.
    QString namedRows() const;
    QString keyColumn() const;

private:
    bool columnsCarryFieldNames() const;
    // Worked out once: a find asks for them each time, and the source's columns stay.
    mutable std::optional<bool> carriesFieldNames_;
    mutable QString namedRows_;
};

// Answers the translator for statements: the tables of the file and of attached files.
class ConnectionSchema final : public SchemaInfo {
public:
    explicit ConnectionSchema(const Connection& connection) : connection_(connection) {}
    std::optional<QList<FieldDef>> tableFields(const QString& table, const QString& attachedAlias) const override;
    // The stored spelling: SQLite folds only ASCII letters, the engine all of them.
    std::optional<Table> findTable(const QString& table, const QString& file) const override;

private:
    const Connection& connection_;
};

// Attaches the files a translated statement names, and detaches them when the scope ends.
class AttachedFiles {
public:
    AttachedFiles(Connection& connection, const QList<Attachment>& attachments);
    ~AttachedFiles();
    AttachedFiles(const AttachedFiles&) = delete;
    AttachedFiles& operator=(const AttachedFiles&) = delete;

private:
    Connection& connection_;
    QStringList aliases_;
};

// The part of a statement that chose a set's rows ("FROM ... WHERE ..."), with the values of its
// placeholders, where one statement over the file gives them all: a table's rows, a keyed query's;
// and the order ("ORDER BY ..., rowid") in which it gives them in the set's order.
struct Selection {
    QString fromWhere;
    QVariantList parameters;
    QString order;
};

// Whether the keys a set is made of rise, as those of a table read in row id order do.
enum class KeyOrder { Unknown, Rising };

// Stored values of a row's fields that a view showed, by field.
using Seen = std::vector<std::pair<int, QVariant>>;

// A set of rows of a table follows the table's moves (rowidentity.h); what it changes of its rows
// inside a transaction of its connection it takes back when the transaction rolls back.
class RowSet final : public MoveFollower {
public:
    RowSet(std::shared_ptr<const RowSource> source, std::vector<qint64> keys,
           std::optional<Selection> selection = std::nullopt, KeyOrder order = KeyOrder::Unknown);
    ~RowSet();
    RowSet(const RowSet&) = delete;
    RowSet& operator=(const RowSet&) = delete;
    qint64 followedMoves() const override { return followedMoves_; }

    const std::shared_ptr<const RowSource>& source() const { return source_; }
    const QList<FieldDef>& fields() const { return source_->fields; }
    int size() const { return int(keys_.size()); }
    int visibleCount() const { return size() - int(deletedPositions_.size()); }
    qint64 key(int position) const { return keys_[std::size_t(position)]; }
    bool isDeleted(int position) const { return deleted_[std::size_t(position)] != 0; }
    // The first position from `from` in the direction (+1 or -1) that is not deleted;
    // -1 or size() when there is none.
    int nextVisible(int from, int direction) const;
    int rankOf(int position) const;
    int positionOfRank(int rank) const;
    std::optional<int> positionOf(qint64 key) const;
    // The position of a bookmark's row, also of one whose row has moved to a new id since.
    std::optional<int> positionOfBookmark(qint64 key);
    // Row ids of the visible rows in order.
    std::vector<qint64> visibleKeys() const;

    // Looks for others' writes as the kind of look says (rowidentity.h): after any, cached rows are
    // read again when next used and rows moved to new ids are followed.
    void refresh(Look look);

    // The stored value of a field; error 3167 when the row is no longer in the table.
    QVariant stored(int position, int field);
    // A value a view (a recordset, the `viewer`) showed of a row, as a grid's cell: a write from
    // that view requires the row to hold it still. A routine working a clone of the view writes
    // each row as it reads it.
    void noteShown(const void* viewer, int position, int field, const QVariant& stored);
    // After a write refused, the row is shown as it is now.
    void forgetShown(int position) { shown_.remove(position); }
    // What noteShown kept of the viewer's for the row, and the same put back: a write then requires
    // the row to hold it.
    QHash<int, QVariant> shownTo(const void* viewer, int position) const { return shown_.value(position).value(viewer); }
    void showAgain(const void* viewer, int position, const QHash<int, QVariant>& values);
    // Whether the row is gone from the table; it is then taken as deleted through the set.
    bool dropIfGone(int position);
    // A view that ends leaves nothing it showed behind for another at its address.
    void forgetViewer(const void* viewer)
    {
        for (auto& viewers : shown_) viewers.remove(viewer);
    }
    // Whether the row, stored now as `current` (storedRow), no longer holds what the view showed of
    // it: what noteShown kept of the viewer's, and `seen`.
    bool changedSinceShown(const void* viewer, int position, const Seen& seen, const QVariantList& current) const;
    QVariantList storedRow(int position);
    // Each visible row's stored values of the fields, in order. With a selection every row is read
    // as stored now: those it still chooses by one statement, the others (changed since, so that it
    // no longer does) one by one, error 3167 for one that is gone (passed over with `passOverGone`).
    // Without, page by page. Each row comes as row `row` of `cells`, column i the i-th field, valid
    // for the call only.
    void readStored(const QList<int>& fields, const std::function<void(const Cells& cells, int row)>& row,
                    bool passOverGone = false);
    // The same as one list for each row, which is the caller's to change: a reader converts the
    // values where they are. The list is made anew only where the caller took it.
    void readAll(const QList<int>& fields, const std::function<void(QVariantList&)>& row, bool passOverGone = false);
    // A stored value read as a number.
    using StoredNumber = std::function<double(const QVariant& stored)>;
    // Per field, the total of its stored values as numbers: as SQLite reads them (Null and text
    // too), or as the field's entry in `numbers` reads them where it has one. One statement reads
    // them, as readAll reads.
    std::vector<double> totals(const QList<int>& fields, const std::vector<StoredNumber>& numbers = {});

    // Writes through the row source's table; the cache of the other rows stays. A write to a row
    // follows it to a new id it has moved to, and is made only while the row holds what the view
    // showed: error 3197 when another connection changed it since, 3167 when it is gone, nothing
    // written, and the row is read as it is now. An update requires the row stored as `base` (all
    // its fields, as storedRow gave them), a delete what noteShown kept of the viewer's and
    // `seen`.
    void updateRow(int position, const QList<int>& fields, const QVariantList& values, const QVariantList& base);
    qint64 insertRow(const QList<int>& fields, const QVariantList& values);
    void deleteRow(int position, const void* viewer, const Seen& seen);
    // Stores an empty row just before the position's row in table order, as a new row at the
    // position; the table's rows from the position's row on take new ids after it, which the views
    // holding them follow.
    void insertEmptyBefore(int position);

    // The visible positions, in order, whose rows meet Jet criteria.
    const std::vector<int>& matchingPositions(const QString& criteria);
    // Row ids of this set's visible rows that meet the criteria (all when empty), in the
    // order of the sort list (this set's order when empty).
    std::vector<qint64> selectKeys(const QString& criteria, const QString& orderList);

private:
    struct Page {
        Cells cells;
        std::vector<char> present;
    };

    // Follows the rows of the set that moved to new ids since it last looked; true when any had.
    bool followMoves();
    void follow(int position, qint64 key);
    // Leaves `undo` to the rollback of the transaction of the set's connection open now, if any: it
    // brings back what a change inside the transaction did to the set.
    void onRollback(std::function<void(RowSet&)> undo);
    void markDeleted(int position, bool deleted);
    // Moves what is kept by position from `from` on by `by` places.
    void shiftPositions(int from, int by);
    void keysChanged();
    [[noreturn]] void refuse(int position, WriteOutcome outcome);
    ShownRow shownRow(const void* viewer, int position, const Seen& seen) const;
    QVariantList readRow(qint64 key);
    // Gives each visible row of the selection, in order, as readStored does: those the statement
    // still chooses from it, the others read as they are now.
    void readSelected(const QList<int>& fields, Cells& one, const std::function<void(const Cells&, int)>& row,
                      bool passOverGone);
    // The position's stored values of the fields, in row 0 of `one`; false for a row gone that is
    // passed over.
    bool readInto(int position, const QList<int>& fields, Cells& one, bool passOverGone);
    void forgetPages();
    const Page& page(int pageIndex);
    Page readPage(int pageIndex);
    QVariant cellValue(const Page& page, int row, int field) const;
    void reread(int position);
    ViewStamp stampNow(Look look) const;
    void noteOwnWrite();
    bool followsFile() const;
    CachedStatement insertStatement(const QList<int>& fields);
    void want(int field);
    void narrowToFieldsRead();
    Statement& pageStatement();
    QString columnList() const;
    std::pair<qint64, qint64> matchStamp() const;
    bool matchHolds(const QString& criteria) const;

    std::shared_ptr<const RowSource> source_;
    std::optional<Selection> selection_;
    std::vector<qint64> keys_;
    std::vector<char> deleted_;
    std::vector<int> deletedPositions_;  // sorted
    mutable std::optional<bool> ascending_;  // whether the row ids rise, known when built or on first use
    mutable QHash<qint64, int> positions_;  // built on first use where they do not

    ViewStamp stamp_;
    bool followsMoves_ = false;  // a table of the file, which others may renumber
    qint64 followedMoves_ = 0;  // the table's count of moves the set's ids are as of
    // What views showed of rows, by position and view, the rows shown last kept.
    QHash<int, QHash<const void*, QHash<int, QVariant>>> shown_;
    std::deque<int> shownOrder_;
    std::unordered_map<int, Page> pages_;
    std::deque<int> pageOrder_;  // least recently read first
    QHash<int, QVariantList> rereadRows_;  // rows re-read after a write of ours
    int lastPageIndex_ = -1;  // the page read last, used without a look-up
    const Page* lastPage_ = nullptr;
    Statement pageStatement_;
    QString insertSql_;  // the last insert's, for a loop adding rows
    QList<int> insertFields_;
    QList<int> wanted_;  // the fields pages carry, in their column order
    std::vector<int> slotOf_;  // each field's column in a page, -1 when not carried
    std::vector<char> readSinceWhole_;  // by field, while pages carry every field
    int pagesSinceWhole_ = 0;

    QString matchCriteria_;
    std::pair<qint64, qint64> matchStamp_{-1, -1};
    std::vector<int> matchPositions_;
    // Lives as long as the set: what the rollback of a transaction would bring back finds the set
    // gone once it has gone.
    std::shared_ptr<RowSet*> self_ = std::make_shared<RowSet*>(this);
};

// How a recordset came about, so that requery can do it again.
struct Recipe {
    QString source;  // table name or statement
    QVariantList parameters;  // values of the statement's "?" placeholders
    RecordsetType type = RecordsetType::Dynaset;
    QString filter;
    QString sort;
    std::shared_ptr<const Recipe> parent;
};

// The Jet statement parsed and translated, from the connection's cache while the schema stays.
CachedTranslation translationOf(const Connection& connection, const QString& jetSql, RowOrder order = RowOrder::Table);

// Whether the text opens as a statement (SELECT, TRANSFORM, PARAMETERS) rather than a table name.
bool looksLikeStatement(const QString& text);

// Resolves the type a request gets: a table name opens as a table, a statement as a dynaset.
RecordsetType resolvedType(const Connection& connection, const QString& source, RecordsetType requested);
std::shared_ptr<RowSet> buildRows(const std::shared_ptr<Connection>& connection, const Recipe& recipe);
std::shared_ptr<RowSet> deriveRows(RowSet& parent, const QString& filter, const QString& sort, RecordsetType type);

}  // namespace jet::detail
