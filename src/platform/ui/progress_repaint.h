#pragma once
// Progress shown by a long loop on the user-interface thread. Letting the windows repaint after
// every step would take more time than the steps, so the pending events run at most once every
// interval of the os tick count, and always at the end, so that the final state shows.
#include <QEventLoop>
#include <QtGlobal>

#include <optional>

namespace ui {

class ProgressRepaint {
public:
    // `events` may keep the user's input for after the loop, for work that must not be entered
    // again while it runs.
    explicit ProgressRepaint(qint64 intervalMs = 100, QEventLoop::ProcessEventsFlags events = QEventLoop::AllEvents)
        : intervalMs_(intervalMs), events_(events)
    {
    }

    // After the progress shown changed: the first time, and when the interval has passed since
    // the last repaint.
    void changed();
    // The work has ended: repaints whatever the time.
    void finished();

private:
    void repaint(qint64 now);

    qint64 intervalMs_;
    QEventLoop::ProcessEventsFlags events_;
    std::optional<qint64> last_;
};

}  // namespace ui
