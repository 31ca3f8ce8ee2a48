#pragma once
// A recordset shaped as DAO's: a cursor over rows of a table or a statement, with fields by
// name and index, moves, bookmarks, finds with Jet criteria, filter and sort, and edits.
//
// A recordset that reads one table keeps only the row ids of its rows and reads the rows in
// small pages when they are visited, as they are now (rowidentity.h); its writes go to that table
// by row id, to the record as it was shown. Any other
// statement is a snapshot: its rows are held in memory, a great many copied into a scratch table
// of the connection and read the same way. "Table order" is row id order, which is insertion
// order.
#include "platform/jet/database.h"
#include "platform/jet/storedrows.h"
#include "platform/jet/types.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace jet {

namespace detail {
class RowSet;
struct Recipe;
class Connection;
using Seen = std::vector<std::pair<int, QVariant>>;
}  // namespace detail

// A record's place, valid in the recordset that gave it and in its clones.
enum class Bookmark : qint64 {};

// What a recordset showed of a record through valueAt, kept when a gesture on the record began (a
// click, a key, a cell's editor opening): the gesture acts on the record as the user saw it then.
class ShownRecord {
public:
    ShownRecord() = default;
    int row() const { return row_; }

private:
    friend class Recordset;
    int row_ = -1;  // counted as absolutePosition
    int position_ = -1;
    QHash<int, QVariant> values_;  // by field, as stored
};

// Whether a reader of every record meets one another workstation deleted with error 3167, or
// passes over it.
enum class GoneRecords { Refused, PassedOver };

// DAO's edit modes.
enum class EditMode : int { None = 0, InProgress = 1, Add = 2 };

class Recordset {
public:
    ~Recordset();
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // ---- fields ----
    int fieldCount() const;
    const FieldDef& field(int index) const;
    QList<FieldDef> fields() const;
    // The index of a field by name, letters compared without regard to case; -1 when none.
    int fieldIndex(const QString& name) const;
    int fieldAttributes(int index) const;
    // The current record's value (or the edit buffer's during an edit); error 3021 without a
    // current record, 3167 when the record has been deleted, 3265 for an unknown field.
    QVariant value(int index) const;
    QVariant value(const QString& name) const;
    // Assigns a field of the edit buffer; error 3020 outside AddNew or Edit, 3164 for the
    // counter of a stored record.
    void setValue(int index, const QVariant& value);
    void setValue(const QString& name, const QVariant& value);

    // ---- position ----
    bool bof() const;
    bool eof() const;
    bool hasCurrentRecord() const;
    int recordCount() const;
    // From 0; -1 without a current record.
    int absolutePosition() const;
    void setAbsolutePosition(int position);
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    Bookmark bookmark() const;
    // Also a bookmark taken before the record moved to a new id (another workstation's permanent
    // sort, a record put before it); error 3159 for none of the recordset's records.
    void setBookmark(Bookmark bookmark);
    // The bookmark the record has now, from one it had before it moved; the bookmark itself for a
    // record that did not move or is none of the recordset's.
    Bookmark followed(Bookmark bookmark) const;
    // The record last added or changed through this recordset.
    Bookmark lastModified() const;

    // A row's value without moving the cursor, for grids (row counted as absolutePosition). What it
    // gives counts as shown: a write from the recordset to the record requires it to hold still.
    QVariant valueAt(int row, int index) const;
    // The bookmark of the record at the row (counted as absolutePosition), without moving the cursor.
    Bookmark bookmarkAt(int row) const;
    // Every record's values of the fields, in the recordset's order, as valueAt gives them, without
    // moving the cursor. The rows of a table, or of a query of one table, come from one statement
    // (the file's indexes serve it as they serve the query), not page by page. Each record's list is
    // the caller's: values may be moved out of it.
    void forEachRecord(const QList<int>& fields, const std::function<void(QVariantList&)>& record,
                       GoneRecords gone = GoneRecords::Refused) const;
    // The same as rows of stored values (storedrows.h), field i the i-th of `fields`: for a routine
    // that reads many records, which takes a value only of what it asks for.
    void forEachStoredRecord(const QList<int>& fields, const std::function<void(const StoredRow&)>& record) const;

    // What valueAt has shown of the record at the row until now, for a gesture that begins on it.
    ShownRecord shownRecord(int row) const;
    // The next write to the current record through this recordset (edit and update, remove) is
    // made only while the record holds what it held when the gesture began, whatever was shown of
    // it since; for a record other than the current one, nothing.
    void actOnShown(const ShownRecord& shown);
    // Per field, the total of its values over every record (Null as 0), without moving the cursor;
    // read from one statement as forEachRecord reads. A field of a number type adds its values;
    // any other field adds what `number` makes of each value as forEachRecord gives it, or
    // without `number`, of its stored value as the engine reads it as a number.
    std::vector<double> totals(const QList<int>& fields, const std::function<double(const QVariant&)>& number = {}) const;

    // ---- finds, filter and sort ----
    void findFirst(const QString& criteria);
    void findLast(const QString& criteria);
    void findNext(const QString& criteria);
    void findPrevious(const QString& criteria);
    bool noMatch() const { return noMatch_; }
    QString filter() const { return filter_; }
    void setFilter(const QString& criteria) { filter_ = criteria; }
    QString sort() const { return sort_; }
    void setSort(const QString& orderList) { sort_ = orderList; }
    // The rows of this recordset that pass the filter, in the order of the sort.
    std::shared_ptr<Recordset> openRecordset(RecordsetType type = RecordsetType::Default) const;

    // ---- changes ----
    bool updatable() const;
    EditMode editMode() const { return editMode_; }
    void addNew();
    // Starts from the record as it is stored now. The update writes it only while it is so still,
    // and only when what the recordset showed of it before the edit (value in this visit, valueAt)
    // still holds: error 3197 when another workstation changed it, 3167 when it deleted it, and the
    // record then reads as it is now.
    void edit();
    void update();
    void cancelUpdate();
    // Deletes the current record; the cursor stays on it until the next move. Only while the record
    // is as the recordset showed it (what was read of it through value in this visit and through
    // valueAt): error 3197 when another workstation changed it, 3167 when it deleted it, nothing
    // deleted, and the record reads as it is now.
    void remove();
    // Whether the current record is gone from the table (another workstation deleted it). Such a
    // record leaves the recordset as one deleted through it does: the cursor stays on it until the
    // next move, and a grid leaves it out when it next shows the rows.
    bool dropIfGone();
    // Stores an empty record just before the current one in table order and makes it current; the
    // records from the current one on keep their values and move to new ids after it (their
    // bookmarks lead to them still). Error 3021 without a current record.
    void insertEmptyBefore();

    // Appends the records at the bookmarks to a table of another database in one statement: what
    // addNew, setValue of each field in order (as far as both have fields) and update would do
    // for each, in this recordset's table order. The recordset reads one table of its file. A
    // bookmark taken before its record moved to a new id leads to the record where it is now. The
    // records that are gone (deleted since) are not appended: the answer names them. Recordsets
    // already open on the target do not show the new records.
    std::vector<Bookmark> appendTo(const Database& target, const QString& table,
                                   const std::vector<Bookmark>& records) const;

    // ---- the whole ----
    // An independent cursor on the same rows; it has no current record until moved.
    std::shared_ptr<Recordset> clone() const;
    // Runs the source again; the first record becomes current.
    void requery();
    void close();
    bool isOpen() const { return rows_ != nullptr; }
    RecordsetType type() const { return type_; }
    // The table name or statement the recordset was opened on.
    QString name() const;
    // The connection of the database it was opened from, for the layer's own objects.
    const std::shared_ptr<detail::Connection>& connection() const;

private:
    friend std::shared_ptr<Recordset> openRecordsetOn(const std::shared_ptr<detail::Connection>&, const QString&,
                                                      RecordsetType, const QVariantList&);
    Recordset(std::shared_ptr<detail::RowSet> rows, std::shared_ptr<const detail::Recipe> recipe, RecordsetType type);

    detail::RowSet& rows() const;
    void requireCurrent() const;
    void requireEditing() const;
    void leaveEdit();
    void moveTo(int position);
    void moveToFirstRecord();
    int checkedIndex(const QString& name) const;
    void find(const QString& criteria, bool forward, int start);
    void noteSeen(int index, const QVariant& stored) const;
    detail::Seen seenThisVisit() const;

    std::shared_ptr<detail::RowSet> rows_;
    std::shared_ptr<const detail::Recipe> recipe_;
    RecordsetType type_;
    int position_ = -1;  // index into the row ids, or one of the two ends
    EditMode editMode_ = EditMode::None;
    QVariantList buffer_;  // stored values under edit
    // The record as the edit began, which the write requires to be so still: what another
    // connection changed meanwhile is never written over.
    QVariantList editBase_;
    // The stored values the caller read of the current record before an edit, each with the visit
    // it was read in: a write may have been worked out from them, and an edit that finds one changed
    // by another connection since is refused at the update.
    mutable std::vector<QVariant> seen_;
    mutable std::vector<quint32> seenIn_;
    quint32 visit_ = 1;
    bool editOnStale_ = false;  // the edit found a value read before it changed since
    QList<bool> changed_;
    bool noMatch_ = false;
    QString filter_;
    QString sort_;
    std::optional<qint64> lastModified_;
};

// How long a recordset outside a transaction goes on from its last look at others' commits to the
// file without looking again (rowidentity.h).
inline constexpr std::chrono::milliseconds lookPause{50};
// Makes every recordset of this process look at its file for others' commits at its next read,
// however short the time since its last look: for a caller that has just waited for another
// workstation.
void lookAgainAtNextRead();

// Opens a recordset on a connection: what Database::openRecordset does.
std::shared_ptr<Recordset> openRecordsetOn(const std::shared_ptr<detail::Connection>& connection,
                                           const QString& tableOrSql, RecordsetType type,
                                           const QVariantList& parameters = {});

}  // namespace jet
