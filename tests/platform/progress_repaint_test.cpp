#include "platform/os/environment.h"
#include "platform/ui/progress_repaint.h"
#include "support/testenv.h"

#include <QCoreApplication>
#include <QEvent>

#include <functional>

namespace {

// Counts the events it is given: an event posted to it arrives only when pending events run.
class Receiver : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User) ++delivered;
        return QObject::event(e);
    }
    int delivered = 0;
};

class ProgressRepaintTest : public TestEnv {};

TEST_F(ProgressRepaintTest, RepaintsAtMostOncePerIntervalAndAlwaysAtTheEnd)
{
    qint64 now = 5000;
    os::setTickCount([&] { return now; });
    ui::ProgressRepaint repaint(100);
    Receiver receiver;
    const auto changed = [&] { repaint.changed(); };
    const auto finished = [&] { repaint.finished(); };
    struct Step {
        qint64 advance;
        std::function<void()> call;
        bool runsEvents;
    };
    const Step steps[] = {
        {0, changed, true},  // the first progress shows at once
        {0, changed, false},  {99, changed, false}, {1, changed, true}, {50, changed, false},
        {0, finished, true},  // the end shows whatever the time
        {0, changed, false},
    };
    int step = 0;
    for (const Step& s : steps) {
        now += s.advance;
        const int before = receiver.delivered;
        QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
        s.call();
        EXPECT_EQ(receiver.delivered > before, s.runsEvents) << "step " << step;
        ++step;
    }
}

}  // namespace
