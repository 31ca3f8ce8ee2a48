#pragma once
// The trap every handler of a control runs in: a failure is reported under the control's window
// and the routine's name, and the program goes on. Nothing may unwind through the toolkit's event
// handling, which does not support it, so the trap sits inside the slot. The report belongs to a
// higher floor, which gives it at start-up; until then a failure goes on to the caller.
#include <QAbstractButton>
#include <QString>

#include <functional>
#include <type_traits>

namespace ui {

using HandlerReport = std::function<void(const QObject* control, const QString& routine)>;
void setHandlerReport(HandlerReport report);

// Runs the handler inside the trap.
void runTrapped(const QObject* control, const QString& routine, const std::function<void()>& handler);

// Runs the handler, a member of the window or a function, inside the trap when the button is
// clicked; a failure is reported with the button's name and "_Click" as the routine.
template <class Window, class Handler>
void onClicked(QAbstractButton* button, Window* window, Handler handler)
{
    QObject::connect(button, &QAbstractButton::clicked, window, [button, window, handler] {
        runTrapped(button, button->objectName() + QStringLiteral("_Click"), [&] {
            if constexpr (std::is_member_function_pointer_v<Handler>)
                (window->*handler)();
            else
                handler();
        });
    });
}

}  // namespace ui
