/*
 * Paints the tick by hand in a strip that the layout's left margin keeps free, and leaves the text
 * to a child widget.
 */
#include "gui/preferences/Checkmark.h"

#include "app/design/Palette.h"
#include "gui/design/AssetImages.h"
#include "platform/ui/Text.h"
#include "platform/ui/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kairu {

Checkmark::Checkmark(const DisplayText& text, QWidget* parent) : QWidget(parent)
{
    ui::TextStyle style;
    style.color = DSBlack();
    style.fixedSizeVertical = true;
    m_text = new ui::Text(text.text(), style, this);
    m_text->setVisible(!text.isEmpty());
    // With a text the left margin is 17 + 8 = 25, without one just 17.
    auto* row = new QHBoxLayout(this);
    // The tick takes the leading square; the text follows it at the row's spacing.
    row->setContentsMargins(side + (text.isEmpty() ? 0 : spacing), 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(m_text, 1, Qt::AlignVCenter);
    // Keeps room for the whole tick when the text is empty.
    setMinimumSize(side, side);
}

// Centred on the full height: 40 gives y = (40 - 17) / 2.0 = 11.5, the half kept by the floating
// division.
QRectF Checkmark::checkRect() const
{
    return QRectF(0, (height() - side) / 2.0, side, side);
}

void Checkmark::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintTemplateAsset(painter, checkRect(), QStringLiteral("check"), ui::color(DSGreen(), this));
}

} // namespace kairu
