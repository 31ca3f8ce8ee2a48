#pragma once
// Building blocks for windows built in code, so that a window's constructor reads as the list of
// its controls: named controls with their captions ("&" marks the mnemonic letter), labelled
// rows whose label's mnemonic moves to the field, and rows of buttons.
#include "platform/ui/form_state.h"

#include <QString>
#include <QWidget>

#include <initializer_list>

class QFormLayout;
class QHBoxLayout;
class QLabel;

namespace ui {

// The caption of a window, label, button, check box, option button or frame.
void setCaption(QWidget* widget, const QString& caption);
QString caption(const QWidget* widget);

// A new child control of the given type and object name, with its caption when given.
template <class W>
W* control(QWidget* parent, const QString& name, const QString& caption = {})
{
    auto* widget = new W(parent);
    widget->setObjectName(name);
    if (!caption.isEmpty()) setCaption(widget, caption);
    return widget;
}

// Element `index` of the control array `name`.
template <class W>
W* arrayControl(QWidget* parent, const QString& name, int index, const QString& caption = {})
{
    W* widget = control<W>(parent, QString(), caption);
    setArrayMember(widget, name, index);
    return widget;
}

// Adds "caption  field" as a row of the form; the label is named and is the field's buddy.
QLabel* addLabelledRow(QFormLayout* form, const QString& labelName, const QString& caption, QWidget* field);

// The buttons side by side, pushed to the right.
QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons);

}  // namespace ui
