#pragma once

#include <QGradientStops>
#include <QtGlobal>

class QWidget;

namespace kairu {

// The fade every scrolling list shows: transparent at the very top and bottom, opaque from 3 % in.
QGradientStops scrollFadeStops();
// Fades the top and bottom 3 % of `widget`'s height to transparent. Screens pass different strengths, but
// every one of them shows the same fixed fade, so `strength` does not enter the mask.
void maskScrollView(QWidget* widget, qreal strength = 60);

// The fraction of a length `b` at which its first `a` points end, kept between 0.01 and 0.99; 0.01 when `a`
// is longer than `b`.
qreal start(qreal a, qreal b);
// The fraction of a length `b` at which its last `a` points begin, kept between 0.01 and 0.99; 0.99 when `a`
// is longer than `b`.
qreal end(qreal a, qreal b);

} // namespace kairu
