#pragma once

#include "platform/color/NamedColor.h"
#include "platform/widgetkit/WidgetFamily.h"
#include "widgets/project/SimpleEntry.h"

#include <QList>
#include <QUrl>
#include <QWidget>
#include <memory>
#include <optional>

namespace kairu {

class AppChannel;

// One category row of the medium and large widget: its title shown verbatim in white on the category's colour
// (grey for breaks), and its own link.
struct ProjectRow
{
    QString id;
    QString title;
    ui::NamedColor fill;
    std::optional<QUrl> link;
};

// The category widget's content for one entry and family: small shows one category (the first, or
// "General") and links the whole widget; medium and large stack a row per category, each its own link.
class ProjectEntryView
{
public:
    static constexpr qreal spacing = 2;
    static constexpr qreal inset = 8;

    ProjectEntryView(SimpleEntry entry, WidgetFamily widgetFamily);

    SimpleEntry entry;
    WidgetFamily widgetFamily;

    // The small family's category.
    Project shownProject() const;
    // The medium and large families' rows, in the entry's order.
    QList<ProjectRow> rows() const;
    // The content on the widget's white background, sized to the family; links open through `channel`.
    std::unique_ptr<QWidget> body(AppChannel& channel) const;
};

} // namespace kairu
