#pragma once

#include <QImage>
#include <QRectF>
#include <functional>

class QPainter;

namespace kairu {

// A still chart's picture, painted once into an image and kept while its size, pixel ratio and look stay,
// so a repaint only copies pixels. Where the image's pixels would not land where painting would put them
// (a turned or scaled painter, a fraction of a pixel, an opacity), the chart is painted directly.
class ChartLayer
{
public:
    // `look`: whatever else the picture depends on, such as the appearance. `paintContent` paints the chart
    // at `bounds` of the painter it is given.
    void paint(QPainter& painter, const QRectF& bounds, int look,
               const std::function<void(QPainter&)>& paintContent);
    // For a chart whose figures changed.
    void invalidate() { m_image = QImage(); }

private:
    QSizeF m_size;
    double m_pixelRatio = 0;
    int m_look = 0;
    QImage m_image;
};

} // namespace kairu
