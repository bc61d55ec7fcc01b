#pragma once

#include "app/notify/types/UserNotificationCenter.h"

#include <QFuture>

namespace kairu {

class AsyncSessionTimerServicable;
class Instrumentable;
class SessionStateProvidable;

// Answers the buttons of delivered notifications with timer commands. The answers come with the
// notifications issue.
class SessionNotificationManager
{
public:
    SessionNotificationManager(AsyncSessionTimerServicable& sessionTimerService, Instrumentable& instr,
                               SessionStateProvidable& store)
        : m_sessionTimerService(sessionTimerService), m_instr(instr), m_store(store)
    {
    }

    // Carries out the user's answer to a delivered notification; finishes when it is done.
    QFuture<void> handleUserNotificationCenter(const NotificationResponse&)
    {
        return QtFuture::makeReadyFuture();
    }

private:
    [[maybe_unused]] AsyncSessionTimerServicable& m_sessionTimerService;
    [[maybe_unused]] Instrumentable& m_instr;
    [[maybe_unused]] SessionStateProvidable& m_store;
};

} // namespace kairu
