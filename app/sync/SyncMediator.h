#pragma once

#include <QFuture>
#include <optional>

namespace kairu {

// Builds the sync requests and applies the replies, whichever carrier brings them.
template <typename LocalRequest, typename RemoteResponse> class SyncMediator
{
public:
    virtual ~SyncMediator() = default;
    // Commits one reply; ends when it has been applied.
    virtual QFuture<void> handleRemoteDataSuccess(const RemoteResponse& response) = 0;
    // The request to send, or none when nothing may be sent now.
    virtual QFuture<std::optional<LocalRequest>> payloadToSendToServer() = 0;
};

} // namespace kairu

namespace kairu {

struct PostSyncMetadata;
struct PostResponse;
// The mediator the app has: requests `PostSyncMetadata`, replies `PostResponse`.
using PostSyncMediator = SyncMediator<PostSyncMetadata, PostResponse>;

} // namespace kairu
