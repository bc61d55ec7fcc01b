#pragma once

#include "app/account/types/RequestError.h"
#include "app/sync/PostResponse.h"
#include "app/sync/SyncMediator.h"
#include "app/sync/types/KairuSyncable.h"

#include <QObject>
#include <memory>
#include <tl/expected.hpp>

namespace kairu {

class AuthManager;
class KairuNetworkManager;
class SessionRunningStateManager;
struct EventStoreEntry;
struct PostResponse;
struct PostSyncMetadata;

// The two HTTP calls of the sync.
class KairuSyncServicable
{
public:
    virtual ~KairuSyncServicable() = default;
    // POST of the encoded request; the reply decoded whole, or the client's error unchanged.
    virtual QFuture<tl::expected<PostResponse, RequestError>>
    sync(const PostSyncMetadata& postSyncMetadata) = 0;
    // POST of the old log's entries; the reply body, which nothing reads.
    virtual QFuture<tl::expected<QByteArray, RequestError>>
    legacySync(const QList<EventStoreEntry>& events) = 0;
};

class KairuSyncService final : public KairuSyncServicable
{
public:
    explicit KairuSyncService(KairuNetworkManager& kairuNetworkManager)
        : m_kairuNetworkManager(kairuNetworkManager)
    {
    }
    QFuture<tl::expected<PostResponse, RequestError>> sync(const PostSyncMetadata& postSyncMetadata) override;
    QFuture<tl::expected<QByteArray, RequestError>> legacySync(const QList<EventStoreEntry>& events) override;

private:
    KairuNetworkManager& m_kairuNetworkManager;
};

// One HTTP exchange on demand: the mediator's request out, its reply applied. Exchanges are not serialised
// against each other or the sync channel; the remote commit sorts out replies that overlap. GUI thread.
class KairuSync final : public KairuSyncable
{
public:
    KairuSync(PostSyncMediator& syncMediator, SessionRunningStateManager& sessionRunningStateManager,
              AuthManager& authManager, KairuSyncServicable& kairuSyncService,
              int fullReply = fullSyncReplySize);

    // Nothing is sent while nobody is signed in, nor while the mediator has no request (a success).
    // A request or reply whose sign-in ended meanwhile (signed out, perhaps in again) is dropped (a
    // success).
    QFuture<Outcome> syncWithServerAndInvalidateWidget() override;
    // Finishes whatever happens; a failure is logged. Both follow a full reply at once with the next
    // exchange.
    QFuture<void> syncWithServer() override;

private:
    // Exchanges until a reply comes back short; one that hands back the token it was given ends it too, so
    // a server stuck on one part cannot keep the client busy.
    QFuture<Outcome> exchange(const std::optional<QString>& previousToken = std::nullopt);

    PostSyncMediator& m_syncMediator;
    SessionRunningStateManager& m_sessionRunningStateManager;
    AuthManager& m_authManager;
    KairuSyncServicable& m_kairuSyncService;
    int m_fullReply;
    std::unique_ptr<QObject> m_context = std::make_unique<QObject>();
};

} // namespace kairu
