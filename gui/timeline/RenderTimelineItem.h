#pragma once

#include "app/model/session/SessionTaskStruct.h"
#include "app/timeline/TimelineItemModel.h"
#include "gui/timeline/TimelineRowServices.h"

#include <QList>
#include <QWidget>
#include <functional>

namespace kairu {

class TimelineItem;

// A stored session as the timeline shows it: its own row, then one indented row per pause in stored order.
// A click anywhere in its rounded area, padding included, runs the container's tap action; the copy button
// and links in the notes keep their own clicks.
class RenderTimelineItem : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal verticalPadding = 16;
    static constexpr qreal pausePadding = 16; // above and below each pause row
    static constexpr qreal pauseIndent = 24;
    static constexpr qreal hitCornerRadius = 6;

    RenderTimelineItem(const SessionTaskStruct& sessionTask, qreal width, bool withCaret,
                       const TimelineRowServices& services,
                       TimelineItemModel::TimingDisplayVariant renderDateVariant =
                           TimelineItemModel::TimingDisplayVariant::startToEndHour(),
                       QWidget* parent = nullptr);

    const SessionTaskStruct& sessionTask() const { return m_sessionTask; }
    // The session's row first, then the pauses'.
    const QList<TimelineItem*>& rows() const { return m_rows; }
    // What a click on the group does; none by default.
    void setTapAction(std::function<void()> action);
    // Whether a point lies in the clickable rounded area.
    bool hits(const QPointF& point) const;

    QSize sizeHint() const override { return m_size; }
    QSize minimumSizeHint() const override { return m_size; }

private:
    SessionTaskStruct m_sessionTask;
    QList<TimelineItem*> m_rows;
    QSize m_size;
    std::function<void()> m_tapAction;
};

} // namespace kairu
