#pragma once

#include "app/analytics/types/Series.h"
#include "app/model/project/Project.h"
#include "app/store/ContextLookup.h"
#include "platform/defaults/Repository.h"

#include <QDateTime>
#include <QList>
#include <memory>

namespace kairu {

class Clock;
class Context;
class ExtensionContext;

// The figures of a window of whole local days: one series per category met plus the break series, each with
// one value in seconds per day, and the focus seconds of the whole window.
struct WindowSummary
{
    QList<Series> data;
    double totalFocusSecond = 0;

    friend bool operator==(const WindowSummary&, const WindowSummary&) = default;
};

// What the summary widgets compute their figures from: the app's store through the read-only main context and
// the category list the app copies into the group's suite. Both are read afresh for every window, so an entry
// sees them as they are when it is made; nothing is kept between calls. GUI thread.
class WindowSummarySource
{
public:
    // `context` gives the read-only main context at each window; none (no store to read) gives windows
    // without records.
    WindowSummarySource(ContextLookup context, std::shared_ptr<Repository<QList<Project>>> projects,
                        const Clock& clock);
    // Over the extension's store and suite.
    static WindowSummarySource forExtension(const ExtensionContext& extension, const Clock& clock);

    // The focus records of [start, end), both local midnights, cut at midnight and stacked by category per
    // day. Breaks and pauses never count; records of a category missing from the list add to the
    // "General" series.
    WindowSummary summaryOfWindow(const QDateTime& start, const QDateTime& end) const;

    const Clock& clock() const { return m_clock; }

private:
    ContextLookup m_context;
    std::shared_ptr<Repository<QList<Project>>> m_projects;
    const Clock& m_clock;
};

} // namespace kairu
