#include "platform/time/ReplyWatchers.h"

#include <QtGlobal>

namespace kairu {

void ReplyWatchers::refuse()
{
    qCritical("A second callback for a result still awaited was refused; the first one stays");
}

} // namespace kairu
