/*
 * Turns placements into JSON and back, and picks numbers for new ids. The enums are stored by
 * name, and each parser compares against toString, so the spelling lives in one place. Reading is
 * strict: one bad field rejects the whole placement, and the caller decides what to do then.
 */
#include "widgets/host/Placement.h"

#include <QJsonValue>
#include <QSet>
#include <algorithm>
#include <limits>

namespace kairu {

QString toString(WidgetAppearance appearance)
{
    return appearance == WidgetAppearance::tinted ? QStringLiteral("tinted") : QStringLiteral("fullColor");
}

std::optional<WidgetAppearance> WidgetAppearanceFromString(const QString& text)
{
    // A new appearance must be added to this list as well as to toString, or it is written but
    // never read back.
    for (WidgetAppearance appearance : {WidgetAppearance::fullColor, WidgetAppearance::tinted})
        if (toString(appearance) == text)
            return appearance;
    return std::nullopt;
}

QString toString(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::systemSmall:
        return QStringLiteral("systemSmall");
    case WidgetFamily::systemMedium:
        return QStringLiteral("systemMedium");
    case WidgetFamily::systemLarge:
        return QStringLiteral("systemLarge");
    }
    // Reached only by a value outside the enum; the empty name matches no family on reading.
    return {};
}

std::optional<WidgetFamily> WidgetFamilyFromString(const QString& text)
{
    for (WidgetFamily family :
         {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge})
        if (toString(family) == text)
            return family;
    return std::nullopt;
}

QJsonObject toJson(const Placement& placement)
{
    return QJsonObject{{QStringLiteral("id"), placement.id},
                       {QStringLiteral("kind"), toString(placement.kind)},
                       {QStringLiteral("family"), toString(placement.family)},
                       {QStringLiteral("configuration"), placement.configuration},
                       {QStringLiteral("x"), placement.position.x()},
                       {QStringLiteral("y"), placement.position.y()},
                       {QStringLiteral("appearance"), toString(placement.appearance)}};
}

std::optional<Placement> placementFromJson(const QJsonObject& json)
{
    const QJsonValue id = json.value(QStringLiteral("id"));
    const QJsonValue x = json.value(QStringLiteral("x"));
    const QJsonValue y = json.value(QStringLiteral("y"));
    const QJsonValue configuration = json.value(QStringLiteral("configuration"));
    const auto kind = WidgetKindFromString(json.value(QStringLiteral("kind")).toString());
    const auto family = WidgetFamilyFromString(json.value(QStringLiteral("family")).toString());
    const auto appearance = WidgetAppearanceFromString(json.value(QStringLiteral("appearance")).toString());
    // The configuration may be missing, which gives an empty object below, but not of another
    // type. A missing family or appearance reads as an empty string, which matches no name.
    if (!id.isString() || id.toString().isEmpty() || !x.isDouble() || !y.isDouble() || !kind || !family ||
        !appearance || !(configuration.isObject() || configuration.isUndefined()))
        return std::nullopt;
    Placement placement;
    placement.id = id.toString();
    placement.kind = *kind;
    placement.family = *family;
    placement.configuration = configuration.toObject();
    // A coordinate with a fraction passes the isDouble check, but toInt() gives 0 for it.
    placement.position = QPoint(x.toInt(), y.toInt());
    placement.appearance = *appearance;
    return placement;
}

qint64 nextPlacementId(const QList<Placement>& placements, qint64 atLeast)
{
    constexpr qint64 largestId = std::numeric_limits<qint64>::max();
    QSet<qint64> taken;
    qint64 largest = 0;
    for (const Placement& placement : placements) {
        bool isNumber = false;
        const qint64 id = placement.id.toLongLong(&isNumber);
        if (isNumber && id > 0) {
            taken.insert(id);
            largest = std::max(largest, id);
        }
    }
    // With ids "3", "7" and "abc" the largest is 7, so the result is 8, or 12 if atLeast is 12.
    // Testing first keeps largest + 1 from overflowing.
    if (largest < largestId)
        return std::max(atLeast, largest + 1);
    // With ids 1, 2 and the largest qint64, this counts past 1 and 2 and returns 3. It ends
    // because the set of taken ids is finite.
    qint64 free = 1;
    while (taken.contains(free))
        ++free;
    return free;
}

} // namespace kairu
