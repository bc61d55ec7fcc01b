#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <functional>

class QPainter;

namespace kairu {

// Draws the interface symbol `systemImage` in `box` in `tint`; a name the symbol table lacks draws
// `fallback` instead.
void paintMaybeSystemImage(QPainter& painter, const QRectF& box, const QString& systemImage,
                           const QColor& tint, const std::function<void(QPainter&, const QRectF&)>& fallback);

} // namespace kairu
