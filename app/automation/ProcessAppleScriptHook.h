#pragma once

#include "app/automation/types/AppleScriptHook.h"
#include "platform/time/Debouncer.h"

#include <QList>

namespace kairu {

class AutomationToggle;
class HookLauncher;

// On Linux: runs the user's own programs in ~/.config/Kairu/scripts and ~/.config/Kairu/shortcuts as child
// processes when a session or break starts, pauses or ends (no script language is involved).
// The hooks of the session events: reporting an event only queues its runs. Queued scripts start one at a
// time, each after 100 ms without a new event, an event's switch asked again at that moment (a test run goes
// whatever the switch says); queued shortcuts wait
// for 200 ms of quiet and then run as one chain in queue order, each started when the one before succeeded.
// A failure ends the chain; a missing file is left out of it.
class ProcessAppleScriptHook final : public AppleScriptHook
{
public:
    ProcessAppleScriptHook(AutomationToggle& automationSettings, Scheduler& scheduler,
                           HookLauncher& launcher);

    void resolve(Intent intent, const QString& stringifiedDict, bool alwaysRun) override;
    void resolveApplescript(Intent intent, const QString& stringifiedDict, bool alwaysRun) override;
    void maybeAddToShortcutQueue(const IntentAndPayload& item, bool alwaysRun) override;
    void maybeAddToApplescriptQueue(const IntentAndPayload& item, bool alwaysRun);
    bool isEnabled(Intent intent, Variant variant) const;

    const QList<IntentAndPayload>& applescriptQueue() const { return m_applescriptQueue; }
    const QList<IntentAndPayload>& shortcutQueue() const { return m_shortcutQueue; }

private:
    void setApplescriptQueue(QList<IntentAndPayload> queue);
    void setShortcutQueue(QList<IntentAndPayload> queue);
    void drainApplescriptQueue(const QList<IntentAndPayload>& queue);
    void drainShortcutQueue(const QList<IntentAndPayload>& queue);

    AutomationToggle& m_automationSettings;
    HookLauncher& m_launcher;
    QList<IntentAndPayload> m_shortcutQueue;
    QList<IntentAndPayload> m_applescriptQueue;
    Debouncer<QList<IntentAndPayload>> m_applescriptDrain;
    Debouncer<QList<IntentAndPayload>> m_shortcutDrain;
};

} // namespace kairu
