/*
 * Starts programs and opens documents for callers that use Windows program names and paths. A
 * request is first resolved to an executable, a document for the desktop's program, or nothing,
 * and this choice decides which launcher call follows. Documents, whether asked for directly or
 * reached through a program name, go through openDocument, which tells addresses from local files.
 * What is started or opened goes through launcher(), so a replacement set with setLauncher sees it
 * instead of the desktop. The replacement and the configured text editor are process-wide state,
 * read anew at each request.
 */
#include "platform/os/process.h"

#include "platform/os/files.h"
#include "platform/resettable.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace os {
namespace {

class DesktopLauncher : public Launcher {
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }

    bool startDetached(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }

    int execute(const QString& program, const QStringList& arguments) override
    {
        QProcess process;
        process.start(program, arguments);
        // A program that never started gives -2 and one that crashed gives -1, which keeps both
        // apart from an exit code of the program's own.
        if (!process.waitForStarted()) return -2;
        while (!process.waitForFinished(50)) QCoreApplication::processEvents();
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

// Null means the desktop launcher is in use. The pointer is not owned: whoever sets it keeps the
// object alive until it is replaced.
Launcher* installed = nullptr;

QString& configuredEditor()
{
    static auto* editor = new platform::Resettable<QString>;
    return **editor;
}

// How a program name of the routines is started here: an executable to start with the
// arguments, or a document to open with the desktop's program.
struct Resolved {
    enum Kind { Executable, Document, Missing } kind = Missing;
    QString target;
};

// The order of the candidates is the order of preference; the result is the full path found, or
// empty when none is installed.
QString firstInstalled(const QStringList& candidates)
{
    for (const QString& name : candidates) {
        const QString found = QStandardPaths::findExecutable(name);
        if (!found.isEmpty()) return found;
    }
    return {};
}

QStringList browsersFor(const QString& name)
{
    if (name == QLatin1String("chrome"))
        return {QStringLiteral("google-chrome"), QStringLiteral("google-chrome-stable"), QStringLiteral("chromium"),
                QStringLiteral("chromium-browser")};
    if (name == QLatin1String("msedge"))
        return {QStringLiteral("microsoft-edge"), QStringLiteral("microsoft-edge-stable")};
    return {};
}

// The Windows programs the routines name, mapped to this desktop; the desktop's own program
// opens the file they were given.
Resolved byKnownName(const QString& name, const QString& givenFile)
{
    static const auto* desktopPrograms = new QStringList{QStringLiteral("excel"), QStringLiteral("explorer"),
                                                         QStringLiteral("iexplore"), QStringLiteral("winfile")};
    const Resolved desktop{Resolved::Document, givenFile};
    // A configured editor is taken as it stands, without a search for it. With none set, the given
    // file goes to the desktop's program instead.
    if (name == QLatin1String("notepad"))
        return textEditor().isEmpty() ? desktop : Resolved{Resolved::Executable, textEditor()};
    if (desktopPrograms->contains(name)) return desktop;
    const QStringList browsers = browsersFor(name);
    // An empty list means the name is no known browser, so resolve goes on to search for it. A
    // known browser that is not installed falls back to the desktop.
    if (browsers.isEmpty()) return {};
    const QString browser = firstInstalled(browsers);
    return browser.isEmpty() ? desktop : Resolved{Resolved::Executable, browser};
}

Resolved resolve(const QString& program, const QStringList& arguments)
{
    const QString given = program.trimmed();
    const QFileInfo file(nativePath(given));
    // An existing file wins over the known names; one without execute permission is opened as a
    // document.
    if (!file.filePath().isEmpty() && file.isFile())
        return {file.isExecutable() ? Resolved::Executable : Resolved::Document, file.filePath()};
    // A path that leads to no file ends here, as its last part must not be searched for as a
    // program name.
    if (given.contains(QLatin1Char('/')) || given.contains(QLatin1Char('\\'))) return {};
    QString name = given;
    if (name.endsWith(QStringLiteral(".exe"), Qt::CaseInsensitive)) name.chop(4);
    // For example, "IEXPLORE.EXE" loses its last four characters, is lowered to "iexplore" and
    // becomes a document whose target is the first argument, empty when there is none.
    const Resolved known = byKnownName(name.toLower(), arguments.value(0));
    if (known.kind != Resolved::Missing) return known;
    const QString found = firstInstalled({name, name.toLower()});
    return found.isEmpty() ? Resolved{} : Resolved{Resolved::Executable, found};
}

// A scheme of two or more letters; a single letter before ":" is a drive.
bool isAddress(const QString& text)
{
    static const auto* scheme = new QRegularExpression(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme->match(text).hasMatch();
}

}  // namespace

Launcher& launcher()
{
    static auto* desktop = new DesktopLauncher;
    return installed ? *installed : *desktop;
}

void setLauncher(Launcher* replacement)
{
    installed = replacement;
}

// The launcher in place before is remembered and put back by the destructor, so nested recorders
// must end in the reverse order of their creation.
RecordingLauncher::RecordingLauncher() : previous_(installed)
{
    setLauncher(this);
}

RecordingLauncher::~RecordingLauncher()
{
    setLauncher(previous_);
}

bool RecordingLauncher::openUrl(const QUrl& url)
{
    opened.append(url);
    return succeeds;
}

bool RecordingLauncher::startDetached(const QString& program, const QStringList& arguments)
{
    started.append({program, arguments, false});
    return succeeds;
}

int RecordingLauncher::execute(const QString& program, const QStringList& arguments)
{
    started.append({program, arguments, true});
    // Gives -2 for a failed start, as the desktop launcher does.
    return succeeds ? exitCode : -2;
}

LaunchResult openDocument(const QString& document)
{
    const QString text = document.trimmed();
    QUrl url;
    if (isAddress(text))
        url = QUrl(text);
    else if (text.startsWith(QStringLiteral("www."), Qt::CaseInsensitive))
        url = QUrl(QStringLiteral("http://") + text);
    else {
        // Only local files are checked for existence; an address goes to the launcher unchecked.
        const QString native = nativePath(text);
        if (native.isEmpty() || !QFileInfo::exists(native)) return LaunchResult::NotFound;
        url = QUrl::fromLocalFile(native);
    }
    return launcher().openUrl(url) ? LaunchResult::Started : LaunchResult::Failed;
}

LaunchResult startProgram(const QString& program, const QStringList& arguments)
{
    const Resolved resolved = resolve(program, arguments);
    switch (resolved.kind) {
    case Resolved::Executable:
        return launcher().startDetached(resolved.target, arguments) ? LaunchResult::Started : LaunchResult::Failed;
    // The target may be an address as well as a file, since it can be the caller's first argument;
    // openDocument sorts that out.
    case Resolved::Document: return openDocument(resolved.target);
    case Resolved::Missing: break;
    }
    return LaunchResult::NotFound;
}

int runProgram(const QString& program, const QStringList& arguments)
{
    const Resolved resolved = resolve(program, arguments);
    switch (resolved.kind) {
    case Resolved::Executable: return launcher().execute(resolved.target, arguments);
    // A document is not waited for: 0 says only that it was handed over for opening.
    case Resolved::Document: return openDocument(resolved.target) == LaunchResult::Started ? 0 : -2;
    case Resolved::Missing: break;
    }
    return -2;
}

bool isInstalled(const QString& program)
{
    // A name that resolves to a document, such as "excel", counts as not installed, although
    // startProgram may still open its file.
    return resolve(program, {}).kind == Resolved::Executable;
}

void setTextEditor(const QString& program)
{
    configuredEditor() = program;
}

QString textEditor()
{
    return configuredEditor();
}

}  // namespace os
