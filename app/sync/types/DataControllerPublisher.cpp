#include "app/sync/types/DataControllerPublisher.h"

namespace kairu {

DataControllerPublisher& DataControllerPublisher::shared()
{
    static DataControllerPublisher instance;
    return instance;
}

} // namespace kairu
