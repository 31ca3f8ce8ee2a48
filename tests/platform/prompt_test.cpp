#include "support/testenv.h"

#include "core/errortrap.h"
#include "platform/ui/qt_prompts.h"

using namespace ui;

TEST(ScriptedPrompts, UnansweredQuestionTakesItsDefaultButton)
{
    ScriptedPrompts p;
    EXPECT_EQ(MsgBox("a", vbYesNo | vbDefaultButton2), vbNo);
    EXPECT_EQ(MsgBox("b", vbYesNoCancel | vbDefaultButton3), vbCancel);
    EXPECT_EQ(MsgBox("c", vbOKOnly), vbOK);
    p.answer(vbYes);
    EXPECT_EQ(MsgBox("d", vbYesNo | vbDefaultButton2 | vbQuestion, "T"), vbYes);
    ASSERT_EQ(p.messages.size(), 4);
    EXPECT_EQ(p.messages[3].icon(), vbQuestion);
    EXPECT_EQ(p.messages[3].title, "T");
    EXPECT_EQ(InputBox("x"), QString());
}

TEST(QtPrompts, ClassicFilterBecomesQtFilter)
{
    EXPECT_EQ(qtFilter("Teksti (*.txt)|*.txt|Kaikki|*.*;*.oma"), "Teksti (*.txt);;Kaikki (*.* *.oma)");
}
