#pragma once

#include "platform/widgetkit/WidgetFamily.h"

#include <QList>
#include <QString>

namespace kairu {

// The category widget: kind "Project", configured through `SelectProjectIntent`, its entries from
// `SimpleProvider`, drawn by `ProjectEntryView` on a white background. Defined but not offered: the bundle
// leaves it out, so it never shows in the gallery.
struct ProjectWidget
{
    static QString kind() { return QStringLiteral("Project"); }
    static QString intent() { return QStringLiteral("SelectProjectIntent"); }
    // Localisation keys.
    static QString displayName() { return QStringLiteral("Project"); }
    static QString description() { return QStringLiteral("By project"); }
    static QList<WidgetFamily> supportedFamilies()
    {
        return {WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge};
    }
};

} // namespace kairu
