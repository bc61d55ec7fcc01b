#include "platform/time/Clock.h"

namespace kairu {

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

ManualClock::ManualClock(QDateTime start) : m_now(std::move(start)) {}

} // namespace kairu
