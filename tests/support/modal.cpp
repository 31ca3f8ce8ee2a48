/*
 * Keeps the deadlines and waits of modal windows tied to one shared QObject, the context of each
 * watchdog timer and the object handed out by waitOwner(), so replacing it ends them together.
 */
#include "support/modal.h"

#include <memory>

namespace modal {
namespace {

std::unique_ptr<QObject>& watchdogs()
{
    static std::unique_ptr<QObject> owner = std::make_unique<QObject>();
    return owner;
}

QList<QWidget*> openModalWindows()
{
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->isModal()) windows << window;
    return windows;
}

}  // namespace

void close(QWidget* window)
{
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->reject();
    else
        window->close();
    // A window may refuse to close in its close event; hiding it takes it off the screen
    // regardless.
    window->hide();
}

void armWatchdog(QWidget* window, int milliseconds)
{
    QTimer::singleShot(milliseconds, watchdogs().get(), [window = QPointer<QWidget>(window), milliseconds] {
        if (!window || !window->isVisible()) return;
        ADD_FAILURE() << "modal window " << window->metaObject()->className() << " still open after " << milliseconds
                      << " ms; closed by the watchdog";
        // Other modal windows are closed as well, since one opened on top could keep the watched
        // one waiting.
        for (QWidget* open : openModalWindows()) close(open);
    });
}

void cancelWatchdogs()
{
    // Deleting the old object drops its pending timers; a pointer taken earlier from waitOwner()
    // dangles from here on.
    watchdogs() = std::make_unique<QObject>();
}

QObject* waitOwner()
{
    return watchdogs().get();
}

void markAnswered(QWidget* window)
{
    if (window) window->setProperty("modalAnswered", true);
}

bool answered(const QWidget* window)
{
    return window->property("modalAnswered").toBool();
}

}  // namespace modal
