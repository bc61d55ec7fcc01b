#pragma once

#include <QGradientStops>

class QColor;
class QImage;
class QPointF;
class QTransform;

// Two fills that QPainter would hand, span batch by span batch, to Qt's shared thread pool and wait for:
// a gradient over an antialiased shape and an image drawn turned. For a face repainted once a second that
// wakes the pool's worker and the GUI thread dozens of times a second. These draw the same pixels in one
// loop on the calling thread. Everything is in the image's own pixels (no device pixel ratio); the image
// is premultiplied ARGB32 and the drawing goes over what it holds (source-over).
namespace kairu::ui {

// A disc about `centre` with `radius` filled with `disc` (transparent for none); over it the disc cut to
// the sector from 12 o'clock over `sweepDegrees` (clockwise; negative runs counter-clockwise; 360 or more
// is the whole disc, 0 nothing), filled first with `under` and then with a conical gradient of `stops` that
// runs clockwise from `gradientStartDegrees`: the same as filling the disc's path and then the sector's
// path with each brush (ui::conicalGradient), edges antialiased.
void fillConicalSector(QImage& image, const QPointF& centre, double radius, const QColor& disc,
                       double sweepDegrees, const QColor& under, const QGradientStops& stops,
                       double gradientStartDegrees);

// `source` (premultiplied ARGB32) drawn with `transform` from its pixels onto the image's, sampled
// bilinearly; meant for turns and moves, not for scaling.
void drawTransformedImage(QImage& image, const QImage& source, const QTransform& transform);

} // namespace kairu::ui
