/*
 * Sizes and paints a label from the same constants, text lookup and text style, so a change to one
 * calculation has to be made in the other too. The text is looked up at each measuring and each
 * painting instead of being stored as a string. The fixed size policy makes layouts hold the
 * widget at its size hint.
 */
#include "gui/timeline/SmallPill.h"

#include "app/design/Palette.h"
#include "gui/design/AssetImages.h"
#include "platform/ui/Paint.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <cmath>

namespace kairu {

SmallPill::SmallPill(LocalizedKey text, std::optional<QString> leftIcon, QWidget* parent)
    : QWidget(parent), m_text(std::move(text)), m_leftIcon(std::move(leftIcon))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ui::TextStyle SmallPill::textStyle()
{
    ui::TextStyle style;
    style.size = 11;
    style.weight = ui::FontWeight::bold;
    style.color = DSAccentForeground();
    style.lineLimit = 1;
    return style;
}

QSize SmallPill::sizeHint() const
{
    // An icon adds 12 plus 8 of spacing, and the padding adds 16 on each side: a text 40.3 wide
    // with an icon gives 92.3, rounded up to 93 so the text is not cut off.
    const QSizeF text = ui::measureText(displayedText(), textStyle());
    const qreal icon = m_leftIcon ? iconHeight + spacing : 0;
    const qreal height = std::max(text.height(), m_leftIcon ? iconHeight : 0.0) + 2 * verticalPadding;
    return QSize(int(std::ceil(icon + text.width() + 2 * horizontalPadding)), int(std::ceil(height)));
}

void SmallPill::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    ui::fillRoundedRect(painter, box, cornerRadius, ui::color(DSAccent(), this));
    const QColor foreground = ui::color(DSAccentForeground(), this);
    qreal x = horizontalPadding;
    if (m_leftIcon) {
        paintTemplateAsset(painter, QRectF(x, (box.height() - iconHeight) / 2, iconHeight, iconHeight),
                           *m_leftIcon, foreground);
        x += iconHeight + spacing;
    }
    const ui::TextLayout text(displayedText(), textStyle());
    text.draw(painter, QPointF(x, (box.height() - text.size().height()) / 2), foreground);
}

} // namespace kairu
