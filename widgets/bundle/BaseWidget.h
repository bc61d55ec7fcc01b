#pragma once

#include "widgets/bundle/WidgetConfiguration.h"
#include "widgets/bundle/WidgetKind.h"

#include <QList>

// The widgets' configuration values carry the names the widget list uses; they live in their own namespace
// because the running-session surface already took the plain name.
namespace kairu::widgets {

struct RunningSessionWidget
{
    QString kind = toString(WidgetKind::RunningSession);
    WidgetConfiguration body() const;
};

struct WeeklySummaryWidget
{
    QString kind = toString(WidgetKind::WeeklySummary);
    WidgetConfiguration body() const;
};

struct MonthlySummaryWidget
{
    QString kind = toString(WidgetKind::MonthlySummary);
    WidgetConfiguration body() const;
};

// The only one the user configures: the period of `LastPeriodIntent`.
struct LastNSummaryWidget
{
    QString kind = toString(WidgetKind::LastNDays);
    WidgetConfiguration body() const;
};

// The category widget: defined, never offered.
struct ProjectWidget
{
    QString kind = toString(WidgetKind::Project);
    WidgetConfiguration body() const;
};

// The widget list the host's gallery offers, in this order; the same on every system.
struct BaseWidget
{
    QList<WidgetConfiguration> body() const;
    // The listed widget of `kind`; none for a kind the bundle does not offer.
    std::optional<WidgetConfiguration> widget(const QString& kind) const;
};

} // namespace kairu::widgets
