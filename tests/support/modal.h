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

// Far beyond what any step takes on a loaded machine, well within the CTest time-out.
inline constexpr int kWatchdogMs = 60000;

// Rejects a dialog (ending its exec()) and closes any other window.
void close(QWidget* window);
void armWatchdog(QWidget* window, int milliseconds);
// Watchdogs and waits of a finished test must not act in the next; the test environment's tear-down
// calls this.
void cancelWatchdogs();

// Marks a window as answered, so that answerWhenShown waits for another.
void markAnswered(QWidget* window);
bool answered(const QWidget* window);
// The parent of the waits of answerWhenShown, which the test environment's tear-down ends.
QObject* waitOwner();

template <class W>
void runSteps(QPointer<W> window, const std::function<void(W&)>& steps, int watchdogMs)
{
    markAnswered(window);
    armWatchdog(window, watchdogMs);
    steps(*window);
    if (window && window->isVisible()) close(window);
}

template <class W = QDialog>
void answer(std::type_identity_t<std::function<void(W&)>> steps, int watchdogMs = kWatchdogMs)
{
    QTimer::singleShot(0, [steps = std::move(steps), watchdogMs] {
        QPointer<W> window = qobject_cast<W*>(QApplication::activeModalWidget());
        ASSERT_FALSE(window.isNull()) << "no modal " << W::staticMetaObject.className() << " is open";
        runSteps(window, steps, watchdogMs);
    });
}

// The same for a window that is shown later, after other work (a dialog shown again once a print
// is done, say): the steps wait for the first modal W that no step has answered yet, however long
// the work before it takes. Called from the steps of the window before it, which is answered by
// then.
template <class W = QDialog>
void answerWhenShown(std::type_identity_t<std::function<void(W&)>> steps, int watchdogMs = kWatchdogMs)
{
    auto* look = new QTimer(waitOwner());
    QObject::connect(look, &QTimer::timeout, [look, steps = std::move(steps), watchdogMs] {
        QPointer<W> window = qobject_cast<W*>(QApplication::activeModalWidget());
        if (window.isNull() || answered(window)) return;
        look->stop();
        look->deleteLater();
        runSteps(window, steps, watchdogMs);
    });
    look->start(0);
}

}  // namespace modal
