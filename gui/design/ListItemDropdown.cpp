/*
 * Draws a centred label over a highlight whose opacity follows the pointer. The hover helper
 * reports to `setHovered`, which animates `m_highlight`; each change of that value asks for a
 * repaint, and `paintEvent` multiplies it into the highlight colour. Positions come from a
 * function of sizes alone, which `parts` feeds with the current widget and text size.
 */
#include "gui/design/ListItemDropdown.h"

#include "app/design/ButtonHeight.h"
#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "app/model/Localization.h"
#include "gui/design/Animations.h"
#include "platform/ui/Hover.h"
#include "platform/ui/Paint.h"
#include "platform/ui/Pressable.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

namespace {

constexpr double hoverFade = 0.15;

ui::TextStyle labelStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::LG;
    style.weight = ui::FontWeight::regular;
    style.color = DSBlack();
    style.alignment = ui::TextAlignment::center;
    return style;
}

} // namespace

ListItemDropdownGeometry listItemDropdownGeometry(const QSizeF& box, const QSizeF& label)
{
    ListItemDropdownGeometry g;
    // A box of 200 by 40 puts the 28 high highlight at y = 6, and a label of 60 by 16 at (70, 12),
    // both sharing the centre (100, 20).
    g.highlight = QRectF(0, (box.height() - BUTTON_HEIGHT) / 2, box.width(), BUTTON_HEIGHT);
    g.label = QRectF(g.highlight.center() - QPointF(label.width(), label.height()) / 2, label);
    g.hitArea = QRectF(QPointF(), box);
    return g;
}

ListItemDropdown::ListItemDropdown(ui::Animator& animator, const QString& labelKey,
                                   std::function<void()> action, bool hovered, QWidget* parent)
    : QWidget(parent), m_animator(animator), m_label(localizedString(labelKey)), m_hovered(hovered),
      m_highlight(animator, hovered ? 1 : 0, [this] { update(); })
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    new ui::Hover(
        this, [this](bool over) { setHovered(over); }, hovered);
    new ui::Pressable(this, std::move(action));
}

void ListItemDropdown::setHovered(bool hovered)
{
    // The flag flips at once while the opacity still runs towards it, so the two can disagree
    // during the fade.
    m_hovered = hovered;
    newWithAnimation(m_animator.settings(), ui::Anim::easeInOut(hoverFade),
                     [this, hovered] { m_highlight.set(hovered ? 1 : 0); });
}

ListItemDropdownGeometry ListItemDropdown::parts() const
{
    // The text is measured within the row's present width, whereas `sizeHint` asks for its natural
    // width.
    const ui::TextLayout layout(m_label, labelStyle(), width(), BUTTON_HEIGHT);
    return listItemDropdownGeometry(QSizeF(size()), layout.size());
}

QSize ListItemDropdown::sizeHint() const
{
    const QSizeF label = ui::measureText(m_label, labelStyle());
    // Rounded up, so that a fractional text width isn't cut short by a pixel.
    return QSize(int(std::ceil(label.width())), int(BUTTON_HEIGHT));
}

void ListItemDropdown::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ListItemDropdownGeometry g = parts();
    if (m_highlight.value() > 0) {
        QColor highlight = ui::color(DSHighlight(), this);
        // Scales the colour's own alpha instead of replacing it: a highlight of alpha 0.2 shows at
        // 0.1 halfway through the fade.
        highlight.setAlphaF(float(highlight.alphaF() * m_highlight.value()));
        ui::fillRoundedRect(painter, g.highlight, CONSTANT::CORNER_RADIUS::MD, highlight);
    }
    const ui::TextLayout layout(m_label, labelStyle(), g.label.width(), BUTTON_HEIGHT);
    layout.draw(painter, g.label.topLeft(), ui::color(labelStyle().color, this));
}

} // namespace kairu
