#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace kairu {

// The kinds the widgets are registered under; the text is what placements store.
enum class WidgetKind {
    RunningSession,
    Project,
    LastNDays,
    WeeklySummary,
    MonthlySummary,
    RunningSessionControl
};

QString toString(WidgetKind kind);
// Exact and case-sensitive; any other text gives no value.
std::optional<WidgetKind> WidgetKindFromString(const QString& text);
// The six kinds in their declared order.
QList<WidgetKind> allWidgetKinds();

inline size_t qHash(WidgetKind kind, size_t seed = 0)
{
    return qHash(toString(kind), seed);
}

} // namespace kairu
