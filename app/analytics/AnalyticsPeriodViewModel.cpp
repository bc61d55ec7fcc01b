#include "app/analytics/AnalyticsPeriodViewModel.h"

#include "app/analytics/AnalyticsMenu.h"
#include "app/analytics/GenerateStatisticSummary.h"
#include "app/analytics/ProjectSnapshot.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTask.h"
#include "platform/objectstore/Context.h"
#include "platform/objectstore/StoreWorker.h"
#include "platform/time/Clock.h"
#include "platform/time/WhenFinished.h"

#include <QMutex>
#include <QMutexLocker>
#include <utility>

namespace kairu {

struct AnalyticsPeriodViewModel::Outcome
{
    std::optional<SessionStatisticSummary> summary; // none before the first figures
    std::optional<StoreError> error;
    quint64 version = 0;
    bool declined = false;           // an update that only a whole read can make
    PeriodSumsUpdate::Reread reread{}; // what an update read again
};

struct AnalyticsPeriodViewModel::Kept
{
    explicit Kept(const AnalyticsPeriodBounds& bounds) : bounds(bounds) {}

    const AnalyticsPeriodBounds bounds;
    std::optional<PeriodSums::Figures> figures;
    QList<SessionTaskStruct> sessions;
    bool sessionIdsDistinct = true; // worked out once per list, not per summary
    quint64 version = 0;

    // The filter and categories the GUI thread asked for last; the next summary takes them.
    QMutex mutex;
    AnalyticsFilter filter;
    std::shared_ptr<const ProjectSnapshot> categories;
    bool summaryQueued = false;

    Outcome summarise()
    {
        AnalyticsFilter takenFilter;
        std::shared_ptr<const ProjectSnapshot> takenCategories;
        {
            QMutexLocker lock(&mutex);
            summaryQueued = false;
            takenFilter = filter;
            takenCategories = categories;
        }
        if (!figures)
            return {};
        return Outcome{generateStatisticSummary(*takenCategories, figures->sums, figures->prevSums, sessions,
                                                bounds.firstDate, bounds.lastDate, bounds.prevFirstDate,
                                                takenFilter, sessionIdsDistinct),
                       std::nullopt, ++version};
    }
};

AnalyticsPeriodViewModel::AnalyticsPeriodViewModel(const AnalyticsPeriodServices& services,
                                                   const AnalyticsPeriodBounds& bounds, QObject* parent)
    : QObject(parent), m_services(services), m_bounds(bounds), m_kept(std::make_shared<Kept>(bounds))
{
    m_kept->filter = services.menu.filter();
    m_kept->categories = std::make_shared<const ProjectSnapshot>(services.categories);
    connect(&services.context, &Context::objectRowsDidChange, this, &AnalyticsPeriodViewModel::rowsDidChange);
    connect(&services.menu, &AnalyticsMenu::projectIdsToHideChanged, this,
            &AnalyticsPeriodViewModel::summarise);
    connect(&services.menu, &AnalyticsMenu::sessionTaskTypeToHideChanged, this,
            &AnalyticsPeriodViewModel::summarise);
    connect(&services.menu, &AnalyticsMenu::notesOnlyChanged, this, &AnalyticsPeriodViewModel::summarise);
    connect(&services.categories, &ProjectService::projectsChanged, this,
            &AnalyticsPeriodViewModel::summarise);
    connect(&services.categories, &ProjectService::activeProjectChanged, this,
            &AnalyticsPeriodViewModel::summarise);
    read();
}

AnalyticsPeriodViewModel::~AnalyticsPeriodViewModel()
{
    // The worker stops decoding a list no one will see; results still under way find no receiver.
    m_sessions.cancel();
}

void AnalyticsPeriodViewModel::reset()
{
    m_stopped = true;
    disconnect(&m_services.context, nullptr, this, nullptr);
    disconnect(&m_services.menu, nullptr, this, nullptr);
    disconnect(&m_services.categories, nullptr, this, nullptr);
    m_sessions.cancel();
}

void AnalyticsPeriodViewModel::rowsDidChange(const ObjectChanges& changes)
{
    if (m_stopped || !changes.contains(SessionTask::entityName()))
        return;
    m_readWaiting = true;
    const QHash<QString, ObjectChangeKind>* rows = changes.rows(SessionTask::entityName());
    // A whole read in flight may have read the sums before such a change and the sessions after it.
    if (!rows || m_working == Work::read) {
        m_waitingWhole = true;
    } else if (!m_waitingWhole) {
        for (auto it = rows->cbegin(); it != rows->cend(); ++it) {
            if (!m_waitingRows.contains(it.key()))
                m_waitingRows.insert(it.key(), *it);
        }
        if (m_waitingRows.size() > maxUpdatedRows)
            m_waitingWhole = true;
    }
    if (m_waitingWhole)
        m_waitingRows.clear();
    if (m_working == Work::update)
        m_changedDuringUpdate = true;
    if (m_working == Work::none)
        readNext();
}

void AnalyticsPeriodViewModel::readNext()
{
    if (m_stopped || !std::exchange(m_readWaiting, false))
        return;
    const QHash<QString, ObjectChangeKind> rows = std::exchange(m_waitingRows, {});
    if (std::exchange(m_waitingWhole, false) || !m_keptWhole)
        read();
    else
        update(rows);
}

void AnalyticsPeriodViewModel::update(const QHash<QString, ObjectChangeKind>& rows)
{
    m_working = Work::update;
    m_changedDuringUpdate = false;
    ++m_readCount;
    auto kept = m_kept;
    Context* context = &m_services.worker.context();
    auto now = std::make_shared<const ManualClock>(m_services.clock.now());
    whenDone(m_services.worker.run([kept, context, now, rows, also = std::exchange(m_reread, {})] {
        if (!kept->figures)
            return Outcome{std::nullopt, std::nullopt, 0, true};
        auto updated =
            PeriodSumsUpdate::apply(*context, *now, kept->bounds, *kept->figures, kept->sessions, rows, also);
        if (!updated) {
            PeriodSums::logFailure(updated.error());
            return Outcome{std::nullopt, updated.error(), 0};
        }
        if (!*updated)
            return Outcome{std::nullopt, std::nullopt, 0, true};
        // Each named row's id left the list before its row came back: ids distinct before stay distinct.
        if (!kept->sessionIdsDistinct)
            kept->sessionIdsDistinct = hasDistinctIds(kept->sessions);
        Outcome outcome = kept->summarise();
        outcome.reread = std::move(**updated);
        return outcome;
    }),
             Step::update);
}

void AnalyticsPeriodViewModel::read()
{
    if (m_stopped)
        return;
    m_working = Work::read;
    m_keptWhole = false;
    m_reread = {};
    m_readFailed = false;
    ++m_readCount;
    ++m_wholeReadCount;
    auto kept = m_kept;
    Context* context = &m_services.worker.context();
    auto now = std::make_shared<const ManualClock>(m_services.clock.now());
    const QFuture<Outcome> figures = m_services.worker.run([kept, context, now] {
        const AnalyticsPeriodBounds& b = kept->bounds;
        auto figures =
            PeriodSums::readFigures(*context, *now, b.queryFirstDate, b.queryLastDate, b.prevFirstDate);
        if (!figures) {
            PeriodSums::logFailure(figures.error());
            return Outcome{std::nullopt, figures.error(), 0};
        }
        kept->figures = std::move(*figures);
        return kept->summarise();
    });
    // Watched, never continued with `then(…)` on an object: the model, or at the end the worker, may go
    // before the answer comes.
    whenDone(figures, Step::figures);
    m_sessions =
        PeriodSums::readSessions(m_services.worker, *now, m_bounds.queryFirstDate, m_bounds.queryLastDate);
    // The list passes through here shared, not copied, on its way back to the worker, which keeps it.
    whenFinished(m_sessions, this, [this, kept](const QFuture<PeriodSums::SessionsResult>& done) {
        if (done.isCanceled() || m_stopped)
            return;
        whenDone(m_services.worker.run([kept, sessions = done.result()] {
            if (!sessions)
                return Outcome{std::nullopt, sessions.error(), 0};
            kept->sessions = *sessions;
            kept->sessionIdsDistinct = hasDistinctIds(kept->sessions);
            return kept->summarise();
        }),
                 Step::sessions);
    });
}

void AnalyticsPeriodViewModel::summarise()
{
    if (m_stopped)
        return;
    auto categories = std::make_shared<const ProjectSnapshot>(m_services.categories);
    {
        QMutexLocker lock(&m_kept->mutex);
        m_kept->filter = m_services.menu.filter();
        m_kept->categories = std::move(categories);
        // A summary still waiting for the worker takes these when it runs.
        if (m_kept->summaryQueued)
            return;
        m_kept->summaryQueued = true;
    }
    auto kept = m_kept;
    whenDone(m_services.worker.run([kept] { return kept->summarise(); }), Step::summary);
}

void AnalyticsPeriodViewModel::whenDone(const QFuture<Outcome>& future, Step step)
{
    // From the event loop even when the worker was quicker: the first read starts in the constructor, and a
    // model must not turn loaded (nor signal) before whoever builds it has it.
    whenFinishedLater(future, this, [this, step](const QFuture<Outcome>& done) {
        if (!done.isCanceled())
            deliver(done.result(), step);
    });
}

void AnalyticsPeriodViewModel::deliver(const Outcome& outcome, Step step)
{
    if (m_stopped)
        return;
    if (outcome.error) {
        m_readFailed = true;
        setLoadError(outcome.error->localizedDescription());
    }
    // The first figures show at once; after that a read shows when its sessions are in too, so a save
    // changes the summary once.
    const bool shown = step != Step::figures || !m_isLoaded;
    // Results come in the order the worker made them; one from an older state is dropped.
    if (shown && outcome.summary && outcome.version > m_lastVersion) {
        m_lastVersion = outcome.version;
        if (!(*outcome.summary == m_summary)) {
            // The summary shown before may hold the last copy of a year's session list: it is let go on the
            // worker, not here.
            m_services.worker.run([shownBefore = std::exchange(m_summary, *outcome.summary)] {});
            Q_EMIT summaryChanged();
        }
        if (!m_isLoaded) {
            m_isLoaded = true;
            Q_EMIT isLoadedChanged();
        }
    }
    if (step == Step::update) {
        if (outcome.declined || outcome.error) {
            // The kept state lacks these changes now; only a whole read brings it back.
            m_keptWhole = false;
            m_readWaiting = m_readWaiting || outcome.declined;
        } else if (m_changedDuringUpdate) {
            m_reread = outcome.reread;
        }
        if (!outcome.error && !outcome.declined)
            setLoadError(QString());
        finishWork();
        return;
    }
    if (step != Step::sessions)
        return;
    if (!m_readFailed)
        setLoadError(QString());
    m_keptWhole = !m_readFailed;
    finishWork();
}

void AnalyticsPeriodViewModel::finishWork()
{
    m_working = Work::none;
    readNext();
}

void AnalyticsPeriodViewModel::setLoadError(const QString& error)
{
    if (error == m_loadError)
        return;
    m_loadError = error;
    Q_EMIT loadErrorChanged();
}

} // namespace kairu
