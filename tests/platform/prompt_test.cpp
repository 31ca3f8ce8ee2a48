/*
 * Checks the questions the program puts to the user, both with the scripted prompts that answer
 * for the tests and with the real Qt dialogs. The scripted prompts record what was asked and give
 * a queued answer or a default. The Qt tests register a handler with modal::answer before the call
 * that opens the dialog; the handler looks at the dialog while it is open. Shared helpers collect
 * the visible texts, pick out the English ones, and ask the kernel which files were opened.
 */
#include "support/testenv.h"

#include "core/errortrap.h"
#include "platform/hold.h"
#include "platform/ui/qt_prompts.h"
#include "platform/ui/qt_translations.h"
#include "support/modal.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QRegularExpression>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <unistd.h>
#include <functional>
#include <utility>

using namespace ui;

// With no answer queued, the default button in the flags decides: the second of Yes and No gives
// No, the third of Yes, No and Cancel gives Cancel. A queued answer goes before the default.
// Answered or not, each message is recorded in order, so the fourth is messages[3].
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
    // The hook is shared by all tests and here refers to the local list, so it must be put back
    // before the list goes. A check that leaves the test early, such as ASSERT_EQ, must not be
    // added between the exchange and the restoring line.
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
        // The hold lasts until the end of this block. The same questions were asked just before
        // without it, so only the hold can account for what is told.
        const platform::Hold held;
        for (const auto& question : questions) question();
    }
    ScriptedPrompts::askedWhileHolding() = tests;
    // The font and printer dialogs are given no text of their own, so they are told under fixed
    // names.
    EXPECT_EQ(told, (QStringList{"a", "b", "c", "d", "e", "font dialog", "printer dialog", "f"}));
}

TEST(QtPrompts, ClassicFilterBecomesQtFilter)
{
    // Texts and patterns alternate between the bars. A text that already shows its pattern is kept
    // as it is; "Kaikki" gets its patterns added, with the semicolon turned into a space.
    EXPECT_EQ(qtFilter("Teksti (*.txt)|*.txt|Kaikki|*.*;*.oma"), "Teksti (*.txt);;Kaikki (*.* *.oma)");
}

namespace {

// The texts of a dialog's visible buttons and labels.
QStringList shownTexts(const QWidget& dialog)
{
    QStringList texts;
    for (const QWidget* control : dialog.findChildren<QWidget*>()) {
        // Hidden controls are never seen by the user, so their texts do not count. This also means
        // that the dialog must be on the screen when its texts are collected.
        if (!control->isVisible()) continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(control)) texts << button->text();
        if (const auto* label = qobject_cast<const QLabel*>(control)) texts << label->text();
    }
    texts.removeAll(QString());
    return texts;
}

// The & that marks a shortcut key is taken out before matching, as "Ca&ncel" would otherwise not
// be found. Only whole words match, and the text is returned as it was shown, with its &.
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
    // An empty list would also pass the check for English; finding "Peru" shows that texts were
    // collected and that they are translated.
    EXPECT_TRUE(seen.contains("Peru")) << seen.join(" | ").toStdString();

    modal::answer<QInputDialog>([&](QInputDialog& dialog) { seen = shownTexts(dialog); });
    QtPromptService().input("Päivämäärä", "Maksulista", "");
    EXPECT_EQ(englishIn(seen), QStringList()) << seen.join(" | ").toStdString();
    EXPECT_TRUE(seen.contains("Peru")) << seen.join(" | ").toStdString();
}

namespace {

// The files of the folder that were opened since the watch began, as the kernel tells.
class OpenWatch {
public:
    // Non-blocking, so that reading an empty queue fails at once and ends the loop in opened()
    // instead of waiting for an event.
    explicit OpenWatch(const QString& folder) : watch_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(watch_, QFile::encodeName(folder).constData(), IN_OPEN);
    }
    ~OpenWatch() { ::close(watch_); }
    // Reading takes the events out of the queue, so a second call tells only of files opened after
    // the first.
    QStringList opened() const
    {
        QStringList names;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(watch_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                // An event about the watched folder itself has no name, and opening a folder is
                // marked IN_ISDIR. Both occur when a dialog lists the folder, and neither is the
                // opening of a file.
                if (event->len > 0 && !(event->mask & IN_ISDIR)) names << QString::fromUtf8(event->name);
                // Events vary in length: a fixed part and then len bytes of name, padding
                // included. A step of the fixed size alone would land inside the name.
                at += sizeof(inotify_event) + event->len;
            }
        }
        return names;
    }

private:
    int watch_;
};

}  // namespace

// A file dialog lists the files of a folder, their icons and types, without opening any of them:
// the descriptor of a database the program has open, closed again, would drop SQLite's locks.
TEST(QtPrompts, AFileDialogOpensNoneOfTheFilesItLists)
{
    QTemporaryDir folder;
    const QStringList files{"abc.kvo", "aikleima.oma", "myyja.qmk", "lasku.xml"};
    // The length 16 is given so that the zero byte closing the SQLite header is written too.
    for (const QString& name : files) writeBytes(folder.filePath(name), QByteArray("SQLite format 3\0", 16));
    // The watch starts only after the files are written, as writing them opens them.
    const OpenWatch watch(folder.path());
    const auto listed = [&](QFileDialog& dialog) {
        const auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        // Listed with a type for each file: the look at them is over.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Column 2 of the file model is the type, which stays empty until the file has
                // been looked at. Without this wait the dialog could close before that, and the
                // test would prove nothing.
                for (const QString& name : files)
                    if (model->index(folder.filePath(name), 2).data().toString().isEmpty()) return false;
                return true;
            },
            20000));
    };
    modal::answer<QFileDialog>(listed);
    QtPromptService().openFile(FileDialog{.title = "Avaa", .folder = folder.path()});
    modal::answer<QFileDialog>(listed);
    QtPromptService().saveFile(FileDialog{.title = "Tallenna", .folder = folder.path()});
    EXPECT_EQ(watch.opened(), QStringList());
}

TEST(QtPrompts, MissingTranslationsLeaveTheProgramRunning)
{
    QTemporaryDir empty;
    EXPECT_FALSE(loadQtTranslations(empty.path()));
}
