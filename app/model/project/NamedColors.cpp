/*
 * Builds one shared grey from two hex colours on the first call.
 */
#include "app/model/project/NamedColors.h"

#include "platform/color/HexColor.h"

namespace kairu {

const ui::NamedColor& DSGray()
{
    static const ui::NamedColor color{ui::colorFromHex(u"#848484"), ui::colorFromHex(u"#9B9B9B")};
    return color;
}

} // namespace kairu
