#pragma once

#include "gui/design/ProjectTagItem.h"

#include <QPainterPath>
#include <QPen>
#include <memory>

namespace kairu {

namespace ui {
class TextLayout;
class TextLayoutCache;
} // namespace ui

// A category chip as a picture: what `ProjectTagItem` paints, for views that draw many chips in their own
// paint event (a day of timeline rows) instead of holding a widget and an outline layer for each. The title
// is measured once; it is laid out again only for a new width.
class ProjectTagPicture
{
public:
    // With a cache the title's layouts are shared with every other chip drawn through it.
    explicit ProjectTagPicture(ProjectTagItem::Props props, ui::TextLayoutCache* cache = nullptr);

    const ProjectTagItem::Props& props() const { return m_props; }
    // The widget's size: whole pixels.
    QSize sizeHint() const;
    // The capsule `width` wide at the origin, and its outline's pen, centred on the capsule's edge.
    QPainterPath capsule(qreal width) const;
    QPen outlinePen(bool dark) const;
    // The chip `width` wide at the painter's origin, its whole outline included: the half of it outside the
    // capsule falls outside a widget of the chip's size.
    void paint(QPainter& painter, qreal width, bool dark) const;

private:
    const ui::TextLayout& title(qreal width) const;
    void paintOutline(QPainter& painter, qreal width, bool dark) const;

    ProjectTagItem::Props m_props;
    ui::TextLayoutCache* m_cache;
    qreal m_titleWidth = 0;
    mutable std::shared_ptr<const ui::TextLayout> m_title;
    mutable qreal m_titleLaidOutAt = -1;
};

} // namespace kairu
