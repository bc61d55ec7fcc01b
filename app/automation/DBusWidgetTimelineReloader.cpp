/*
 * Limits how often widgets are asked to reload: the first request goes out at once, and those made
 * while the interval runs become a single one at its end, which starts the next interval.
 */
#include "app/automation/DBusWidgetTimelineReloader.h"

namespace kairu {

DBusWidgetTimelineReloader::DBusWidgetTimelineReloader(QDBusConnection bus, const IntentsBusNames& names,
                                                       Scheduler& scheduler)
    : m_client(std::move(bus), names.widgetsServiceName(), names.objectPath, names.widgetsInterfaceName()),
      m_scheduler(scheduler)
{
}

void DBusWidgetTimelineReloader::reloadAllTimelines()
{
    if (m_interval.isActive()) {
        m_requestedMeanwhile = true;
        return;
    }
    send();
}

void DBusWidgetTimelineReloader::send()
{
    m_client.reloadAllTimelines();
    m_interval = m_scheduler.after(minimumInterval, [this] {
        // Must come before `send`, which puts the next interval in the same member.
        m_interval.cancel();
        if (std::exchange(m_requestedMeanwhile, false))
            send();
    });
}

} // namespace kairu
