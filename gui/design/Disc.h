#pragma once

#include <QRectF>

class QColor;
class QPainter;

namespace kairu {

// Fills a disc `side` points across centred in `frame` and returns where it lies.
QRectF paintDisc(QPainter& painter, const QRectF& frame, qreal side, const QColor& color);

} // namespace kairu
