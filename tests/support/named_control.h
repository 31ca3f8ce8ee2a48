#pragma once
// A window's control found by its name; one that is missing fails the test.
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

template <class T>
T* namedControl(const QWidget& window, const QString& name)
{
    T* found = window.findChild<T*>(name);
    EXPECT_NE(found, nullptr) << name.toStdString();
    return found;
}

template <class T>
T* namedControl(const QWidget& window, const char* name)
{
    return namedControl<T>(window, QString::fromUtf8(name));
}
