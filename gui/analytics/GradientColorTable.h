#pragma once

#include <QGradient>
#include <QRgb>
#include <vector>

namespace kairu {

// How many colours the raster engine looks a gradient up in.
constexpr int gradientColorTableSize = 1024;

// The premultiplied colours the raster engine looks a linear gradient of `stops` up in, painted at full
// opacity with the gradient's own (premultiplied) interpolation: the entries it works out itself, worked out
// the same way without a painter, so that pixels taken from them are those the engine would fill.
std::vector<QRgb> gradientColorTable(const QGradientStops& stops);

} // namespace kairu
