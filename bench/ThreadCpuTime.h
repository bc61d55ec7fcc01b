#pragma once

#include <QtGlobal>
#include <ctime>

namespace kairu::bench {

// The calling thread's own CPU time: on a loaded machine the wall clock also counts the time other processes
// held the core.
inline qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

inline double threadCpuMs()
{
    return double(threadCpuNs()) / 1e6;
}

} // namespace kairu::bench
