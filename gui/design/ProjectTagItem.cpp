/*
 * Shows a category chip by handing measurement and painting to a ProjectTagPicture, which in turn
 * takes its sizes, title style and geometry from the functions here. The widget adds its current
 * width and light or dark appearance at each paint. The outline straddles the capsule's edge, so
 * it is drawn in two places: the picture paints it within the widget, and an underlay on the
 * widget's layer paints what falls outside.
 */
#include "gui/design/ProjectTagItem.h"

#include "app/design/Constant.h"
#include "gui/design/BackgroundShape.h"
#include "gui/design/ProjectTagPicture.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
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

// A title 60 wide makes a chip of 38 + 60 = 98, or 65 + 60 = 125 with the caret.
// projectTagGeometry subtracts the same chrome, so at this width the title fits untruncated.
qreal projectTagWidth(qreal titleWidth, bool withCaret)
{
    return chromeWidth(withCaret) + titleWidth;
}

// Places the parts from left to right, and only the title gives way when space is short. With a
// caret, a width of 100 and a title 80 wide, the dot spans 16 to 22, the title starts at 30 and is
// cut to 100 − 65 = 35, and the caret spans 81 to 84, leaving the 16 of padding.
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
    // Below the chrome's width the title box stays at zero instead of turning negative.
    const qreal room = std::max(0.0, width - chromeWidth(withCaret));
    g.titleBox = QRectF(titleLeft, 0, std::min(titleWidth, room), height);
    if (withCaret) {
        const QSizeF caret = ProjectTagItem::caretSize;
        g.caretFrame = QRectF(
            QPointF(g.titleBox.right() + ProjectTagItem::caretSpacing, middle - caret.height() / 2), caret);
    }
    return g;
}

ProjectTagItem::ProjectTagItem(Props props, QWidget* parent)
    : QWidget(parent), m_picture(std::make_unique<ProjectTagPicture>(std::move(props)))
{
    // The hint is the upper limit: a layout may shrink the chip, which truncates the title, but
    // not stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    // Half the line, 1 point, lies outside the widget, so a whole line width of margin is enough
    // room for it.
    const qreal reach = lineWidth;
    ui::layer(this)->setUnderlay(
        {QMarginsF(reach, reach, reach, reach), [this](QPainter& painter) { paintUnderlay(painter); }});
}

// Defined here because the header only forward-declares ProjectTagPicture, and the unique_ptr
// needs the complete type to delete it.
ProjectTagItem::~ProjectTagItem() = default;

const ProjectTagItem::Props& ProjectTagItem::props() const
{
    return m_picture->props();
}

QSize ProjectTagItem::sizeHint() const
{
    return m_picture->sizeHint();
}

// Room for the chrome alone, with the title squeezed to nothing: 38 × 20, or 65 × 24 with the
// caret.
QSize ProjectTagItem::minimumSizeHint() const
{
    return QSize(int(std::ceil(chromeWidth(props().withCaret))), int(chipHeight(props().withCaret)));
}

void ProjectTagItem::paintUnderlay(QPainter& painter)
{
    const bool dark = ui::Theme::appearanceOf(this) == ui::Appearance::dark;
    strokeOutside(painter, m_picture->capsule(width()), m_picture->outlinePen(dark), rect());
}

void ProjectTagItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_picture->paint(painter, width(), ui::Theme::appearanceOf(this) == ui::Appearance::dark);
}

} // namespace kairu
