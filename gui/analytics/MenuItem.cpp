/*
 * Paints one square menu tile and follows whether the pointer is over its glyph. menuItemGeometry
 * works out where the parts go, and both paintEvent and the hit test get it through parts(), so
 * the area that reacts stays in line with what is drawn. A pointer change reaches hoverChanged,
 * which sets the flag at once and animates m_hoverLevel, whose changes repaint the tile. An empty
 * rectangle in the geometry means that its part is not painted.
 */
#include "gui/analytics/MenuItem.h"

#include "app/design/Palette.h"
#include "gui/design/Animations.h"
#include "gui/design/AssetImages.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Icons.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <algorithm>

namespace kairu {

namespace {

// Used both to measure the text and to draw it; if the two styles differed, the text would no
// longer fit its rectangle.
ui::TextStyle captionStyle()
{
    ui::TextStyle style;
    style.size = MenuItem::captionSize;
    style.weight = ui::FontWeight::bold;
    style.lineLimit = 1;
    style.alignment = ui::TextAlignment::center;
    return style;
}

// `color` at `opacity` of its own alpha.
QColor faded(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

} // namespace

MenuItemGeometry menuItemGeometry(const QString& iconName, const QString& compactText,
                                  bool preferTextInsteadOfIcon, bool compact)
{
    const QRectF tile(0, 0, MenuItem::side, MenuItem::side);
    MenuItemGeometry g;
    if (preferTextInsteadOfIcon) {
        const QSizeF text = ui::measureText(compactText, captionStyle());
        // A symbol stands in a square as wide as text of its size would be high.
        const qreal symbolSide = iconName.isEmpty() ? 0 : ui::Icons::boxSide(MenuItem::symbolSize);
        // The gap counts only when there is both a symbol and a text to keep apart.
        const qreal spacing = iconName.isEmpty() || compactText.isEmpty() ? 0 : MenuItem::glyphSpacing;
        // The box is as wide as the wider part, and the narrower one is centred within it.
        const QSizeF glyph(std::max(symbolSide, text.width()), symbolSide + spacing + text.height());
        g.glyph = QRectF(tile.center() - QPointF(glyph.width() / 2, glyph.height() / 2), glyph);
        if (symbolSide > 0)
            g.symbol = QRectF(g.glyph.center().x() - symbolSide / 2, g.glyph.top(), symbolSide, symbolSide);
        if (!compactText.isEmpty())
            g.text = QRectF(g.glyph.center().x() - text.width() / 2, g.glyph.bottom() - text.height(),
                            text.width(), text.height());
    } else {
        const qreal side = compact ? MenuItem::compactIconSide : MenuItem::iconSide;
        g.glyph = QRectF(tile.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        g.icon = g.glyph;
    }
    // The dot's bottom lies this far below the glyph's. A 22-wide icon in the 52 tile spans 15 to
    // 37, so its dot runs from 41 to 45; a compact icon of 8 ends at 30 and has its dot from 34 to
    // 38.
    const qreal offset = preferTextInsteadOfIcon ? MenuItem::textDotOffset : MenuItem::iconDotOffset;
    g.dot = QRectF(g.glyph.center().x() - MenuItem::dotSide / 2,
                   g.glyph.bottom() - MenuItem::dotSide + offset, MenuItem::dotSide, MenuItem::dotSide);
    return g;
}

MenuItem::MenuItem(ui::Animator& animator, bool hovered, const QString& iconName, const QString& compactText,
                   bool isActive, bool preferTextInsteadOfIcon, bool compact, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_iconName(iconName), m_compactText(compactText),
      m_isActive(isActive), m_preferTextInsteadOfIcon(preferTextInsteadOfIcon), m_compact(compact),
      m_hovered(hovered), m_hoverLevel(animator, hovered ? 1.0 : 0.0, [this] { update(); })
{
    setFixedSize(sizeHint());
    setFocusPolicy(Qt::NoFocus);
    m_hover = new ui::Hover(
        this, [this](bool over) { hoverChanged(over); }, hovered);
    // The union is the bounding rectangle of glyph and dot, so the gap between them reacts too:
    // for a 22-wide icon, x 15 to 37 and y 15 to 45. The dot's area counts even while the entry is
    // not active and no dot is drawn.
    m_hover->setHitTest([this](const QPointF& at) {
        const MenuItemGeometry g = parts();
        return g.glyph.united(g.dot).contains(at);
    });
}

MenuItem::~MenuItem()
{
    // A widget closing is left by the pointer; that must not reach the hover state, gone by then.
    delete m_hover;
}

QSize MenuItem::sizeHint() const
{
    return {side, side};
}

MenuItemGeometry MenuItem::parts() const
{
    return menuItemGeometry(m_iconName, m_compactText, m_preferTextInsteadOfIcon, m_compact);
}

// The switch is immediate and leaves the hover level alone, so an entry deselected under the
// pointer shows its hovered tile straight away.
void MenuItem::setActive(bool isActive)
{
    if (isActive == m_isActive)
        return;
    m_isActive = isActive;
    update();
}

void MenuItem::hoverChanged(bool hovered)
{
    m_hovered = hovered;
    newWithAnimation(m_animator.settings(), quickSpring(), [&] { m_hoverLevel.set(hovered ? 1.0 : 0.0); });
}

void MenuItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile = rect();
    if (m_isActive) {
        painter.fillRect(tile, ui::color(DSLightGray(), this));
    } else {
        // The plain tile gives way to the translucent hovered one as the pointer's change moves.
        const double level = std::clamp(m_hoverLevel.value(), 0.0, 1.0);
        // A spring can overshoot, and the clamp above keeps 1 - level from becoming a negative
        // alpha. At level 0.5 the plain tile is laid at half its alpha and the hovered one at 0.4
        // * 0.5 = 0.2 of its own.
        painter.fillRect(tile, faded(ui::color(DSHighlight(), this), 1 - level));
        painter.fillRect(tile, faded(ui::color(DSLightGray(), this), hoveredOpacity * level));
    }

    // Either the icon or the symbol and text are filled in, never both. m_iconName therefore names
    // an asset in one mode and a symbol in the other.
    const MenuItemGeometry g = parts();
    const QColor foreground = ui::color(DSBlack(), this);
    if (!g.symbol.isEmpty())
        ui::Icons::paintSymbol(painter, g.symbol, m_iconName, foreground);
    // The extra 1 of width leaves slack for rounding between measuring and laying out the text.
    if (!g.text.isEmpty())
        ui::TextLayout(m_compactText, captionStyle(), g.text.width() + 1)
            .draw(painter, g.text.topLeft(), foreground);
    if (!g.icon.isEmpty())
        paintTemplateAsset(painter, g.icon, m_iconName, foreground);
    if (m_isActive) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::color(DSDarkGray(), this));
        painter.drawEllipse(g.dot);
    }
}

} // namespace kairu
