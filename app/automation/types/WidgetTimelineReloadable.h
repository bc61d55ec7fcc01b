#pragma once

#include <functional>

namespace kairu {

// Asks the widget host to read the shared data again and redraw every widget (over D-Bus, once what it reads
// is written).
class WidgetTimelineReloadable
{
public:
    virtual ~WidgetTimelineReloadable() = default;
    virtual void reloadAllTimelines() = 0;
};

class NullWidgetTimelineReloader final : public WidgetTimelineReloadable
{
public:
    void reloadAllTimelines() override {}
};

// Counts the reloads; `onReload` runs at each, for tests that check order.
class RecordingWidgetTimelineReloader final : public WidgetTimelineReloadable
{
public:
    void reloadAllTimelines() override
    {
        ++reloadCount;
        if (onReload)
            onReload();
    }

    int reloadCount = 0;
    std::function<void()> onReload;
};

} // namespace kairu
