/*
 * Runs pending events through one shared step that also restarts the interval.
 */
#include "platform/ui/progress_repaint.h"

#include "platform/os/environment.h"

#include <QCoreApplication>

namespace ui {

void ProgressRepaint::changed()
{
    const qint64 now = os::tickCount();
    if (!last_ || now - *last_ >= intervalMs_) repaint(now);
}

void ProgressRepaint::finished()
{
    repaint(os::tickCount());
}

void ProgressRepaint::repaint(qint64 now)
{
    QCoreApplication::processEvents(events_);
    // Read before the events ran, so their time counts.
    last_ = now;
}

}  // namespace ui
