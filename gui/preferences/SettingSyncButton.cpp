/*
 * Paints the face of the sync button and handles no clicks itself; SettingSyncStatus adds those
 * from outside.
 */
#include "gui/preferences/SettingSyncButton.h"

#include "app/design/Palette.h"
#include "gui/design/Disc.h"
#include "platform/ui/TextStyle.h"
#include "platform/ui/Theme.h"

#include <QPainter>

namespace kairu {

SettingSyncButton::SettingSyncButton(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("settingSyncButton"));
    setFixedSize(sizeHint());
}

void SettingSyncButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // paintDisc returns the rectangle it gives the disc, and the glyph is centred in that rather
    // than in the widget.
    const QRectF disc = paintDisc(painter, QRectF(rect()), diameter, ui::color(DSAccent(), this));
    ui::TextStyle glyphStyle;
    glyphStyle.size = glyphSize;
    painter.setFont(glyphStyle.font());
    painter.setPen(ui::color(DSAccentForeground(), this));
    painter.drawText(disc, Qt::AlignCenter, glyph);
}

} // namespace kairu
