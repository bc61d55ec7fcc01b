#include "gui/design/MaybeSystemImage.h"

#include "platform/ui/Icons.h"

namespace kairu {

void paintMaybeSystemImage(QPainter& painter, const QRectF& box, const QString& systemImage,
                           const QColor& tint, const std::function<void(QPainter&, const QRectF&)>& fallback)
{
    if (ui::Icons::symbolFile(systemImage).isEmpty()) {
        if (fallback)
            fallback(painter, box);
        return;
    }
    ui::Icons::paintSymbol(painter, box, systemImage, tint);
}

} // namespace kairu
