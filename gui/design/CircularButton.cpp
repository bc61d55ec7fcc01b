/*
 * Lays out and paints a round button with a text, an asset image or a symbol in its middle.
 * circularGlyphGeometry works in disc coordinates that start at (0, 0) and needs no widget.
 * paintContent shifts the painter so that these coordinates land in the middle of the widget, then
 * draws the glyph into the computed box. The disc's colour and corner radius go to Actionable as
 * background parameters, so paintContent draws the glyph alone.
 */
#include "gui/design/CircularButton.h"

#include "gui/design/AssetImages.h"
#include "gui/design/Boxes.h"
#include "gui/design/MaybeSystemImage.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

namespace {

ui::TextStyle glyphTextStyle(qreal radius)
{
    ui::TextStyle style;
    style.size = radius * CircularButton::textFraction;
    style.weight = ui::FontWeight::heavy;
    return style;
}

BackgroundShapeParams discBackground(const CircularButton::Payload& payload)
{
    // A corner radius equal to the side makes the rounded square a disc.
    return {payload.color, payload.radius, std::nullopt};
}

} // namespace

// With a radius of 40, text is sized 14 and an image gets a 20-point square.
CircularGlyphGeometry circularGlyphGeometry(const CircularButton::Variant& variant, qreal radius)
{
    CircularGlyphGeometry g;
    g.disc = QRectF(0, 0, radius, radius);
    // Each branch is compiled only for its own glyph type, as the types share no common members.
    // The last branch takes whatever is neither text nor image, so a new alternative would land
    // there.
    std::visit(
        [&](const auto& glyph) {
            using Glyph = std::decay_t<decltype(glyph)>;
            if constexpr (std::is_same_v<Glyph, CircularButton::Text>) {
                const ui::TextStyle style = glyphTextStyle(radius);
                g.fontSize = style.size;
                g.glyphBox = centredIn(g.disc, ui::measureText(glyph.text, style));
            } else if constexpr (std::is_same_v<Glyph, CircularButton::ImageName>) {
                g.glyphBox = centredSquare(g.disc, radius * CircularButton::imageFraction);
                // The shift is in points and does not scale with the radius.
                if (glyph.name == u"play")
                    g.glyphBox.translate(CircularButton::playGlyphOffset, 0);
            } else {
                g.fontSize = radius * glyph.fraction;
                g.glyphBox = symbolBox(g.disc, g.fontSize);
            }
        },
        variant);
    return g;
}

// The base is initialised before m_payload, so it reads the action and the colour before the move
// empties `payload`.
CircularButton::CircularButton(ui::Animator& animator, Payload payload, QWidget* parent)
    : Actionable(animator, payload.action, discBackground(payload), Actionable::Variant::Button, nullptr,
                 parent),
      m_payload(std::move(payload))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CircularButton::sizeHint() const
{
    return squareHint(m_payload.radius);
}

// With a radius of 40 in a widget of 100 by 60, the origin moves to (30, 10).
void CircularButton::paintContent(QPainter& painter)
{
    const CircularGlyphGeometry g = circularGlyphGeometry(m_payload.variant, m_payload.radius);
    // The disc is the widget; a widget given more room keeps the glyph in its middle.
    painter.translate(QPointF(width() - m_payload.radius, height() - m_payload.radius) / 2);
    std::visit(
        [&](const auto& glyph) {
            using Glyph = std::decay_t<decltype(glyph)>;
            if constexpr (std::is_same_v<Glyph, CircularButton::Text>) {
                // Uses the style the geometry measured with; another one would make the text miss
                // its box.
                ui::TextLayout(glyph.text, glyphTextStyle(m_payload.radius))
                    .draw(painter, g.glyphBox.topLeft(), ui::color(glyph.color, this));
            } else if constexpr (std::is_same_v<Glyph, CircularButton::ImageName>) {
                paintTemplateAsset(painter, g.glyphBox, glyph.name, ui::color(glyph.tint, this));
            } else {
                paintSystemImage(painter, g.glyphBox, glyph.name, g.fontSize, ui::color(glyph.tint, this));
            }
        },
        m_payload.variant);
}

} // namespace kairu
