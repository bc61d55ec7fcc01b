/*
 * Turns a text style into a QFont; line limit, spacing and digit cells are left to TextLayout.
 */
#include "platform/ui/TextStyle.h"

namespace kairu::ui {

QFont TextStyle::font() const
{
    QFont result = Fonts::font(size, weight, design);
    if (family)
        result.setFamilies({*family});
    if (tracking != 0)
        result.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    return result;
}

} // namespace kairu::ui
