/*
 * Turns channel status, network changes and local events into one published state, and decides
 * when to ask the channel for a sync. A status is kept as assigned, then passed through shown(),
 * which takes the waiting count into account before publish() announces it. Local events raise
 * that count at once and reach the sync call through the debouncer; other events lead to a recount
 * from the event log, whose result may ask for a further sync. All of this shares the count and
 * m_eventsCounted without locks, so it has to stay on one thread.
 */
#include "app/sync/Reachable.h"

#include "app/model/Localization.h"
#include "app/model/date/DateFormatter.h"
#include "app/model/date/RelativeDateTimeFormatter.h"
#include "app/store/DataController.h"
#include "app/sync/SyncLog.h"
#include "app/sync/WebsocketManager.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/network/NetworkMonitor.h"
#include "platform/time/Clock.h"
#include "platform/time/WhenFinished.h"

#include <cstdlib>

namespace kairu {

// Initializing, disconnected and not authorized all read as Offline, so the state alone cannot
// tell a refused login from a lost connection.
Reachable::State Reachable::State::from(const WebsocketManagerStatus& status)
{
    switch (status.kind()) {
    case WebsocketManagerStatus::Kind::attemptToConnect:
        return AttemptToConnect(status.date());
    case WebsocketManagerStatus::Kind::connected:
        return UpToDate(status.date());
    case WebsocketManagerStatus::Kind::connecting:
        return Syncing();
    case WebsocketManagerStatus::Kind::initializing:
    case WebsocketManagerStatus::Kind::disconnected:
    case WebsocketManagerStatus::Kind::notAuthorized:
        return Offline();
    }
    return Offline();
}

QString Reachable::State::debugText() const
{
    const QString date = m_date ? m_date->toString(Qt::ISODate) : QStringLiteral("nil");
    switch (m_kind) {
    case Kind::UpToDate:
        return QStringLiteral("UpToDate(") + date + u')';
    case Kind::AttemptToConnect:
        return QStringLiteral("AttemptToConnect(") + date + u')';
    case Kind::Syncing:
        return QStringLiteral("Syncing");
    case Kind::Offline:
        return QStringLiteral("Offline");
    }
    return {};
}

// m_queries is built from m_collaborators, not from the moved-from parameter, so m_collaborators
// has to stay declared before it and the debouncer.
Reachable::Reachable(Collaborators collaborators, QObject* parent)
    : QObject(parent), m_collaborators(std::move(collaborators)),
      m_queries(m_collaborators.dataController, m_collaborators.eventController),
      m_debouncedEvents(m_collaborators.scheduler, eventDebounce,
                        [this](EventController::Events event) { onDebouncedEvent(event); })
{
    // The count of the last run is taken up again, so changes left unsent then still hold back
    // UpToDate now.
    UserDefaults& defaults = *m_collaborators.defaults;
    m_itemsToSync = defaults.integerForKey(itemsToSyncKey);
    m_lastSyncDate = defaults.dateForKey(lastSyncDateKey);

    NetworkMonitor* monitor = m_collaborators.networkMonitor.get();
    // Coming back online leaves the state alone: it changes when the channel reports a new status.
    connect(monitor, &NetworkMonitor::becameReachable, this, [this] {
        m_collaborators.websocketManager.forceSyncOnConnection();
        setOnlineStatus(QStringLiteral("online"));
    });
    connect(monitor, &NetworkMonitor::becameUnreachable, this, [this] {
        setState(State::Offline());
        setOnlineStatus(QStringLiteral("offline"));
    });
    connect(&m_collaborators.eventController, &EventController::eventPublisher, this,
            [this](EventController::Events event) {
                // The count rises before the debouncer is fed, so the state already reads as
                // syncing during the wait.
                onEvent(event);
                m_debouncedEvents.send(event);
            });
    // The status as it is now, then every change, each on a later turn of the event loop so they keep their
    // order.
    WebsocketManager& channel = m_collaborators.websocketManager;
    QMetaObject::invokeMethod(
        this, [this, status = channel.status()] { setState(State::from(status)); }, Qt::QueuedConnection);
    connect(
        &channel, &WebsocketManager::statusChanged, this,
        [this](const WebsocketManagerStatus& status) { setState(State::from(status)); },
        Qt::QueuedConnection);
    // Started after the connections above, so that a signal sent from start() onwards finds its
    // handlers.
    if (!monitor->start())
        qCInfo(lcSync) << "Unable to start notifier";
}

Reachable::~Reachable() = default;

void Reachable::setState(const State& state)
{
    // The unfiltered value is kept with its date, so setItemsToSync can bring UpToDate back once
    // the count drops to 0.
    m_assigned = state;
    publish(shown(state));
}

void Reachable::publish(const State& state)
{
    // Stored before the signal, so a slot that calls state() sees the new value.
    m_state = state;
    qCDebug(lcSync).noquote() << "____" << state.debugText();
    Q_EMIT stateChanged(state);
}

Reachable::State Reachable::shown(const State& assigned) const
{
    // With 3 changes waiting, UpToDate(date) shows as Syncing without a date; the other kinds pass
    // through unchanged.
    if (assigned.kind() == State::Kind::UpToDate && m_itemsToSync > 0)
        return State::Syncing();
    return assigned;
}

void Reachable::setOnlineStatus(const QString& status)
{
    m_onlineStatus = status;
    Q_EMIT onlineStatusChanged(status);
}

void Reachable::setItemsToSync(qint64 count)
{
    m_itemsToSync = count;
    m_collaborators.defaults->setInteger(itemsToSyncKey, count);
    Q_EMIT itemsToSyncChanged(count);
    // The count can change what is shown without a new status. With UpToDate assigned, going from
    // 0 to 1 publishes Syncing, 1 to 2 publishes nothing, and back to 0 publishes UpToDate again.
    if (const State now = shown(m_assigned); !(now == m_state))
        publish(now);
}

void Reachable::setLastSyncDate(const std::optional<QDateTime>& date)
{
    m_lastSyncDate = date;
    if (date)
        m_collaborators.defaults->setDate(lastSyncDateKey, *date);
}

void Reachable::sync()
{
    m_collaborators.websocketManager.sync();
}

void Reachable::onEvent(EventController::Events event)
{
    if (event != EventController::Events::DidEvent)
        return;
    // Raised so that a count under way sees it is outdated. Forgetting the last asked number lets
    // the next recount ask for a sync again, even if no fewer changes wait.
    ++m_eventsCounted;
    m_waitingWhenAsked.reset();
    setItemsToSync(m_itemsToSync + 1);
}

void Reachable::onDebouncedEvent(EventController::Events event)
{
    // A local change needs sending; other events only replace the running tally with the number
    // found in the log.
    if (event == EventController::Events::DidEvent)
        sync();
    else
        recountItemsToSync();
}

void Reachable::recountItemsToSync()
{
    // Changes made while a request was under way are not in its reply: they still wait.
    const quint64 startedAt = m_eventsCounted;
    // If the counter stood at 7 at the start and is 8 when the result arrives, the result is
    // dropped and the count runs again, since it could overwrite the tally with too low a number.
    whenFinished(m_queries.countUnsentEvents(), this,
                 [this, startedAt](const QFuture<tl::expected<qint64, StoreError>>& counted) {
                     if (m_eventsCounted != startedAt) {
                         recountItemsToSync(); // a local event came in while counting
                         return;
                     }
                     // A cancelled query finishes without a result, so resultCount() is checked
                     // before result() is read. On failure the old tally stays and no sync is
                     // requested.
                     if (counted.resultCount() == 0 || !counted.result()) {
                         qCWarning(lcSync).noquote()
                             << "Counting the events to sync failed:"
                             << (counted.resultCount() ? counted.result().error().localizedDescription()
                                                       : QStringLiteral("cancelled"));
                         return;
                     }
                     countedAfterSync(*counted.result());
                 });
}

void Reachable::countedAfterSync(qint64 waiting)
{
    setItemsToSync(waiting);
    if (waiting == 0) {
        m_waitingWhenAsked.reset();
        return;
    }
    // The reply did not carry them: without another request they would wait for an unrelated exchange.
    if (m_waitingWhenAsked && waiting >= *m_waitingWhenAsked) {
        qCInfo(lcSync) << waiting << "local events still wait after a sync asked for them";
        return;
    }
    m_waitingWhenAsked = waiting;
    sync();
}

QString Reachable::description() const
{
    const QDateTime now = m_collaborators.clock.now();
    // Less than a second either way counts as now: 999 ms before or after does, 1000 ms does not.
    const auto close = [&now](const QDateTime& date) { return std::llabs(now.msecsTo(date)) < 1000; };
    switch (m_state.kind()) {
    case State::Kind::UpToDate:
        if (!m_state.date())
            return localizedString(QStringLiteral("-"));
        if (close(*m_state.date()))
            return localizedString(QStringLiteral("$syncing"));
        return localized(QStringLiteral("$last_sync %@"),
                         DateFormatter::compactRelative().string(*m_state.date()));
    case State::Kind::AttemptToConnect:
        // The date is read unchecked because AttemptToConnect states can only be made with one,
        // unlike UpToDate, whose date may be absent.
        if (close(*m_state.date()))
            return localizedString(QStringLiteral("$syncing"));
        return localized(QStringLiteral("$attempt_to_sync %@"),
                         RelativeDateTimeFormatter::shared().localizedString(*m_state.date(), now));
    case State::Kind::Syncing:
        return localizedString(QStringLiteral("$syncing"));
    case State::Kind::Offline:
        return localizedString(QStringLiteral("$may_not_be_up_to_date"));
    }
    return {};
}

} // namespace kairu
