#include "gui/design/AnalyticsButton.h"

#include "app/design/ButtonHeight.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/Boxes.h"
#include "gui/design/MaybeSystemImage.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

constexpr qreal chevronFontSize = CONSTANT::FONT_SIZE::BASE;

// Before and after the caption: the balancing frame, a spacer and two gaps; mirrored by spacer, gaps and
// chevron on the right.
constexpr qreal chevronSide = AnalyticsButton::chevronWidth + AnalyticsButton::spacing +
                              AnalyticsButton::minimumSpacer + AnalyticsButton::spacing;

BackgroundShapeParams outlinedCard()
{
    return {DSCard(), CONSTANT::CORNER_RADIUS::SM, BorderStroke{DSInput(), 1}};
}

} // namespace

qreal analyticsButtonContentWidth(qreal titleWidth, bool renderChevron)
{
    return titleWidth + 2 * (renderChevron ? chevronSide : AnalyticsButton::titlePadding);
}

AnalyticsButtonGeometry analyticsButtonGeometry(const QSizeF& size, qreal titleWidth, bool renderChevron)
{
    const QRectF frame(QPointF(0, 0), size);
    const qreal side = renderChevron ? chevronSide : AnalyticsButton::titlePadding;
    const qreal room = std::max(0.0, size.width() - 2 * side);
    AnalyticsButtonGeometry g;
    // The spacers take any further width in equal shares, so the caption stays in the middle.
    g.titleBox = centredIn(frame, QSizeF(std::min(titleWidth, room), size.height()));
    if (renderChevron)
        g.chevronBox = QRectF(size.width() - AnalyticsButton::chevronWidth, 0, AnalyticsButton::chevronWidth,
                              size.height());
    return g;
}

AnalyticsButton::AnalyticsButton(ui::Animator& animator, Props props, QWidget* parent)
    : Actionable(animator, props.action, outlinedCard(), Variant::Button, nullptr, parent),
      m_props(std::move(props))
{
    if (m_props.width) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    } else {
        // With the chevron and no width the button spreads over all it is offered.
        setSizePolicy(m_props.renderChevron ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                      QSizePolicy::Fixed);
    }
}

ui::TextStyle AnalyticsButton::titleStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::LG;
    style.color = DSBlack();
    style.lineLimit = 1;
    return style;
}

void AnalyticsButton::setTitle(const QString& title)
{
    if (m_props.title == title)
        return;
    m_props.title = title;
    updateGeometry();
    update();
}

QString AnalyticsButton::titleText() const
{
    return localizedString(m_props.title);
}

QSize AnalyticsButton::sizeHint() const
{
    const qreal width = m_props.width.value_or(analyticsButtonContentWidth(
        ui::measureText(titleText(), titleStyle()).width(), m_props.renderChevron));
    return QSize(int(std::ceil(width)), int(BUTTON_HEIGHT));
}

QSize AnalyticsButton::minimumSizeHint() const
{
    return sizeHint();
}

void AnalyticsButton::paintContent(QPainter& painter)
{
    const QString title = titleText();
    const ui::TextStyle style = titleStyle();
    const AnalyticsButtonGeometry g =
        analyticsButtonGeometry(size(), ui::measureText(title, style).width(), m_props.renderChevron);
    const ui::TextLayout text(title, style, g.titleBox.width());
    text.draw(painter, centredIn(g.titleBox, text.size()).topLeft(), ui::color(style.color, this));
    if (m_props.renderChevron)
        paintSystemImage(painter, g.chevronBox, QStringLiteral("chevron.up.chevron.down"), chevronFontSize,
                         ui::color(DSGray(), this));
}

} // namespace kairu
