#pragma once

#include "gui/analytics/GradientColorTable.h"

#include <QRgb>
#include <algorithm>
#include <optional>
#include <vector>

class QRectF;
class QTransform;

namespace kairu {

// Where the raster engine reads a vertical gradient's table, row by row down the device: in fixed point with
// a fraction of 8 bits, stepping by a rounded-down increment from a rounded-down start, exactly as it does
// so that the bands' sharp edges fall on the same rows.
struct GradientRows
{
    static constexpr int fixedBits = 8; // the fraction of the engine's fixed-point position in the table

    int step = 0;
    int start = 0;

    // The rows of a gradient from `bar`'s top edge to its bottom edge, which `logical` maps device pixels
    // back onto. None for a bar so thin that the engine's fixed-point numbers would overflow: such a bar is
    // left to it.
    static std::optional<GradientRows> of(const QTransform& logical, const QRectF& bar);

    // The colour of device row `y` in `table` (gradientColorTableSize entries). Inline: it runs for every
    // row of hundreds of bars.
    QRgb colour(const std::vector<QRgb>& table, int y) const
    {
        const qint64 index = (qint64(step) * y + start + (1 << (fixedBits - 1))) >> fixedBits;
        return table[size_t(std::clamp<qint64>(index, 0, gradientColorTableSize - 1))];
    }
};

} // namespace kairu
