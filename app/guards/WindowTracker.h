#pragma once

#include "app/engine/SessionState.h"
#include "app/guards/types/RunningApplication.h"
#include "app/guards/types/WindowTrackerCombination.h"
#include "platform/time/Debouncer.h"
#include "platform/time/Throttler.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <optional>

namespace kairu {

class AppNotification;
class AppState;
class ApplicationWorkspace;
class SessionMachineObservable;

// Suggests a session while none runs: when the front window's title or its application's name holds the
// keyword of one of the user's rules, a notification offers the rule's intention and category. It looks
// again when another application comes to the front or the front window's title changes, and reads only
// the title the desktop publishes: nothing is captured from the screen and no key or click is watched.
// Leaving idle withdraws a suggestion still shown. GUI thread.
class WindowTracker final : public QObject
{
    Q_OBJECT

public:
    // The last suggestion made, kept so the same window does not suggest again and again.
    struct LastCombinationCache
    {
        QString appName; // lowercased
        WindowTrackerCombination combination;
        friend bool operator==(const LastCombinationCache&, const LastCombinationCache&) = default;
    };

    static constexpr Scheduler::Duration debounceDelay{100};
    static constexpr Scheduler::Duration throttleInterval{300};

    WindowTracker(SessionMachineObservable& store, AppState& appState, AppNotification& appNotification,
                  ApplicationWorkspace& workspace, Scheduler& scheduler, QObject* parent = nullptr);

    // Installs the triggers and follows the session state. Called once.
    void setup();
    // The gate of one trigger that passed the rate limits: the feature on, idle, an application in front.
    void maybeHandleWindowTracking();
    void listenToAppChange();
    // In place of watching other applications' keys and clicks: the front window's title changing.
    void listenToWindowTitle();
    // Evaluates the rules for `app`.
    void handleWindowTracking(const RunningApplication& app);
    // The title of the process's front window, as the desktop publishes it.
    std::optional<QString> getWindowTitleByPID(qint64 pid) const;

    const std::optional<LastCombinationCache>& lastCombinationCache() const { return m_lastCombinationCache; }

private:
    void trigger();
    void onState(SessionState state);

    SessionMachineObservable& m_store;
    AppState& m_appState;
    AppNotification& m_appNotification;
    ApplicationWorkspace& m_workspace;
    std::optional<LastCombinationCache> m_lastCombinationCache;
    // The rules' keywords in lower case, made again only when the stored rules change: this copy shares their
    // data until then.
    QList<WindowTrackerCombination> m_keywordRules;
    QStringList m_lowerKeywords;
    Throttler<bool> m_throttle;
    Debouncer<bool> m_debounce;
    Cancellable m_appChange;
    Cancellable m_titleChange;
    SessionState m_lastState = SessionState::idle;
    bool m_setUp = false;
};

} // namespace kairu
