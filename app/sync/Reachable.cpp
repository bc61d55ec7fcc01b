#include "app/sync/Reachable.h"

namespace kairu {

void Reachable::setItemsToSync(int count)
{
    m_itemsToSync = count;
    Q_EMIT itemsToSyncChanged(count);
}

} // namespace kairu
