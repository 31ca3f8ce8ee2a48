#pragma once
// The keyboard's way through a window: where the focus stands when the window opens, and where
// each press of Tab takes it.
#include <QApplication>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace focus {

inline QString focusedName()
{
    const QWidget* focused = QApplication::focusWidget();
    return focused ? focused->objectName() : QStringLiteral("<none>");
}

// Shows and activates the window; the name of the control that has the focus, then the names
// after each of `presses` presses of Tab.
inline QStringList tabWalk(QWidget* window, int presses)
{
    window->show();
    QApplication::setActiveWindow(window);
    if (!QTest::qWaitForWindowActive(window)) return {QStringLiteral("<not active>")};
    QStringList names{focusedName()};
    for (int n = 0; n < presses && QApplication::focusWidget(); ++n) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        names << focusedName();
    }
    return names;
}

}  // namespace focus
