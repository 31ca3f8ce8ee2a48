#pragma once
// The processor time this thread has used, in milliseconds: a bound on the work a routine does
// that the load of a shared machine does not stretch, as it stretches the wall clock.
#include <QtGlobal>

#include <ctime>

inline qint64 threadCpuMs()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}
