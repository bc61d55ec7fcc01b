/*
 * Turns desktop window events into session suggestions. Each event passes the debouncer (100 ms)
 * and then the throttler (300 ms), whose callback checks the setting, the session state and the
 * front application before the rules are matched. Matching reads the title through the workspace
 * and remembers the rule it suggested, so later events from the same place stay quiet. setup()
 * must run before any event arrives, since it installs both observers and the state connection.
 */
#include "app/guards/WindowTracker.h"

#include "app/engine/SessionMachineObservable.h"
#include "app/guards/types/ApplicationWorkspace.h"
#include "app/notify/types/AppNotification.h"
#include "app/settings/appstate/AppState.h"

namespace kairu {

// The bool carried through both rate limiters has no meaning beyond "something happened".
// m_throttle is declared before m_debounce, so it is destroyed after it, and the debouncer's
// callback cannot reach a throttler that is already gone.
WindowTracker::WindowTracker(SessionMachineObservable& store, AppState& appState, AppNotification& appNotification,
                             ApplicationWorkspace& workspace, Scheduler& scheduler, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_appState(appState),
      m_appNotification(appNotification),
      m_workspace(workspace),
      m_throttle(scheduler, throttleInterval, [this](bool) { maybeHandleWindowTracking(); }),
      m_debounce(scheduler, debounceDelay, [this](bool value) { m_throttle.send(value); })
{
}

void WindowTracker::setup()
{
    // Returns the old flag while setting it, so a second call leaves before it connects
    // stateChanged twice.
    if (std::exchange(m_setUp, true))
        return;
    listenToWindowTitle();
    listenToAppChange();
    // The state as it is now, then every change; a suggestion still shown goes when a session starts.
    onState(m_store.state());
    connect(&m_store, &SessionMachineObservable::stateChanged, this, &WindowTracker::onState);
}

void WindowTracker::trigger()
{
    m_debounce.send(true);
}

void WindowTracker::listenToAppChange()
{
    // The handle must be kept in a member: the observation lasts only as long as it does.
    m_appChange = m_workspace.observeDidActivateApplication([this](const RunningApplication&) { trigger(); });
}

void WindowTracker::listenToWindowTitle()
{
    m_titleChange = m_workspace.observeFrontWindowTitle([this] { trigger(); });
}

void WindowTracker::onState(SessionState state)
{
    // m_lastState begins as idle, so the call from setup() does nothing when idle, while a session
    // already running counts as leaving idle.
    if (state == m_lastState)
        return;
    const SessionState previous = std::exchange(m_lastState, state);
    if (previous == SessionState::idle && state != SessionState::idle)
        m_appNotification.clear(localNotificationType::windowTracker({}, {}, {}));
}

void WindowTracker::maybeHandleWindowTracking()
{
    if (!m_appState.enableWindowTracker())
        return;
    // Checked here and not in trigger(), because a session may have started while the event waited
    // in the rate limiters.
    if (m_store.state() != SessionState::idle)
        return;
    const auto front = m_workspace.frontmostApplication();
    if (!front)
        return;
    handleWindowTracking(*front);
}

void WindowTracker::handleWindowTracking(const RunningApplication& app)
{
    const QList<WindowTrackerCombination>& rules = m_appState.windowTrackers();
    if (rules.isEmpty())
        return;
    const QString appName = app.localizedName.value_or(QString()).toLower();
    const QString title = getWindowTitleByPID(app.processId).value_or(QString()).toLower();
    // Same application, and a title that is empty or still holds the cached keyword: already
    // suggested. After keyword "Jira" matched "jira board", the title "jira issue 5" stops here,
    // while "news" goes on to the rules.
    if (m_lastCombinationCache && appName == m_lastCombinationCache->appName &&
        (title.isEmpty() || title.contains(m_lastCombinationCache->combination.keyword.toLower())))
        return;
    // isSharedWith compares the data block, not the elements. Holding a copy also keeps that block
    // alive, so a new list cannot reuse its address and pass for the old one.
    if (!m_keywordRules.isSharedWith(rules)) {
        m_keywordRules = rules;
        m_lowerKeywords.clear();
        for (const WindowTrackerCombination& rule : rules)
            m_lowerKeywords << rule.keyword.toLower();
    }
    // m_lowerKeywords runs parallel to the rules by index, and the first matching rule in list
    // order wins.
    for (qsizetype i = 0; i < rules.size(); ++i) {
        const WindowTrackerCombination& rule = rules.at(i);
        const QString& keyword = m_lowerKeywords.at(i);
        // Every string contains the empty string, so a rule with a blank keyword would match any
        // window.
        if (keyword.isEmpty())
            continue;
        if (title.contains(keyword) || appName.contains(keyword)) {
            m_lastCombinationCache = LastCombinationCache{appName, rule};
            m_appNotification.sendReminderToStart(rule.windowTrackerSuggestion.intention,
                                                  rule.windowTrackerSuggestion.projectId, rule.keyword);
            return;
        }
    }
    // Nothing matched, so forget the last suggestion: coming back to the earlier window may
    // suggest again.
    m_lastCombinationCache.reset();
}

std::optional<QString> WindowTracker::getWindowTitleByPID(qint64 pid) const
{
    return m_workspace.frontWindowTitle(pid);
}

} // namespace kairu
