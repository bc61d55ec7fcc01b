/*
 * Stacks a session's row and its pause rows at fixed positions, worked out once in the constructor
 * from each row's size hint; no layout object moves them later. The total becomes the widget's
 * fixed size, and the clickable area is derived from the widget's current size.
 */
#include "gui/timeline/RenderTimelineItem.h"

#include "gui/design/Tappable.h"
#include "gui/timeline/TimelineItem.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Pressable.h"

#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace kairu {

RenderTimelineItem::RenderTimelineItem(const SessionTaskStruct& sessionTask, qreal width, bool withCaret,
                                       const TimelineRowServices& services,
                                       TimelineItemModel::TimingDisplayVariant renderDateVariant,
                                       QWidget* parent)
    : QWidget(parent), m_sessionTask(sessionTask)
{
    auto* session =
        new TimelineItem(TimelineItemModel(TimelineItemModel::Session{sessionTask, renderDateVariant},
                                           services.projectService),
                         width, withCaret, false, services, this);
    m_rows.append(session);
    qreal y = verticalPadding;
    session->move(0, int(y));
    session->resize(session->sizeHint());
    y += session->sizeHint().height();
    // The furthest right edge of the rows, which sets the group's width only when `width` is
    // unbounded.
    qreal right = session->sizeHint().width();
    // Bounded rows keep to the group's width; the indent comes out of it.
    const qreal pauseWidth = std::isfinite(width) ? std::max<qreal>(0, width - pauseIndent) : width;
    for (const SessionMeta& pause : pauses(sessionTask.meta)) {
        auto* row =
            new TimelineItem(TimelineItemModel(TimelineItemModel::Pause{pause}, services.projectService),
                             pauseWidth, false, false, services, this);
        // Padding is added on both sides of each pause, so neighbouring pauses lie 32 apart. A
        // session row 40 high with one pause 30 high gives 16 + 40 + 16 + 30 + 16 + 16 = 134.
        y += pausePadding;
        row->move(int(pauseIndent), int(y));
        row->resize(row->sizeHint());
        y += row->sizeHint().height() + pausePadding;
        right = std::max(right, pauseIndent + row->sizeHint().width());
        m_rows.append(row);
    }
    y += verticalPadding;
    m_size = QSize(int(std::ceil(std::isfinite(width) ? width : right)), int(std::ceil(y)));
    resize(m_size);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

bool RenderTimelineItem::hits(const QPointF& point) const
{
    return ui::continuousRoundedRect(QRectF(QPointF(0, 0), QSizeF(size())), hitCornerRadius).contains(point);
}

void RenderTimelineItem::setTapAction(std::function<void()> action)
{
    m_tapAction = std::move(action);
    // The click handler reads `m_tapAction` when it runs, so a later call only swaps the action
    // and must not attach a second handler. An empty action leaves the handler in place, doing
    // nothing.
    if (ui::Pressable::of(this))
        return;
    ui::Pressable* pressable = sheetTappable(this, [this] {
        if (m_tapAction)
            m_tapAction();
    });
    pressable->setHitTest([this](const QPointF& at) { return hits(at); });
}

} // namespace kairu
