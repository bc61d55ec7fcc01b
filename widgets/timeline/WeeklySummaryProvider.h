#pragma once

#include "widgets/timeline/PeriodSummaryProvider.h"

namespace kairu {

// The weekly summary: the focus seconds of the ISO week, Monday to Sunday, that holds the entry's own day.
// Renewed after its last entry.
class WeeklySummaryProvider final : public PeriodSummaryProvider
{
public:
    explicit WeeklySummaryProvider(WindowSummarySource source);
    static WeeklySummaryProvider forExtension(const ExtensionContext& extension, const Clock& clock);
};

} // namespace kairu
