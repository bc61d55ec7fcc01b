#pragma once

#include "platform/ui/TextStyle.h"

#include <QString>

namespace kairu {

// `style` at the largest size, down to `minimumScale` of its own, at which `text` fits `width` on one line.
// A text too long even then keeps the smallest size; drawn on one line, it is cut with an ellipsis.
ui::TextStyle shrinkToFit(const QString& text, ui::TextStyle style, qreal width, qreal minimumScale);

} // namespace kairu
