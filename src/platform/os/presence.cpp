#include "platform/os/presence.h"

#include "platform/os/lockedfile.h"
#include "platform/os/partial.h"
#include "platform/vb/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <random>
#include <thread>

namespace os {
namespace {

constexpr int permissionDenied = 70;
// The byte after the settings writers' turn and queue.
constexpr off_t presenceByte = 2;

using Clock = std::chrono::steady_clock;

QString lockPathOf(const QString& path)
{
    const QFileInfo file(path);
    return QDir::toNativeSeparators(file.dir().filePath(settingsLockName().make(file.fileName())));
}

struct flock presenceLock(short type)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = presenceByte;
    lock.l_len = 1;
    return lock;
}

short lockType(Presence::Kind kind)
{
    return kind == Presence::Kind::Shared ? F_RDLCK : F_WRLCK;
}

// Takes the lock, asking again after short pauses of random length until the deadline: the
// system's own wait would not end. A wait begins as a settings writer's does (FileLock's hook).
bool lockUntil(int handle, short type, Clock::time_point deadline, const QString& path)
{
    thread_local std::minstd_rand random(std::random_device{}());
    const struct flock lock = presenceLock(type);
    for (bool waited = false;; waited = true) {
        if (::fcntl(handle, F_OFD_SETLK, &lock) == 0) return true;
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) return false;
        if (!waited && FileLock::beforeWaiting()) FileLock::beforeWaiting()(path);
        const Clock::duration left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) return false;
        std::this_thread::sleep_for(std::min<Clock::duration>(left, std::chrono::microseconds(200 + random() % 1800)));
    }
}

}  // namespace

Presence::Presence(const QString& path, Kind kind) : path_(path), lockPath_(lockPathOf(path))
{
    const QByteArray name = QFile::encodeName(lockPath_);
    const Clock::time_point deadline = Clock::now() + fileLockWait();
    for (;;) {
        Descriptor opened(openLockFile(name, true));
        if (opened.get() < 0) {
            if (kind == Kind::Shared) return;
            raiseNaming(permissionDenied, path_);
        }
        if (!lockUntil(opened.get(), lockType(kind), deadline, path_)) raiseNaming(permissionDenied, path_);
        if (stillNamed(opened.get(), name)) {
            handle_ = opened.release();
            return;
        }
    }
}

// Whoever comes to the lock file later finds it gone or checks that its name still leads to it, as
// the settings writers do; one that has its turn or place in their queue keeps it.
Presence::~Presence()
{
    if (handle_ < 0) return;
    struct flock all = presenceLock(F_WRLCK);
    all.l_start = 0;
    all.l_len = presenceByte + 1;
    const QByteArray name = QFile::encodeName(lockPath_);
    if (::fcntl(handle_, F_OFD_SETLK, &all) == 0 && stillNamed(handle_, name)) ::unlink(name.constData());
    ::close(handle_);
}

void Presence::become(Kind kind)
{
    if (handle_ < 0) return;
    if (!lockUntil(handle_, lockType(kind), Clock::now() + fileLockWait(), path_))
        raiseNaming(permissionDenied, path_);
}

bool isPresent(const QString& path)
{
    const QByteArray name = QFile::encodeName(lockPathOf(path));
    const Descriptor opened(::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (opened.get() < 0) return false;
    struct flock lock = presenceLock(F_WRLCK);
    return ::fcntl(opened.get(), F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

}  // namespace os
