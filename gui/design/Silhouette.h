#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <functional>

class QPainter;

namespace kairu {

// The blurred shape of a picture in one colour: a text's shadow, a label's glow.
struct Silhouette
{
    QImage image;    // at the painter's pixel ratio
    QPointF topLeft; // where it is drawn, in the picture's coordinates
};

// Everything `draw` paints inside `box`, filled with `color` and blurred with the toolkit's `blurRadius`.
Silhouette blurredSilhouette(const QRectF& box, qreal blurRadius, qreal pixelRatio, const QColor& color,
                             const std::function<void(QPainter&)>& draw);
// How far a blur of `blurRadius` spreads the picture past its box.
qreal silhouetteReach(qreal blurRadius);

void paintSilhouette(QPainter& painter, const Silhouette& silhouette);

} // namespace kairu
