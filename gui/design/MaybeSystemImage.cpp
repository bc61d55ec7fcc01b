#include "gui/design/MaybeSystemImage.h"

#include "gui/design/Boxes.h"
#include "platform/ui/Icons.h"

namespace kairu {

MaybeSystemImage::MaybeSystemImage(const QString& systemImage, const ui::TextStyle& style, QWidget* parent)
    : ui::Symbol(systemImage, style, parent)
{
}

QRectF symbolBox(const QRectF& frame, qreal fontSize)
{
    return centredSquare(frame, ui::Icons::boxSide(fontSize));
}

void paintSystemImage(QPainter& painter, const QRectF& frame, const QString& name, qreal fontSize,
                      const QColor& color)
{
    ui::Icons::paintSymbol(painter, symbolBox(frame, fontSize), name, color);
}

} // namespace kairu
