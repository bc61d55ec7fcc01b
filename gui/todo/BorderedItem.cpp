/*
 * Draws a text inside a rounded outline in a widget sized to fit both. Measuring, the size hint
 * and painting all go through frameSize() and textStyle(), so a change to the style or padding
 * reaches layout and drawing together.
 */
#include "gui/todo/BorderedItem.h"

#include "app/design/Constant.h"
#include "app/design/Palette.h"
#include "gui/design/Boxes.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QPen>
#include <cmath>

namespace kairu {

BorderedItem::BorderedItem(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void BorderedItem::setText(const QString& text)
{
    if (text == m_text)
        return;
    // Compared before m_text is overwritten, since both texts are needed. Going from "12:34" to
    // "12:35" keeps the width thanks to the even-width digits, so only a repaint follows.
    const bool resized = frameSize(text) != frameSize(m_text);
    m_text = text;
    if (resized)
        updateGeometry();
    update();
}

ui::TextStyle BorderedItem::textStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XS;
    style.weight = ui::FontWeight::bold;
    style.color = DSGray();
    style.monospacedDigits = true;
    style.lineLimit = 1;
    return style;
}

QSizeF BorderedItem::frameSize(const QString& text)
{
    const QSizeF measured = ui::TextLayout(text, textStyle()).size();
    return {measured.width() + 2 * paddingHorizontal, measured.height() + 2 * paddingVertical};
}

QSize BorderedItem::sizeHint() const
{
    const QSizeF frame = frameSize(m_text);
    // Rounded up so that no fraction is cut off: a text of 30.4 by 12 gives a frame of 38.4 by 16
    // and a hint of 41 by 18.
    return {int(std::ceil(frame.width() + 2 * reach)), int(std::ceil(frame.height() + 2 * reach))};
}

void BorderedItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centring shares out the space that rounding up added.
    const QRectF frame = centredIn(QRectF(rect()), frameSize(m_text));
    const ui::TextLayout layout(m_text, textStyle(), frame.width() - 2 * paddingHorizontal);
    layout.draw(painter, frame.topLeft() + QPointF(paddingHorizontal, paddingVertical),
                ui::color(textStyle().color, this));
    QPen pen(ui::color(DSLightGray(), this), lineWidth);
    pen.setMiterLimit(10);
    painter.strokePath(ui::continuousRoundedRect(frame, cornerRadius), pen);
}

} // namespace kairu
