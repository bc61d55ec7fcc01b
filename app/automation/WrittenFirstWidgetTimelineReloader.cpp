#include "app/automation/WrittenFirstWidgetTimelineReloader.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/time/WhenFinished.h"

namespace kairu {

WrittenFirstWidgetTimelineReloader::WrittenFirstWidgetTimelineReloader(
    std::shared_ptr<UserDefaults> suite, std::shared_ptr<WidgetTimelineReloadable> next)
    : m_suite(std::move(suite)), m_next(std::move(next))
{
}

void WrittenFirstWidgetTimelineReloader::reloadAllTimelines()
{
    if (m_waiting) {
        m_requestedMeanwhile = true;
        return;
    }
    // A lone change reaches the host sooner without the writer's delay; the requests of a burst, which
    // come while a wait runs, leave the writer to fold their changes.
    m_suite->startWrite();
    passOnOnceWritten();
}

void WrittenFirstWidgetTimelineReloader::passOnOnceWritten()
{
    m_waiting = true;
    // At once when nothing is waiting to be written.
    whenFinished(m_suite->written(), &m_context, [this] {
        m_waiting = false;
        m_next->reloadAllTimelines();
        if (std::exchange(m_requestedMeanwhile, false))
            passOnOnceWritten();
    });
}

} // namespace kairu
