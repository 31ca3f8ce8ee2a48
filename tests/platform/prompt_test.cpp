#include "support/testenv.h"

#include "core/errortrap.h"
#include "platform/hold.h"
#include "platform/ui/qt_prompts.h"
#include "platform/ui/qt_translations.h"
#include "support/modal.h"

#include <QAbstractButton>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>
#include <utility>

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

// Every kind of question tells when it is asked while the program has a hold; with none, nothing.
TEST(ScriptedPrompts, AQuestionWhileHoldingIsTold)
{
    ScriptedPrompts p;
    QStringList told;
    const auto tests = std::exchange(ScriptedPrompts::askedWhileHolding(),
                                     [&told](const QString& shown) { told << shown; });
    const std::function<void()> questions[] = {
        [] { MsgBox("a"); },
        [] { InputBox("b"); },
        [] { prompts().openFile({"c"}); },
        [] { prompts().saveFile({"d"}); },
        [] { prompts().chooseFolder("e", {}); },
        [] { prompts().chooseFont({}); },
        [] { prompts().choosePrinter({}); },
        [] { prompts().problem({"f", {}, {}}); },
    };
    for (const auto& question : questions) question();
    EXPECT_TRUE(told.isEmpty());
    {
        const platform::Hold held;
        for (const auto& question : questions) question();
    }
    ScriptedPrompts::askedWhileHolding() = tests;
    EXPECT_EQ(told, (QStringList{"a", "b", "c", "d", "e", "font dialog", "printer dialog", "f"}));
}

TEST(QtPrompts, ClassicFilterBecomesQtFilter)
{
    EXPECT_EQ(qtFilter("Teksti (*.txt)|*.txt|Kaikki|*.*;*.oma"), "Teksti (*.txt);;Kaikki (*.* *.oma)");
}

namespace {

// The texts of a dialog's visible buttons and labels.
QStringList shownTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        if (!control->isVisible()) continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) texts << button->text();
        if (const auto* label = qobject_cast<const QLabel*>(control)) texts << label->text();
    }
    texts.removeAll(QString());
    return texts;
}

QStringList englishIn(const QStringList& texts)
{
    static const QRegularExpression english(
        QStringLiteral("\\b(Look|File|Files|name|type|Save|Open|Cancel|Computer|Directory|Detail|List)\\b"));
    QStringList found;
    for (const QString& text : texts)
        if (english.match(QString(text).remove(u'&')).hasMatch()) found << text;
    return found;
}

}  // namespace

TEST(QtPrompts, FileDialogsAndInputBoxesSpeakFinnish)
{
    QStringList seen;
    modal::answer<QFileDialog>([&](QFileDialog& dialog) { seen = shownTexts(dialog); });
    QTemporaryDir folder;
    QtPromptService().saveFile(FileDialog{.title = "Tallenna", .folder = folder.path()});
    EXPECT_EQ(englishIn(seen), QStringList()) << seen.join(" | ").toStdString();
    EXPECT_TRUE(seen.contains("Peru")) << seen.join(" | ").toStdString();

    modal::answer<QInputDialog>([&](QInputDialog& dialog) { seen = shownTexts(dialog); });
    QtPromptService().input("Päivämäärä", "Maksulista", "");
    EXPECT_EQ(englishIn(seen), QStringList()) << seen.join(" | ").toStdString();
    EXPECT_TRUE(seen.contains("Peru")) << seen.join(" | ").toStdString();
}

TEST(QtPrompts, MissingTranslationsLeaveTheProgramRunning)
{
    QTemporaryDir empty;
    EXPECT_FALSE(loadQtTranslations(empty.path()));
}
