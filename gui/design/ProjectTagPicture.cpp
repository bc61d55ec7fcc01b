#include "gui/design/ProjectTagPicture.h"

#include "gui/design/Boxes.h"
#include "gui/design/Disc.h"
#include "gui/design/SmallCaret.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/TextLayoutCache.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

std::shared_ptr<const ui::TextLayout> laidOut(ui::TextLayoutCache* cache, const QString& text,
                                              const ui::TextStyle& style, qreal width)
{
    if (cache)
        return cache->layout(text, style, width);
    return std::make_shared<const ui::TextLayout>(text, style, width);
}

} // namespace

ProjectTagPicture::ProjectTagPicture(ProjectTagItem::Props props, ui::TextLayoutCache* cache)
    : m_props(std::move(props)), m_cache(cache)
{
    m_titleWidth = laidOut(m_cache, m_props.project.title, ProjectTagItem::titleStyle(m_props.color),
                           ui::TextLayout::unbounded)
                       ->size()
                       .width();
}

QSize ProjectTagPicture::sizeHint() const
{
    return QSize(int(std::ceil(projectTagWidth(m_titleWidth, m_props.withCaret))),
                 int(ProjectTagItem::chipHeight(m_props.withCaret)));
}

QPainterPath ProjectTagPicture::capsule(qreal width) const
{
    const qreal h = ProjectTagItem::chipHeight(m_props.withCaret);
    return ui::continuousRoundedRect(QRectF(0, 0, width, h), h * 0.5);
}

QPen ProjectTagPicture::outlinePen(bool dark) const
{
    return QPen(m_props.color.withOpacity(ProjectTagItem::outlineOpacity).resolved(dark),
                ProjectTagItem::lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
}

const ui::TextLayout& ProjectTagPicture::title(qreal width) const
{
    if (!m_title || m_titleLaidOutAt != width) {
        m_title = laidOut(m_cache, m_props.project.title, ProjectTagItem::titleStyle(m_props.color), width);
        m_titleLaidOutAt = width;
    }
    return *m_title;
}

void ProjectTagPicture::paint(QPainter& painter, qreal width, bool dark) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const ProjectTagGeometry g = projectTagGeometry(width, m_titleWidth, m_props.withCaret);

    paintDisc(painter, g.dot, ProjectTagItem::dotSide,
              ProjectTagItem::dotColor(m_props.project).resolved(dark));
    paintDisc(painter, g.dot, ProjectTagItem::dotSide,
              ui::NamedColor::fixed(Qt::white).withOpacity(ProjectTagItem::dotLightening).resolved(dark));

    const ui::TextLayout& text = title(g.titleBox.width());
    text.draw(painter, centredIn(g.titleBox, text.size()).topLeft(),
              ProjectTagItem::titleStyle(m_props.color).color.resolved(dark));
    if (m_props.withCaret)
        strokeCaret(painter, g.caretFrame.center(), ProjectTagItem::caretSize, 90,
                    m_props.color.withOpacity(ProjectTagItem::caretOpacity).resolved(dark),
                    ProjectTagItem::lineWidth);
    painter.strokePath(capsule(width), outlinePen(dark));
    painter.restore();
}

} // namespace kairu
