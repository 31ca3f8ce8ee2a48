/*
 * Keeps text boxes and a recordset in step in both directions. Typing only marks the box's field;
 * the text reaches the record when a save or a move writes it. A move stores the typing, steps the
 * recordset past deleted records and announces it, and each control in a program-wide list that
 * holds the same recordset object then refreshes its boxes and signals. A refresh on the same
 * record keeps typed boxes, one on another record drops the typing, so typing must be stored
 * before the recordset moves.
 */
#include "platform/ui/data_control.h"

#include "platform/jet/errors.h"
#include "platform/ui/handler_trap.h"
#include "platform/ui/view_writes.h"
#include "platform/vb/error.h"
#include "platform/vb/format.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace ui {

namespace {

QList<DataControl*>& controls()
{
    // On the heap and not deleted, so that a control destroyed late in the program's exit still
    // finds the list to leave.
    static auto* all = new QList<DataControl*>;
    return *all;
}

QToolButton* moveButton(QWidget* parent, const QString& name, const QString& text)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(text);
    button->setAutoRaise(true);
    return button;
}

QString boxText(const QWidget* box)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(box)) return line->text();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(box)) return text->toPlainText();
    return {};
}

void setBoxText(QWidget* box, const QString& value)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(value);
    else if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        text->setPlainText(value);
}

QString shownValue(const QVariant& value)
{
    if (value.isNull()) return {};
    return value.typeId() == QMetaType::QString ? value.toString() : vb::Format(value);
}

// A field of the current record as a box shows it: a record another workstation deleted shows so,
// as in a grid.
QString shownField(const jet::Recordset& recordset, int field)
{
    try {
        return shownValue(recordset.value(field));
    } catch (const vb::Error& gone) {
        // Only a deleted record becomes a text; any other error goes on to whoever loads the
        // boxes.
        if (gone.number() != jet::errRecordDeleted) throw;
        return QStringLiteral("#Deleted");
    }
}

}  // namespace

DataControl::DataControl(QWidget* parent) : QWidget(parent)
{
    caption_ = new QLabel(this);
    caption_->setObjectName(QStringLiteral("lblCaption"));
    caption_->setAlignment(Qt::AlignCenter);
    caption_->setFrameShape(QFrame::Panel);
    caption_->setFrameShadow(QFrame::Sunken);
    auto* first = moveButton(this, QStringLiteral("cmdFirst"), QStringLiteral("|◀"));
    auto* previous = moveButton(this, QStringLiteral("cmdPrevious"), QStringLiteral("◀"));
    auto* next = moveButton(this, QStringLiteral("cmdNext"), QStringLiteral("▶"));
    auto* last = moveButton(this, QStringLiteral("cmdLast"), QStringLiteral("▶|"));
    onClicked(first, this, &DataControl::moveFirst);
    onClicked(previous, this, &DataControl::movePrevious);
    onClicked(next, this, &DataControl::moveNext);
    onClicked(last, this, &DataControl::moveLast);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(first);
    row->addWidget(previous);
    row->addWidget(caption_, 1);
    row->addWidget(next);
    row->addWidget(last);
    controls().append(this);
}

DataControl::~DataControl()
{
    // Otherwise a later announce would call into a destroyed control.
    controls().removeOne(this);
}

void DataControl::setRecordset(std::shared_ptr<jet::Recordset> recordset)
{
    recordset_ = std::move(recordset);
    follow();
}

void DataControl::setCaption(const QString& caption)
{
    caption_->setText(caption);
}

QString DataControl::caption() const
{
    return caption_->text();
}

void DataControl::bind(QWidget* box, int field)
{
    // The box is held by a QPointer, which turns null when its window deletes it; hence the tests
    // of box in the loops below.
    boxes_.append({box, field});
    if (auto* line = qobject_cast<QLineEdit*>(box))
        connect(line, &QLineEdit::textChanged, this, [this, field] { typed(field); });
    else if (auto* text = qobject_cast<QPlainTextEdit*>(box))
        connect(text, &QPlainTextEdit::textChanged, this, [this, field] { typed(field); });
}

void DataControl::typed(int field)
{
    // textChanged also comes when code sets the text, so without loading_ a box filled from the
    // record would count as typed.
    if (!loading_) typed_.insert(field);
}

QWidget* DataControl::boundBox(int field) const
{
    for (const auto& [box, bound] : boxes_)
        if (bound == field && box) return box;
    return nullptr;
}

bool DataControl::atMarker() const
{
    // The order matters: the current record is asked for only of a recordset that is there and
    // open.
    return !recordset_ || !recordset_->isOpen() || !recordset_->hasCurrentRecord();
}

void DataControl::loadBoxes()
{
    loading_ = true;
    // A record being added starts empty.
    const bool onRecord = !atMarker() && recordset_->editMode() != jet::EditMode::Add;
    for (const auto& [box, field] : boxes_)
        if (box) setBoxText(box, onRecord ? shownField(*recordset_, field) : QString());
    loading_ = false;
    typed_.clear();
    // Without a record no bookmark is kept, so the next refresh at a marker or during an add loads
    // all boxes anew.
    loadedRecord_ = onRecord ? std::optional(recordset_->bookmark()) : std::nullopt;
}

void DataControl::refreshBoxes()
{
    // With fields 1 and 2 bound and 2 typed into, a refresh on the same bookmark reads field 1
    // again and leaves box 2 and its mark alone.
    const bool sameRecord = !atMarker() && recordset_->editMode() != jet::EditMode::Add && loadedRecord_
        && *loadedRecord_ == recordset_->bookmark();
    if (!sameRecord) {
        loadBoxes();
        return;
    }
    loading_ = true;
    for (const auto& [box, field] : boxes_)
        if (box && !typed_.contains(field)) setBoxText(box, shownField(*recordset_, field));
    loading_ = false;
}

void DataControl::writeBoxes()
{
    // An add or edit already begun goes on, so the texts join the values set in it so far.
    if (recordset_->editMode() == jet::EditMode::None) recordset_->edit();
    for (const auto& [box, field] : boxes_) {
        if (!box || !typed_.contains(field)) continue;
        const QString text = boxText(box);
        recordset_->setValue(field, text.isEmpty() ? QVariant() : QVariant(text));
    }
}

void DataControl::saveBoxes(const std::function<void()>& store)
{
    writeBoxes();
    try {
        if (store)
            store();
        else
            recordset_->update();
    } catch (const vb::Error& refusal) {
        if (refusal.number() == jet::errChangedByAnother) refreshBoxes();
        throw;
    }
    // Reached only after a successful store; when it throws, the marks stay and the next save
    // writes the same fields again.
    typed_.clear();
}

void DataControl::storeTypedChange()
{
    if (typed_.isEmpty()) return;
    // Both callers have made sure of a recordset, which editMode needs here. An add is stored even
    // where there is no current record.
    if (recordset_->editMode() == jet::EditMode::Add || !atMarker()) saveBoxes();
}

void DataControl::move(void (jet::Recordset::*step)())
{
    if (!recordset_ || !recordset_->isOpen()) return;
    // Stored before the step, while the record typed for is still current; a refusal ends the move
    // there.
    if (!runOrTellRefusal([this] { storeTypedChange(); }, muutostaEiTallennettu)) return;
    // An edit or add still open here is given up before the step.
    if (recordset_->editMode() != jet::EditMode::None) recordset_->cancelUpdate();
    if (recordset_->recordCount() > 0) (recordset_.get()->*step)();
    passOverGone(step);
    // This control is in the list too, so its own boxes are refreshed through the announcement.
    announce(*recordset_);
}

// If record 4 is gone when stepping on from 3, it is dropped and the same step taken again. The
// count ends the loop once the last record has been dropped.
void DataControl::passOverGone(void (jet::Recordset::*step)())
{
    // Each record passed over leaves the recordset, so that the first and the last step past it too.
    while (!atMarker() && recordset_->dropIfGone() && recordset_->recordCount() > 0) (recordset_.get()->*step)();
}

void DataControl::leaveGoneRecord()
{
    if (atMarker() || !recordset_->dropIfGone()) return;
    if (recordset_->recordCount() > 0) {
        recordset_->moveNext();
        passOverGone(&jet::Recordset::moveNext);
        // No record followed, so the search turns back from the last one; stepping forward from
        // there would only reach the end marker again.
        if (atMarker() && recordset_->recordCount() > 0) {
            recordset_->moveLast();
            passOverGone(&jet::Recordset::movePrevious);
        }
    }
    announce(*recordset_);
}

void DataControl::moveFirst()
{
    move(&jet::Recordset::moveFirst);
}

void DataControl::moveLast()
{
    move(&jet::Recordset::moveLast);
}

void DataControl::moveNext()
{
    // Returns ahead of move, so that at the end marker typing and an add under way stay as they
    // are.
    if (recordset_ && recordset_->isOpen() && recordset_->eof()) return;
    move(&jet::Recordset::moveNext);
}

void DataControl::movePrevious()
{
    if (recordset_ && recordset_->isOpen() && recordset_->bof()) return;
    move(&jet::Recordset::movePrevious);
}

void DataControl::follow()
{
    refreshBoxes();
    Q_EMIT repositioned();
}

// A window shown again shows its record as stored now, whatever changed it while hidden.
void DataControl::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // During an add a refresh would load every box empty and lose the typing.
    if (recordset_ && recordset_->isOpen() && recordset_->editMode() != jet::EditMode::Add) refreshBoxes();
}

void DataControl::storeTypedChanges(const jet::Recordset& recordset)
{
    // A copy, since a store can set off handlers that create a control and so change the list.
    const QList<DataControl*> all = controls();
    for (DataControl* control : all)
        if (control->recordset_.get() == &recordset) control->storeTypedChange();
}

void DataControl::announce(const jet::Recordset& recordset)
{
    const QList<DataControl*> all = controls();
    // Compared by address: two recordsets over the same table do not follow each other.
    for (DataControl* control : all)
        if (control->recordset_.get() == &recordset) control->follow();
}

}  // namespace ui
