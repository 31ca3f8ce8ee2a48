#pragma once
// A prompt service that answers from queues and records everything shown: for tests, and for
// running routines with no user present.
#include "platform/ui/prompt.h"

#include <QList>
#include <deque>
#include <functional>
#include <variant>

namespace ui {

class ScriptedPrompts : public PromptService {
public:
    ScriptedPrompts();  // installs itself
    ~ScriptedPrompts() override;  // restores the previous service

    // Queued answers, taken in order. A message box with no queued answer gets its default
    // button; an input box gets nullopt (cancel); a file dialog gets "" (cancel).
    void answer(int msgAnswer) { messageAnswers_.push_back({msgAnswer, {}}); }
    // The same, doing what the user does while the box is shown (changing a diskette, say).
    void answer(int msgAnswer, std::function<void()> whileShown)
    {
        messageAnswers_.push_back({msgAnswer, std::move(whileShown)});
    }
    void answerInput(std::optional<QString> text) { inputAnswers_.push_back(std::move(text)); }
    void answerFile(const QString& path) { fileAnswers_.push_back(path); }
    void answerFolder(const QString& path) { folderAnswers_.push_back(path); }
    void answerProblem(bool shown) { problemAnswers_.push_back(shown); }
    // A font dialog with no queued answer is cancelled.
    void answerFont(std::optional<FontChoice> font) { fontAnswers_.push_back(std::move(font)); }
    // A printer dialog with no queued answer is cancelled.
    void answerPrinter(std::optional<PrinterChoice> printer) { printerAnswers_.push_back(std::move(printer)); }

    int message(const Message& message) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const FileDialog& dialog) override;
    QString saveFile(const FileDialog& dialog) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    std::optional<FontChoice> chooseFont(const FontChoice& start) override;
    std::optional<PrinterChoice> choosePrinter(const PrinterChoice& start) override;
    bool problem(const ProblemReport& report) override;
    void setBusy(bool busy) override { busy_ = busy; }

    // Called with what is shown when the program asks its user anything while it has a hold that
    // other workstations wait for (platform/hold.h); tests make that a failure.
    static std::function<void(const QString& shown)>& askedWhileHolding();

    QList<Message> messages;  // every message box shown
    QStringList inputPrompts;  // every input box's prompt
    QList<FileDialog> fileDialogs;  // every open or save dialog
    QList<ProblemReport> problems;  // every problem window shown
    QList<FontChoice> fontDialogs;  // the font every font dialog started from
    QList<PrinterChoice> printerDialogs;  // the printer every printer dialog started from
    bool busy() const { return busy_; }

    // The texts of all message boxes shown, in order.
    QStringList messageTexts() const;
    bool allAnswered() const;

private:
    static void asked(const QString& shown);

    PromptService* previous_;
    struct MessageAnswer {
        int answer;
        std::function<void()> whileShown;
    };
    std::deque<MessageAnswer> messageAnswers_;
    std::deque<std::optional<QString>> inputAnswers_;
    std::deque<QString> fileAnswers_;
    std::deque<QString> folderAnswers_;
    std::deque<bool> problemAnswers_;
    std::deque<std::optional<FontChoice>> fontAnswers_;
    std::deque<std::optional<PrinterChoice>> printerAnswers_;
    bool busy_ = false;
};

}  // namespace ui
