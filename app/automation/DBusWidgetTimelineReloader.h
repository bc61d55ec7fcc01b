#pragma once

#include "app/automation/types/IntentsBusNames.h"
#include "app/automation/types/WidgetTimelineReloadable.h"
#include "platform/time/Scheduler.h"
#include "platform/widgetkit/WidgetCenterClient.h"

#include <QDBusConnection>

namespace kairu {

// Tells the widget host on the session bus to read the shared data again. The first request goes out at
// once; requests within the next 20 ms are folded into one more call at its end, so a burst of writes costs
// a few messages and the host always hears of the last one. The interval stays well below the host's quiet
// period, so the host takes a burst as one. GUI thread.
class DBusWidgetTimelineReloader final : public WidgetTimelineReloadable
{
public:
    static constexpr Scheduler::Duration minimumInterval{20};

    DBusWidgetTimelineReloader(QDBusConnection bus, const IntentsBusNames& names, Scheduler& scheduler);

    void reloadAllTimelines() override;

private:
    void send();

    WidgetCenterClient m_client;
    Scheduler& m_scheduler;
    Cancellable m_interval; // active while the last call is younger than the interval
    bool m_requestedMeanwhile = false;
};

} // namespace kairu
