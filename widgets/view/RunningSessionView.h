#pragma once

#include "platform/widgetkit/WidgetFamily.h"
#include "widgets/timeline/RunningSessionEntry.h"
#include "widgets/view/RunningSessionModelView.h"

#include <memory>

namespace kairu {

// The running-session widget's content for one entry: the family chooses the layout, small for the small
// widget and medium for any other.
class RunningSessionView_
{
public:
    RunningSessionView_(RunningSessionEntry entry, WidgetFamily widgetFamily);

    WidgetFamily widgetFamily;
    RunningSessionEntry entry;
    RunningSessionModelView model;

    std::unique_ptr<RunningSessionWidget>
    body(const WidgetViewServices& services, WidgetRenderingMode mode = WidgetRenderingMode::fullColor) const;
};

// What the widget configuration builds for each entry, with the family the host draws.
class RunningSessionView
{
public:
    RunningSessionView(WidgetFamily widgetFamily, RunningSessionEntry entry);

    WidgetFamily widgetFamily;
    RunningSessionEntry entry;

    RunningSessionView_ body() const { return RunningSessionView_(entry, widgetFamily); }
};

} // namespace kairu
