/*
 * Reads the system's wall clock in two forms, and starts the manual clock at a given moment.
 */
#include "platform/time/Clock.h"

namespace kairu {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

qint64 SystemClock::nowMSecsSinceEpoch() const
{
    return QDateTime::currentMSecsSinceEpoch();
}

ManualClock::ManualClock(QDateTime start) : m_now(std::move(start)) {}

} // namespace kairu
