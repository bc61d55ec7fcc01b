#include "app/sync/EventControllerAndSessionMediator.h"

#include "app/sync/PostResponse.h"
#include "app/sync/PostSyncMetadata.h"

namespace kairu {

QFuture<void> EventControllerAndSessionMediator::handleRemoteDataSuccess(const PostResponse&)
{
    return QtFuture::makeReadyFuture();
}

QFuture<std::optional<PostSyncMetadata>> EventControllerAndSessionMediator::payloadToSendToServer()
{
    return QtFuture::makeReadyFuture(std::optional<PostSyncMetadata>());
}

} // namespace kairu
