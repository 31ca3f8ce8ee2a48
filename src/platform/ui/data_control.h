#pragma once
// The data control: a caption between first/previous and next/last buttons over a recordset,
// with boxes bound to the recordset's fields. Every data control on one recordset follows the
// others, so windows bound to one recordset always show one row: a move through any of them, or
// a reposition announced by whoever moved the recordset, reloads them all.
//
// Past the last row the control stands at the end marker (and before the first at the start
// marker); the bound boxes are then empty, and what is typed there becomes a new record.
//
// A move passes over a record another workstation deleted. A typed change the record no longer
// takes (another workstation changed or deleted it) is told, and the control stays with its typing.
#include "platform/jet/recordset.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace ui {

class DataControl : public QWidget {
    Q_OBJECT
public:
    explicit DataControl(QWidget* parent = nullptr);
    ~DataControl() override;

    void setRecordset(std::shared_ptr<jet::Recordset> recordset);
    const std::shared_ptr<jet::Recordset>& recordset() const { return recordset_; }
    void setCaption(const QString& caption);
    QString caption() const;

    // A single-line (QLineEdit) or multi-line (QPlainTextEdit) box showing the field.
    void bind(QWidget* box, int field);
    QWidget* boundBox(int field) const;
    // The boxes' texts from the current record; empty at the markers.
    void loadBoxes();
    // The texts of the boxes typed into since they were loaded put into the current record, or
    // into the record being added (an empty box is Null); the other fields keep what is stored,
    // also when another window changed them meanwhile. The typing stays pending until stored.
    void writeBoxes();
    // writeBoxes, and the record stored by `store` (the recordset's update when none). When the
    // store is refused because another workstation changed the record or deleted it, the boxes
    // show the record as it is now with the typing kept over it, still pending, and the refusal
    // goes on to the caller, who tells it: the next save writes the typing over the record as it is
    // now, or is refused again.
    void saveBoxes(const std::function<void()>& store = {});
    // Whether a bound box was typed into since the boxes were last loaded or stored.
    bool isDirty() const { return !typed_.isEmpty(); }

    // Moves; a typed change is stored first.
    void moveFirst();
    void movePrevious();
    void moveNext();
    void moveLast();
    // At the start or the end marker, or on an empty recordset.
    bool atMarker() const;
    // When the current record is gone (another workstation deleted it), moves on to the record
    // after it, or to the last one when none follows, and tells every control on the recordset.
    void leaveGoneRecord();

    // Tells every data control on the recordset that it was moved or changed.
    static void announce(const jet::Recordset& recordset);
    // Stores what was typed into the boxes of every data control on the recordset; whoever moves
    // the recordset calls it first, so that a typed change goes into the record it was typed for.
    static void storeTypedChanges(const jet::Recordset& recordset);

Q_SIGNALS:
    // After the control's recordset moved (or changed), with the boxes already reloaded.
    void repositioned();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void move(void (jet::Recordset::*step)());
    // Takes the step again while it lands on a record another workstation deleted.
    void passOverGone(void (jet::Recordset::*step)());
    void storeTypedChange();
    void follow();
    // The boxes not typed into from the record as stored now; all boxes when the control has
    // moved to another record since they were loaded.
    void refreshBoxes();
    void typed(int field);

    std::shared_ptr<jet::Recordset> recordset_;
    QLabel* caption_;
    QList<QPair<QPointer<QWidget>, int>> boxes_;
    // The fields whose boxes were typed into since the boxes were loaded, and that record.
    QSet<int> typed_;
    std::optional<jet::Bookmark> loadedRecord_;
    bool loading_ = false;
};

}  // namespace ui
