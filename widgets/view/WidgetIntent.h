#pragma once

#include <QString>

namespace kairu {

// An App Intent as the widget holds it: only its type name, which the app performs. The widget's own copy
// does nothing and answers at once with an empty dialog; the app's does the command.
struct WidgetIntent
{
    QString typeName;

    QString perform() const { return {}; }

    static WidgetIntent stopWorking() { return {QStringLiteral("StopWorkingAppIntent")}; }
    static WidgetIntent takeABreak() { return {QStringLiteral("TakeABreakAppIntent")}; }
    static WidgetIntent togglePauseSession() { return {QStringLiteral("TogglePauseSessionAppIntent")}; }
    static WidgetIntent startRecentSession() { return {QStringLiteral("StartRecentSessionAppIntent")}; }
    static WidgetIntent abandonSession() { return {QStringLiteral("AbandonSessionAppIntent")}; }

    friend bool operator==(const WidgetIntent&, const WidgetIntent&) = default;
};

} // namespace kairu
