#pragma once

#include <QFont>
#include <QGradient>
#include <QImage>
#include <QRgb>
#include <QSizeF>
#include <memory>
#include <vector>

namespace kairu {

// The stacked bar chart's still parts (background bars, guides with their labels, the x labels and the bars
// standing at their heights) kept as one image between frames, so a frame paints only what moves over it.
// Size, pixel ratio, appearance, spacing, font and which bars stand it tells apart itself; its owner drops it
// whenever the figures or the labels change. It also keeps what the frames in which bars move reuse: each
// bar's fill and an image to lay their colours out in.
class StackedBarChartLayerCache
{
public:
    struct Key
    {
        QSizeF size;
        double pixelRatio = 1;
        bool dark = false;
        double spacing = 0;
        QFont font;
        std::vector<bool> settledBars;

        friend bool operator==(const Key&, const Key&) = default;
    };

    // The image kept under `key`, or none.
    const QImage* find(const Key& key) const
    {
        return !m_image.isNull() && key == m_key ? &m_image : nullptr;
    }
    void store(const Key& key, QImage image)
    {
        m_key = key;
        m_image = std::move(image);
    }
    void invalidate()
    {
        m_spare = std::move(m_image);
        m_image = QImage();
        m_barFills.clear();
    }
    // A transparent image of `size` device pixels to paint a new layer into: the memory of the one dropped
    // last where it has that size, rather than megabytes asked of the system anew after every change.
    QImage blankImage(const QSize& size)
    {
        QImage image = std::move(m_image.isNull() ? m_spare : m_image);
        m_image = QImage();
        m_spare = QImage();
        if (image.size() != size || image.format() != QImage::Format_ARGB32_Premultiplied)
            image = QImage(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        return image;
    }

    // A bar's fill, worked out once: its gradient's stops and, when many bars are filled together, the
    // colours of the table the raster engine makes of them. Either stays empty until the chart needs it.
    struct BarFill
    {
        QGradientStops stops;
        std::shared_ptr<const std::vector<QRgb>> table; // shared by bars of the same stops
    };

    // The bars' fills kept for one appearance, in the bars' order.
    std::vector<BarFill>& barFills(bool dark)
    {
        if (dark != m_barFillsDark)
            m_barFills.clear();
        m_barFillsDark = dark;
        return m_barFills;
    }
    QImage& scratch() { return m_scratch; }

private:
    Key m_key;
    QImage m_image;
    QImage m_spare; // the image dropped last, whose memory the next layer reuses
    std::vector<BarFill> m_barFills;
    bool m_barFillsDark = false;
    QImage m_scratch;
};

} // namespace kairu
