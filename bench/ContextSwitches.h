#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <sys/resource.h>
#include <unistd.h>

namespace kairu::bench {

// Context switches of this process's threads so far, read from /proc: every thread's, or every one but the
// calling thread's; voluntary ones only (a thread that sleeps and is woken), or involuntary ones too.
inline qint64 contextSwitches(bool withCallingThread, bool voluntaryOnly)
{
    const QString self = QString::number(gettid());
    qint64 total = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!withCallingThread && task == self)
            continue;
        QFile status(tasks.filePath(task) + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("voluntary_ctxt_switches:") ||
                (!voluntaryOnly && line.startsWith("nonvoluntary_ctxt_switches:")))
                total += line.mid(line.indexOf(':') + 1).trimmed().toLongLong();
        }
    }
    return total;
}

// Voluntary context switches of this whole process so far, threads that have ended included: a sum over the
// threads alive in /proc would drop when a pooled thread ends between two readings.
inline qint64 processVoluntaryContextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_nvcsw;
}

} // namespace kairu::bench
