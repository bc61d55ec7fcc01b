/*
 * Builds the request for each sync and takes in the server's reply. `payloadToSendToServer` either
 * starts the legacy upload, which switches the stored API version once it succeeds, or gathers the
 * unsent events with the timer's figures and records through `noteSent` what went out.
 * `handleRemoteDataSuccess` uses that record to hold back outdated timer statuses and to settle
 * how far the reply acknowledges the log, then commits the reply. The record lives in three
 * members that a reset of the event controller clears.
 */
#include "app/sync/EventControllerAndSessionMediator.h"

#include "app/account/TokenStore.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/OverflowTimer.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/engine/SessionMachineServiceable.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/DataController.h"
#include "app/sync/EventController.h"
#include "app/sync/EventControllerRepository.h"
#include "app/sync/KairuSync.h"
#include "app/sync/LegacySync.h"
#include "app/sync/PostResponse.h"
#include "app/sync/PostSyncMetadata.h"
#include "app/sync/SyncLog.h"
#include "app/sync/SyncRequest.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/time/WhenFinished.h"

#include <QPromise>

namespace kairu {

// The connection is bound to `m_context`, so the lambda, which uses `this`, is no longer called
// once that object is destroyed.
EventControllerAndSessionMediator::EventControllerAndSessionMediator(
    SessionMachineServiceable& sessionMachine, const SessionMachineObservable& sessionState,
    EventControllerRepository& eventControllerRepository, SettingModelContainer& settingModelContainer,
    KairuSyncServicable& kairuSyncService, Sources sources)
    : m_sessionMachine(sessionMachine), m_sessionState(sessionState),
      m_eventControllerRepository(eventControllerRepository), m_settingModelContainer(settingModelContainer),
      m_kairuSyncService(kairuSyncService), m_sources(std::move(sources))
{
    // After a sign-out the next account starts from its own beginning: nothing sent or seen before counts.
    QObject::connect(&m_eventControllerRepository.eventController(), &EventController::didReset,
                     m_context.get(), [this] {
                         m_highestSentId.clear();
                         m_newestSentAt.clear();
                         m_newestStatusId.clear();
                     });
}

// The future yields no value in two cases: the legacy path was taken, or the log could not be
// read. The caller then has nothing to send.
QFuture<std::optional<PostSyncMetadata>> EventControllerAndSessionMediator::payloadToSendToServer()
{
    // Zero or less selects the legacy path. The upload runs on its own, and its success stores
    // version 1, so a later call gets past this test. Without `defaults` the test is skipped.
    if (m_sources.defaults && m_sources.defaults->integerForKey(QStringLiteral("apiVersion")) <= 0) {
        handleLegacySync();
        return QtFuture::makeReadyFuture(std::optional<PostSyncMetadata>());
    }

    // A `QPromise` can be moved but not copied; the shared pointer lets the callback keep it after
    // this method has returned.
    auto promise = std::make_shared<QPromise<std::optional<PostSyncMetadata>>>();
    QFuture<std::optional<PostSyncMetadata>> result = promise->future();
    promise->start();
    whenFinished(m_eventControllerRepository.getEventSourceDBStruct(std::nullopt), m_context.get(),
                 [this, promise](const QFuture<tl::expected<QList<EventSourceDBStruct>, StoreError>>& rows) {
                     // The count is tested first, because a cancelled future holds no result to
                     // read. Only then is the result itself checked for a store error.
                     if (rows.resultCount() == 0 || !rows.result()) {
                         // An unreadable log sends nothing this time rather than a request that acknowledges
                         // nothing.
                         qCWarning(lcSync) << "The unsent events could not be read";
                         promise->addResult(std::optional<PostSyncMetadata>());
                         promise->finish();
                         return;
                     }
                     // Read once the rows have arrived, not when the call was made, and used for
                     // both the choice of events and the sync token, so the two belong to the same
                     // position.
                     const SyncMetadata position =
                         m_eventControllerRepository.eventController().syncMetadata();
                     const UnsentEvents unsent = collectUnsentEvents(*rows.result(), position.lastSyncId);
                     qCDebug(lcSync).noquote()
                         << QStringLiteral("Sending %1 events to server").arg(unsent.eventSources.size());

                     SyncRequestFigures figures;
                     figures.currentDeviceToken = m_sources.pushTokenStore.token();
                     figures.liveActivityUpdateToken = m_sources.liveActivityUpdateTokenStore.token();
                     figures.liveActivityStartToken = m_sources.liveActivityStartTokenStore.token();
                     const CountdownTimer& countdown = m_sessionState.countdownTimer();
                     figures.notifyInSecond = static_cast<qint64>(countdown.secondRemaining());
                     figures.relativeSecondElapsed = relativeSecondElapsedToSend(
                         countdown.state(), countdown.totalSecond(), countdown.relativeSecondElapsed());
                     const auto variant = m_sources.overflowTimer.currentOverflowVariant();
                     // The variant is dereferenced only when there is one; without it the figures
                     // passed on are "not enabled" and 0 seconds.
                     figures.overflowSecond = overflowSecondToSend(
                         variant, variant && m_sources.overflowTimer.overflowDurationEnabled(*variant),
                         variant ? m_sources.overflowTimer.overflowDurationSecond(*variant) : 0);
                     figures.notifyEndingSoonSecond = endingSoonSecondToSend(
                         m_settingModelContainer[&UserSettingOptional::enableEndingSoonNotification],
                         m_settingModelContainer[&UserSettingOptional::endingSoonDuration]);

                     PostSyncMetadata request = makeSyncRequest(unsent, position.syncToken, figures);
                     // Must come before the result is handed out: a reply is judged against this
                     // record, so the record has to exist before the request can be sent. It also
                     // has to precede the move of `request` below.
                     noteSent(request);
                     // The tokens stay out of the log.
                     qCDebug(lcSync).noquote()
                         << "SENDING PAYLOAD"
                         << "clientLastSyncId" << request.clientLastSyncId << "events"
                         << request.eventSources.size() << "notifyInSecond" << request.notifyInSecond
                         << "relativeSecondElapsed" << request.relativeSecondElapsed << "overflowSecond"
                         << request.overflowSecond << "notifyEndingSoonSecond"
                         << request.notifyEndingSoonSecond;
                     promise->addResult(std::optional<PostSyncMetadata>(std::move(request)));
                     promise->finish();
                 });
    return result;
}

// Records the newest id a request carried, filed under its `clientLastSyncId`. Two requests can
// share that id, and a reply does not tell which one it answers, so the smaller newest id is kept:
// if one went up to counter 4 and the next up to 6, the entry stays at 4 and events 5 and 6 are
// not taken as acknowledged too early.
void EventControllerAndSessionMediator::noteSent(const PostSyncMetadata& request)
{
    QString newest = request.clientLastSyncId;
    for (const EventSource& event : request.eventSources)
        newest = std::max(newest, event.localEventId);
    // Ids compare as text in the order they were made, so `std::max` finds the latest. This value
    // only grows until a reset and later bounds what a reply may acknowledge.
    m_highestSentId = std::max(m_highestSentId, newest);
    // A status sent from here counts as known to the timer, so a reply carrying an older one is
    // not applied in `handleRemoteDataSuccess`.
    for (const EventSource& event : request.eventSources)
        if (const SessionStatusType* status = event.payload.sessionStatus())
            m_newestStatusId = std::max(m_newestStatusId, status->payload().id);
    // Also a request that carried nothing newer than its position: a reply to it acknowledges no more.
    if (const auto known = m_newestSentAt.find(request.clientLastSyncId); known == m_newestSentAt.end())
        m_newestSentAt.insert(request.clientLastSyncId, newest);
    else if (newest < *known)
        *known = newest;
}

// One upload at a time: the flag is set before the log is read and cleared on each way out, after
// a failed read as well as after the reply. Otherwise a second sync would send the same entries
// again, or a failure would block later attempts.
void EventControllerAndSessionMediator::handleLegacySync()
{
    if (m_legacySyncRunning || !m_sources.defaults)
        return;
    m_legacySyncRunning = true;
    // Without a stored position every own entry goes: holding the sync back for good would be worse.
    const QString after = m_sources.defaults->stringForKey(QStringLiteral("lastSyncId")).value_or(QString());
    DataController& store = m_eventControllerRepository.dataController();
    // The log is read on the store's worker with its background context. `after` is captured by
    // value because this method returns before the read is done.
    auto fetched = store.worker().run([&background = store.backgroundContext(), after] {
        return fetchOwnLegacyEntries(background, after);
    });
    whenFinished(fetched, m_context.get(),
                 [this](const QFuture<tl::expected<QList<EventStoreEntry>, StoreError>>& entries) {
                     if (entries.resultCount() == 0 || !entries.result()) {
                         qCWarning(lcSync) << "The old log could not be read";
                         m_legacySyncRunning = false;
                         return;
                     }
                     qCDebug(lcSync) << "START LEGACY SYNC";
                     whenFinished(m_kairuSyncService.legacySync(*entries.result()), m_context.get(),
                                  [this](const QFuture<tl::expected<QByteArray, RequestError>>& sent) {
                                      m_legacySyncRunning = false;
                                      if (sent.resultCount() == 0 || !sent.result())
                                          return; // tried again at the next sync
                                      qCDebug(lcSync) << "COMPLETE LEGACY SYNC";
                                      const EventController& ids =
                                          m_eventControllerRepository.eventController();
                                      // The position is stored before the version, since the
                                      // version is what ends the legacy path. Should only the
                                      // first write last, the next legacy upload starts after this
                                      // id.
                                      m_sources.defaults->setString(
                                          QStringLiteral("lastSyncId"),
                                          EventController::convertHLCToStringId(ids.lastHLC()));
                                      m_sources.defaults->setInteger(QStringLiteral("apiVersion"), 1);
                                  });
                 });
}

// Works in a fixed order: the timer status first, then the acknowledged id, capped and perhaps
// raised again, and last the commit. The returned future finishes when the commit is over.
QFuture<void> EventControllerAndSessionMediator::handleRemoteDataSuccess(const PostResponse& response)
{
    // A reply without a status ends here; neither the timer nor the log is touched.
    if (!response.status)
        return QtFuture::makeReadyFuture();
    // A reply that comes late (to an earlier request, or repeated) may carry a status older than one the
    // timer already has, sent from here or handed by a newer reply: it would take the timer back.
    if (response.status->id < m_newestStatusId) {
        qCInfo(lcSync) << "The timer status of a late reply is older than the one the timer has; not applied";
    } else {
        // A status with the same id as the known one is applied again; only a smaller id is held
        // back. After a reset the known id is empty, so the first status always passes.
        m_newestStatusId = response.status->id;
        m_sessionMachine.event(SessionEvent::overrideState(*response.status, false));
    }

    PostResponse capped = response;
    // The position before this reply is committed. After a restart `m_highestSentId` is still
    // empty, so the stored position takes its place in the bound.
    const QString stored = m_eventControllerRepository.eventController().syncMetadata().lastSyncId;
    capped.clientLastSyncId =
        cappedClientLastSyncId(response.clientLastSyncId, std::max(m_highestSentId, stored));
    if (capped.clientLastSyncId != response.clientLastSyncId)
        qCWarning(lcSync) << "A reply acknowledged events this device never sent"
                          << response.clientLastSyncId;
    // Else the events sent with an older status would count as waiting although the server took them.
    m_newestSentAt.removeIf(
        [&stored](QHash<QString, QString>::iterator entry) { return entry.key() <= stored; });
    // Looked up with the capped id, after entries at or below the stored position are gone, which
    // also keeps the table small. With position 3 and entries 3 to 5 and 4 to 7, the first is
    // dropped and a reply acknowledging 4 is raised to 7.
    if (const auto newest = m_newestSentAt.constFind(capped.clientLastSyncId);
        newest != m_newestSentAt.cend())
        capped.clientLastSyncId = *newest;

    auto promise = std::make_shared<QPromise<void>>();
    QFuture<void> result = promise->future();
    promise->start();
    whenFinished(m_eventControllerRepository.commitRemoteEvents(capped), m_context.get(),
                 [promise](const QFuture<NewEventControllerRepository::RemoteResult>& committed) {
                     // A failed commit is only logged. The future finishes either way and carries
                     // no error, so a caller waiting for it is not held up but cannot tell the
                     // outcome from it.
                     if (committed.resultCount() > 0 && !committed.result())
                         qCWarning(lcSync).noquote() << "The sync reply was not committed"
                                                     << committed.result().error().localizedDescription();
                     promise->finish();
                 });
    return result;
}

} // namespace kairu
