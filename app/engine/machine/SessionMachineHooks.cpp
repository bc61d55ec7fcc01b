// The user's automation hooks and the focus guards (app and website blocking).
#include "app/engine/EngineLog.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/guards/types/ApplicationWorkspace.h"
#include "app/guards/types/WebsiteBlockable.h"
#include "app/notify/types/AppNotification.h"
#include "app/notify/types/DSSound.h"
#include "app/notify/types/SoundPlayable.h"
#include "app/settings/profile/SettingModelContainer.h"
#include "app/store/ProjectService.h"
#include "platform/codable/Json.h"
#include "platform/time/Clock.h"

#include <QSet>
#include <cmath>

namespace kairu {

namespace {

using S = SessionState;

// Drops the fraction toward zero, so 59.9 gives 59 and -0.5 gives 0. Infinity and NaN give 0,
// because converting them to an integer is undefined.
qint64 truncated(double seconds)
{
    return std::isfinite(seconds) ? qint64(std::trunc(seconds)) : 0;
}

// Chooses which extra date the hook's payload carries: ending hooks get an end date, a pause its
// pause date, and starts, stops and overruns neither.
CurrentStateToPayloadVariant variantOf(AppleScriptHook::Intent intent)
{
    switch (intent) {
    case AppleScriptHook::Intent::sessionEnd:
    case AppleScriptHook::Intent::breakEnd:
        return CurrentStateToPayloadVariant::endDate;
    case AppleScriptHook::Intent::sessionPause:
        return CurrentStateToPayloadVariant::pauseDate;
    default:
        return CurrentStateToPayloadVariant::base;
    }
}

// Breathing, reflection, idle and onboarding are left out, so neither blocker acts in them.
bool guardedPhase(SessionState state)
{
    return state == S::session || state == S::session_paused || state == S::session_end || state == S::rest ||
           state == S::rest_end;
}

} // namespace

// Snapshot of the timer for a hook. It reads the live countdown, task, project and notes, so
// callers trigger an ending hook before they stop or restart the countdown; afterwards the start
// date and elapsed seconds would describe something else.
SessionMetadataShortcutPayload
SessionMachineService::currentStateToPayload(CurrentStateToPayloadVariant variant,
                                             bool fromAnotherDevice) const
{
    SessionMetadataShortcutPayload p;
    p.title = mainTask();
    p.type = toString(m_sessionTaskType);
    p.category = m_projectService.activeProject().toRawWithHexColor();
    p.startDate = m_countdownTimer.startDate();
    // The moment of the call, not the planned end: a focus planned until 10:25 and closed at 10:31
    // reports 10:31.
    if (variant == CurrentStateToPayloadVariant::endDate)
        p.endDate = m_clock.now();
    if (variant == CurrentStateToPayloadVariant::pauseDate)
        p.pauseDate = m_countdownTimer.pauseDate();
    p.notes = m_formReflectNotes;
    p.meta = m_meta;
    p.durationSecond = truncated(m_countdownTimer.totalSecond());
    p.passedSecond = truncated(m_countdownTimer.relativeSecondElapsed());
    p.fromAnotherDevice = fromAnotherDevice;
    return p;
}

void SessionMachineService::triggerAppleScriptHook(Intent intent, bool fromAnotherDevice)
{
    qCInfo(lcEngine).noquote() << "intent triggered, " + AppleScriptHook::description(intent);
    // Empty text when the document cannot be encoded; the hook still runs.
    const QString json = toJSON(currentStateToPayload(variantOf(intent), fromAnotherDevice));
    m_applescriptHook.resolve(intent, json, false);
}

// Any state outside a break reads the session setting, idle included; blockApp() therefore checks
// guardedPhase() first.
bool SessionMachineService::enableAppBlocker() const
{
    return isRest(m_state) ? m_settingModelContainer[&UserSettingOptional::enableBreakAppBlocker]
                           : m_settingModelContainer[&UserSettingOptional::enableSessionAppBlocker];
}

bool SessionMachineService::enableWebsiteBlocker() const
{
    return isRest(m_state) ? m_settingModelContainer[&UserSettingOptional::enableBreakWebsiteBlocker]
                           : m_settingModelContainer[&UserSettingOptional::enableSessionWebsiteBlocker];
}

WebsiteBlockerType SessionMachineService::websiteBlockerType() const
{
    return isRest(m_state) ? m_settingModelContainer[&UserSettingOptional::breakWebsiteBlockerType]
                           : m_settingModelContainer[&UserSettingOptional::sessionWebsiteBlockerType];
}

bool SessionMachineService::overrideWithBreakAppBlocker() const
{
    return m_state == S::session_end &&
           m_settingModelContainer[&UserSettingOptional::alsoBreakAppBlockerOnSessionEnd];
}

bool SessionMachineService::overrideWithBreakWebsiteBlocker() const
{
    return m_state == S::session_end &&
           m_settingModelContainer[&UserSettingOptional::alsoBreakWebsiteBlockerOnSessionEnd];
}

// Break list in a break, session list otherwise. In session_end with the override on, both are
// merged through sets: {a, b} and {b, c} give a, b and c once each, in no fixed order.
QStringList SessionMachineService::bundleIdentifierToBlock() const
{
    const QStringList breakList = m_settingModelContainer.fallbackToDefaultValueByBooleanKeypath(
        &UserSettingOptional::enableBreakAppBlocker, &UserSettingOptional::breakBundleIdentifiersToBlock);
    if (isRest(m_state))
        return breakList;
    const QStringList sessionList = m_settingModelContainer.fallbackToDefaultValueByBooleanKeypath(
        &UserSettingOptional::enableSessionAppBlocker, &UserSettingOptional::sessionBundleIdentifiersToBlock);
    if (!overrideWithBreakAppBlocker())
        return sessionList;
    const QSet<QString> both = QSet<QString>(sessionList.begin(), sessionList.end()) +
                               QSet<QString>(breakList.begin(), breakList.end());
    return QStringList(both.begin(), both.end());
}

QString SessionMachineService::generateWebsiteListByType(WebsiteBlockerType type) const
{
    const bool deny = type == WebsiteBlockerType::DenyList;
    const QString breakText = m_settingModelContainer.fallbackToDefaultValueByBooleanKeypath(
        &UserSettingOptional::enableBreakWebsiteBlocker,
        deny ? &UserSettingOptional::breakWebsiteToDeny : &UserSettingOptional::breakWebsiteToAllow);
    if (isRest(m_state))
        return breakText;
    const QString sessionText = m_settingModelContainer.fallbackToDefaultValueByBooleanKeypath(
        &UserSettingOptional::enableSessionWebsiteBlocker,
        deny ? &UserSettingOptional::sessionWebsiteToDeny : &UserSettingOptional::sessionWebsiteToAllow);
    // Joined as text with a line break, so an entry found in both lists appears twice here, unlike
    // in the app list.
    return overrideWithBreakWebsiteBlocker() ? sessionText + QLatin1Char('\n') + breakText : sessionText;
}

// An app that blockApp() dealt with gets no website handling; any other goes on to the website
// blocker.
void SessionMachineService::maybeBlockApp(const RunningApplication& app)
{
    if (blockApp(app))
        return;
    handWebsiteBlocker(app);
}

// True means the app needs no further handling: it has no bundle identifier, is one of ours, or
// was just hidden. False lets maybeBlockApp() go on; transition() ignores the result.
bool SessionMachineService::blockApp(const RunningApplication& app)
{
    if (guardedPhase(m_state) && enableAppBlocker()) {
        if (!app.bundleIdentifier)
            return true;
        const QString& id = *app.bundleIdentifier;
        // Compared in lower case because ownBundleIdentifiers() is written that way; without this
        // check a block list naming our own app could hide it.
        if (ownBundleIdentifiers().contains(id.toLower()))
            return true;
        const auto own = m_workspace.mainBundleIdentifier();
        if (bundleIdentifierToBlock().contains(id) && (!own || *own != id)) {
            // Task and project stay empty and 1 stands where registerNotification() passes the
            // seconds remaining, so the notice does not depend on the countdown.
            m_appNotification.register_(localNotificationType::appBlock(app.localizedName.value_or(id)),
                                        QString(), QString(), 1, 0, 0, double(endingSoonLeadSecond()));
            m_soundPlayer.playOnce(DSSound::stop());
            m_workspace.hide(app);
            return true;
        }
    }
    return false;
}

void SessionMachineService::handWebsiteBlocker(const RunningApplication& app)
{
    if (!guardedPhase(m_state) || !enableWebsiteBlocker()) {
        // Removes the script when a state change or a setting takes the guard away, instead of
        // leaving the last one in force.
        m_websiteBlocker.clearWebsiteBlockerScript();
        return;
    }
    m_websiteBlocker.updateWebBlockerScript(app, mainTask(), m_projectService.activeProject().title,
                                            websiteBlockerType(), websitesToBlock(), websitesToAllow());
}

} // namespace kairu
