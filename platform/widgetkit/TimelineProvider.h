#pragma once

#include "platform/widgetkit/Timeline.h"
#include "platform/widgetkit/WidgetFamily.h"

#include <functional>

namespace kairu {

// What the host asks of a widget's provider: an entry to draw while nothing is known (the gallery, the first
// frame), a quick snapshot, and a timeline. Each answers through its completion.
struct TimelineProviderContext
{
    WidgetFamily family = WidgetFamily::systemSmall;
    bool isPreview = false;
};

template <typename Entry> class TimelineProvider
{
public:
    virtual ~TimelineProvider() = default;
    virtual Entry placeholder(const TimelineProviderContext& context) = 0;
    virtual void getSnapshot(const TimelineProviderContext& context,
                             std::function<void(Entry)> completion) = 0;
    virtual void getTimeline(const TimelineProviderContext& context,
                             std::function<void(Timeline<Entry>)> completion) = 0;
};

// The same for a widget the user configures: each call carries the configuration.
template <typename Entry, typename Configuration> class IntentTimelineProvider
{
public:
    virtual ~IntentTimelineProvider() = default;
    virtual Entry placeholder(const TimelineProviderContext& context) = 0;
    virtual void getSnapshot(const Configuration& configuration, const TimelineProviderContext& context,
                             std::function<void(Entry)> completion) = 0;
    virtual void getTimeline(const Configuration& configuration, const TimelineProviderContext& context,
                             std::function<void(Timeline<Entry>)> completion) = 0;
};

} // namespace kairu
