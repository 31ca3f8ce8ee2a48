/*
 * Runs handlers inside a catch-all and calls one program-wide report function when they throw, or
 * rethrows while none is set.
 */
#include "platform/ui/handler_trap.h"

namespace ui {
namespace {

HandlerReport& handlerReport()
{
    // Never deleted, so it outlasts other static objects at exit.
    static auto* report = new HandlerReport;
    return *report;
}

}  // namespace

void setHandlerReport(HandlerReport report)
{
    handlerReport() = std::move(report);
}

void runTrapped(const QObject* control, const QString& routine, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (...) {
        if (!handlerReport()) throw;
        handlerReport()(control, routine);
    }
}

}  // namespace ui
