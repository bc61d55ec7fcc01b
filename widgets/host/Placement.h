#pragma once

#include "platform/widgetkit/WidgetFamily.h"
#include "widgets/bundle/WidgetKind.h"

#include <QJsonObject>
#include <QPoint>
#include <QString>
#include <optional>

namespace kairu {

// How a placed widget is drawn: in its own colours, or tinted in the desktop's accent colour.
enum class WidgetAppearance { fullColor, tinted };

QString toString(WidgetAppearance appearance);
std::optional<WidgetAppearance> WidgetAppearanceFromString(const QString& text);
QString toString(WidgetFamily family);
std::optional<WidgetFamily> WidgetFamilyFromString(const QString& text);

// One widget the user put on the desktop.
struct Placement
{
    QString id;
    WidgetKind kind = WidgetKind::RunningSession;
    WidgetFamily family = WidgetFamily::systemSmall;
    QJsonObject configuration; // an intent-configured widget's settings; empty otherwise
    QPoint position;
    WidgetAppearance appearance = WidgetAppearance::fullColor;

    friend bool operator==(const Placement&, const Placement&) = default;
};

QJsonObject toJson(const Placement& placement);
// None when a field is missing or of the wrong type, or names an unknown kind, family or appearance.
std::optional<Placement> placementFromJson(const QJsonObject& json);

// The number for a new placement's id beside `placements`, at least `atLeast` (ids are never taken back
// within a run): one more than the largest id that is a positive number, or, when that cannot grow, the
// smallest positive number no id holds. Ids that are no number are left to themselves.
qint64 nextPlacementId(const QList<Placement>& placements, qint64 atLeast = 1);

} // namespace kairu
