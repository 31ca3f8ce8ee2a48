#include "platform/ui/window_helpers.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

namespace ui {

void setCaption(QWidget* widget, const QString& caption)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) button->setText(caption);
    else if (auto* label = qobject_cast<QLabel*>(widget)) label->setText(caption);
    else if (auto* frame = qobject_cast<QGroupBox*>(widget)) frame->setTitle(caption);
    else widget->setWindowTitle(caption);
}

QString caption(const QWidget* widget)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget)) return label->text();
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) return frame->title();
    return widget->windowTitle();
}

QLabel* addLabelledRow(QFormLayout* form, const QString& labelName, const QString& caption, QWidget* field)
{
    auto* label = control<QLabel>(field->parentWidget(), labelName, caption);
    label->setBuddy(field);
    form->addRow(label, field);
    return label;
}

QHBoxLayout* buttonRow(std::initializer_list<QWidget*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* button : buttons) row->addWidget(button);
    return row;
}

QTableView* gridFillingPanel(QFrame* panel, const QString& gridName, int margin)
{
    auto* grid = control<QTableView>(panel, gridName);
    auto* fill = new QVBoxLayout(panel);
    fill->setContentsMargins(margin, margin, margin, margin);
    fill->addWidget(grid);
    return grid;
}

}  // namespace ui
