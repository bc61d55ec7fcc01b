/*
 * Gives each widget family its fixed size; a value outside the enum falls back to the small one.
 */
#include "platform/widgetkit/WidgetFamily.h"

namespace kairu {

QSizeF widgetSize(WidgetFamily family)
{
    switch (family) {
    case WidgetFamily::systemSmall:
        return {170, 170};
    case WidgetFamily::systemMedium:
        return {364, 170};
    case WidgetFamily::systemLarge:
        return {364, 376};
    }
    return {170, 170};
}

} // namespace kairu
