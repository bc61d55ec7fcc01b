#pragma once

#include <QDir>
#include <QFile>
#include <QString>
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

} // namespace kairu::bench
