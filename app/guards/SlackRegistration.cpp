/*
 * Holds a single deadline, read against the given clock, that can be used up once.
 */
#include "app/guards/SlackRegistration.h"

#include "platform/time/Clock.h"

namespace kairu {

void SlackRegistration::open()
{
    m_closesAtMSecs = m_clock.nowMSecsSinceEpoch() + std::chrono::milliseconds(window).count();
}

bool SlackRegistration::isOpen() const
{
    // The end is exclusive: exactly 900000 ms after open() it is closed.
    return m_closesAtMSecs && m_clock.nowMSecsSinceEpoch() < *m_closesAtMSecs;
}

bool SlackRegistration::take()
{
    const bool open = isOpen();
    // Cleared even when it had run out, so only another open() can make take() true again.
    m_closesAtMSecs.reset();
    return open;
}

} // namespace kairu
