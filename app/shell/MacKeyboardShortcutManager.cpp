/*
 * Links a shortcut backend to the app's services in both directions. It hands the backend one
 * GlobalShortcut per name, identified by the name's text, and turns that text back into a name
 * when a release or status signal arrives. A release goes to onKeyUp, which issues the command and
 * passes timer results to a report helper that drops refusals. record changes one combination by
 * storing it, binding the whole set again and undoing the write if the backend reports that name
 * unavailable. m_unreadable is rebuilt by each binding and read by status.
 */
#include "app/shell/MacKeyboardShortcutManager.h"

#include "app/engine/TimerCommandEvents.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/main/IdleViewModel.h"
#include "app/main/MiniPlayerViewModel.h"
#include "app/main/types/MainMenuSelector.h"
#include "app/main/types/NavigationManagable.h"
#include "app/model/Localization.h"
#include "app/notify/types/BackgroundNoiseToggleable.h"
#include "app/settings/appstate/AppState.h"
#include "app/shell/types/WindowManagable.h"
#include "app/store/ProjectService.h"
#include "platform/shortcuts/ShortcutKeys.h"

namespace kairu {

namespace {
using Event = UsageInstrumentation::EventName;

const QString sourceKey = QStringLiteral("source");
} // namespace

// Both connections are made before the first binding, so signals that follow from it already have
// a receiver.
MacKeyboardShortcutManager::MacKeyboardShortcutManager(Services services,
                                                       std::shared_ptr<GlobalShortcutBackend> backend,
                                                       std::shared_ptr<UserDefaults> standardDefaults,
                                                       QObject* parent)
    : QObject(parent), m_services(std::move(services)), m_backend(std::move(backend)),
      m_combinations(std::move(standardDefaults))
{
    // The manager is the handlers' context: once it is gone a key-up reaches nothing.
    connect(m_backend.get(), &GlobalShortcutBackend::released, this, [this](const QString& text) {
        // Text that matches no name gives an empty optional, and the release is ignored.
        if (const auto name = GlobalShortcutNameFromString(text))
            onKeyUp(*name);
    });
    connect(m_backend.get(), &GlobalShortcutBackend::statusChanged, this, [this](const QString& text) {
        if (const auto name = GlobalShortcutNameFromString(text))
            Q_EMIT statusChanged(*name);
    });
    bindShortcuts();
}

MacKeyboardShortcutManager::~MacKeyboardShortcutManager() = default;

// Binds the full set instead of a single name, so record can call it again after a change or a
// rollback. Each entry starts with the default combination, which stands where the desktop keeps
// the combinations; elsewhere the stored one replaces it.
void MacKeyboardShortcutManager::bindShortcuts()
{
    m_unreadable.clear();
    QList<GlobalShortcut> shortcuts;
    for (GlobalShortcutName name : allGlobalShortcutNames()) {
        GlobalShortcut shortcut{toString(name), localizedString(titleKey(name)), defaultCombination(name)};
        if (!m_backend->desktopKeepsCombinations()) {
            const auto stored = m_combinations.combination(name);
            if (stored)
                shortcut.trigger = *stored;
            else {
                // The entry was built with the default combination; without the reset an
                // unreadable value would silently bind that default.
                shortcut.trigger.reset();
                m_unreadable.insert(name, stored.error());
            }
        }
        shortcuts.append(shortcut);
    }
    m_backend->bind(shortcuts);
}

GlobalShortcutStatus MacKeyboardShortcutManager::status(GlobalShortcutName name) const
{
    GlobalShortcutStatus status = m_backend->status(toString(name));
    // The backend sees an unreadable name merely as one without keys, so the read error replaces
    // its message. The other fields stay as the backend gave them.
    if (const auto it = m_unreadable.constFind(name); it != m_unreadable.cend())
        status.message = *it;
    return status;
}

bool MacKeyboardShortcutManager::desktopKeepsCombinations() const
{
    return m_backend->desktopKeepsCombinations();
}

// Works in a fixed order: refuse, store, bind, check. If startSession holds Ctrl+Alt+S and showLog
// asks for the same keys, the loop returns before anything is written; a conflict with another
// application shows up only after binding and needs the rollback below.
tl::expected<void, QString> MacKeyboardShortcutManager::record(GlobalShortcutName name,
                                                               std::optional<QKeyCombination> combination)
{
    if (m_backend->desktopKeepsCombinations())
        return tl::unexpected(QStringLiteral("The desktop keeps this shortcut; change it in its settings."));
    if (combination) {
        // Checked here, not left to the backend: it would hand the keys to whichever name comes first.
        for (GlobalShortcutName other : allGlobalShortcutNames()) {
            // A name whose stored value cannot be read holds no keys and so cannot conflict. The
            // name being recorded is skipped, which lets the user record its present combination
            // again.
            const auto held = m_combinations.combination(other);
            if (other != name && held && *held == combination)
                return tl::unexpected(globalShortcutText(*combination) +
                                      QStringLiteral(" is already set for “") +
                                      localizedString(titleKey(other)) + QStringLiteral("”."));
        }
    }
    // Must be taken before the write. It is the stored value itself, not a parsed combination, so
    // a rollback also works from a value that could not be read.
    const QVariant previous = m_combinations.storedValue(name);
    if (!m_combinations.record(name, combination))
        return tl::unexpected(QStringLiteral("The combination could not be stored."));
    bindShortcuts();
    // A copy, so the message returned below still describes the refused combination after the
    // second binding has changed the backend's status.
    const GlobalShortcutStatus bound = m_backend->status(toString(name));
    // A cleared name has no keys to bind, so being unavailable is expected for it and causes no
    // rollback.
    if (combination && bound.availability == GlobalShortcutStatus::Availability::unavailable) {
        m_combinations.restore(name, previous);
        // Restoring changes only the store; this second binding makes the backend give up the
        // refused combination and take the earlier set again.
        bindShortcuts();
        return tl::unexpected(bound.message);
    }
    return {};
}

bool MacKeyboardShortcutManager::canConfigureShortcuts() const
{
    return m_backend->canConfigureShortcuts();
}

// Calls come in pairs: without a later false the shortcuts stay suspended.
void MacKeyboardShortcutManager::setRecording(bool recording)
{
    m_backend->setSuspended(recording);
}

void MacKeyboardShortcutManager::configureShortcuts()
{
    m_backend->configureShortcuts();
}

// Built at the key-up and not kept, so a task name, length or project changed just before the key
// press counts.
StartSessionParams MacKeyboardShortcutManager::startSessionParams() const
{
    StartSessionParams params;
    params.variant = StartSessionParams::Variant::free;
    params.title = m_services.idleViewModel.taskName();
    params.projectId = m_services.projectService.activeProject().id;
    params.durationSecond = m_services.idleViewModel.totalSecond();
    params.skipBreathe = false;
    return params;
}

// Takes the properties by value because it adds the source to them; an entry the caller put under
// that key would be replaced.
void MacKeyboardShortcutManager::reportIfHappened(const SessionCommandResult& result, Event event,
                                                  QVariantMap properties)
{
    if (!result)
        return;
    properties.insert(sourceKey, toString(UsageInstrumentation::Source::GlobalKeyboardShortcut));
    m_services.instr.track(event, properties);
}

// Passes the session machine along with the result, because the choice between the two events
// depends on its state.
void MacKeyboardShortcutManager::reportFiveMinutes(const SessionCommandResult& result, Event focusEvent,
                                                   Event breakEvent)
{
    trackFiveMinutes(m_services.instr, result, m_services.sessionMachine, focusEvent, breakEvent);
}

// Each case returns and there is no default, so a name added to the enum does nothing on key-up
// until it gets a case here.
void MacKeyboardShortcutManager::onKeyUp(GlobalShortcutName name)
{
    using N = GlobalShortcutName;
    SessionTimerServicable& timer = m_services.sessionTimerService;
    switch (name) {
    case N::showKairu:
        // The minimised form floats on its own; showing or hiding it would lose it.
        if (m_services.appState.getSessionWindowState() != SessionWindowState::minimized)
            m_services.windowManager->toggleWindowVisibility();
        return;
    case N::showLog:
        m_services.navigationManager.navigateToActiveMenu(MainMenuSelector::Analytics());
        m_services.windowManager->toggleWindowVisibility();
        return;
    case N::startSession:
        reportIfHappened(timer.startSession(startSessionParams()), Event::StartSession);
        return;
    case N::startLastSession:
        reportIfHappened(timer.startPreviousSession(), Event::StartSession);
        return;
    case N::pauseSession: {
        // The toggle has to run before the state is read. From a running session it leaves
        // session_paused and "enabled" is true; from a paused one it resumes and "enabled" is
        // false.
        const SessionCommandResult result = timer.togglePause();
        reportIfHappened(
            result, Event::PauseSession,
            {{QStringLiteral("enabled"), m_services.sessionMachine.state() == SessionState::session_paused}});
        return;
    }
    case N::abandonSession:
        reportIfHappened(timer.abandonSession(), Event::AbandonSession);
        return;
    case N::finishSession:
        reportIfHappened(timer.stopWorking(), Event::StopWorking);
        return;
    case N::repeatSession:
        reportIfHappened(timer.repeatSession(), Event::RepeatSession);
        return;
    case N::breakSession:
        reportIfHappened(timer.startBreak(), Event::TakeABreak);
        return;
    case N::toggleBackgroundSound:
        // As with the window cases, no usage event is sent from here.
        m_services.backgroundNoiseToggler.toggleBackgroundNoise();
        return;
    case N::decrementBy5:
        reportFiveMinutes(timer.decrementBy5(), Event::DecrementSessionBy, Event::DecrementBreakBy);
        return;
    case N::incrementBy5:
        reportFiveMinutes(timer.incrementBy5(), Event::IncrementSessionBy, Event::IncrementBreakBy);
        return;
    case N::toggleMiniPlayerWindow:
        m_services.miniPlayerViewModel.toggleMiniPlayerWindow();
        return;
    }
}

} // namespace kairu
