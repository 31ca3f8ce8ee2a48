/*
 * Prompts are answered here without a window. The constructor puts the object in place as the
 * prompt service; each prompt is then reported through asked(), recorded in a public list if its
 * kind has one, and answered from the front of that kind's queue, or with a fallback when the
 * queue is empty. Answers must therefore be queued before the code under test asks. allAnswered()
 * tells afterwards whether any were left over.
 */
#include "platform/ui/scripted_prompts.h"

#include "platform/hold.h"

namespace ui {
namespace {
// The innermost living instance, or null. Each instance remembers the one it covered, so nested
// instances must be destroyed in the reverse order of their creation.
PromptService* current = nullptr;

template <class T>
std::optional<T> take(std::deque<T>& queue)
{
    if (queue.empty()) return std::nullopt;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

int defaultAnswer(const Message& message)
{
    static const int answers[6][3] = {{vbOK, vbOK, vbOK},           {vbOK, vbCancel, vbCancel},
                                      {vbAbort, vbRetry, vbIgnore}, {vbYes, vbNo, vbCancel},
                                      {vbYes, vbNo, vbNo},          {vbRetry, vbCancel, vbCancel}};
    // The row is the button set and the column the 1-based default button: set 4 with default
    // button 2 gives vbNo. Larger values fall back to the last row or column.
    const int buttons = std::min(message.buttons(), 5);
    return answers[buttons][std::min(message.defaultButton(), 3) - 1];
}
}  // namespace

ScriptedPrompts::ScriptedPrompts() : previous_(current)
{
    current = this;
    setPromptService(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    current = previous_;
    setPromptService(previous_);
}

std::function<void(const QString&)>& ScriptedPrompts::askedWhileHolding()
{
    // Never deleted, so the hook stays usable while other static objects are being destroyed.
    static auto* hook = new std::function<void(const QString&)>;
    return *hook;
}

void ScriptedPrompts::asked(const QString& shown)
{
    if (platform::Hold::any() && askedWhileHolding()) askedWhileHolding()(shown);
}

int ScriptedPrompts::message(const Message& message)
{
    asked(message.text);
    messages.append(message);
    const std::optional<MessageAnswer> scripted = take(messageAnswers_);
    if (!scripted) return defaultAnswer(message);
    // The answer has already left the queue, so whileShown may queue more answers or raise prompts
    // of its own, which take the next ones.
    if (scripted->whileShown) scripted->whileShown();
    return scripted->answer;
}

std::optional<QString> ScriptedPrompts::input(const QString& prompt, const QString&, const QString&)
{
    asked(prompt);
    inputPrompts.append(prompt);
    // The queue holds optionals, so an empty queue and a queued nullopt both come out as a cancel.
    return take(inputAnswers_).value_or(std::nullopt);
}

QString ScriptedPrompts::openFile(const FileDialog& dialog)
{
    asked(dialog.title);
    fileDialogs.append(dialog);
    return take(fileAnswers_).value_or(QString());
}

QString ScriptedPrompts::saveFile(const FileDialog& dialog)
{
    asked(dialog.title);
    fileDialogs.append(dialog);
    // The caller's dialog is const; only the recorded copy is marked. Open and save dialogs share
    // one answer queue, in the order they are shown.
    fileDialogs.last().save = true;
    return take(fileAnswers_).value_or(QString());
}

QString ScriptedPrompts::chooseFolder(const QString& title, const QString&)
{
    asked(title);
    return take(folderAnswers_).value_or(QString());
}

std::optional<FontChoice> ScriptedPrompts::chooseFont(const FontChoice& start)
{
    asked(QStringLiteral("font dialog"));
    fontDialogs.append(start);
    return take(fontAnswers_).value_or(std::nullopt);
}

std::optional<PrinterChoice> ScriptedPrompts::choosePrinter(const PrinterChoice& start)
{
    asked(QStringLiteral("printer dialog"));
    printerDialogs.append(start);
    return take(printerAnswers_).value_or(std::nullopt);
}

bool ScriptedPrompts::problem(const ProblemReport& report)
{
    asked(report.message);
    problems.append(report);
    return take(problemAnswers_).value_or(true);
}

QStringList ScriptedPrompts::messageTexts() const
{
    QStringList texts;
    for (const Message& m : messages) texts << m.text;
    return texts;
}

bool ScriptedPrompts::allAnswered() const
{
    return messageAnswers_.empty() && inputAnswers_.empty() && fileAnswers_.empty() && folderAnswers_.empty()
        && problemAnswers_.empty() && fontAnswers_.empty() && printerAnswers_.empty();
}

}  // namespace ui
