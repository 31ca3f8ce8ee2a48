#pragma once
// Every question the program asks the user goes through this service, so that a routine runs
// headless in a test with scripted answers. The flags and answers keep the classic message-box
// numbering, which lets a routine combine them as its dialog text says.
#include <QString>
#include <QStringList>
#include <optional>

namespace ui {

enum MsgFlags : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
};

enum MsgAnswer : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

struct Message {
    QString text;
    int flags = vbOKOnly;
    QString title;
    int buttons() const { return flags & 7; }
    int icon() const { return flags & 112; }
    int defaultButton() const { return (flags & 768) / 256 + 1; }
};

struct FileDialog {
    QString title;
    QString folder;  // starting folder
    QString fileName;  // proposed name
    QString filter;  // "Teksti (*.txt)|*.txt|Kaikki (*.*)|*.*" in the classic form
    int filterIndex = 1;
    QString defaultExtension;  // added to a typed name that has none ("txt")
    bool save = false;  // set by the service: a save dialog rather than an open one
};

// A font of the font dialog: the name empty or the size 0 when the dialog starts with none.
struct FontChoice {
    QString name;
    double size = 0;  // points
    bool bold = false;
    bool italic = false;
    bool operator==(const FontChoice&) const = default;
};

// A printer of the printer dialog and the copies to print on it.
struct PrinterChoice {
    QString deviceName;
    int copies = 1;
    bool operator==(const PrinterChoice&) const = default;
};

// What the problem window shows for one error report.
struct ProblemReport {
    QString message;  // message text followed by the hint text
    QString searchTerms;
    QString step;
};

class PromptService {
public:
    virtual ~PromptService() = default;
    virtual int message(const Message& message) = 0;
    // The text typed, or nullopt when cancelled (the classic input box gives "" then).
    virtual std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) = 0;
    // The chosen path, or an empty text when cancelled.
    virtual QString openFile(const FileDialog& dialog) = 0;
    virtual QString saveFile(const FileDialog& dialog) = 0;
    virtual QString chooseFolder(const QString& title, const QString& startFolder) = 0;
    // The font dialog, starting from the given font; nullopt when cancelled.
    virtual std::optional<FontChoice> chooseFont(const FontChoice& start) = 0;
    // The printer dialog over the installed printers, starting from the given printer and copies,
    // without print-to-file, page range or selection; nullopt when cancelled.
    virtual std::optional<PrinterChoice> choosePrinter(const PrinterChoice& start) = 0;
    // Shows the problem window modally; returns when the user has closed it with OK.
    // Returns false when the window could not be shown.
    virtual bool problem(const ProblemReport& report) = 0;
    // Mouse pointer: busy (hourglass) or default.
    virtual void setBusy(bool busy) = 0;
};

// The service in use; the Qt one in the program, a scripted one in tests.
PromptService& prompts();
// Installs a service (not owned); nullptr restores the default Qt service.
void setPromptService(PromptService* service);

// The classic message box: returns one of MsgAnswer.
int MsgBox(const QString& text, int flags = vbOKOnly, const QString& title = {});
// The classic input box: "" when cancelled.
QString InputBox(const QString& prompt, const QString& title = {}, const QString& defaultText = {});

// Sets the hourglass pointer for its lifetime.
class BusyCursor {
public:
    BusyCursor() { prompts().setBusy(true); }
    ~BusyCursor() { prompts().setBusy(false); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

// Sets the mouse pointer back to the default (what a routine's trap does first).
void restorePointer();

}  // namespace ui
