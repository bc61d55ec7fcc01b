#pragma once

#include "widgets/bundle/WidgetConfiguration.h"
#include "widgets/bundle/WidgetKind.h"

namespace kairu {

// The one content closure the three summary widgets share, with their providers: `kind` is WeeklySummary,
// MonthlySummary or LastNDays. Until the summary timelines and views are built in, each draws a placeholder
// card (its gallery title on DSWhite) renewed as its timeline will be: the weekly and last-days cards after
// the next local midnight, the monthly one only on the app's ping.
WidgetSourceFactory summaryWidgetSource(WidgetKind kind);

// The category widget's provider and content, which the bundle never offers: `SimpleProvider` bound to the
// placement's `SelectProjectIntent`, each entry drawn by `ProjectEntryView`.
WidgetSourceFactory projectWidgetSource();

} // namespace kairu
