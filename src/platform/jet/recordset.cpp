/*
 * Moves a cursor over a row set that clones share, and reads, edits, searches and copies its
 * records. Moves go through moveTo, which abandons an edit, starts a new visit and refreshes the
 * rows. What the caller reads in a visit is remembered, so that edit and remove can hand it to the
 * row set to find out whether the record has changed since. An edit gathers stored values in
 * buffer_, and nothing is written until update. The recipe is kept beside the rows so that requery
 * can build them again; after close, rows() raises an error.
 */
#include "platform/jet/recordset.h"

#include "platform/jet/connection.h"
#include "platform/jet/errors.h"
#include "platform/jet/rowidentity.h"
#include "platform/jet/rowset.h"
#include "platform/jet/schema.h"
#include "platform/jet/transaction.h"
#include "platform/jet/values.h"
#include "platform/vb/error.h"

#include <algorithm>
#include <limits>

namespace jet {

namespace {

// Positions are indexes into the row set from 0, so -1 lies just before the first row.
constexpr int beforeFirst = -1;
// Stays past the end however many rows are added. Adding 1 to it would overflow, so the methods
// that step forward test for it first.
constexpr int afterLast = std::numeric_limits<int>::max();

}  // namespace

// One read scope covers resolving the type, building the rows and reading the first record. The
// recipe keeps the resolved type, not the requested one, so a requery builds rows of the same
// type.
std::shared_ptr<Recordset> openRecordsetOn(const std::shared_ptr<detail::Connection>& connection,
                                           const QString& tableOrSql, RecordsetType type,
                                           const QVariantList& parameters)
{
    auto recipe = std::make_shared<detail::Recipe>();
    recipe->source = tableOrSql;
    recipe->parameters = parameters;
    const detail::ReadScope scope(*connection);
    recipe->type = detail::resolvedType(*connection, tableOrSql, type);
    std::shared_ptr<detail::RowSet> rows = detail::buildRows(connection, *recipe);
    std::shared_ptr<Recordset> recordset(new Recordset(std::move(rows), recipe, recipe->type));
    recordset->moveToFirstRecord();
    return recordset;
}

Recordset::Recordset(std::shared_ptr<detail::RowSet> rows, std::shared_ptr<const detail::Recipe> recipe,
                     RecordsetType type)
    : rows_(std::move(rows)), recipe_(std::move(recipe)), type_(type)
{}

Recordset::~Recordset()
{
    // The row set may live on in a clone, and it keeps what it showed each recordset under that
    // recordset's address.
    if (rows_) rows_->forgetViewer(this);
}

// The gate to the row set for the other methods: after close it raises instead of following a null
// pointer. It gives a changeable row set from a const method, because reading also notes what was
// shown.
detail::RowSet& Recordset::rows() const
{
    if (!rows_) raise(errObjectClosed);
    return *rows_;
}

// ---- fields ----------------------------------------------------------------------------------

int Recordset::fieldCount() const
{
    return int(rows().fields().size());
}

const FieldDef& Recordset::field(int index) const
{
    if (index < 0 || index >= fieldCount()) raise(errItemNotFound);
    return rows().fields()[index];
}

QList<FieldDef> Recordset::fields() const
{
    return rows().fields();
}

// Gives the first match when two fields share a name, and -1 when none has it; checkedIndex turns
// the -1 into an error.
int Recordset::fieldIndex(const QString& name) const
{
    const QList<FieldDef>& fields = rows().fields();
    for (int i = 0; i < fields.size(); ++i) {
        // Names of other lengths never match, whatever their case: the cheap test goes first.
        if (fields[i].name.size() == name.size() && fields[i].name.compare(name, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

int Recordset::checkedIndex(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0) raise(errItemNotFound);
    return index;
}

int Recordset::fieldAttributes(int index) const
{
    return jet::fieldAttributes(field(index));
}

QVariant Recordset::value(int index) const
{
    const FieldDef& definition = field(index);
    // During an edit the caller gets back its own assignments. A new record is read here too, so
    // it needs no current row, and nothing read from the buffer counts as seen in the rows.
    if (editMode_ != EditMode::None) return detail::fromStored(definition, buffer_[index]);
    requireCurrent();
    QVariant stored = rows().stored(position_, index);
    noteSeen(index, stored);
    return detail::fromStored(definition, stored);
}

// Only a recordset that can write keeps what a write would be compared with.
void Recordset::noteSeen(int index, const QVariant& stored) const
{
    if (!updatable()) return;
    if (seen_.size() <= std::size_t(index)) {
        seen_.resize(std::size_t(fieldCount()));
        seenIn_.resize(std::size_t(fieldCount()), 0);
    }
    // The value is kept in its stored form and tagged with the visit. Counting visit_ up therefore
    // outdates all the noted values at once, without clearing them.
    seen_[std::size_t(index)] = stored;
    seenIn_[std::size_t(index)] = visit_;
}

// The values the caller read of the current record in this visit: what it showed of it, and what a
// write may have been worked out from.
detail::Seen Recordset::seenThisVisit() const
{
    detail::Seen seen;
    for (std::size_t i = 0; i < seen_.size(); ++i) {
        // If fields 0 and 2 were read in visit 7 and field 1 in visit 6, visit 7 gives fields 0
        // and 2.
        if (seenIn_[i] == visit_) seen.emplace_back(int(i), seen_[i]);
    }
    return seen;
}

QVariant Recordset::value(const QString& name) const
{
    return value(checkedIndex(name));
}

void Recordset::setValue(int index, const QVariant& value)
{
    const FieldDef& definition = field(index);
    requireEditing();
    // A new record may bring its own counter value (a copy keeps its numbers); a stored
    // record's counter never changes.
    if (definition.counter && editMode_ != EditMode::Add) raise(errFieldNotUpdatable);
    QVariant stored = detail::toStored(definition, value);
    // The engine refuses an over-long text when it is assigned, not only when it is saved.
    if (definition.type == DaoType::Text && definition.size > 0 && stored.toString().size() > definition.size)
        raise(errFieldTooSmall);
    // Reached only when no check has raised, so a refused assignment leaves the buffer as it was.
    buffer_[index] = std::move(stored);
    // An assigned field counts as changed even when its value is the same, and update writes it.
    changed_[index] = true;
}

void Recordset::setValue(const QString& name, const QVariant& value)
{
    setValue(checkedIndex(name), value);
}

// ---- position --------------------------------------------------------------------------------

bool Recordset::bof() const
{
    // With no visible row both bof and eof are true, wherever the cursor stands.
    return position_ == beforeFirst || rows().visibleCount() == 0;
}

bool Recordset::eof() const
{
    return position_ == afterLast || rows().visibleCount() == 0;
}

bool Recordset::hasCurrentRecord() const
{
    return position_ != beforeFirst && position_ != afterLast && rows().visibleCount() > 0;
}

void Recordset::requireCurrent() const
{
    if (!hasCurrentRecord()) raise(errNoCurrentRecord);
    // A deleted row keeps its position in the set, so the cursor can stand on one. The check comes
    // second because the two end positions are no rows to ask about.
    if (rows().isDeleted(position_)) raise(errRecordDeleted);
}

void Recordset::requireEditing() const
{
    if (editMode_ == EditMode::None) raise(errUpdateWithoutEdit);
}

int Recordset::recordCount() const
{
    return rows().visibleCount();
}

int Recordset::absolutePosition() const
{
    if (!hasCurrentRecord() || rows().isDeleted(position_)) return -1;
    // A position counts every row of the set, a rank only the visible ones: with row 1 of rows 0
    // to 4 out of sight, position 3 has rank 2.
    return rows().rankOf(position_);
}

void Recordset::setAbsolutePosition(int position)
{
    if (position < 0 || position >= recordCount()) raise(errInvalidArgument);
    moveTo(rows().positionOfRank(position));
}

// Takes results of nextVisible as they come. In a set of 5 rows, -1 puts the cursor before the
// first, 4 on the last row, and 5 or more after the last. Moving to the row the cursor is already
// on still abandons the edit and starts a new visit.
void Recordset::moveTo(int position)
{
    leaveEdit();
    ++visit_;
    if (position < 0)
        position_ = beforeFirst;
    else if (position >= rows().size())
        position_ = afterLast;
    else
        position_ = position;
    // The record moved onto is read as it is now (rowidentity.h).
    rows().refresh(detail::Look::AfterPause);
}

// Where a recordset stands when it opens: on its first record, or at the end when it has none.
void Recordset::moveToFirstRecord()
{
    moveTo(rows().nextVisible(0, 1));
}

// A move abandons an edit in progress, as the engine does.
void Recordset::leaveEdit()
{
    editMode_ = EditMode::None;
    buffer_.clear();
    editBase_.clear();
    editOnStale_ = false;
    changed_.clear();
}

void Recordset::moveFirst()
{
    // Only the caller's own move raises on an empty set; moveToFirstRecord, which opening and
    // requery use, goes to the end instead.
    if (recordCount() == 0) raise(errNoCurrentRecord);
    moveToFirstRecord();
}

void Recordset::moveLast()
{
    if (recordCount() == 0) raise(errNoCurrentRecord);
    moveTo(rows().nextVisible(rows().size() - 1, -1));
}

void Recordset::moveNext()
{
    // Stepping off the last record is no error and puts the cursor after the last; the next call
    // raises.
    if (eof()) raise(errNoCurrentRecord);
    moveTo(rows().nextVisible(position_ == beforeFirst ? 0 : position_ + 1, 1));
}

void Recordset::movePrevious()
{
    if (bof()) raise(errNoCurrentRecord);
    // From after the last, the step back lands on the last visible row.
    const int start = position_ == afterLast ? rows().size() - 1 : position_ - 1;
    const int previous = rows().nextVisible(start, -1);
    moveTo(previous < 0 ? beforeFirst : previous);
}

Bookmark Recordset::bookmark() const
{
    if (!hasCurrentRecord()) raise(errNoCurrentRecord);
    // The row's key, not its position, so it can still be looked up after rows have shifted.
    return Bookmark(rows().key(position_));
}

void Recordset::setBookmark(Bookmark bookmark)
{
    const std::optional<int> position = rows().positionOfBookmark(qint64(bookmark));
    if (!position) raise(errNotValidBookmark);
    moveTo(*position);
}

Bookmark Recordset::lastModified() const
{
    if (!lastModified_) raise(errNoCurrentRecord);
    return Bookmark(*lastModified_);
}

// Reads by rank without moving the cursor or touching an edit. The value is noted in the row set
// as shown to this recordset, apart from the values seen in the cursor's visit.
QVariant Recordset::valueAt(int row, int index) const
{
    const FieldDef& definition = field(index);
    if (row < 0 || row >= recordCount()) raise(errNoCurrentRecord);
    detail::RowSet& set = rows();
    const int position = set.positionOfRank(row);
    QVariant stored = set.stored(position, index);
    set.noteShown(this, position, index, stored);
    return detail::fromStored(definition, stored);
}

Bookmark Recordset::followed(Bookmark bookmark) const
{
    const std::optional<int> position = rows().positionOfBookmark(qint64(bookmark));
    // A record's key can change when another program moves it; this gives the present key, or the
    // bookmark unchanged when the set does not know it.
    return position ? Bookmark(rows().key(*position)) : bookmark;
}

Bookmark Recordset::bookmarkAt(int row) const
{
    if (row < 0 || row >= recordCount()) raise(errNoCurrentRecord);
    const detail::RowSet& set = rows();
    return Bookmark(set.key(set.positionOfRank(row)));
}

void Recordset::forEachRecord(const QList<int>& fields, const std::function<void(QVariantList&)>& record,
                              GoneRecords gone) const
{
    std::vector<const FieldDef*> definitions;
    // These point into the row set's own field list, so the callback must not requery or close the
    // recordset. A wrong index raises here, before any record is read.
    for (const int index : fields) definitions.push_back(&field(index));
    // Each stored value becomes the field's value in its own place, without a second list.
    rows().readAll(
        fields,
        [&](QVariantList& values) {
            QVariant* value = values.data();
            for (std::size_t i = 0; i < definitions.size(); ++i) detail::makeFromStored(*definitions[i], value[i]);
            record(values);
        },
        gone == GoneRecords::PassedOver);
}

// Takes down what this recordset was last shown of the row, for actOnShown to put back later. A
// row out of range gives an empty record, not an error.
ShownRecord Recordset::shownRecord(int row) const
{
    ShownRecord shown;
    if (row < 0 || row >= recordCount()) return shown;
    shown.row_ = row;
    shown.position_ = rows().positionOfRank(row);
    shown.values_ = rows().shownTo(this, shown.position_);
    return shown;
}

void Recordset::actOnShown(const ShownRecord& shown)
{
    // The cursor has to be on the same record first; otherwise the call does nothing. Once put
    // back, the values are what the next edit or remove is measured against.
    if (!hasCurrentRecord() || shown.position_ != position_) return;
    rows().showAgain(this, position_, shown.values_);
}

void Recordset::forEachStoredRecord(const QList<int>& fields, const std::function<void(const StoredRow&)>& record) const
{
    QList<FieldDef> definitions;
    for (const int index : fields) definitions.append(field(index));
    rows().readStored(fields, [&](const detail::Cells& cells, int row) { record(StoredRow(cells, row, definitions)); });
}

std::vector<double> Recordset::totals(const QList<int>& fields, const std::function<double(const QVariant&)>& number) const
{
    std::vector<detail::RowSet::StoredNumber> numbers;
    for (const int index : fields) {
        const FieldDef& definition = field(index);
        // The caller's function is used only for fields that are not numeric; an empty entry
        // leaves the stored number to the row set.
        if (number && !isNumericType(definition.type))
            numbers.emplace_back([&number, &definition](const QVariant& stored) {
                return number(detail::fromStored(definition, stored));
            });
        else
            numbers.emplace_back();
    }
    return rows().totals(fields, numbers);
}

// Copies records inside SQLite by attaching the source's file to the target's connection, and
// returns the bookmarks of those no longer there. Columns are paired by place, not by name: 3
// source columns and 5 target fields fill the first 3 fields.
std::vector<Bookmark> Recordset::appendTo(const Database& target, const QString& table,
                                          const std::vector<Bookmark>& records) const
{
    detail::RowSet& set = rows();
    const detail::RowSource& source = *set.source();
    // The copy reads the table from the source's file, so the rows must come from its main schema.
    // This is checked before the empty list is, so even appending nothing raises here.
    if (source.held || source.schema != QLatin1String("main")) raise(errInvalidOperation);
    const QList<FieldDef> targetFields = target.fields(table);
    if (records.empty()) return {};
    QStringList from;
    QStringList into;
    QList<FieldDef> filledFrom;  // each target field under the name of the source field that fills it
    for (int i = 0; i < source.columns.size() && i < targetFields.size(); ++i) {
        from.append(quoteSqliteName(source.columns[i]));
        into.append(quoteSqliteName(targetFields[i].name));
        filledFrom.append(targetFields[i]);
        filledFrom.last().name = source.columns[i];
    }
    detail::Connection& to = *target.connection();
    const QString alias = QStringLiteral("jet_append_source");
    // The attached file and the scratch name are set up outside the loop, so they serve every try
    // and outlast each try's transaction.
    const detail::AttachedFiles attached(to, {{alias, source.connection->path()}});
    const detail::ScratchTable keys(target.connection(), to.nextScratchName());
    const QString stored = detail::findTableIn(to, table).value_or(table);
    const QString sourceTable = quoteSqliteName(alias) + QLatin1Char('.') + quoteSqliteName(source.table);
    // A record another program moved after the ids were looked up is looked up again; one it
    // deleted is left out and named.
    std::vector<Bookmark> gone;
    QHash<qint64, Bookmark> byId;  // each record's id now
    set.refresh(detail::Look::Now);
    for (const Bookmark record : records) {
        const std::optional<int> position = set.positionOfBookmark(qint64(record));
        // A record listed twice has one id here and is appended once, with the later bookmark
        // standing for it.
        if (position && !set.isDeleted(*position))
            byId.insert(set.key(*position), record);
        else
            gone.push_back(record);
    }
    // Each turn is a whole try in its own transaction, repeated while records turn out to have
    // moved between the look-up of their ids and the insert.
    for (bool movedMeanwhile = true; movedMeanwhile;) {
        Transaction whole(target.connection(), Transaction::Mode::Immediate);
        to.run(QStringLiteral("CREATE TEMP TABLE %1 (k INTEGER PRIMARY KEY)").arg(quoteSqliteName(keys.name)));
        {
            detail::Statement key =
                to.prepare(QStringLiteral("INSERT INTO temp.%1 VALUES (?1)").arg(quoteSqliteName(keys.name)));
            for (auto it = byId.cbegin(); it != byId.cend(); ++it) {
                const detail::StatementRun run(key);
                sqlite3_bind_int64(key.get(), 1, it.key());
                key.step();
            }
        }
        const detail::ChecksLeftOut unchecked(to, detail::textsFitFields(to, alias, source.table, filledFrom));
        // The records go in by rowid, not in the order the caller listed them: ids 9 and 4 are
        // appended as 4, then 9.
        to.run(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %3 FROM %4 WHERE rowid IN (SELECT k FROM temp.%5) "
                              "ORDER BY rowid")
                   .arg(quoteSqliteName(stored), into.join(QLatin1String(", ")), from.join(QLatin1String(", ")),
                        sourceTable, quoteSqliteName(keys.name)));
        // Read straight after the insert, because the next statement that writes would replace the
        // count.
        const qint64 appended = sqlite3_changes64(to.db());
        // The transaction reads the source file from the insert on: no program writes it meanwhile.
        detail::Statement missing = to.prepare(QStringLiteral("SELECT k FROM temp.%1 WHERE k NOT IN (SELECT rowid FROM %2)")
                                                   .arg(quoteSqliteName(keys.name), sourceTable));
        std::vector<qint64> notFound;
        while (missing.step()) notFound.push_back(sqlite3_column_int64(missing.get(), 0));
        missing.reset();
        // Those that moved go in again with the others, in table order; the others are gone.
        set.refresh(detail::Look::Now);
        movedMeanwhile = false;
        for (const qint64 id : notFound) {
            // If id 12 is now 40, the entry for 12 is taken out, 40 goes in with the same
            // bookmark, and the loop turns again. A record whose id is unchanged or cannot be
            // found is gone.
            const Bookmark record = byId.take(id);
            const std::optional<int> position = set.positionOfBookmark(qint64(record));
            const qint64 now = position && !set.isDeleted(*position) ? set.key(*position) : id;
            if (now == id) {
                gone.push_back(record);
                continue;
            }
            byId.insert(now, record);
            movedMeanwhile = true;
        }
        // Leaves the transaction uncommitted, which undoes both the insert and the scratch table,
        // so the next try can make them again. When records are only gone, the insert already
        // holds all the others and is kept.
        if (movedMeanwhile) continue;
        detail::settleInsert(to, stored, appended);
        to.run(QStringLiteral("DROP TABLE temp.%1").arg(quoteSqliteName(keys.name)));
        whole.commit();
    }
    return gone;
}

// ---- finds, filter and sort ------------------------------------------------------------------

void Recordset::findFirst(const QString& criteria)
{
    find(criteria, true, 0);
}

void Recordset::findLast(const QString& criteria)
{
    find(criteria, false, rows().size() - 1);
}

void Recordset::findNext(const QString& criteria)
{
    // There is nothing after the end: no match and no error, and the 1 is not added to afterLast.
    if (position_ == afterLast) {
        noMatch_ = true;
        return;
    }
    find(criteria, true, position_ == beforeFirst ? 0 : position_ + 1);
}

void Recordset::findPrevious(const QString& criteria)
{
    if (position_ == beforeFirst) {
        noMatch_ = true;
        return;
    }
    find(criteria, false, position_ == afterLast ? rows().size() - 1 : position_ - 1);
}

// The nearest matching row from start in the direction; without one the cursor stays.
void Recordset::find(const QString& criteria, bool forward, int start)
{
    // The binary searches need the positions in ascending order. The start itself counts: with
    // matches at 2, 5 and 9, a search from 6 finds 9 forward and 5 backward, and one from 5 finds
    // 5 either way.
    const std::vector<int>& matches = rows().matchingPositions(criteria);
    int found = -1;
    if (forward) {
        const auto it = std::lower_bound(matches.cbegin(), matches.cend(), start);
        found = it == matches.cend() ? -1 : *it;
    } else {
        const auto it = std::upper_bound(matches.cbegin(), matches.cend(), start);
        found = it == matches.cbegin() ? -1 : *std::prev(it);
    }
    // Without a match moveTo is not called, so an edit in progress goes on as well.
    noMatch_ = found < 0;
    if (!noMatch_) moveTo(found);
}

std::shared_ptr<Recordset> Recordset::openRecordset(RecordsetType type) const
{
    // By default the new recordset takes this one's type, except that a table gives a dynaset.
    const RecordsetType derivedType =
        type == RecordsetType::Default ? (type_ == RecordsetType::Table ? RecordsetType::Dynaset : type_) : type;
    auto recipe = std::make_shared<detail::Recipe>();
    recipe->type = derivedType;
    recipe->filter = filter_;
    recipe->sort = sort_;
    // The recipes form a chain: a requery of the derived recordset starts from the parent's recipe
    // and applies this filter and sort again.
    recipe->parent = recipe_;
    std::shared_ptr<detail::RowSet> derived = detail::deriveRows(rows(), filter_, sort_, derivedType);
    std::shared_ptr<Recordset> recordset(new Recordset(std::move(derived), recipe, derivedType));
    recordset->moveToFirstRecord();
    return recordset;
}

// ---- changes ---------------------------------------------------------------------------------

const std::shared_ptr<detail::Connection>& Recordset::connection() const
{
    return rows().source()->connection;
}

bool Recordset::updatable() const
{
    return rows().source()->updatable;
}

void Recordset::addNew()
{
    // The cursor does not move for a new record, neither here nor in update; the caller reaches
    // the record through lastModified.
    if (!updatable()) raise(errReadOnly);
    leaveEdit();
    buffer_ = QVariantList(fieldCount());
    changed_ = QList<bool>(fieldCount(), false);
    editMode_ = EditMode::Add;
}

void Recordset::edit()
{
    if (!updatable()) raise(errReadOnly);
    requireCurrent();
    // The engine re-reads the record when an edit starts, so the edit begins from what is
    // stored now rather than from what the cursor saw.
    rows().refresh(detail::Look::Now);
    QVariantList current = rows().storedRow(position_);
    // Compares what the caller read in this visit with the record as just refreshed. A difference
    // is only remembered here; update is what refuses.
    const bool stale = rows().changedSinceShown(this, position_, seenThisVisit(), current);
    // leaveEdit also clears editOnStale_, so the result is set after it.
    leaveEdit();
    editOnStale_ = stale;
    buffer_ = current;
    // Stays as the record was when the edit began, while assignments change buffer_; updateRow
    // gets it to compare with what is stored by then.
    editBase_ = std::move(current);
    changed_ = QList<bool>(fieldCount(), false);
    editMode_ = EditMode::InProgress;
}

void Recordset::update()
{
    requireEditing();
    QList<int> fields;
    QVariantList values;
    for (int i = 0; i < changed_.size(); ++i) {
        if (changed_[i]) {
            fields.append(i);
            values.append(buffer_[i]);
        }
    }
    if (editMode_ == EditMode::Add) {
        // Only the assigned fields are passed on, and with none assigned a record is still added.
        // If the insert raises, the edit stays open with its buffer, so the caller can correct it
        // and update again.
        lastModified_ = rows().insertRow(fields, values);
    } else {
        // The engine refuses to write a record another user changed since it was read; the record
        // as it is now is then what the recordset shows, and the next edit starts from it: what the
        // caller read of it before no longer counts as shown.
        const auto refuse = [this](int error) {
            leaveEdit();
            ++visit_;
            rows().forgetShown(position_);
            raise(error);
        };
        // Comes before the test for assigned fields, so an edit that changed nothing is refused
        // too.
        if (editOnStale_) refuse(errChangedByAnother);
        if (!fields.isEmpty()) {
            try {
                rows().updateRow(position_, fields, values, editBase_);
            } catch (const vb::Error& refusal) {
                // Other errors leave the edit open with its values; these two end it, because its
                // starting point no longer holds.
                if (refusal.number() != errChangedByAnother && refusal.number() != errRecordDeleted) throw;
                refuse(refusal.number());
            }
        }
        lastModified_ = rows().key(position_);
        // Without a new visit, the values read before the write would make the next edit take this
        // recordset's own change for another user's.
        ++visit_;
    }
    leaveEdit();
}

void Recordset::cancelUpdate()
{
    requireEditing();
    leaveEdit();
}

void Recordset::remove()
{
    if (!updatable()) raise(errReadOnly);
    leaveEdit();
    requireCurrent();
    // Gathered before the visit is counted up, since afterwards nothing would count as seen.
    const detail::Seen seen = seenThisVisit();
    // Refused or not, what the caller read before is no longer what the record shows.
    ++visit_;
    rows().deleteRow(position_, this, seen);
}

bool Recordset::dropIfGone()
{
    // False means there was nothing to drop: no current record, or one already marked as deleted.
    if (!hasCurrentRecord() || rows().isDeleted(position_)) return false;
    return rows().dropIfGone(position_);
}

void Recordset::insertEmptyBefore()
{
    if (!updatable()) raise(errReadOnly);
    leaveEdit();
    requireCurrent();
    rows().insertEmptyBefore(position_);
    // The new row has taken the cursor's position and pushed the old one along, so this key is the
    // new record's.
    lastModified_ = rows().key(position_);
    moveTo(position_);
}

// ---- the whole -------------------------------------------------------------------------------

std::shared_ptr<Recordset> Recordset::clone() const
{
    // Raises when the recordset is closed. The clone shares the rows, so a change through one
    // shows in the other, but it has its own cursor and edit.
    rows();
    return std::shared_ptr<Recordset>(new Recordset(rows_, recipe_, type_));
}

void Recordset::requery()
{
    // Built before anything is given up: if this raises, the old rows, the cursor and the edit
    // remain. Clones keep the old row set.
    std::shared_ptr<detail::RowSet> fresh = detail::buildRows(rows().source()->connection, *recipe_);
    leaveEdit();
    rows_ = std::move(fresh);
    noMatch_ = false;
    moveToFirstRecord();
}

void Recordset::close()
{
    leaveEdit();
    // Gives up only this recordset's share; a clone can go on with the rows.
    rows_.reset();
}

QString Recordset::name() const
{
    // Follows the chain to the recipe the first recordset was opened with. It needs no rows, so it
    // works after close as well.
    const detail::Recipe* recipe = recipe_.get();
    while (recipe->parent) recipe = recipe->parent.get();
    return recipe->source;
}

}  // namespace jet
