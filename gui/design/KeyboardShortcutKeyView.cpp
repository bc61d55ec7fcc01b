/*
 * Draws one shortcut key as a fixed-size cap with a centred label, or as a bare label for "+". The
 * variant decides both the text and whether there is a cap; capSize() turns that into the size
 * hint, and painting fills whatever rectangle results. The outline is drawn in two passes, an
 * underlay outside the widget's edge and a stroke inside it, which must share pen and corner
 * radius to meet as one line.
 */
#include "gui/design/KeyboardShortcutKeyView.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/design/BackgroundShape.h"
#include "gui/design/Boxes.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

using Kind = KeyboardShortcutKeyView::Variant::Kind;

// The one place that sets the raw text; a variant made straight from Kind::Raw has an empty label.
KeyboardShortcutKeyView::Variant KeyboardShortcutKeyView::Variant::Raw(QString text)
{
    Variant variant(Kind::Raw);
    variant.m_raw = std::move(text);
    return variant;
}

// Each kind returns from the switch, so the empty string at the end is reached only by a value
// outside the enum.
QString KeyboardShortcutKeyView::Variant::id() const
{
    switch (m_kind) {
    case Kind::Raw:
        return m_raw.toUpper();
    case Kind::Command:
        return QStringLiteral("Ctrl");
    case Kind::Shift:
        return QStringLiteral("Shift");
    case Kind::Opt:
        return QStringLiteral("Alt");
    case Kind::Ctrl:
        return QStringLiteral("Super");
    case Kind::Return:
        return QStringLiteral("Return \u21A9");
    case Kind::Esc:
        return QStringLiteral("Esc");
    case Kind::Plus:
        return QStringLiteral("+");
    case Kind::Left:
        return QStringLiteral("\u2190");
    case Kind::Right:
        return QStringLiteral("\u2192");
    case Kind::Up:
        return QStringLiteral("\u2191");
    case Kind::Down:
        return QStringLiteral("\u2193");
    }
    return {};
}

// Measuring and painting both take their style from here, so the label drawn is the label the cap
// was sized for.
ui::TextStyle KeyboardShortcutKeyView::labelStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::SM;
    style.weight = ui::FontWeight::bold;
    style.color = DSDarkGray();
    style.lineLimit = 1;
    return style;
}

// A label 10 wide and 16 high gives 10 + 12 = 22, raised to the minimum of 28, by 16 + 8 = 24; one
// 40 wide gives 52 by 24.
QSizeF KeyboardShortcutKeyView::capSize(const Variant& variant)
{
    const QSizeF label = ui::measureText(variant.id(), labelStyle());
    if (variant.kind() == Kind::Plus)
        return label;
    return QSizeF(std::max(minimumWidth, label.width() + 2 * horizontalPadding),
                  label.height() + 2 * verticalPadding);
}

KeyboardShortcutKeyView::KeyboardShortcutKeyView(Variant variant, QWidget* parent)
    : QWidget(parent), m_variant(std::move(variant))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The outline straddles the cap's edge; its outer half is painted beneath, past the edge.
    const qreal reach = outlineWidth;
    ui::layer(this)->setUnderlay(
        {QMarginsF(reach, reach, reach, reach), [this](QPainter& painter) { paintUnderlay(painter); }});
}

// A new label can change the cap's width, so the layout has to ask for the size again before the
// repaint looks right.
void KeyboardShortcutKeyView::setVariant(Variant variant)
{
    m_variant = std::move(variant);
    updateGeometry();
    update();
}

QSize KeyboardShortcutKeyView::sizeHint() const
{
    // Fractions are rounded up, as rounding down could cut the label: 30.2 becomes 31.
    const QSizeF size = capSize(m_variant);
    return QSize(int(std::ceil(size.width())), int(std::ceil(size.height())));
}

void KeyboardShortcutKeyView::paintUnderlay(QPainter& painter)
{
    if (!hasCap())
        return;
    const QPen pen(ui::color(DSLightGray(), this), outlineWidth);
    strokeOutside(painter, ui::continuousRoundedRect(QRectF(rect()), CONSTANT::CORNER_RADIUS::SM), pen,
                  QRectF(rect()));
}

void KeyboardShortcutKeyView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    if (hasCap()) {
        const QPainterPath cap = ui::continuousRoundedRect(frame, CONSTANT::CORNER_RADIUS::SM);
        // The fill comes first, or it would cover the inner half of the outline. The outer half of
        // this stroke is clipped at the widget's edge and comes from paintUnderlay().
        painter.fillPath(cap, ui::color(DSWhite(), this));
        painter.strokePath(cap, QPen(ui::color(DSLightGray(), this), outlineWidth));
    }
    const ui::TextStyle style = labelStyle();
    const ui::TextLayout label(m_variant.id(), style);
    label.draw(painter, centredIn(frame, label.size()).topLeft(), ui::color(style.color, this));
}

} // namespace kairu
