/*
 * Shows a recordset in a Qt table view and writes typed cell values back to it. The view sees a
 * count of fetched rows that grows in steps, not the recordset's own count, and a line for a new
 * record can follow once all records are fetched. An edit runs from setData through the before
 * hook and store to the after hooks; an engine error cancels it and is signalled. Snapshots of
 * rows, taken when an editor opens or a gesture begins, are handed to the recordset before a
 * write. The free functions set up columns and bring the current record into view.
 */
#include "platform/ui/recordset_model.h"

#include "platform/jet/errors.h"
#include "platform/jet/types.h"
#include "platform/ui/form_state.h"
#include "platform/ui/handler_trap.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTableView>
#include <QTimer>

#include <utility>

namespace ui {

namespace {

// Rows handed to the view at a time; a screen of rows is well inside one step.
constexpr int fetchStep = 256;

QString generalText(const QVariant& value)
{
    // An invalid value, which is how Null arrives, shows as empty; a string skips Format and shows
    // as it is.
    if (!value.isValid()) return {};
    if (value.typeId() == QMetaType::QString) return value.toString();
    return vb::Format(value);
}

}  // namespace

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(std::shared_ptr<jet::Recordset> recordset, QList<GridColumn> columns)
{
    beginResetModel();
    // The snapshots and the kept typing belong to rows of the old recordset and would be matched
    // by row number against the new one.
    gesture_ = editing_ = {};
    kept_ = {};
    recordset_ = std::move(recordset);
    if (columns.isEmpty() && recordset_) {
        for (const jet::FieldDef& field : recordset_->fields()) columns.append({field.name});
    }
    columns_ = std::move(columns);
    fieldIndexes_.clear();
    for (const GridColumn& column : columns_) {
        // Each column must name a field of the recordset; an unknown name raises an error, and so
        // does a column given without a recordset.
        const int index = recordset_ ? recordset_->fieldIndex(column.field) : -1;
        if (index < 0) jet::raise(jet::errItemNotFound);
        fieldIndexes_.append(index);
    }
    // Of 1000 records the view first hears of 256; of 40 it gets all 40.
    showRows(qMin(recordRows(), fetchStep));
    endResetModel();
}

void RecordsetModel::refresh()
{
    if (!recordset_) return;
    beginResetModel();
    gesture_ = editing_ = {};
    kept_ = {};
    // After the requery a row number may stand for another record, so the snapshots and the kept
    // typing were dropped above.
    recordset_->requery();
    showRows(qMin(recordRows(), fetchStep));
    endResetModel();
}

void RecordsetModel::refreshRow(int row)
{
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RecordsetModel::reload()
{
    beginResetModel();
    // Keeps as many rows as were fetched, but at least one step where there are that many: 512
    // fetched rows with 500 records left give 500. Unlike refresh, this neither runs the source
    // again nor drops the snapshots.
    showRows(qMin(recordRows(), qMax(fetchedRows_, fetchStep)));
    endResetModel();
}

void RecordsetModel::setNewRowLine(bool shown)
{
    beginResetModel();
    newRowLine_ = shown;
    showRows(fetchedRows_);
    endResetModel();
}

// Only while the model is being reset: the line is shown once every record is.
void RecordsetModel::showRows(int records)
{
    fetchedRows_ = records;
    // canFetchMore compares fetchedRows_ with the record count, so the new number must be in place
    // first.
    lineShown_ = newRowLine_ && !canFetchMore();
}

int RecordsetModel::recordRows() const
{
    // A missing or closed recordset counts as empty, so no more rows are fetched from it.
    return recordset_ && recordset_->isOpen() ? recordset_->recordCount() : 0;
}

bool RecordsetModel::isNewRowLine(int row) const
{
    return lineShown_ && row == fetchedRows_;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid()) return 0;
    return fetchedRows_ + (lineShown_ ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns_.size());
}

QString RecordsetModel::displayText(int row, int column) const
{
    const QVariant value = recordset_->valueAt(row, fieldIndexes_[column]);
    const QString& format = columns_[column].format;
    return format.isEmpty() ? generalText(value) : vb::Format(value, format);
}

// The view asks while it paints: a row that cannot be read shows as the engine's grid shows
// it, and no failure leaves the model.
QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || isNewRowLine(index.row())) return {};
    try {
        switch (role) {
        case Qt::DisplayRole: return displayText(index.row(), index.column());
        case Qt::EditRole: {
            // The view asks as it opens the cell's editor: what the row shows now is what the typing
            // is stored against.
            const QString text = generalText(recordset_->valueAt(index.row(), fieldIndexes_[index.column()]));
            // Taken even though data() is const, hence the mutable member. store() hands it over
            // before it writes.
            editing_ = recordset_->shownRecord(index.row());
            // After a refusal the editor opens with the refused typing, while the snapshot above
            // is already of the row as it shows now, so a second store is judged against that.
            return kept_.row == index.row() && kept_.column == index.column() ? kept_.value : QVariant(text);
        }
        case Qt::TextAlignmentRole:
            if (jet::isNumericType(recordset_->field(fieldIndexes_[index.column()]).type))
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default: return {};
        }
    } catch (const vb::Error& e) {
        // Only the display has a text for an unreadable row; an editor or an alignment request
        // gets an empty value.
        if (role != Qt::DisplayRole) return {};
        return e.number() == jet::errRecordDeleted ? QStringLiteral("#Deleted") : QStringLiteral("#Error");
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Vertical) return isNewRowLine(section) ? QVariant(QStringLiteral("*")) : QVariant(QString());
    if (section < 0 || section >= columns_.size()) return {};
    const GridColumn& column = columns_[section];
    return column.title.isEmpty() ? column.field : column.title;
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const
{
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Openness is tested before the recordset is asked whether it can be updated. A counter field
    // stays closed to typing even on the new-record line.
    const bool editable = !readOnly_ && !columns_[index.column()].readOnly && recordset_->isOpen()
        && recordset_->updatable() && !recordset_->field(fieldIndexes_[index.column()]).counter;
    return editable ? flags | Qt::ItemIsEditable : flags;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    kept_ = {};
    // Must be read before the store, which moves the line one row down and turns this row into a
    // record's.
    const bool inserting = isNewRowLine(index.row());
    try {
        // The hook changes a copy, so that a refused store keeps what the user typed and not what
        // the hook made of it.
        QVariant stored = value;
        if (beforeStore_ && !beforeStore_(index.row(), index.column(), stored)) return false;
        store(index.row(), index.column(), stored);
    } catch (const vb::Error& e) {
        // A failure between edit or addNew and update leaves an edit pending; it is dropped so
        // that the next store does not meet it.
        if (recordset_->editMode() != jet::EditMode::None) recordset_->cancelUpdate();
        // A store refused because another workstation got there first: the line shows the record as
        // it is now, and the typing waits in the cell for the user to store again or leave.
        if (!inserting) refreshRow(index.row());
        Q_EMIT storeFailed(e.number(), e.description());
        if (!inserting && (e.number() == jet::errChangedByAnother || e.number() == jet::errRecordDeleted))
            keepTyping(index, value);
        return false;
    }
    // The hooks run only after a successful store. A failure inside one is trapped in runHook, and
    // the value stays stored and true is returned.
    if (inserting && afterInsert_) runHook("grd_AfterInsert", [&] { afterInsert_(index.row()); });
    if (afterStore_) runHook("grd_AfterColUpdate", [&] { afterStore_(index.row(), index.column()); });
    return true;
}

// A hook runs while the view commits the cell's editor: nothing may unwind through the view.
void RecordsetModel::runHook(const char* routine, const std::function<void()>& hook)
{
    runTrapped(this, QString::fromLatin1(routine), hook);
}

// An editor left without storing (Esc) leaves nothing for the next one.
void RecordsetModel::revert()
{
    kept_ = {};
}

void RecordsetModel::keepTyping(const QModelIndex& index, const QVariant& value)
{
    // With no view followed there is no editor to open again, so the typing is not kept.
    if (!view_) return;
    kept_ = {index.row(), index.column(), value};
    // Once the view has closed the editor the value was typed in.
    QTimer::singleShot(0, view_, [view = view_, index = QPersistentModelIndex(index)] {
        // The view may be gone by the time the timer fires, and a model reset in between makes the
        // persistent index invalid.
        if (!view || !index.isValid()) return;
        view->setCurrentIndex(index);
        view->edit(index);
    });
}

// An empty cell stores Null, as the grid of the engine does.
void RecordsetModel::store(int row, int column, const QVariant& value)
{
    const QVariant typed = value.typeId() == QMetaType::QString && value.toString().isEmpty() ? QVariant() : value;
    if (isNewRowLine(row)) {
        recordset_->addNew();
        recordset_->setValue(fieldIndexes_[column], typed);
        recordset_->update();
        // Makes the added record the current one, as the after-insert hook is promised.
        recordset_->setBookmark(recordset_->lastModified());
        // The line's own row becomes the record, so the row announced as new is the one below it.
        // With 40 records the line is row 40; row 41 is inserted, fetchedRows_ becomes 41 and the
        // line is now row 41.
        beginInsertRows({}, row + 1, row + 1);
        ++fetchedRows_;
        endInsertRows();
    } else {
        recordset_->setAbsolutePosition(row);
        // Comes after the move, since the snapshot is meant for the current record. The exchange
        // empties editing_, so that one snapshot serves one store; a snapshot of another row is
        // left alone.
        if (editing_.row() == row) recordset_->actOnShown(std::exchange(editing_, {}));
        recordset_->edit();
        recordset_->setValue(fieldIndexes_[column], typed);
        recordset_->update();
    }
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void RecordsetModel::followGesturesOf(QAbstractItemView& view)
{
    view_ = &view;
    // Key presses reach the view itself but mouse presses its viewport, so both are watched.
    view.installEventFilter(this);
    view.viewport()->installEventFilter(this);
}

bool RecordsetModel::eventFilter(QObject* object, QEvent* event)
{
    if (view_ && recordset_ && recordset_->isOpen()) {
        if (object == view_->viewport() && event->type() == QEvent::MouseButtonPress)
            gesture_ = recordset_->shownRecord(view_->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).row());
        else if (object == view_ && event->type() == QEvent::KeyPress)
            gesture_ = recordset_->shownRecord(view_->currentIndex().row());
    }
    // The press is only noted, not consumed, so the view still handles it as usual.
    return QAbstractTableModel::eventFilter(object, event);
}

void RecordsetModel::actOnGesture()
{
    // If the recordset has moved off the row of the gesture, the snapshot is of another record and
    // is not applied.
    if (recordset_ && recordset_->hasCurrentRecord() && gesture_.row() == recordset_->absolutePosition())
        recordset_->actOnShown(gesture_);
}

bool RecordsetModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && fetchedRows_ < recordRows();
}

// Records another window added through the recordset come in above a line already shown.
void RecordsetModel::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent)) return;
    const int more = qMin(fetchStep, recordRows() - fetchedRows_);
    const bool lineAppears = newRowLine_ && !lineShown_ && fetchedRows_ + more == recordRows();
    // With 300 records, 256 fetched and the line wanted, more is 44 and rows 256 to 300 are
    // announced: 44 records and the line. The announcement must come before the counts change.
    beginInsertRows({}, fetchedRows_, fetchedRows_ + more - 1 + (lineAppears ? 1 : 0));
    fetchedRows_ += more;
    lineShown_ = lineShown_ || lineAppears;
    endInsertRows();
}

void RecordsetModel::showThrough(int row)
{
    if (recordRows() < fetchedRows_) reload();
    while (row >= fetchedRows_ && canFetchMore()) fetchMore();
}

QList<GridColumn> fieldColumns(const jet::Recordset& recordset, const QString& doubleFormat)
{
    QList<GridColumn> columns;
    // The empty title shows the field's name, width 0 keeps the view's default, and the last value
    // makes the column read-only.
    for (const jet::FieldDef& field : recordset.fields())
        columns.append({field.name, {}, 0, field.type == jet::DaoType::Double ? doubleFormat : QString(), true});
    return columns;
}

int twipsToPixels(int twips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen 96 dots per inch are assumed, where 567 twips give 37.8 and so 38 pixels.
    // The rectangle form uses this horizontal density for heights too.
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return qRound(twips * dpi / 1440.0);
}

QRect twipsToPixels(const QRect& twips)
{
    return {twipsToPixels(twips.left()), twipsToPixels(twips.top()), twipsToPixels(twips.width()),
            twipsToPixels(twips.height())};
}

// Through Grid, so that the settings routines give back exactly the width the window set.
void applyColumnWidths(QTableView& view, const RecordsetModel& model)
{
    Grid grid(&view);
    for (int column = 0; column < model.columns().size(); ++column) {
        const int twips = model.columns()[column].widthTwips;
        if (twips > 0) grid.setColumnWidth(column, twips);
    }
}

void showCurrentRecord(QTableView& view, RecordsetModel& model)
{
    const std::shared_ptr<jet::Recordset>& rs = model.recordset();
    if (!rs || !rs->hasCurrentRecord()) return;
    const int row = rs->absolutePosition();
    // The row must be fetched first, or index() would give an invalid place for it.
    model.showThrough(row);
    // A view with no current cell reports column -1, which becomes the first column.
    const QModelIndex place = model.index(row, qMax(0, view.currentIndex().column()));
    view.setCurrentIndex(place);
    view.scrollTo(place);
}

}  // namespace ui
