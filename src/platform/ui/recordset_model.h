#pragma once
// A recordset shown in a grid: the model stands in for the data control and the bound grid.
// Columns, titles, widths and formats come from the window; rows are fetched as the view
// scrolls, so a large recordset shows its first screen at once; edits go through the
// recordset's edit and update, with hooks before and after each store.
#include "platform/jet/recordset.h"

#include <QAbstractTableModel>
#include <QList>
#include <QRect>
#include <QString>
#include <functional>
#include <memory>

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

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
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

private:
    int recordRows() const;
    void showRows(int records);
    QString displayText(int row, int column) const;
    void store(int row, int column, const QVariant& value);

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
