/*
 * Answers both height questions of a column from one short list of measurements, filled on demand
 * by the toolkit's own layout and emptied on invalidation.
 */
#include "platform/ui/HeightCachingColumn.h"

namespace kairu::ui {

int HeightCachingColumn::heightForWidth(int width) const
{
    return measured(width).height;
}

int HeightCachingColumn::minimumHeightForWidth(int width) const
{
    return measured(width).minimum;
}

void HeightCachingColumn::invalidate()
{
    m_heights.clear();
    for (int i = 0; QLayoutItem* item = itemAt(i); ++i)
        if (QLayout* nested = item->layout())
            nested->invalidate();
    QVBoxLayout::invalidate();
}

HeightCachingColumn::Heights HeightCachingColumn::measured(int width) const
{
    for (const Heights& known : std::as_const(m_heights))
        if (known.width == width)
            return known;
    // The box layout's minimum asks its own height first, through this override: only the height is read.
    if (m_measuring)
        return {width, QVBoxLayout::heightForWidth(width), 0};
    // While this is set, a nested call returns before the append, so its placeholder minimum of 0
    // never enters the list.
    m_measuring = true;
    const Heights heights{width, QVBoxLayout::heightForWidth(width),
                          QVBoxLayout::minimumHeightForWidth(width)};
    m_measuring = false;
    // The oldest measurement goes first: a fifth width drops the first.
    if (m_heights.size() == widthsKept)
        m_heights.removeFirst();
    m_heights.append(heights);
    return heights;
}

} // namespace kairu::ui
