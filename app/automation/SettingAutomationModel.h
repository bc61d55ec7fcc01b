#pragma once

#include "app/automation/types/AppleScriptHook.h"

#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace kairu {

class AutomationToggle;
class Clock;
class Instrumentable;

// What the automation settings page shows and does for one kind of hook: the switch of each event, its test
// run with example data, the guide and the folder the user's hook files live in.
class SettingAutomationModel
{
public:
    using Intent = AppleScriptHook::Intent;
    using Variant = AppleScriptHook::Variant;

    struct Services
    {
        AutomationToggle& automationSettings;
        AppleScriptHook& applescriptHook;
        Instrumentable& instr;
        const Clock& clock;
        // Shows the folder to the user; it exists by then.
        std::function<void(const QString& folder)> revealFolder;
    };

    SettingAutomationModel(Services services, Variant variant);

    Variant variant() const { return m_variant; }
    bool isApplescript() const { return m_variant == Variant::Applescript; }
    // The page title's key.
    QString title() const;
    // "Filename: session_start" or "Shortcut name: session_start".
    QString groupTitle(Intent intent) const;
    QString folderRowTitle() const;
    // One line on where the hook files live and how they run.
    QString folderNote() const;

    // The automation guide on the product's website; none when the build names no website.
    static std::optional<QUrl> guideUrl();
    void openGuide() const;
    // Makes the hook folder (this user's alone) and shows it.
    void openFolder() const;
    QString folder() const;

    bool isOn(Intent intent) const;
    // Stores the switch, then reports the change.
    void setOn(Intent intent, bool on);
    // Runs the event's hook once with example data, whatever its switch says.
    void test(Intent intent) const;
    // The example session of a test run as JSON text.
    QString testDict() const;

private:
    Services m_services;
    Variant m_variant;
};

} // namespace kairu
