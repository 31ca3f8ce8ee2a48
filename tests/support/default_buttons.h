#pragma once
// Every window a test shows, of every test program: Enter presses only the button the window
// names as its default. None of the program's buttons (the named ones) may be an auto default,
// which Qt would make the default of a dialog that names none, or keep as the default after it had
// the focus; and a window shows one default button at most.
#include <QEvent>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

class DefaultButtonsChecked : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = event->type() == QEvent::Show ? qobject_cast<QWidget*>(watched) : nullptr;
        if (!window || !window->isWindow()) return false;
        QStringList defaults;
        for (const QPushButton* button : window->findChildren<QPushButton*>()) {
            if (button->objectName().isEmpty() || button->window() != window) continue;
            EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString() << " of "
                                                << window->objectName().toStdString();
            if (button->isDefault()) defaults << button->objectName();
        }
        EXPECT_LE(defaults.size(), 1) << window->objectName().toStdString() << ": "
                                      << defaults.join(u' ').toStdString();
        return false;
    }
};
