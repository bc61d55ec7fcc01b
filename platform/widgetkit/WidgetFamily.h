#pragma once

#include <QSizeF>

namespace kairu {

// The sizes a widget comes in, in points.
enum class WidgetFamily { systemSmall, systemMedium, systemLarge };

// 170 × 170, 364 × 170 and 364 × 376.
QSizeF widgetSize(WidgetFamily family);

} // namespace kairu
