#pragma once
// Starting programs and opening documents and web addresses. A program always gets its
// arguments as a list and is started directly, never through a shell, so no text of an
// argument can turn into a command. The Windows programs the routines name are mapped to this
// desktop: "NOTEPAD" to the configured text editor, "EXCEL" (and Explorer) to the desktop's
// own program for the file, the browsers to the installed one.
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace os {

// What actually starts processes and opens addresses; tests install a recording one.
class Launcher {
public:
    virtual ~Launcher() = default;
    virtual bool openUrl(const QUrl& url) = 0;
    virtual bool startDetached(const QString& program, const QStringList& arguments) = 0;
    // Waits for the program with the user interface kept alive: its exit code, or -2 when it
    // could not be started and -1 when it crashed.
    virtual int execute(const QString& program, const QStringList& arguments) = 0;
};

Launcher& launcher();
// Installs a launcher (not owned); nullptr restores the desktop's.
void setLauncher(Launcher* replacement);

// Records instead of starting anything; installs itself for its lifetime.
class RecordingLauncher : public Launcher {
public:
    struct Start {
        QString program;
        QStringList arguments;
        bool waited = false;
    };

    RecordingLauncher();
    ~RecordingLauncher() override;
    RecordingLauncher(const RecordingLauncher&) = delete;
    RecordingLauncher& operator=(const RecordingLauncher&) = delete;

    bool openUrl(const QUrl& url) override;
    bool startDetached(const QString& program, const QStringList& arguments) override;
    int execute(const QString& program, const QStringList& arguments) override;

    QList<QUrl> opened;
    QList<Start> started;
    bool succeeds = true;  // what every call reports
    int exitCode = 0;

private:
    Launcher* previous_;
};

enum class LaunchResult { Started, NotFound, Failed };

// A file or folder (in any form nativePath() takes) or a web address ("https://…", "www.…",
// "mailto:…"), opened with the desktop's program for it.
LaunchResult openDocument(const QString& document);
// A program by path or name; a document in place of the program is opened as a document.
LaunchResult startProgram(const QString& program, const QStringList& arguments);
// The same, waiting for the program to end: its exit code, -2 when it did not start.
int runProgram(const QString& program, const QStringList& arguments);
// Whether the program by path or name is an installed program of its own here, rather than one
// whose files the desktop's programs open in its place (a browser that is missing, say).
bool isInstalled(const QString& program);

// The text editor that "NOTEPAD" stands for; empty (the default) leaves text files to the
// desktop's own program.
void setTextEditor(const QString& program);
QString textEditor();

}  // namespace os
