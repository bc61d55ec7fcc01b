/*
 * Creates the process-wide bus and sends each post out twice, first through the general signal and
 * then through the one for its name.
 */
#include "app/settings/SessionNotification.h"

namespace kairu {

SessionNotification& SessionNotification::shared()
{
    // Never deleted, so it can still be used while other statics are destroyed at exit.
    static SessionNotification* instance = new SessionNotification; // lives until the process ends
    return *instance;
}

void SessionNotification::post(SessionNotificationName name, const QVariant& object)
{
    // Receivers connected directly to posted run to completion before the specific signal goes
    // out.
    Q_EMIT posted(name, object);
    switch (name) {
    case SessionNotificationName::OnScreenFocus:
        Q_EMIT onScreenFocus(object);
        break;
    case SessionNotificationName::OnDayChange:
        Q_EMIT onDayChange(object);
        break;
    case SessionNotificationName::OnTimerTick:
        Q_EMIT onTimerTick(object);
        break;
    }
}

} // namespace kairu
