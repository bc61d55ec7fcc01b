#pragma once

#include <QFont>
#include <QImage>
#include <QSizeF>
#include <vector>

namespace kairu {

// The stacked bar chart's still parts (background bars, guides with their labels, the x labels and the bars
// standing at their heights) kept as one image between frames, so a frame paints only what moves over it.
// Size, pixel ratio, appearance, spacing, font and which bars stand it tells apart itself; its owner drops it
// whenever the figures or the labels change.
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
    void invalidate() { m_image = QImage(); }

private:
    Key m_key;
    QImage m_image;
};

} // namespace kairu
