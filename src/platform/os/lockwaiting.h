#pragma once
// A wait for another program's lock on a file that costs nothing while it lasts: the waiter sleeps
// in the kernel on the lock it wants and wakes when that lock is let go, or at its deadline, never
// to look again after a pause of its own.
#include <sys/types.h>

#include <chrono>

namespace os {

using LockClock = std::chrono::steady_clock;

// Takes the lock of `type` (F_RDLCK or F_WRLCK) on `length` bytes from `start` (a length of 0
// reaches past the file's end) of the file open as `handle`, as a lock of its open file description
// (F_OFD_SETLKW): whatever lock another description holds that meets it is waited for, asleep, until
// `deadline`. True once the lock is had; false when the deadline came first, errno then EAGAIN, or
// when the lock cannot be had at all (a description not open for the kind, a file system that takes
// no lock), errno telling why. A deadline already past is a look without a wait. The wait is ended
// at the deadline by a signal of the program's own, sent to the waiting thread alone and handled by
// doing nothing, so that it interrupts the wait without ending the program; it is sent again every
// few milliseconds after the deadline, so that one that came just before the wait began does not
// leave the wait asleep.
bool lockWithin(int handle, short type, off_t start, off_t length, LockClock::time_point deadline);
// The same for the whole-file lock of the kind flock(2) takes, exclusive: a lock that a description
// open only for reading can take, and that the byte-range locks above neither meet nor are met by.
bool lockExclusivelyWithin(int handle, LockClock::time_point deadline);

}  // namespace os
