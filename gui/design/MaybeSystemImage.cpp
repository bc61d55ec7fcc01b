/*
 * Paints named symbols, with a lookup in the symbol table deciding between the symbol and a
 * fallback; `paintSystemImage` adds the sizing from a font size and goes through the same path.
 */
#include "gui/design/MaybeSystemImage.h"

#include "gui/design/Boxes.h"
#include "platform/ui/Icons.h"

namespace kairu {

void paintMaybeSystemImage(QPainter& painter, const QRectF& box, const QString& systemImage,
                           const QColor& tint, const std::function<void(QPainter&, const QRectF&)>& fallback)
{
    if (ui::Icons::symbolFile(systemImage).isEmpty()) {
        // The fallback may be an empty function, and calling one would throw.
        if (fallback)
            fallback(painter, box);
        return;
    }
    ui::Icons::paintSymbol(painter, box, systemImage, tint);
}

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
    // The empty fallback is what makes an unknown name paint nothing.
    paintMaybeSystemImage(painter, symbolBox(frame, fontSize), name, color, {});
}

} // namespace kairu
