#pragma once
// What the dormant routines' tests expect of the common error reporter: one problem report that
// names the place, the module and the routine.
#include "platform/ui/scripted_prompts.h"

#include <gtest/gtest.h>

namespace raportit {

inline void odotaRaportti(const ui::ScriptedPrompts& prompts, int paikka, const QString& moduuli,
                          const QString& rutiini)
{
    ASSERT_EQ(prompts.problems.size(), 1) << rutiini.toStdString();
    const QString viesti = prompts.problems[0].message;
    EXPECT_TRUE(viesti.contains(QStringLiteral("Kutsurivi      %1").arg(paikka))) << viesti.toStdString();
    EXPECT_TRUE(viesti.contains(QStringLiteral("Moduulista   ") + moduuli)) << viesti.toStdString();
    EXPECT_TRUE(viesti.contains(QStringLiteral("Rutiinista     ") + rutiini)) << viesti.toStdString();
}

}  // namespace raportit
