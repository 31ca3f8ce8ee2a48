#pragma once
// Answers a modal window from a test: the steps run on the window the next call shows, while it is
// open, as a user's would. A window the steps leave open is closed after them. A watchdog closes
// every modal window still open after the limit (a step that started a real modal loop of its own,
// say) and fails the test, so a test never hangs until the CTest timeout.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <type_traits>

namespace modal {

inline constexpr int kWatchdogMs = 10000;

// Rejects a dialog (ending its exec()) and closes any other window.
void close(QWidget* window);
void armWatchdog(QWidget* window, int milliseconds);
// Watchdogs of a finished test must not fire in the next; the test environment's tear-down calls this.
void cancelWatchdogs();

template <class W = QDialog>
void answer(std::type_identity_t<std::function<void(W&)>> steps, int watchdogMs = kWatchdogMs)
{
    QTimer::singleShot(0, [steps = std::move(steps), watchdogMs] {
        QPointer<W> window = qobject_cast<W*>(QApplication::activeModalWidget());
        ASSERT_FALSE(window.isNull()) << "no modal " << W::staticMetaObject.className() << " is open";
        armWatchdog(window, watchdogMs);
        steps(*window);
        if (window && window->isVisible()) close(window);
    });
}

}  // namespace modal
