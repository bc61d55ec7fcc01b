#pragma once

#include "app/calendar/types/GroupedCalendarItemModel.h"
#include "platform/color/NamedColor.h"
#include "platform/ui/TextStyle.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <optional>

namespace kairu {

// Where the day calendar's blocks go inside its blocks area, `width` wide and `height` high, y = 0 at the
// start of the day. Events take the left column and sessions the right one, each half of the width less 4.
// The blocks of one overlap group share their column, 2 apart, each at its own time and as tall as its model
// says; a group of one takes the whole column. `blocks` lists them back to front: the events' groups, then
// the sessions', later groups over earlier ones. A session block's pauses get a marker each: a bar just
// inside the block's right edge at the pause's time, the pause icon and its length beyond that edge.
struct NewCalendarBlocksGeometry
{
    static constexpr qreal columnSpacing = 4;
    static constexpr qreal groupSpacing = 2;
    // A marker row is laid 94 points right of a 100-point box over the block's top-right corner.
    static constexpr qreal markerInset = 6;
    static constexpr qreal markerBarWidth = 4;
    static constexpr qreal markerBarTrailing = 7;
    static constexpr qreal markerSpacing = 4;
    static constexpr qreal markerIconHeight = 10;
    static constexpr qreal markerRowWidth = 100;

    enum class Column { user, session };

    struct Block
    {
        // Unique among the day's blocks: the column, the model's id and, for an id seen before in the same
        // column, how many times it was.
        QString key;
        Column column = Column::session;
        NewCalendarItemModel model;
        QRectF rect;
    };

    struct PauseMarker
    {
        // The key of the session block it belongs to, and the pause's own id.
        QString blockKey;
        QString id;
        QRectF bar;
        QRectF icon;
        QRectF label;
        QString text;
        ui::NamedColor color;
    };

    QRectF userColumn;
    QRectF sessionColumn;
    QList<Block> blocks;
    QList<PauseMarker> pauses;
    // The whole session column, when projected blocks are shown; they lie beneath the stored blocks.
    std::optional<QRectF> projected;

    // 10 points, bold.
    static ui::TextStyle markerLabelStyle();
};

NewCalendarBlocksGeometry newCalendarBlocksGeometry(const QList<GroupedCalendarItemModel>& sessionGroups,
                                                    const QList<GroupedCalendarItemModel>& userGroups,
                                                    qreal width, qreal height, bool showProjectedSession);

} // namespace kairu
