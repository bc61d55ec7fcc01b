/*
 * Runs a sync with the server over HTTP as a chain of futures: the mediator builds a request, the
 * service posts it and decodes the reply, and the mediator applies that reply. A full reply starts
 * another exchange, and the first future finishes only after the last exchange has. The sign-in
 * seen at the start is compared again before sending and before applying. The two public calls
 * share this chain and differ in what they do with its outcome: one logs a failure, the other
 * hands it back.
 */
#include "app/sync/KairuSync.h"

#include "app/account/AuthManager.h"
#include "app/account/KairuEndpoint.h"
#include "app/account/KairuNetworkManager.h"
#include "app/engine/services/SessionRunningStateManager.h"
#include "app/sync/LegacySync.h"
#include "app/sync/PostResponse.h"
#include "app/sync/PostSyncMetadata.h"
#include "app/sync/SyncLog.h"
#include "platform/time/BackgroundPool.h"
#include "platform/time/WhenFinished.h"

#include <QPromise>

namespace kairu {

QFuture<tl::expected<PostResponse, RequestError>>
KairuSyncService::sync(const PostSyncMetadata& postSyncMetadata)
{
    using Result = tl::expected<PostResponse, RequestError>;
    // A request that cannot be encoded comes back as a ready future holding a decoding error, so
    // callers meet it on the same path as a network failure and nothing is posted.
    const auto body = encoder().encode(postSyncMetadata);
    if (!body)
        return QtFuture::makeReadyFuture(Result(tl::unexpected(RequestError::decoding(body.error()))));
    // A full reply holds thousands of events: decoding it on the GUI thread would freeze the window.
    return m_kairuNetworkManager.request(KairuEndpoint::sync(*body))
        .then(BackgroundPool::shared(), [](NetworkManager::RawResult raw) -> Result {
            if (!raw)
                return tl::unexpected(raw.error());
            // A malformed body is wrapped as a RequestError, so the caller handles one error type
            // whichever step failed.
            auto decoded = PostResponse::decode(*raw);
            if (!decoded)
                return tl::unexpected(RequestError::decoding(decoded.error()));
            return std::move(*decoded);
        });
}

QFuture<tl::expected<QByteArray, RequestError>>
KairuSyncService::legacySync(const QList<EventStoreEntry>& events)
{
    return m_kairuNetworkManager.request(KairuEndpoint::legacySync(legacyUploadBody(events)));
}

KairuSync::KairuSync(PostSyncMediator& syncMediator, SessionRunningStateManager& sessionRunningStateManager,
                     AuthManager& authManager, KairuSyncServicable& kairuSyncService, int fullReply)
    : m_syncMediator(syncMediator), m_sessionRunningStateManager(sessionRunningStateManager),
      m_authManager(authManager), m_kairuSyncService(kairuSyncService), m_fullReply(fullReply)
{
}

// Each round passes its token to the next and finishes its own promise with that round's outcome,
// so a failure in a later round reaches the first caller. With a limit of 500, replies of 500, 500
// and 40 events under changing tokens make three rounds.
QFuture<KairuSyncable::Outcome> KairuSync::exchange(const std::optional<QString>& previousToken)
{
    if (!m_authManager.isLoggedIn())
        return QtFuture::makeReadyFuture(Outcome());
    // The request and its reply belong to this sign-in; after a sign-out the store holds another
    // account's data (or none) even if someone has signed in again since.
    const auto stillSignedIn = [this, signIn = m_authManager.signInGeneration()] {
        // The flag alone would also hold after a sign-out followed by a new sign-in; the captured
        // generation tells the two apart.
        return m_authManager.isLoggedIn() && m_authManager.signInGeneration() == signIn;
    };
    // Shared because QPromise can only be moved, while `finish` is copied into several nested
    // callbacks.
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> result = promise->future();
    promise->start();
    const auto finish = [promise](Outcome outcome) {
        promise->addResult(std::move(outcome));
        promise->finish();
    };
    whenFinished(
        m_syncMediator.payloadToSendToServer(), m_context.get(),
        [this, finish, previousToken, stillSignedIn](const QFuture<std::optional<PostSyncMetadata>>& built) {
            // A future can finish without a result, for example when cancelled, and result() must
            // not be called on it then.
            if (built.resultCount() == 0) {
                finish(tl::unexpected(u"PostSyncMetadata empty"_qs));
                return;
            }
            // None while the old log's upload is pending: nothing failed, nothing is sent.
            if (!built.result()) {
                finish(Outcome());
                return;
            }
            // The payload was built asynchronously, so the check at the top may no longer hold.
            // Sending it now could post one account's changes under another's sign-in.
            if (!stillSignedIn()) {
                qCInfo(lcSync) << "Sync request dropped: it was built under a sign-in that has ended";
                finish(Outcome());
                return;
            }
            whenFinished(
                m_kairuSyncService.sync(*built.result()), m_context.get(),
                [this, finish, previousToken,
                 stillSignedIn](const QFuture<tl::expected<PostResponse, RequestError>>& reply) {
                    if (reply.resultCount() == 0) {
                        finish(tl::unexpected(u"no reply"_qs));
                        return;
                    }
                    // Tested before the sign-in, so a failed request is reported as a failure even
                    // if the sign-in has ended meanwhile.
                    if (!reply.result()) {
                        finish(tl::unexpected(reply.result().error().logDescription()));
                        return;
                    }
                    // Signed out meanwhile: the reply belongs to a sign-in whose data is gone.
                    if (!stillSignedIn()) {
                        qCInfo(lcSync)
                            << "Sync reply dropped: it was requested under a sign-in that has ended";
                        finish(Outcome());
                        return;
                    }
                    const PostResponse response = *reply.result();
                    // Size hints that more is waiting; a changed token shows that the position
                    // moved. With a limit of 500, 500 events and token "b" after "a" go on, while
                    // the same 500 with "b" after "b" stop.
                    const bool full =
                        response.newEvents.size() >= m_fullReply && response.syncToken != previousToken;
                    // The next request is built only once the mediator has finished with this
                    // reply, so it can start from what the reply changed.
                    whenFinished(m_syncMediator.handleRemoteDataSuccess(response), m_context.get(),
                                 [this, finish, full, token = response.syncToken] {
                                     if (!full) {
                                         finish(Outcome());
                                         return;
                                     }
                                     whenFinished(exchange(token), m_context.get(),
                                                  [finish](const QFuture<Outcome>& next) {
                                                      finish(next.resultCount() > 0
                                                                 ? next.result()
                                                                 : Outcome(tl::unexpected(u"no reply"_qs)));
                                                  });
                                 });
                });
        });
    return result;
}

QFuture<void> KairuSync::syncWithServer()
{
    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> result = promise->future();
    promise->start();
    // The returned future carries no outcome, so the log line is where a failure shows.
    whenFinished(exchange(), m_context.get(), [promise](const QFuture<Outcome>& done) {
        if (done.resultCount() > 0 && !done.result())
            qCWarning(lcSync).noquote() << "Sync with the server failed:" << done.result().error();
        promise->finish();
    });
    return result;
}

QFuture<KairuSyncable::Outcome> KairuSync::syncWithServerAndInvalidateWidget()
{
    auto promise = std::make_shared<QPromise<Outcome>>();
    QFuture<Outcome> result = promise->future();
    promise->start();
    whenFinished(exchange(), m_context.get(), [this, promise](const QFuture<Outcome>& done) {
        // Done whatever the outcome, since earlier rounds may have applied events before a later
        // one failed, and before the promise finishes, so a waiting caller finds the state already
        // invalidated.
        m_sessionRunningStateManager.invalidateSessionRunningState();
        promise->addResult(done.resultCount() > 0 ? done.result() : Outcome(tl::unexpected(u"no reply"_qs)));
        promise->finish();
    });
    return result;
}

} // namespace kairu
