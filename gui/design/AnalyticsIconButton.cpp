#include "gui/design/AnalyticsIconButton.h"

#include "app/design/ButtonHeight.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/design/Boxes.h"
#include "gui/design/MaybeSystemImage.h"
#include "platform/ui/Theme.h"

namespace kairu {

AnalyticsIconButton::Variant AnalyticsIconButton::Variant::custom(const QString& systemImage)
{
    Variant variant(Custom);
    variant.customName = systemImage;
    return variant;
}

QString AnalyticsIconButton::Variant::systemImage() const
{
    switch (kind) {
    case Custom:
        return customName;
    case ChevronLeft:
        return QStringLiteral("chevron.left");
    case ChevronRight:
        return QStringLiteral("chevron.right");
    case ChevronDown:
        return QStringLiteral("chevron.down");
    case X:
        return QStringLiteral("xmark");
    case Menu:
        return QStringLiteral("line.3.horizontal");
    case Share:
        return QStringLiteral("square.and.arrow.up");
    case Slider:
        return QStringLiteral("slider.horizontal.3");
    }
    return customName;
}

BackgroundShapeParams AnalyticsIconButton::squareBackground(bool isWhite)
{
    const Colors c = colors(isWhite);
    return {c.background, CONSTANT::CORNER_RADIUS::SM, c.outline};
}

AnalyticsIconButton::Colors AnalyticsIconButton::colors(bool isWhite)
{
    if (!isWhite)
        return {DSBlack(), DSCard(), BorderStroke{DSInput(), 1}};
    const ui::NamedColor halfWhite = ui::NamedColor::fixed(Qt::white).withOpacity(0.5);
    return {halfWhite, ui::NamedColor::fixed(Qt::transparent), BorderStroke{halfWhite, 1}};
}

AnalyticsIconButton::AnalyticsIconButton(ui::Animator& animator, Props props, QWidget* parent)
    : Actionable(animator, props.action, squareBackground(props.isWhite), Actionable::Variant::Button,
                 nullptr, parent),
      m_props(std::move(props))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AnalyticsIconButton::setVariant(const Variant& variant)
{
    m_props.variant = variant;
    update();
}

QSize AnalyticsIconButton::sizeHint() const
{
    return squareHint(BUTTON_HEIGHT);
}

void AnalyticsIconButton::paintContent(QPainter& painter)
{
    paintSystemImage(painter, rect(), m_props.variant.systemImage(), CONSTANT::FONT_SIZE::LG,
                     ui::color(colors(m_props.isWhite).symbol, this));
}

} // namespace kairu
