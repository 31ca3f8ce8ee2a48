/*
 * Builds the one application object that all tests share, hooks in the program-wide checks and
 * runs the tests.
 */
#include "core/sovellus_ikkunat.h"
#include "platform/ui/scripted_prompts.h"
#include "support/default_buttons.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Qt reads the platform when the application is built, so it is set before; one already chosen
    // outside is kept.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    Sovellus app(argc, argv);
    app.installEventFilter(new DefaultButtonsChecked(&app));
    ::testing::InitGoogleTest(&argc, argv);
    // A workstation waiting at a box must never keep others out.
    ui::ScriptedPrompts::askedWhileHolding() = [](const QString& shown) {
        ADD_FAILURE() << "asked while holding what other workstations wait for: " << shown.toStdString();
    };
    return RUN_ALL_TESTS();
}
