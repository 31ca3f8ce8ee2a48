#include "platform/ui/recordset_model.h"

#include "platform/jet/errors.h"
#include "platform/jet/types.h"
#include "platform/ui/form_state.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTableView>

namespace ui {

namespace {

// Rows handed to the view at a time; a screen of rows is well inside one step.
constexpr int fetchStep = 256;

QString generalText(const QVariant& value)
{
    if (!value.isValid()) return {};
    if (value.typeId() == QMetaType::QString) return value.toString();
    return vb::Format(value);
}

}  // namespace

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(std::shared_ptr<jet::Recordset> recordset, QList<GridColumn> columns)
{
    beginResetModel();
    recordset_ = std::move(recordset);
    if (columns.isEmpty() && recordset_) {
        for (const jet::FieldDef& field : recordset_->fields()) columns.append({field.name});
    }
    columns_ = std::move(columns);
    fieldIndexes_.clear();
    for (const GridColumn& column : columns_) {
        const int index = recordset_ ? recordset_->fieldIndex(column.field) : -1;
        if (index < 0) jet::raise(jet::errItemNotFound);
        fieldIndexes_.append(index);
    }
    showRows(qMin(recordRows(), fetchStep));
    endResetModel();
}

void RecordsetModel::refresh()
{
    if (!recordset_) return;
    beginResetModel();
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
    lineShown_ = newRowLine_ && !canFetchMore();
}

int RecordsetModel::recordRows() const
{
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
        case Qt::EditRole: return generalText(recordset_->valueAt(index.row(), fieldIndexes_[index.column()]));
        case Qt::TextAlignmentRole:
            if (jet::isNumericType(recordset_->field(fieldIndexes_[index.column()]).type))
                return QVariant(Qt::AlignRight | Qt::AlignVCenter);
            return {};
        default: return {};
        }
    } catch (const vb::Error& e) {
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
    const bool editable = !readOnly_ && !columns_[index.column()].readOnly && recordset_->isOpen()
        && recordset_->updatable() && !recordset_->field(fieldIndexes_[index.column()]).counter;
    return editable ? flags | Qt::ItemIsEditable : flags;
}

bool RecordsetModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    QVariant stored = value;
    if (beforeStore_ && !beforeStore_(index.row(), index.column(), stored)) return false;
    const bool inserting = isNewRowLine(index.row());
    try {
        store(index.row(), index.column(), stored);
    } catch (const vb::Error& e) {
        if (recordset_->editMode() != jet::EditMode::None) recordset_->cancelUpdate();
        // A store refused because another workstation got there first: the line shows the record as
        // it is now.
        if (!inserting) refreshRow(index.row());
        Q_EMIT storeFailed(e.number(), e.description());
        return false;
    }
    if (inserting && afterInsert_) afterInsert_(index.row());
    if (afterStore_) afterStore_(index.row(), index.column());
    return true;
}

// An empty cell stores Null, as the grid of the engine does.
void RecordsetModel::store(int row, int column, const QVariant& value)
{
    const QVariant typed = value.typeId() == QMetaType::QString && value.toString().isEmpty() ? QVariant() : value;
    if (isNewRowLine(row)) {
        recordset_->addNew();
        recordset_->setValue(fieldIndexes_[column], typed);
        recordset_->update();
        recordset_->setBookmark(recordset_->lastModified());
        beginInsertRows({}, row + 1, row + 1);
        ++fetchedRows_;
        endInsertRows();
    } else {
        recordset_->setAbsolutePosition(row);
        recordset_->edit();
        recordset_->setValue(fieldIndexes_[column], typed);
        recordset_->update();
    }
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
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
    for (const jet::FieldDef& field : recordset.fields())
        columns.append({field.name, {}, 0, field.type == jet::DaoType::Double ? doubleFormat : QString(), true});
    return columns;
}

int twipsToPixels(int twips)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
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
    model.showThrough(row);
    const QModelIndex place = model.index(row, qMax(0, view.currentIndex().column()));
    view.setCurrentIndex(place);
    view.scrollTo(place);
}

}  // namespace ui
