/*
 * Maps widget kinds to fixed texts and back. Reading a text compares it with toString() of the
 * kinds in allWidgetKinds(), so a new kind needs both a case and a place in that list, and a
 * changed text no longer matches what placements stored before.
 */
#include "widgets/bundle/WidgetKind.h"

namespace kairu {

QString toString(WidgetKind kind)
{
    // With no default case a compiler can warn about a forgotten enumerator; the empty string
    // below is reached only by a value outside the enum.
    switch (kind) {
    case WidgetKind::RunningSession:
        return QStringLiteral("RunningSession");
    case WidgetKind::Project:
        return QStringLiteral("Project");
    case WidgetKind::LastNDays:
        return QStringLiteral("LastNDays");
    case WidgetKind::WeeklySummary:
        return QStringLiteral("WeeklySummary");
    case WidgetKind::MonthlySummary:
        return QStringLiteral("MonthlySummary");
    case WidgetKind::RunningSessionControl:
        return QStringLiteral("RunningSessionControl");
    }
    return {};
}

QList<WidgetKind> allWidgetKinds()
{
    return {WidgetKind::RunningSession, WidgetKind::Project,        WidgetKind::LastNDays,
            WidgetKind::WeeklySummary,  WidgetKind::MonthlySummary, WidgetKind::RunningSessionControl};
}

std::optional<WidgetKind> WidgetKindFromString(const QString& text)
{
    // "Project" gives its kind, while "project" and an empty text match nothing.
    for (WidgetKind kind : allWidgetKinds())
        if (toString(kind) == text)
            return kind;
    return std::nullopt;
}

} // namespace kairu
