#pragma once
// Whether a window shows its captions and hints whole: every label and button at least as large
// as it asks to be, one whose height follows its width as high as its text needs at its width.
// Of a window on the screen, only the controls it shows count.
#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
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

// Whether a total (or any box) shows whole inside the window: shown, as wide as its text needs,
// and within the window's edges.
inline void expectShownWholeInWindow(const QWidget* box, const QWidget* window)
{
    ASSERT_TRUE(box->isVisible()) << box->objectName().toStdString();
    EXPECT_GE(box->width(), box->sizeHint().width()) << box->objectName().toStdString();
    const QRect inWindow(box->mapTo(window, QPoint(0, 0)), box->size());
    EXPECT_TRUE(window->rect().contains(inWindow)) << box->objectName().toStdString() << " at " << inWindow.x() << "+"
                                                   << inWindow.width() << " in " << window->width();
}

// Whether the box shows the text whole: with the cursor at its end the line has not scrolled.
inline void expectTextShownWhole(QLineEdit* box, const QString& text)
{
    const auto cursorAt = [box](qsizetype position) {
        box->setCursorPosition(int(position));
        return box->inputMethodQuery(Qt::ImCursorRectangle).toRect().center().x();
    };
    box->setText(text);
    const int start = cursorAt(0);
    EXPECT_GE(cursorAt(text.size()), start + box->fontMetrics().horizontalAdvance(text) - 1)
        << box->objectName().toStdString() << ": " << text.toStdString();
}
