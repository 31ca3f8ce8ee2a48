/*
 * Gives a folder a second path inside a forked child, whose exit status alone tells the test how
 * it went. In runWithView the child has makeView set up the mount or link and then runs the
 * routine; whyNoView tells beforehand whether the kind can work here. The replaced same-file check
 * ends with the child, so the test's process keeps its own.
 */
#include "support/views.h"

#include "platform/os/files.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr int noView = 77;

const QString fuseProgram = QStringLiteral("bindfs");

// A mount namespace of the child's own whose mounts do not reach the test's: as root a plain one,
// else one inside a user namespace of its own.
bool privateMounts()
{
    if (unshare(CLONE_NEWNS) != 0 && unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // A new namespace can still share mount events with the one it was copied from; this cuts the
    // tie before anything is mounted.
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

bool makeView(View kind, const QString& folder, const QString& view)
{
    switch (kind) {
    case View::BindMount:
        return privateMounts()
            && mount(QFile::encodeName(folder).constData(), QFile::encodeName(view).constData(), nullptr, MS_BIND,
                     nullptr)
            == 0;
    case View::FuseView: return privateMounts() && QProcess::execute(fuseProgram, {folder, view}) == 0;
    case View::UnrecognisedLink:
        os::setSameFileCheck([](const QString&, const QString&) { return false; });
        // The link needs the name free, and rmdir takes only an empty folder, so a view folder
        // with content gives false.
        return ::rmdir(QFile::encodeName(view).constData()) == 0 && QFile::link(folder, view);
    }
    return false;
}

}  // namespace

QString whyNoView(View kind)
{
    if (kind == View::FuseView
        && (QStandardPaths::findExecutable(fuseProgram).isEmpty() || !QFile::exists("/dev/fuse")))
        return QStringLiteral("no FUSE view here: needs /dev/fuse and the program ") + fuseProgram;
    if (kind == View::UnrecognisedLink) return {};
    const pid_t child = fork();
    // Tried in a child, because unshare would move the test's own process into the new namespace.
    if (child == 0) _exit(privateMounts() ? 0 : noView);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) return {};
    return QStringLiteral("no private mount namespace can be made here");
}

bool runWithView(View kind, const QString& folder, const QString& view, const std::function<void()>& routine)
{
    const pid_t child = fork();
    if (child == 0) {
        if (!makeView(kind, folder, view)) _exit(noView);
        routine();
        // A FUSE view's program ends with its mount.
        if (kind != View::UnrecognisedLink) umount2(QFile::encodeName(view).constData(), MNT_DETACH);
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
