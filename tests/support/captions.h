#pragma once
// Whether a window shows its captions and hints whole: every label and button at least as large
// as it asks to be, one whose height follows its width as high as its text needs at its width.
// Of a window on the screen, only the controls it shows count.
#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <gtest/gtest.h>

inline void expectCaptionsShownWhole(const QWidget* window)
{
    for (QWidget* control : window->findChildren<QWidget*>()) {
        if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
        // A control the window hides for the present choice is not shown at all.
        if (window->isVisible() && !control->isVisible()) continue;
        const QSize needed = control->hasHeightForWidth()
            ? QSize(control->width(), control->heightForWidth(control->width()))
            : control->sizeHint();
        EXPECT_GE(control->width(), needed.width()) << control->objectName().toStdString();
        EXPECT_GE(control->height(), needed.height()) << control->objectName().toStdString();
    }
}
