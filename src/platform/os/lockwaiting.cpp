#include "platform/os/lockwaiting.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/file.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>
#include <functional>
#include <mutex>

#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace os {
namespace {

// A real-time signal, which neither the program nor its libraries use otherwise.
int wakeSignal()
{
    return SIGRTMIN + 3;
}

// Sending again after the deadline: the bound on how far past its deadline a wait may sleep when
// the first signal came before the wait began.
constexpr long resendNanoseconds = 5'000'000;

void doNothing(int) {}

// Without SA_RESTART: the signal ends the wait it comes in, as the wait's deadline.
void installDoingNothing()
{
    static std::once_flag installed;
    std::call_once(installed, [] {
        struct sigaction action {};
        action.sa_handler = doNothing;
        sigemptyset(&action.sa_mask);
        (void)::sigaction(wakeSignal(), &action, nullptr);
    });
}

timespec asTimespec(LockClock::time_point at)
{
    const auto since = at.time_since_epoch();
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since);
    return {time_t(seconds.count()), long(std::chrono::duration_cast<std::chrono::nanoseconds>(since - seconds).count())};
}

// The timer of one thread that sends it the signal. A process forked from the one that made it has
// no such timer (timers are not inherited): it makes its own.
class WakeTimer {
public:
    ~WakeTimer()
    {
        if (made_) ::timer_delete(timer_);
    }

    bool arm(LockClock::time_point deadline)
    {
        if (!make()) return false;
        itimerspec at{};
        at.it_value = asTimespec(deadline);
        at.it_interval.tv_nsec = resendNanoseconds;
        return ::timer_settime(timer_, TIMER_ABSTIME, &at, nullptr) == 0;
    }
    void disarm()
    {
        const int error = errno;
        const itimerspec none{};
        ::timer_settime(timer_, 0, &none, nullptr);
        errno = error;
    }

private:
    bool make()
    {
        if (made_ && owner_ == ::getpid()) return true;
        installDoingNothing();
        sigevent event{};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = wakeSignal();
        event.sigev_notify_thread_id = ::gettid();
        made_ = ::timer_create(CLOCK_MONOTONIC, &event, &timer_) == 0;
        owner_ = ::getpid();
        return made_;
    }

    timer_t timer_{};
    bool made_ = false;
    pid_t owner_ = 0;
};

// The signal let through to the thread while it waits, its mask as it was afterwards.
class SignalLetThrough {
public:
    SignalLetThrough()
    {
        sigset_t wake;
        sigemptyset(&wake);
        sigaddset(&wake, wakeSignal());
        ::pthread_sigmask(SIG_UNBLOCK, &wake, &before_);
    }
    ~SignalLetThrough() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalLetThrough(const SignalLetThrough&) = delete;
    SignalLetThrough& operator=(const SignalLetThrough&) = delete;

private:
    sigset_t before_;
};

bool heldByAnother(int error)
{
    return error == EAGAIN || error == EACCES;
}

// Runs the call, which blocks until what it waits for is had, again whenever a signal ends it, until
// the deadline: true when it succeeds; false when the deadline comes first (errno EAGAIN) or the
// call fails otherwise.
bool sleepUntil(LockClock::time_point deadline, const std::function<int()>& blockingCall)
{
    if (LockClock::now() >= deadline) {
        errno = EAGAIN;
        return false;
    }
    thread_local WakeTimer timer;
    const SignalLetThrough letThrough;
    if (!timer.arm(deadline)) {
        // No way to end a wait at its deadline: none is begun.
        errno = ENOLCK;
        return false;
    }
    for (;;) {
        if (blockingCall() == 0) {
            timer.disarm();
            return true;
        }
        if (errno != EINTR) break;
        if (LockClock::now() >= deadline) {
            errno = EAGAIN;
            break;
        }
    }
    timer.disarm();
    return false;
}

}  // namespace

bool lockWithin(int handle, short type, off_t start, off_t length, LockClock::time_point deadline)
{
    struct flock lock {};
    lock.l_type = type;
    lock.l_whence = SEEK_SET;
    lock.l_start = start;
    lock.l_len = length;
    if (::fcntl(handle, F_OFD_SETLK, &lock) == 0) return true;
    if (!heldByAnother(errno)) return false;
    return sleepUntil(deadline, [&] { return ::fcntl(handle, F_OFD_SETLKW, &lock); });
}

bool lockExclusivelyWithin(int handle, LockClock::time_point deadline)
{
    if (::flock(handle, LOCK_EX | LOCK_NB) == 0) return true;
    if (errno != EWOULDBLOCK) return false;
    return sleepUntil(deadline, [&] { return ::flock(handle, LOCK_EX); });
}

}  // namespace os
