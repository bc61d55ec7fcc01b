#pragma once

#include "widgets/timeline/PeriodSummaryProvider.h"

namespace kairu {

// The monthly summary: the focus seconds of the calendar month that holds the entry's own day. Renewed only
// when the app asks for a reload of every timeline.
class MonthlySummaryProvider final : public PeriodSummaryProvider
{
public:
    explicit MonthlySummaryProvider(WindowSummarySource source);
    static MonthlySummaryProvider forExtension(const ExtensionContext& extension, const Clock& clock);
};

} // namespace kairu
