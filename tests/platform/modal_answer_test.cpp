#include "support/modal.h"
#include "support/testenv.h"

#include <gtest/gtest-spi.h>
#include <QElapsedTimer>

namespace {

class ModalAnswer : public TestEnv {};

// A step that waits in a modal loop of its own would hang the test until the CTest timeout; the
// watchdog closes both windows and fails the test instead.
void stepThatNeverReturns()
{
    modal::answer(
        [](QDialog&) {
            QDialog inner;
            inner.exec();
        },
        50);
    QDialog outer;
    outer.exec();
}

TEST_F(ModalAnswer, TheStepsRunWhileTheWindowIsOpenAndItIsClosedAfterThem)
{
    QDialog dialog;
    dialog.setObjectName(QStringLiteral("kysely"));
    QString seen;
    modal::answer([&](QDialog& shown) { seen = shown.objectName(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(seen, QStringLiteral("kysely"));
}

TEST_F(ModalAnswer, AWindowStillOpenAfterTheLimitFailsTheTestAndIsClosed)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_NONFATAL_FAILURE(stepThatNeverReturns(), "closed by the watchdog");
    EXPECT_LT(clock.elapsed(), modal::kWatchdogMs);  // long before the steps' own limit
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
