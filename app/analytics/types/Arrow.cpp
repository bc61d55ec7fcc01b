/*
 * Writes a trend arrow as a single Unicode character, with the right arrow also covering values
 * outside the enum.
 */
#include "app/analytics/types/Arrow.h"

namespace kairu {

QString str(Arrow arrow)
{
    switch (arrow) {
    case Arrow::up:
        return QStringLiteral("\u2191");
    case Arrow::down:
        return QStringLiteral("\u2193");
    case Arrow::right:
        break;
    }
    return QStringLiteral("\u2192");
}

} // namespace kairu
