#pragma once

#include <QGradientStops>
#include <QPointF>
#include <QSize>
#include <cstdint>
#include <vector>

class QColor;
class QImage;

namespace kairu::ui {

// The pixels of a disc in an image of one size, each with its bearing from the centre and how much of it
// the disc covers, worked out once: a frame that fills a sector of the disc (the running dial's pie, once
// a second) then needs no trigonometry. In the image's own pixels.
class DiscPixels
{
public:
    DiscPixels(const QSize& imageSize, const QPointF& centre, double radius);

    bool isFor(const QSize& imageSize, const QPointF& centre, double radius) const;

    // ui::fillConicalSector on an image of this size: the whole disc filled with `disc` (transparent for
    // none), then the disc cut to the sector from 12 o'clock over `sweepDegrees` (clockwise; negative
    // counter-clockwise; 360 or more the whole disc) filled with `under` and then with the conical gradient
    // of `stops` running clockwise from `gradientStartDegrees`.
    void fillConicalSector(QImage& image, const QColor& disc, double sweepDegrees, const QColor& under,
                           const QGradientStops& stops, double gradientStartDegrees) const;

private:
    struct Row
    {
        int y = 0;
        int left = 0;
        int right = -1;
        size_t first = 0; // index of (left, y) in the tables
    };

    QSize m_size;
    QPointF m_centre;
    double m_radius = 0;
    std::vector<Row> m_rows;
    std::vector<std::uint16_t> m_bearing; // clockwise from 12 o'clock, in 1/65536 of a turn
    std::vector<std::uint8_t> m_cover;    // 0…255
};

} // namespace kairu::ui
