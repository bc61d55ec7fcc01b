#pragma once

#include "widgets/bundle/WidgetConfiguration.h"
#include "widgets/bundle/WidgetKind.h"

namespace kairu {

// The three summary widgets' providers (`kind` is WeeklySummary, MonthlySummary or LastNDays) with the one
// content closure they share: the entry's chart view, framed to fill, on DSWhite as the widget's background.
// A last-days placement's configuration holds the period's raw value under "period".
WidgetSourceFactory summaryWidgetSource(WidgetKind kind);

// The category widget's provider and content, which the bundle never offers: `SimpleProvider` bound to the
// placement's `SelectProjectIntent`, each entry drawn by `ProjectEntryView`.
WidgetSourceFactory projectWidgetSource();

} // namespace kairu
