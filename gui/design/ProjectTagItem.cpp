#include "gui/design/ProjectTagItem.h"

#include "app/design/Constant.h"
#include "gui/design/BackgroundShape.h"
#include "gui/design/Boxes.h"
#include "gui/design/Disc.h"
#include "gui/design/SmallCaret.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {
// Everything beside the title: padding, dot and its spacing, and the caret with its spacing.
qreal chromeWidth(bool withCaret)
{
    const qreal caret = withCaret ? ProjectTagItem::caretSpacing + ProjectTagItem::caretSize.width() : 0;
    return 2 * ProjectTagItem::horizontalPadding(withCaret) + ProjectTagItem::dotSide +
           ProjectTagItem::titleSpacing + caret;
}
} // namespace

qreal ProjectTagItem::chipHeight(bool withCaret)
{
    return withCaret ? 24 : 20;
}

qreal ProjectTagItem::verticalPadding(bool withCaret)
{
    return withCaret ? 5 : 3;
}

qreal ProjectTagItem::horizontalPadding(bool withCaret)
{
    return withCaret ? 16 : 12;
}

ui::NamedColor ProjectTagItem::dotColor(const Project& project)
{
    return project.color();
}

ui::TextStyle ProjectTagItem::titleStyle(const ui::NamedColor& color)
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::SM;
    style.weight = ui::FontWeight::bold;
    style.color = color;
    style.lineLimit = 1;
    return style;
}

qreal projectTagWidth(qreal titleWidth, bool withCaret)
{
    return chromeWidth(withCaret) + titleWidth;
}

ProjectTagGeometry projectTagGeometry(qreal width, qreal titleWidth, bool withCaret)
{
    const qreal height = ProjectTagItem::chipHeight(withCaret);
    const qreal padding = ProjectTagItem::horizontalPadding(withCaret);
    ProjectTagGeometry g;
    g.capsule = QRectF(0, 0, width, height);
    const qreal middle = height / 2;
    g.dot = QRectF(padding, middle - ProjectTagItem::dotSide / 2, ProjectTagItem::dotSide,
                   ProjectTagItem::dotSide);
    const qreal titleLeft = g.dot.right() + ProjectTagItem::titleSpacing;
    const qreal room = std::max(0.0, width - chromeWidth(withCaret));
    g.titleBox = QRectF(titleLeft, 0, std::min(titleWidth, room), height);
    if (withCaret) {
        const QSizeF caret = ProjectTagItem::caretSize;
        g.caretFrame = QRectF(
            QPointF(g.titleBox.right() + ProjectTagItem::caretSpacing, middle - caret.height() / 2), caret);
    }
    return g;
}

ProjectTagItem::ProjectTagItem(Props props, QWidget* parent) : QWidget(parent), m_props(std::move(props))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    const qreal reach = lineWidth;
    ui::layer(this)->setUnderlay(
        {QMarginsF(reach, reach, reach, reach), [this](QPainter& painter) { paintUnderlay(painter); }});
}

QSize ProjectTagItem::sizeHint() const
{
    const qreal title = ui::measureText(m_props.project.title, titleStyle(m_props.color)).width();
    return QSize(int(std::ceil(projectTagWidth(title, m_props.withCaret))),
                 int(chipHeight(m_props.withCaret)));
}

QSize ProjectTagItem::minimumSizeHint() const
{
    return QSize(int(std::ceil(chromeWidth(m_props.withCaret))), int(chipHeight(m_props.withCaret)));
}

QPainterPath ProjectTagItem::capsule() const
{
    const qreal h = chipHeight(m_props.withCaret);
    return ui::continuousRoundedRect(QRectF(0, 0, width(), h), h * 0.5);
}

QPen ProjectTagItem::outlinePen() const
{
    return QPen(ui::color(m_props.color.withOpacity(outlineOpacity), this), lineWidth, Qt::SolidLine,
                Qt::FlatCap, Qt::MiterJoin);
}

void ProjectTagItem::paintUnderlay(QPainter& painter)
{
    strokeOutside(painter, capsule(), outlinePen(), rect());
}

void ProjectTagItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ui::TextStyle style = titleStyle(m_props.color);
    const QString& title = m_props.project.title;
    const ProjectTagGeometry g =
        projectTagGeometry(width(), ui::measureText(title, style).width(), m_props.withCaret);

    paintDisc(painter, g.dot, dotSide, ui::color(dotColor(m_props.project), this));
    paintDisc(painter, g.dot, dotSide,
              ui::color(ui::NamedColor::fixed(Qt::white).withOpacity(dotLightening), this));

    const ui::TextLayout text(title, style, g.titleBox.width());
    text.draw(painter, centredIn(g.titleBox, text.size()).topLeft(), ui::color(style.color, this));
    if (m_props.withCaret)
        strokeCaret(painter, g.caretFrame.center(), caretSize, 90,
                    ui::color(m_props.color.withOpacity(caretOpacity), this), lineWidth);
    painter.strokePath(capsule(), outlinePen());
}

} // namespace kairu
