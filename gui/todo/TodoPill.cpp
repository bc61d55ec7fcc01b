/*
 * Measures and paints a single line of text with one shared style, so the size asked for and the
 * text drawn agree. A change of text asks the layout for a new size and then repaints.
 */
#include "gui/todo/TodoPill.h"

#include "app/design/Constant.h"
#include "app/model/project/NamedColors.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

TodoPill::TodoPill(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TodoPill::setText(const QString& text)
{
    // The same text again costs neither a layout pass nor a repaint.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

ui::TextStyle TodoPill::textStyle()
{
    ui::TextStyle style;
    style.size = CONSTANT::FONT_SIZE::XS;
    style.weight = ui::FontWeight::bold;
    style.color = ui::NamedColor::fixed(Qt::white);
    style.lineLimit = 1;
    return style;
}

QSize TodoPill::sizeHint() const
{
    const QSizeF text = ui::TextLayout(m_text, textStyle()).size();
    // Rounded up, because a dropped fraction would leave less room than the text measures: 30.2
    // wide becomes 42.2 with both paddings, hence 43.
    return {int(std::ceil(text.width() + 2 * paddingHorizontal)),
            int(std::ceil(text.height() + 2 * paddingVertical))};
}

void TodoPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(ui::continuousRoundedRect(QRectF(rect()), cornerRadius), ui::color(DSGray(), this));
    const ui::TextLayout text(m_text, textStyle(), width() - 2 * paddingHorizontal);
    text.draw(painter, QPointF(paddingHorizontal, (height() - text.size().height()) / 2),
              ui::color(textStyle().color, this));
}

} // namespace kairu
