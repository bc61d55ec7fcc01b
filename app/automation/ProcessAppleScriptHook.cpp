/*
 * Turns events into hook launches along two routes, scripts and shortcuts. An event joins a
 * route's queue if its switch is on or the run is forced, and each queue change is sent to that
 * route's drain, set to 100 ms for scripts and 200 ms for shortcuts. A script drain launches one
 * item and sends the rest round again, while a shortcut drain hands over the whole queue as a
 * chain in which each item waits for the one before.
 */
#include "app/automation/ProcessAppleScriptHook.h"

#include "app/automation/AutomationToggle.h"
#include "app/automation/HookLauncher.h"
#include "app/automation/ProcessHookLauncher.h"

namespace kairu {

using namespace std::chrono_literals;

namespace {

// Runs the first item, and the rest only once it succeeded or was left out. Log lines name the file, never
// the payload.
void runShortcutChain(HookLauncher& launcher, QList<AppleScriptHook::IntentAndPayload> chain)
{
    if (chain.isEmpty())
        return;
    // After this, the chain holds only the items still to come, and the callback keeps its own
    // copy of them.
    const AppleScriptHook::IntentAndPayload item = chain.takeFirst();
    const QString fileName = AppleScriptHook::fileName(item.intent);
    qCInfo(lcAutomation).noquote() << "SHORTCUT RAN" << fileName;
    // The launcher is captured by reference, so it must outlive any outcome still pending.
    launcher.launch({AppleScriptHook::Variant::AppleShortcut, item.intent, item.payload.toUtf8()},
                    [&launcher, chain, fileName](HookOutcome outcome) {
                        // The remaining items are dropped for good, as the queue was emptied when
                        // the chain was handed over.
                        if (outcome == HookOutcome::failed) {
                            qCInfo(lcAutomation).noquote() << fileName << "failed; the chain ends here";
                            return;
                        }
                        runShortcutChain(launcher, chain);
                    });
}

} // namespace

ProcessAppleScriptHook::ProcessAppleScriptHook(AutomationToggle& automationSettings, Scheduler& scheduler,
                                               HookLauncher& launcher)
    : m_automationSettings(automationSettings), m_launcher(launcher),
      m_applescriptDrain(scheduler, 100ms, [this](const auto& queue) { drainApplescriptQueue(queue); }),
      m_shortcutDrain(scheduler, 200ms, [this](const auto& queue) { drainShortcutQueue(queue); })
{
}

bool ProcessAppleScriptHook::isEnabled(Intent intent, Variant variant) const
{
    return m_automationSettings.isOn(intent, variant);
}

void ProcessAppleScriptHook::resolve(Intent intent, const QString& stringifiedDict, bool alwaysRun)
{
    const IntentAndPayload item{intent, stringifiedDict};
    maybeAddToApplescriptQueue(item, alwaysRun);
    maybeAddToShortcutQueue(item, alwaysRun);
}

void ProcessAppleScriptHook::resolveApplescript(Intent intent, const QString&, bool alwaysRun)
{
    if (!isEnabled(intent, Variant::Applescript) && !alwaysRun)
        return;
    // A script learns only that its event happened: the payload stays here.
    const QString fileName = AppleScriptHook::fileName(intent);
    m_launcher.launch({Variant::Applescript, intent, std::nullopt}, [fileName](HookOutcome outcome) {
        if (outcome != HookOutcome::skipped)
            qCInfo(lcAutomation).noquote() << fileName + " is ran";
    });
}

void ProcessAppleScriptHook::maybeAddToShortcutQueue(const IntentAndPayload& item, bool alwaysRun)
{
    if (!isEnabled(item.intent, Variant::AppleShortcut) && !alwaysRun)
        return;
    // The item is rebuilt because the one made in resolve does not carry the flag.
    setShortcutQueue(m_shortcutQueue + QList{IntentAndPayload{item.intent, item.payload, alwaysRun}});
}

void ProcessAppleScriptHook::maybeAddToApplescriptQueue(const IntentAndPayload& item, bool alwaysRun)
{
    if (!isEnabled(item.intent, Variant::Applescript) && !alwaysRun)
        return;
    // The flag travels with the item because the drain asks the switch again; without it, a forced
    // run would be dropped there.
    setApplescriptQueue(m_applescriptQueue + QList{IntentAndPayload{item.intent, item.payload, alwaysRun}});
}

void ProcessAppleScriptHook::setApplescriptQueue(QList<IntentAndPayload> queue)
{
    m_applescriptQueue = std::move(queue);
    m_applescriptDrain.send(m_applescriptQueue);
}

void ProcessAppleScriptHook::setShortcutQueue(QList<IntentAndPayload> queue)
{
    m_shortcutQueue = std::move(queue);
    m_shortcutDrain.send(m_shortcutQueue);
}

void ProcessAppleScriptHook::drainApplescriptQueue(const QList<IntentAndPayload>& queue)
{
    // Sending the emptied queue after the last item leads here, which ends the cycle.
    if (queue.isEmpty())
        return;
    // An event's switch is asked again now; a test run was asked for whatever the switch says.
    resolveApplescript(queue.first().intent, queue.first().payload, queue.first().alwaysRun);
    // Three queued events thus take three rounds, leaving two, one and then no items.
    setApplescriptQueue(queue.mid(1));
}

void ProcessAppleScriptHook::drainShortcutQueue(const QList<IntentAndPayload>& queue)
{
    if (queue.isEmpty())
        return;
    runShortcutChain(m_launcher, queue);
    // The chain works on its own copy, so clearing does not touch it. Later events form a new
    // chain, which does not wait for this one.
    setShortcutQueue({});
}

} // namespace kairu
