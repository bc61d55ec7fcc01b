#pragma once

#include <QFont>
#include <QGradient>
#include <QImage>
#include <QSizeF>
#include <vector>

namespace kairu {

// The stacked bar chart's still parts (background bars, guides with their labels, the x labels and the bars
// standing at their heights) kept as one image between frames, so a frame paints only what moves over it.
// Size, pixel ratio, appearance, spacing, font and which bars stand it tells apart itself; its owner drops it
// whenever the figures or the labels change. It also keeps the bars' gradient stops for the frames in which
// they move.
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
        m_image = QImage();
        m_barStops.clear();
    }

    // The bars' gradient stops kept for one appearance, in the bars' order; empty until the chart fills them.
    std::vector<QGradientStops>& barStops(bool dark)
    {
        if (dark != m_barStopsDark)
            m_barStops.clear();
        m_barStopsDark = dark;
        return m_barStops;
    }

private:
    Key m_key;
    QImage m_image;
    std::vector<QGradientStops> m_barStops;
    bool m_barStopsDark = false;
};

} // namespace kairu
