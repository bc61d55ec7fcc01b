// Batches of events: another device's events, or the whole log when the data is rebuilt.
#include "app/sync/EventControllerRepository.h"

#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/DataController.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskRepositable.h"
#include "app/sync/FieldVersions.h"
#include "app/sync/SyncLog.h"
#include "app/sync/types/DataControllerPublisher.h"
#include "platform/time/WhenFinished.h"

#include <QPromise>

namespace kairu {

struct EventControllerRepository::Batch
{
    QList<EventSource> events;
    bool skipCalendarCreation = false;
    QPromise<void> done;
    qsizetype next = 0; // the first event not yet applied
    // Claimed list events, applied to the lists as they are when the batch ends: the GUI thread may change
    // them while the batch waits for the store.
    QList<EventSource> listEvents;
};

namespace {

enum class Work {
    none,     // timer statuses and unknown kinds change no store
    lists,    // categories, profiles, the account setting: GUI thread
    database, // stored sessions (a deleted category has a list part too): the store's worker
};

Work workOf(const EventSource& event)
{
    if (event.payload.session())
        return Work::database;
    if (const ProjectType* project = event.payload.project())
        return project->get<ProjectType::DeleteProject>() ? Work::database : Work::lists;
    if (event.payload.profile() || event.payload.accountSetting())
        return Work::lists;
    return Work::none;
}

bool isDeleteProject(const EventSource& event)
{
    const ProjectType* project = event.payload.project();
    return project && project->get<ProjectType::DeleteProject>();
}

// The sessions' work of a run of events, on the store's worker. Each chunk is saved; when the store fails
// inside a chunk, the chunk is rolled back and applied again one event and one save at a time, so that only
// the events the store refuses are lost. Gives the effects that were saved, when the calendar mirrors them.
class DatabaseRun
{
public:
    struct Mirroring
    {
        bool effects = false;         // collect what the events did
        bool readBeforeEdits = false; // and read each edited session first, for its calendar event
    };

    DatabaseRun(Context& background, SessionTaskRepositable& repository, Mirroring mirroring)
        : m_background(background), m_repository(repository), m_mirroring(mirroring)
    {
    }

    QList<SessionEventEffect> apply(const QList<EventSource>& events)
    {
        if (m_background.hasChanges())
            if (auto saved = m_background.save(); !saved)
                qCWarning(lcSync).noquote() << "Pending changes of the background context could not be saved:"
                                            << saved.error().localizedDescription();
        for (qsizetype start = 0; start < events.size(); start += EventControllerRepository::batchChunkSize) {
            const QList<EventSource> chunk = events.mid(start, EventControllerRepository::batchChunkSize);
            if (!applyChunk(chunk)) {
                m_background.rollback();
                for (const EventSource& event : chunk)
                    applyAlone(event);
            }
        }
        return m_effects;
    }

private:
    bool applyChunk(const QList<EventSource>& chunk)
    {
        const qsizetype kept = m_effects.size();
        for (const EventSource& event : chunk) {
            if (const std::optional<SessionTaskError> failed = applyOne(event);
                failed && !failed->isSemantic()) {
                m_effects.resize(kept);
                return false;
            }
        }
        if (!m_background.save()) {
            m_effects.resize(kept);
            return false;
        }
        return true;
    }

    void applyAlone(const EventSource& event)
    {
        const qsizetype kept = m_effects.size();
        std::optional<QString> failure;
        if (const std::optional<SessionTaskError> failed = applyOne(event)) {
            if (!failed->isSemantic())
                failure = failed->localizedDescription();
        } else if (auto saved = m_background.save(); !saved) {
            failure = saved.error().localizedDescription();
        }
        if (failure) {
            m_background.rollback();
            m_effects.resize(kept);
            logEventFailed(event, *failure);
        }
    }

    // The store's failure, if any; an event that does not apply is logged here.
    std::optional<SessionTaskError> applyOne(const EventSource& event)
    {
        const std::optional<QString> edited =
            m_mirroring.readBeforeEdits ? editedSessionId(event) : std::nullopt;
        auto applied = applySessionEvent(m_repository, m_background, event,
                                         edited ? m_repository.get(*edited).result() : std::nullopt);
        if (!applied) {
            if (applied.error().isSemantic())
                logEventNotApplied(event, applied.error().localizedDescription());
            return applied.error();
        }
        if (m_mirroring.effects)
            m_effects.append(std::move(*applied));
        return std::nullopt;
    }

    Context& m_background;
    SessionTaskRepositable& m_repository;
    Mirroring m_mirroring;
    QList<SessionEventEffect> m_effects;
};

} // namespace

QFuture<void> EventControllerRepository::commitEvents(const QList<EventSource>& events,
                                                      bool skipCalendarCreation)
{
    auto batch = std::make_shared<Batch>();
    batch->events = events;
    batch->skipCalendarCreation = skipCalendarCreation;
    batch->done.start();
    QFuture<void> future = batch->done.future();
    m_batches.push_back(batch);
    if (m_batches.size() == 1)
        startNextBatch();
    return future;
}

void EventControllerRepository::startNextBatch()
{
    if (m_batches.empty())
        return;
    qCDebug(lcSync) << "================== COMMIT EVENTS STARTS";
    const std::shared_ptr<Batch> batch = m_batches.front(); // outlives its place in the queue
    continueBatch(batch);
}

void EventControllerRepository::continueBatch(const std::shared_ptr<Batch>& batch)
{
    while (batch->next < batch->events.size()) {
        const EventSource& event = batch->events[batch->next];
        const Work work = workOf(event);
        if (work == Work::database) {
            // The run of events up to the next list change goes to the worker as one job.
            qsizetype end = batch->next;
            while (end < batch->events.size() && workOf(batch->events[end]) != Work::lists)
                ++end;
            QList<EventSource> run = batch->events.mid(batch->next, end - batch->next);
            batch->next = end;
            const DatabaseRun::Mirroring mirroring{!batch->skipCalendarCreation,
                                                   !batch->skipCalendarCreation && isCalendarSyncAllowed()};
            Context& background = backgroundContext();
            SessionTaskRepositable& repository = m_asyncSessionTaskRepository;
            whenFinished(m_dataController->worker().run([&background, &repository, run, mirroring] {
                return DatabaseRun(background, repository, mirroring).apply(run);
            }),
                         m_context.get(), [this, batch, run](const QFuture<QList<SessionEventEffect>>& done) {
                             for (const SessionEventEffect& effect : done.result())
                                 mirrorToCalendar(effect);
                             // A deleted category leaves the list after its sessions, before what follows.
                             for (const EventSource& deleted : run)
                                 if (isDeleteProject(deleted))
                                     applyToLists(*batch, deleted);
                             continueBatch(batch);
                         });
            return;
        }
        if (work == Work::lists)
            applyToLists(*batch, event);
        ++batch->next;
    }
    finishBatch(batch);
}

void EventControllerRepository::applyToLists(Batch& batch, const EventSource& event)
{
    // The changes it wins, recorded in a save of their own (anything pending before is saved first).
    Context& main = context();
    auto claimed =
        main.hasChanges() ? main.save().and_then([&] { return claimHere(event); }) : claimHere(event);
    if (claimed) {
        if (auto saved = main.save(); !saved)
            claimed = tl::unexpected(saved.error());
    }
    if (!claimed) {
        main.rollback();
        logEventFailed(event, claimed.error().localizedDescription());
        return;
    }
    batch.listEvents.append(std::move(*claimed));
}

void EventControllerRepository::finishBatch(const std::shared_ptr<Batch>& batch)
{
    if (!batch->listEvents.isEmpty())
        applyListParts(batch->listEvents);
    synchronize();
    QSet<QString> kinds;
    for (const EventSource& event : batch->events)
        kinds.insert(event.payload.objectId());
    DataControllerPublisher::shared().commitEventSucceeds(kinds);
    reloadWidgets();
    qCDebug(lcSync) << "================== COMMIT EVENTS ENDS";
    m_batches.pop_front();
    batch->done.finish();
    startNextBatch();
}

} // namespace kairu
