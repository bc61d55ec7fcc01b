/*
 * Draws a one-line caption centred on a capsule whose colour follows the button's type and the
 * theme's accent. The background is passed to Actionable as shape parameters, while this class
 * measures and paints the caption itself. Changes of type, size or accent all go through one
 * restyle step, which renews the background, the size hint and the picture together.
 */
#include "gui/design/SmallButton.h"

#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/Boxes.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {
BackgroundShapeParams capsule(SmallButtonType type, const ui::NamedColor& activeColor)
{
    return {SmallButton::buttonBackground(type, activeColor), CONSTANT::BUTTON::CORNER_RADIUS, std::nullopt};
}
} // namespace

qreal SmallButton::padding(SizeVariant size)
{
    return size == SizeVariant::base ? 20 : 12;
}

qreal SmallButton::height(SizeVariant size)
{
    return size == SizeVariant::base ? 36 : 32;
}

ui::NamedColor SmallButton::buttonBackground(SmallButtonType type, const ui::NamedColor& activeColor)
{
    switch (type) {
    case SmallButtonType::Primary:
        return activeColor;
    case SmallButtonType::Secondary:
        return DSGray();
    // Naked shares the final return, so it still has a shape, only a transparent one.
    case SmallButtonType::Naked:
        break;
    }
    return ui::NamedColor::fixed(Qt::transparent);
}

ui::TextStyle SmallButton::captionStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::BASE;
    style.weight = ui::FontWeight::bold;
    style.color = ui::NamedColor::fixed(Qt::white).withOpacity(0.95);
    style.lineLimit = 1;
    return style;
}

// The base is initialised before the members, so props.action and props.type are read before props
// is moved into m_props.
SmallButton::SmallButton(ui::Animator& animator, const AppTheme& theme, Props props, QWidget* parent)
    : Actionable(animator, props.action, capsule(props.type, theme.activeColor()), Variant::Button, nullptr,
                 parent),
      m_theme(theme), m_props(std::move(props))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(&theme, &AppTheme::activeColorChanged, this, [this] { restyle(); });
}

void SmallButton::restyle()
{
    // The capsule is built from the type and accent of the moment, so a change in either needs new
    // parameters.
    setParams(capsule(m_props.type, m_theme.activeColor()));
    updateGeometry();
    update();
}

void SmallButton::setType(SmallButtonType type)
{
    m_props.type = type;
    restyle();
}

void SmallButton::setSize(SizeVariant size)
{
    m_props.size = size;
    restyle();
}

QString SmallButton::caption() const
{
    return localizedString(m_props.text);
}

QSize SmallButton::sizeHint() const
{
    // Rounded up so the caption is not squeezed: 50.3 wide at base size gives 50.3 + 40 = 90.3, so
    // 91.
    const qreal width = ui::measureText(caption(), captionStyle()).width() + 2 * padding(m_props.size);
    return QSize(int(std::ceil(width)), int(height(m_props.size)));
}

void SmallButton::paintContent(QPainter& painter)
{
    const ui::TextLayout text(caption(), captionStyle());
    const QRectF box = centredIn(rect(), text.size());
    text.draw(painter, box.topLeft(), ui::color(captionStyle().color, this));
}

} // namespace kairu
