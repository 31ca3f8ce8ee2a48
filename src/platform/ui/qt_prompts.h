#pragma once
// The prompt service of the running program: Qt message boxes and file dialogs.
#include "platform/ui/prompt.h"

#include <functional>

namespace ui {

class QtPromptService : public PromptService {
public:
    int message(const Message& message) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    QString openFile(const FileDialog& dialog) override;
    QString saveFile(const FileDialog& dialog) override;
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    std::optional<FontChoice> chooseFont(const FontChoice& start) override;
    std::optional<PrinterChoice> choosePrinter(const PrinterChoice& start) override;
    bool problem(const ProblemReport& report) override;
    void setBusy(bool busy) override;

    // The shell installs the problem window here; until then a plain message box serves.
    static void setProblemWindow(std::function<bool(const ProblemReport&)> show);
};

// "Teksti (*.txt)|*.txt|Kaikki (*.*)|*.*" -> Qt's "Teksti (*.txt);;Kaikki (*.*)"
QString qtFilter(const QString& classicFilter);

}  // namespace ui
