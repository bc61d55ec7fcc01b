// The other devices' events, as a server reply brings them: kept once, given local ids, stored together with
// their effect on the stores, and only then the sync position moved.
#include "app/sync/EventControllerRepository.h"

#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/DataController.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskRepositable.h"
#include "app/sync/EventController.h"
#include "app/sync/EventSourceDBStorage.h"
#include "app/sync/FieldVersions.h"
#include "app/sync/PendingListEvents.h"
#include "app/sync/SyncLog.h"
#include "app/sync/types/DataControllerPublisher.h"
#include "platform/objectstore/StoredValue.h"
#include "platform/time/WhenFinished.h"

#include <QJsonDocument>
#include <QPromise>
#include <QSqlQuery>
#include <QtConcurrentRun>
#include <algorithm>

namespace kairu {

namespace {

using RemoteResult = NewEventControllerRepository::RemoteResult;

EventCommitError storageError(const StoreError& error)
{
    return EventCommitError{EventCommitError::Kind::storage, error.localizedDescription()};
}

template <class T> QFuture<T> finished(T value)
{
    QPromise<T> promise;
    promise.start();
    promise.addResult(std::move(value));
    promise.finish();
    return promise.future();
}

// Categories, profiles and the account setting live in lists the GUI thread writes; a deleted category has a
// part there too, besides its sessions.
bool hasListPart(const EventSource& event)
{
    return event.payload.project() || event.payload.profile() || event.payload.accountSetting();
}

QString describe(const EventSourceDBDTO& event)
{
    return event.originEventId + u' ' + event.type;
}

// The row of a received event and the record it holds, from one encoding.
struct RemoteRow
{
    EventSourceDBStruct row;
    std::optional<QString> objectId; // stored as received: missing when it was missing
    EventSource event;
};

JsonResult<RemoteRow> toRemoteRow(const EventSourceDBDTO& received)
{
    auto json = encoder().encodeValue(received);
    if (!json)
        return tl::unexpected(json.error());
    const QJsonObject object = json->toObject();
    return RemoteRow{EventSourceDBStruct{received.localEventId, received.objectId.value_or(QString()),
                                         received.originEventId,
                                         QJsonDocument(object).toJson(QJsonDocument::Compact)},
                     received.objectId, eventSourceFromJson(object)};
}

tl::expected<void, StoreError> insertRow(const RemoteRow& remote, Context& context)
{
    auto inserted = context.changeBound(
        EventSourceDB::entityName(),
        QStringLiteral(
            "INSERT INTO EventSourceDB (localEventId, objectId, originEventId, rawData) VALUES (?, ?, ?, ?)"),
        [&remote](NativeStatement& row) {
            row.bindText(0, remote.row.localEventId);
            row.bindText(1, remote.objectId);
            row.bindText(2, remote.row.originEventId);
            row.bindBlob(3, remote.row.rawData);
        });
    if (!inserted)
        return tl::unexpected(inserted.error());
    return {};
}

// What one chunk of a reply stored and applied.
struct ChunkOutcome
{
    QList<SessionEventEffect> effects; // for the calendar
    QList<EventSource> listEvents;     // saved with a mark; their lists are written next
    QSet<QString> kinds;
};

// One chunk on the store's worker, in one transaction: the marks of the lists written since the last chunk
// cleared, then each event's row, its work on the stored sessions and, when it has a list part, its mark.
// The rows of a chunk's events, in its order.
QList<JsonResult<RemoteRow>> toRemoteRows(const QList<EventSourceDBDTO>& chunk)
{
    QList<JsonResult<RemoteRow>> rows;
    rows.reserve(chunk.size());
    for (const EventSourceDBDTO& received : chunk)
        rows.append(toRemoteRow(received));
    return rows;
}

// A chunk of a reply on its way to the store: writing each event's row and reading its record back is a
// quarter of a chunk's work and needs no store, so it runs on the pool while the chunk before is stored.
struct PreparedChunk
{
    QList<EventSourceDBDTO> events;
    QFuture<QList<JsonResult<RemoteRow>>> rows; // not valid for an empty chunk
};

tl::expected<ChunkOutcome, StoreError> storeChunk(Context& background, SessionTaskRepositable& repository,
                                                  const PreparedChunk& chunk, const QStringList& writtenLists,
                                                  bool readBeforeEdits)
{
    ChunkOutcome outcome;
    outcome.effects.reserve(chunk.events.size());
    // Waits here, before the chunk's transaction begins, so the write lock is held only to write.
    const QList<JsonResult<RemoteRow>> remoteRows =
        chunk.rows.isValid() ? chunk.rows.result() : QList<JsonResult<RemoteRow>>();
    const auto fail = [&background](const StoreError& error) -> tl::expected<ChunkOutcome, StoreError> {
        background.rollback();
        return tl::unexpected(error);
    };
    // Whatever another job left pending is saved on its own, so a rollback here takes only this chunk.
    if (background.hasChanges())
        if (auto saved = background.save(); !saved)
            return fail(saved.error());
    if (auto cleared = pendinglists::clearOnceWritten(background, writtenLists); !cleared)
        return fail(cleared.error());
    for (qsizetype i = 0; i < chunk.events.size(); ++i) {
        const EventSourceDBDTO& received = chunk.events.at(i);
        const JsonResult<RemoteRow>& remote = remoteRows.at(i);
        if (!remote) {
            qCWarning(lcSync).noquote() << "Save individual event error:" << describe(received)
                                        << remote.error().localizedDescription();
            continue;
        }
        const EventSource& event = remote->event;
        if (auto inserted = insertRow(*remote, background); !inserted) {
            if (inserted.error().kind != StoreError::Kind::constraint)
                return fail(inserted.error());
            logEventNotApplied(event, QStringLiteral("the log holds this event already"));
            continue;
        }
        const std::optional<QString> edited = readBeforeEdits ? editedSessionId(event) : std::nullopt;
        auto applied = applySessionEvent(repository, background, event,
                                         edited ? repository.get(*edited).result() : std::nullopt);
        if (!applied) {
            if (!applied.error().isSemantic())
                return fail(StoreError{StoreError::Kind::failed, applied.error().localizedDescription()});
            logEventNotApplied(event, applied.error().localizedDescription());
        } else {
            outcome.effects.append(std::move(*applied));
        }
        if (hasListPart(event)) {
            auto marked = pendinglists::mark(background, event.originEventId);
            if (!marked)
                return fail(marked.error());
            auto claimed = claimListEvent(background, event);
            if (!claimed)
                return fail(claimed.error());
            outcome.listEvents.append(std::move(*claimed));
        }
        outcome.kinds.insert(event.payload.objectId());
    }
    if (auto saved = background.save(); !saved)
        return fail(saved.error());
    return outcome;
}

struct PendingEvents
{
    QList<EventSource> events; // those whose data reads
    QStringList originIds;     // every mark
};

// The logged events whose lists may not have been written, oldest first.
tl::expected<PendingEvents, StoreError> pendingEvents(Context& background)
{
    QList<EventSourceDB> rows;
    auto selected = background.select(
        QStringLiteral(
            "SELECT e.rowid, e.localEventId, e.objectId, e.originEventId, e.rawData "
            "FROM EventSourceDB e JOIN EventSourceDBPending p ON p.originEventId = e.originEventId "
            "ORDER BY e.localEventId"),
        {}, [&rows](const QSqlQuery& row) { rows.append(EventSourceDB::fromRow(row)); });
    if (!selected)
        return tl::unexpected(selected.error());
    PendingEvents pending;
    for (const EventSource& event : toEventSources(rows)) {
        // Claimed again: the keys it won then (recorded with its own id) are still its own.
        auto claimed = claimListEvent(background, event);
        if (!claimed) {
            background.rollback();
            return tl::unexpected(claimed.error());
        }
        pending.events.append(std::move(*claimed));
    }
    if (auto saved = background.save(); !saved) {
        background.rollback();
        return tl::unexpected(saved.error());
    }
    for (const EventSourceDB& row : rows)
        pending.originIds.append(row.originEventId.value_or(QString()));
    return pending;
}

// Never back: a reply to an older request can come after a newer one, and what lies between is on the
// server already.
SyncMetadata positionAfter(const PostResponse& reply, const SyncMetadata& current)
{
    return SyncMetadata{reply.syncToken, std::max(reply.clientLastSyncId, current.lastSyncId)};
}

} // namespace

// A reply's events on their way through the store, chunk by chunk.
struct EventControllerRepository::RemoteRun
{
    QList<EventSourceDBDTO> events;
    qsizetype next = 0;
    QStringList writtenLists; // list events whose lists are written; their marks go with the next chunk
    QSet<QString> kinds;
    QPromise<RemoteResult> done;
    std::optional<PreparedChunk> ahead; // the chunk after the last one handed to the worker
    int inWorker = 0;                   // chunks handed to the worker whose outcome is not taken in yet
    bool ended = false;
    // Set and read on the worker only: once a chunk failed, the one queued behind it is left alone.
    std::shared_ptr<bool> workerStopped = std::make_shared<bool>(false);

    // Takes the next chunk of the reply and starts writing its rows on the pool. The events are moved out,
    // so each chunk is freed on the worker with its job rather than all of them on the GUI thread at the end.
    PreparedChunk prepareChunk(QThreadPool& pool)
    {
        PreparedChunk chunk;
        chunk.events.reserve(std::min(remoteChunkSize, events.size() - next));
        for (; next < events.size() && chunk.events.size() < remoteChunkSize; ++next)
            chunk.events.append(std::move(events[next]));
        if (!chunk.events.isEmpty())
            chunk.rows = QtConcurrent::run(&pool, [events = chunk.events] { return toRemoteRows(events); });
        return chunk;
    }
};

tl::expected<EventSource, EventCommitError>
EventControllerRepository::storeRemoteEvent(const EventSourceDBDTO& event, Context* context)
{
    auto remote = toRemoteRow(event);
    if (!remote)
        return tl::unexpected(
            EventCommitError{EventCommitError::Kind::encoding, remote.error().localizedDescription()});
    if (auto inserted = insertRow(*remote, context ? *context : this->context()); !inserted)
        return tl::unexpected(storageError(inserted.error()));
    return remote->event;
}

QFuture<tl::expected<QList<EventSourceDBDTO>, StoreError>>
EventControllerRepository::convertRemoteToLocalEventId(const QList<EventSourceDBDTO>& newEvents)
{
    EventController* clock = m_eventController;
    const EventLogQueries log = queries();
    return m_dataController->worker().run([clock, log,
                                           newEvents]() -> tl::expected<QList<EventSourceDBDTO>, StoreError> {
        QList<EventSourceDBDTO> candidates;
        QStringList ids;
        QSet<QString> seen;
        seen.reserve(newEvents.size());
        for (const EventSourceDBDTO& event : newEvents) {
            if (!EventController::parseEventId(event.originEventId)) {
                qCWarning(lcSync).noquote()
                    << "Received event skipped, its id is not an event id:" << describe(event);
                continue;
            }
            if (seen.contains(event.originEventId)) {
                qCInfo(lcSync).noquote()
                    << "Received event repeated in the reply, kept once:" << describe(event);
                continue;
            }
            seen.insert(event.originEventId);
            ids.append(event.originEventId);
            candidates.append(event);
        }
        auto stored = log.getEventStoreByIds(ids);
        if (!stored)
            return tl::unexpected(stored.error());
        QSet<QString> known;
        known.reserve(stored->size());
        for (const EventSourceDB& row : *stored)
            if (row.originEventId)
                known.insert(*row.originEventId);
        QList<EventSourceDBDTO> accepted;
        accepted.reserve(candidates.size() - known.size());
        int farAhead = 0;
        for (EventSourceDBDTO& event : candidates) {
            if (known.contains(event.originEventId))
                continue;
            // Ids made from now on sort after what this event follows, even when its device runs ahead.
            bool ahead = false;
            clock->receive(event.originEventId, &ahead);
            farAhead += ahead ? 1 : 0;
            event.localEventId = clock->generateId();
            accepted.append(std::move(event));
        }
        if (farAhead > 0)
            qCWarning(lcSync).noquote()
                << farAhead << "received events carry ids stamped more than"
                << EventController::maxClockLead.count()
                << "hours ahead of this device's clock; they are kept, and ids made here stay within that";
        return accepted;
    });
}

QFuture<EventControllerRepository::RemoteResult>
EventControllerRepository::storeRemoteEvents(const QList<EventSourceDBDTO>& events)
{
    auto run = std::make_shared<RemoteRun>();
    run->events = events;
    run->done.start();
    QFuture<RemoteResult> future = run->done.future();
    continueRemoteRun(run);
    return future;
}

void EventControllerRepository::continueRemoteRun(const std::shared_ptr<RemoteRun>& run)
{
    // Two chunks in the worker's queue, so it goes on with the next while this thread takes in the one
    // before; the worker still stores them one at a time and in order.
    while (run->inWorker < 2) {
        PreparedChunk chunk = run->ahead ? std::move(*std::exchange(run->ahead, std::nullopt))
                                         : run->prepareChunk(*m_remoteRows);
        const bool marksOnly = chunk.events.isEmpty();
        if (marksOnly) {
            // The marks of lists written meanwhile go once the chunks still in the worker are taken in.
            if (run->inWorker > 0)
                return;
            if (run->writtenLists.isEmpty()) {
                finishRemoteRun(run, {});
                return;
            }
        } else if (PreparedChunk following = run->prepareChunk(*m_remoteRows); !following.events.isEmpty()) {
            run->ahead = std::move(following);
        }
        // The marks of written lists are cleared together once every event is stored: one flush of the
        // lists for the whole reply instead of one per chunk. Until then they stay marked, which at worst
        // applies them again at the next start.
        const QStringList writtenLists = run->ahead ? QStringList() : std::exchange(run->writtenLists, {});
        const bool readBeforeEdits = isCalendarSyncAllowed();
        Context& background = backgroundContext();
        SessionTaskRepositable& repository = m_asyncSessionTaskRepository;
        const quint64 claimsBefore = m_claimsHere;
        ++run->inWorker;
        whenFinished(m_dataController->worker().run(
                         [&background, &repository, chunk = std::move(chunk), writtenLists, readBeforeEdits,
                          stopped = run->workerStopped]() -> tl::expected<ChunkOutcome, StoreError> {
                             if (*stopped)
                                 return tl::unexpected(StoreError{StoreError::Kind::failed,
                                                                  QStringLiteral("an earlier chunk failed")});
                             auto outcome =
                                 storeChunk(background, repository, chunk, writtenLists, readBeforeEdits);
                             *stopped = !outcome;
                             return outcome;
                         }),
                     m_context.get(),
                     [this, run, claimsBefore](const QFuture<tl::expected<ChunkOutcome, StoreError>>& done) {
                         --run->inWorker;
                         // Taken out of the future, so that it is freed on the worker below rather than here.
                         auto outcome = QFuture(done).takeResult();
                         if (run->ended) {
                             m_dataController->worker().release(std::move(outcome));
                             return;
                         }
                         if (!outcome) {
                             finishRemoteRun(run, tl::unexpected(storageError(outcome.error())));
                             return;
                         }
                         mirrorToCalendar(outcome->effects);
                         run->kinds.unite(outcome->kinds);
                         if (!outcome->listEvents.isEmpty()) {
                             applyListParts(outcome->listEvents, claimsBefore);
                             for (const EventSource& event : outcome->listEvents)
                                 run->writtenLists.append(event.originEventId);
                         }
                         m_dataController->worker().release(std::move(outcome));
                         continueRemoteRun(run);
                     });
        if (marksOnly)
            return;
    }
}

void EventControllerRepository::finishRemoteRun(const std::shared_ptr<RemoteRun>& run, RemoteResult result)
{
    run->ended = true;
    if (!result)
        qCWarning(lcSync).noquote() << "Received events stopped at a storage failure, the rest comes again:"
                                    << result.error().localizedDescription();
    run->done.addResult(std::move(result));
    run->done.finish();
}

tl::expected<EventSource, StoreError> EventControllerRepository::claimHere(const EventSource& event)
{
    ++m_claimsHere;
    return claimListEvent(context(), event);
}

void EventControllerRepository::applyListParts(const QList<EventSource>& events,
                                               std::optional<quint64> claimedSince)
{
    QList<Project> projects = m_projectService->projects();
    QList<Profile> profiles = m_settingModelContainer->profiles();
    DecodedListRecords decoded;
    // Reading every edit's keys again took up to a frame per chunk here; nothing can have taken them unless
    // an edit was claimed on this thread meanwhile (the worker claims a reply's events, one chunk at a time).
    if (claimedSince && *claimedSince == m_claimsHere) {
        for (const EventSource& event : events)
            commitThreadSafeEvent(event, projects, profiles, decoded);
        writeBack(projects, profiles);
        return;
    }
    Context& main = context();
    // Whatever another writer left pending is saved on its own, so a rollback here takes only these claims.
    if (main.hasChanges())
        if (auto saved = main.save(); !saved)
            main.rollback();
    for (const EventSource& event : events) {
        // An edit made here since the event was claimed may have taken some of its keys.
        auto current = reclaimListEdit(main, event);
        if (!current) {
            main.rollback();
            qCWarning(lcSync).noquote() << "Event" << event.originEventId
                                        << "applied as first claimed, its keys could not be read again:"
                                        << current.error().localizedDescription();
        }
        commitThreadSafeEvent(current ? *current : event, projects, profiles, decoded);
    }
    if (main.hasChanges())
        if (auto saved = main.save(); !saved) {
            main.rollback();
            qCWarning(lcSync).noquote() << "The field versions of received list events could not be saved:"
                                        << saved.error().localizedDescription();
        }
    writeBack(projects, profiles);
}

QFuture<EventControllerRepository::RemoteResult>
EventControllerRepository::commitRemoteEvents(const PostResponse& response)
{
    if (!m_pendingEventsChecked) {
        m_pendingEventsChecked = true;
        enqueueRemote([this] { return runPendingEvents(); });
    }
    // The reply belongs to the account signed in now; a sign-out before it is through must not hand its
    // position to the next account.
    return enqueueRemote([this, response, account = m_eventController->resets()] {
        return runRemoteCommit(response, account);
    });
}

QFuture<EventControllerRepository::RemoteResult> EventControllerRepository::applyPendingEvents()
{
    m_pendingEventsChecked = true;
    return enqueueRemote([this] { return runPendingEvents(); });
}

QFuture<EventControllerRepository::RemoteResult>
EventControllerRepository::enqueueRemote(std::function<QFuture<RemoteResult>()> start)
{
    auto promise = std::make_shared<QPromise<RemoteResult>>();
    promise->start();
    QFuture<RemoteResult> future = promise->future();
    m_remoteQueue.push_back([this, promise, start = std::move(start)] {
        whenFinished(start(), m_context.get(), [this, promise](const QFuture<RemoteResult>& done) {
            promise->addResult(done.result());
            promise->finish();
            m_remoteQueue.pop_front();
            startNextRemote();
        });
    });
    if (m_remoteQueue.size() == 1)
        startNextRemote();
    return future;
}

void EventControllerRepository::startNextRemote()
{
    if (m_remoteQueue.empty())
        return;
    const std::function<void()> next = m_remoteQueue.front(); // outlives its place in the queue
    next();
}

QFuture<EventControllerRepository::RemoteResult>
EventControllerRepository::runRemoteCommit(const PostResponse& response, quint64 account)
{
    qCInfo(lcSync).noquote() << "========NEW EVENTS ============";
    qCInfo(lcSync).noquote() << QString::number(response.newEvents.size()) + u" new event from server!"_qs;
    qCInfo(lcSync).noquote() << "========END NEW EVENTS ============";

    auto promise = std::make_shared<QPromise<RemoteResult>>();
    promise->start();
    QFuture<RemoteResult> future = promise->future();
    const auto end = [this, promise](const QSet<QString>& kinds, RemoteResult result) {
        // What was applied is saved and announced even when the reply stopped part-way.
        synchronize();
        DataControllerPublisher::shared().commitEventSucceeds(kinds);
        reloadWidgets();
        promise->addResult(std::move(result));
        promise->finish();
    };
    const auto stopped = [end](const QSet<QString>& kinds, const EventCommitError& error) {
        qCWarning(lcSync).noquote() << "The reply was not committed; the sync position stays:"
                                    << error.localizedDescription();
        end(kinds, tl::unexpected(error));
    };

    whenFinished(convertRemoteToLocalEventId(response.newEvents), m_context.get(),
                 [this, response, account, end,
                  stopped](const QFuture<tl::expected<QList<EventSourceDBDTO>, StoreError>>& converted) {
                     // Taken out of the future, not copied: a shared list would be copied whole on this
                     // thread when the chunks move its events out.
                     auto accepted = QFuture(converted).takeResult();
                     if (!accepted) {
                         stopped({}, storageError(accepted.error()));
                         return;
                     }
                     auto run = std::make_shared<RemoteRun>();
                     run->events = std::move(*accepted);
                     run->done.start();
                     const QFuture<RemoteResult> stored = run->done.future();
                     continueRemoteRun(run);
                     whenFinished(stored, m_context.get(), [this, run, response, account, end, stopped] {
                         if (const RemoteResult result = run->done.future().result(); !result) {
                             stopped(run->kinds, result.error());
                             return;
                         }
                         whenFinished(deleteAllSessionStatus(response.clientLastSyncId), m_context.get(),
                                      [this, run, response, account, end,
                                       stopped](const QFuture<tl::expected<void, StoreError>>& pruned) {
                                          if (!pruned.result()) {
                                              stopped(run->kinds, storageError(pruned.result().error()));
                                              return;
                                          }
                                          // Only now that everything received is stored and applied,
                                          // and only for the account it came to.
                                          if (m_eventController->resets() == account)
                                              m_eventController->setSyncMetadata(
                                                  positionAfter(response, m_eventController->syncMetadata()));
                                          else
                                              qCInfo(lcSync) << "The position of a reply to the account "
                                                                "signed out since is not kept";
                                          end(run->kinds, {});
                                          m_eventController->send(EventController::Events::FinishedSyncing);
                                      });
                     });
                 });
    return future;
}

QFuture<EventControllerRepository::RemoteResult> EventControllerRepository::runPendingEvents()
{
    Context& background = backgroundContext();
    auto promise = std::make_shared<QPromise<RemoteResult>>();
    promise->start();
    QFuture<RemoteResult> future = promise->future();
    const auto end = [promise](RemoteResult result) {
        if (!result)
            qCWarning(lcSync).noquote() << "Received events left unapplied could not be applied:"
                                        << result.error().localizedDescription();
        promise->addResult(std::move(result));
        promise->finish();
    };
    whenFinished(
        m_dataController->worker().run([&background] { return pendingEvents(background); }), m_context.get(),
        [this, &background, end](const QFuture<tl::expected<PendingEvents, StoreError>>& read) {
            const auto pending = read.result();
            if (!pending) {
                end(tl::unexpected(storageError(pending.error())));
                return;
            }
            if (pending->originIds.isEmpty()) {
                end({});
                return;
            }
            qCInfo(lcSync) << "Applying" << pending->originIds.size()
                           << "received events an earlier run left unapplied";
            applyListParts(pending->events);
            const QStringList ids = pending->originIds;
            whenFinished(
                m_dataController->worker().run([&background, ids]() -> tl::expected<void, StoreError> {
                    if (auto cleared = pendinglists::clearOnceWritten(background, ids); !cleared) {
                        background.rollback();
                        return cleared;
                    }
                    if (auto saved = background.save(); !saved) {
                        background.rollback();
                        return tl::unexpected(saved.error());
                    }
                    return {};
                }),
                m_context.get(), [end](const QFuture<tl::expected<void, StoreError>>& cleared) {
                    end(cleared.result().map_error(storageError));
                });
        });
    return future;
}

} // namespace kairu
