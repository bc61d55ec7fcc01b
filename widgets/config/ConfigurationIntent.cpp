/*
 * Gives the class name that className() also returns for an instance.
 */
#include "widgets/config/ConfigurationIntent.h"

namespace kairu {

QString ConfigurationIntent::staticClassName()
{
    return QStringLiteral("ConfigurationIntent");
}

} // namespace kairu
