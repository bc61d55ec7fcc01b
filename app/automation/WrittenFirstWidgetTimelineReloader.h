#pragma once

#include "app/automation/types/WidgetTimelineReloadable.h"

#include <QObject>
#include <memory>

namespace kairu {

class UserDefaults;

// Passes a reload request on only once the app-group suite's assignments made before it are in the file, so
// the widget host never reads the suite as it was before the change it was told of. A request with no wait
// running has the suite write at once; requests made while a wait runs are passed on together after one more
// wait, which leaves the writer its delay. GUI thread.
class WrittenFirstWidgetTimelineReloader final : public WidgetTimelineReloadable
{
public:
    WrittenFirstWidgetTimelineReloader(std::shared_ptr<UserDefaults> suite,
                                       std::shared_ptr<WidgetTimelineReloadable> next);

    void reloadAllTimelines() override;

private:
    void passOnOnceWritten();

    std::shared_ptr<UserDefaults> m_suite;
    std::shared_ptr<WidgetTimelineReloadable> m_next;
    QObject m_context; // the waits end with it
    bool m_waiting = false;
    bool m_requestedMeanwhile = false;
};

} // namespace kairu
