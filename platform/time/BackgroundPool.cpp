#include "platform/time/BackgroundPool.h"

#include <QCoreApplication>
#include <QThread>
#include <algorithm>

namespace kairu {

namespace {

void waitForBackgroundWork()
{
    BackgroundPool::shared()->waitForDone();
}

} // namespace

BackgroundPool::BackgroundPool(QObject* parent) : QThreadPool(parent)
{
    setObjectName(QStringLiteral("BackgroundPool"));
    setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
}

QThreadPool* BackgroundPool::shared()
{
    // Never destroyed: its workers may still run while the process's statics go.
    static BackgroundPool* const pool = [] {
        auto* made = new BackgroundPool;
        qAddPostRoutine(waitForBackgroundWork);
        return made;
    }();
    return pool;
}

} // namespace kairu
