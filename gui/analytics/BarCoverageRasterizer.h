#pragma once

#include <QList>
#include <QPoint>
#include <QRectF>
#include <QRgb>
#include <memory>
#include <vector>

class QImage;

namespace kairu {

struct GradientRows;

// Fills upright bars, given in device pixels, straight into the pixels of a premultiplied ARGB32 image: each
// pixel takes the bar's colour over the share of it the bar covers, scaled and blended with the raster
// engine's own 8-bit arithmetic, so the pixels are those an antialiased fill of the bar gives but for a step
// or two on edges. Bars must not share a pixel. One pass over their pixels costs far less than hundreds of
// small antialiased fills (a year of days).
class BarCoverageRasterizer
{
public:
    // `target` holds the device pixels from `origin` on; nothing outside it is changed.
    explicit BarCoverageRasterizer(QImage& target, QPoint origin = QPoint(0, 0));
    ~BarCoverageRasterizer();

    // Makes `pixels` (device pixels) transparent.
    void clear(const QRect& pixels);

    // Writes `bars`, which span the same rows, in `colour` (premultiplied): every pixel from the first bar to
    // the last is written, those between the bars transparent.
    void writeBarsOfOneHeight(const QList<QRectF>& bars, QRgb colour);

    // Blends `bar` over the pixels there, in the colour `gradient` gives each row from `table`.
    void blendBar(const QRectF& bar, const GradientRows& gradient, const std::vector<QRgb>& table);

private:
    class RowCoverage;
    struct Rows;

    QRgb* line(int y) const;

    uchar* m_bits;
    qsizetype m_stride;
    QRect m_bounds; // the device pixels the target holds
    std::unique_ptr<Rows> m_rows;
};

} // namespace kairu
