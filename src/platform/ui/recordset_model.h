#pragma once
// A recordset shown in a grid: the model stands in for the data control and the bound grid.
// Columns, titles, widths and formats come from the window; rows are fetched as the view
// scrolls, so a large recordset shows its first screen at once; edits go through the
// recordset's edit and update, with hooks before and after each store.
//
// A typed value is stored only while the record is as its row showed when the cell's editor opened,
// whatever the grid painted of it since; a refusal keeps the typing in the cell's editor, opened
// again. A handler that acts on a row in a gesture (a double click, a key) acts on it as the row
// showed when the gesture began.
#include "platform/jet/recordset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

class QAbstractItemView;
class QTableView;

namespace ui {

struct GridColumn {
    QString field;  // the recordset's field
    QString title;  // empty: the field's name
    int widthTwips = 0;  // 0: the view's default width
    QString format;  // a Format mask; empty: the general form
    bool readOnly = false;
};

// Every field of the recordset under its own name, in field order; the Double fields (the money of
// the ledger) in the given format.
QList<GridColumn> fieldColumns(const jet::Recordset& recordset, const QString& doubleFormat);

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit RecordsetModel(QObject* parent = nullptr);

    // Shows the recordset from its first row; without columns, every field under its name.
    void setRecordset(std::shared_ptr<jet::Recordset> recordset, QList<GridColumn> columns = {});
    const std::shared_ptr<jet::Recordset>& recordset() const { return recordset_; }
    const QList<GridColumn>& columns() const { return columns_; }
    // Runs the recordset's source again and shows the result.
    void refresh();
    // Shows the row again after its record was changed through the recordset.
    void refreshRow(int row);
    // Shows the recordset's rows again as they are now (rows added or deleted through it).
    void reload();

    void setReadOnly(bool readOnly) { readOnly_ = readOnly; }
    // An editable grid ends in a line for a new record.
    void setNewRowLine(bool shown);
    bool isNewRowLine(int row) const;

    // Called before a typed value is stored; it may change the value, and false keeps the
    // record as it was.
    using BeforeStore = std::function<bool(int row, int column, QVariant& value)>;
    using AfterStore = std::function<void(int row, int column)>;
    // Called when a value typed on the new-record line has stored a new record, which is then
    // the recordset's current record; before the after-store hook.
    using AfterInsert = std::function<void(int row)>;
    void setBeforeStore(BeforeStore hook) { beforeStore_ = std::move(hook); }
    void setAfterStore(AfterStore hook) { afterStore_ = std::move(hook); }
    void setAfterInsert(AfterInsert hook) { afterInsert_ = std::move(hook); }

    // The field index behind a column.
    int fieldOf(int column) const { return fieldIndexes_.value(column, -1); }

    // Follows the gestures on the view's rows: a press of a mouse button or of a key begins one on
    // the row it is on (a double click goes on with the press before it). A refused typed value is
    // typed into the cell's editor again there.
    void followGesturesOf(QAbstractItemView& view);
    // For a handler of a gesture on the recordset's current record: the record is written only
    // while it holds what its row showed when the gesture began.
    void actOnGesture();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    void revert() override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;
    // Shows the rows through the record at the row as the recordset holds them now, after another
    // window added or deleted records through it: added ones are fetched, and after a deletion
    // the rows are shown again. The new-record line stands where the next record comes, so a
    // row count does not say whether a row is a record's.
    void showThrough(int row);

Q_SIGNALS:
    // A store the database refused, with the engine's number and text.
    void storeFailed(int number, const QString& description);

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    int recordRows() const;
    void showRows(int records);
    QString displayText(int row, int column) const;
    void store(int row, int column, const QVariant& value);
    // The typed value refused because another workstation got there first, in its cell's editor
    // opened again.
    void keepTyping(const QModelIndex& index, const QVariant& value);
    void runHook(const char* routine, const std::function<void()>& hook);

    std::shared_ptr<jet::Recordset> recordset_;
    QList<GridColumn> columns_;
    QList<int> fieldIndexes_;
    int fetchedRows_ = 0;
    bool readOnly_ = false;
    bool newRowLine_ = false;
    // What the view was told, not what the recordset holds now: records added through the
    // recordset change the row count only when they are fetched.
    bool lineShown_ = false;
    BeforeStore beforeStore_;
    AfterStore afterStore_;
    AfterInsert afterInsert_;
    QPointer<QAbstractItemView> view_;
    jet::ShownRecord gesture_;  // the row as shown when the last gesture began
    // The row as shown when a cell's editor last opened on it: the view asks for the cell's value then.
    mutable jet::ShownRecord editing_;
    // A refused typed value, which the cell's editor opens with until it is stored or left.
    struct KeptTyping {
        int row = -1;
        int column = -1;
        QVariant value;
    } kept_;
};

// Twips as the screen's pixels (1440 twips an inch).
int twipsToPixels(int twips);
QRect twipsToPixels(const QRect& twips);

// Gives the view's columns the model's widths.
void applyColumnWidths(QTableView& view, const RecordsetModel& model);
// Makes the recordset's current record the view's current row, in the column the view stands in,
// after something else moved the recordset; nothing when no record is current.
void showCurrentRecord(QTableView& view, RecordsetModel& model);

}  // namespace ui
