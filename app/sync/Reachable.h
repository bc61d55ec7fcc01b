#pragma once

#include "app/shell/types/MainActorResettable.h"
#include "app/sync/EventController.h"
#include "app/sync/EventLogQueries.h"
#include "app/sync/WebsocketManagerStatus.h"
#include "platform/time/Debouncer.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

namespace kairu {

class Clock;
class DataController;
class NetworkMonitor;
class Scheduler;
class UserDefaults;
class WebsocketManager;

// Whether the user's data is in step with the server: the channel's status folded into four states with a
// display text, the number of local changes not yet confirmed, and the network. Asks for a sync when the
// network comes back, 200 ms after a burst of local changes, and once more when a sync ends with local
// changes still waiting (made while its request was under way). A connected channel reads as up to date only
// while nothing waits. GUI thread.
class Reachable : public QObject, public MainActorResettable
{
    Q_OBJECT
    Q_PROPERTY(kairu::Reachable::State state READ state WRITE setState NOTIFY stateChanged)
    Q_PROPERTY(QString onlineStatus READ onlineStatus NOTIFY onlineStatusChanged)
    Q_PROPERTY(qint64 itemsToSync READ itemsToSync WRITE setItemsToSync NOTIFY itemsToSyncChanged)

public:
    class State
    {
    public:
        enum class Kind { UpToDate, AttemptToConnect, Syncing, Offline };

        State() = default;
        static State UpToDate(std::optional<QDateTime> date) { return {Kind::UpToDate, std::move(date)}; }
        static State AttemptToConnect(const QDateTime& date) { return {Kind::AttemptToConnect, date}; }
        static State Syncing() { return {Kind::Syncing, std::nullopt}; }
        static State Offline() { return {Kind::Offline, std::nullopt}; }
        // The channel's status as the user sees it.
        static State from(const WebsocketManagerStatus& status);

        Kind kind() const { return m_kind; }
        std::optional<QDateTime> date() const { return m_date; }
        QString debugText() const;
        friend bool operator==(const State&, const State&) = default;

    private:
        State(Kind kind, std::optional<QDateTime> date) : m_kind(kind), m_date(std::move(date)) {}
        Kind m_kind = Kind::Offline;
        std::optional<QDateTime> m_date;
    };

    inline static const QString itemsToSyncKey = QStringLiteral("kairuItemsToSync");
    inline static const QString lastSyncDateKey = QStringLiteral("kairuLastSyncDate");
    static constexpr std::chrono::milliseconds eventDebounce{200};

    struct Collaborators
    {
        EventController& eventController;
        WebsocketManager& websocketManager;
        // The event log, for the count of what still waits to be sent.
        DataController& dataController;
        std::shared_ptr<NetworkMonitor> networkMonitor;
        // The standard domain.
        std::shared_ptr<UserDefaults> defaults;
        const Clock& clock;
        Scheduler& scheduler;
    };

    explicit Reachable(Collaborators collaborators, QObject* parent = nullptr);
    ~Reachable() override;

    State state() const { return m_state; }
    // Announces every assignment. Up to date reads as syncing while local changes wait.
    void setState(const State& state);
    // "online" or "offline".
    QString onlineStatus() const { return m_onlineStatus; }
    qint64 itemsToSync() const { return m_itemsToSync; }
    // Stored and announced on every assignment.
    void setItemsToSync(qint64 count);
    std::optional<QDateTime> lastSyncDate() const { return m_lastSyncDate; }
    // An empty value leaves the stored date as it was.
    void setLastSyncDate(const std::optional<QDateTime>& date);

    // The display text of the state, against the time of reading.
    QString description() const;

    // Nothing waits any more.
    void reset() override { setItemsToSync(0); }
    // Asks the channel for a sync.
    void sync();

Q_SIGNALS:
    void stateChanged(const kairu::Reachable::State& state);
    void onlineStatusChanged(const QString& onlineStatus);
    void itemsToSyncChanged(qint64 count);

private:
    void setOnlineStatus(const QString& status);
    void onEvent(EventController::Events event);
    void onDebouncedEvent(EventController::Events event);
    void recountItemsToSync();
    void countedAfterSync(qint64 waiting);
    // The state to show for what was last assigned, given what waits.
    State shown(const State& assigned) const;
    void publish(const State& state);

    Collaborators m_collaborators;
    EventLogQueries m_queries;
    Debouncer<EventController::Events> m_debouncedEvents;
    State m_state = State::Offline();
    State m_assigned = State::Offline();
    QString m_onlineStatus = QStringLiteral("offline");
    qint64 m_itemsToSync = 0;
    std::optional<QDateTime> m_lastSyncDate;
    // Local events since the count under way started; such a count may have missed them.
    quint64 m_eventsCounted = 0;
    // How many changes waited when a sync was last asked for them. Asked again only after a new local
    // change or when a sync took some of them (one whose request vanished with a dead socket takes none,
    // the next one over a new socket does), so a server that never takes them cannot keep the channel busy.
    std::optional<qint64> m_waitingWhenAsked;
};

} // namespace kairu

Q_DECLARE_METATYPE(kairu::Reachable::State)
