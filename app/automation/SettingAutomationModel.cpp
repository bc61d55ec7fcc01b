/*
 * Backs the settings page for one kind of hook, the kind being fixed at construction and choosing
 * the texts, the folder and the way a test runs. The switches themselves live in the automation
 * settings, so the model keeps no copy that could go stale. It holds its services by reference,
 * and they must outlive it. A test run builds a fixed example session as JSON and hands it to the
 * hook service.
 */
#include "app/automation/SettingAutomationModel.h"

#include "Environment/ProcessEnvironment.h"
#include "app/automation/AutomationToggle.h"
#include "app/automation/HookFiles.h"
#include "app/engine/machine/SessionMetadataShortcutPayload.h"
#include "app/growth/types/Instrumentable.h"
#include "app/model/LinkOpener.h"
#include "app/model/WebsitePage.h"
#include "platform/codable/Json.h"
#include "platform/time/Clock.h"

#include <QDir>
#include <QFile>

namespace kairu {

SettingAutomationModel::SettingAutomationModel(Services services, Variant variant)
    : m_services(std::move(services)), m_variant(variant)
{
}

QString SettingAutomationModel::title() const
{
    return isApplescript() ? QStringLiteral("$applescript") : QStringLiteral("$apple_shortcut");
}

QString SettingAutomationModel::groupTitle(Intent intent) const
{
    // Files here run by their name alone: no extension.
    return (isApplescript() ? QStringLiteral("Filename: ") : QStringLiteral("Shortcut name: ")) +
           AppleScriptHook::fileName(intent);
}

QString SettingAutomationModel::folderRowTitle() const
{
    return isApplescript() ? QStringLiteral("$open_applescript_folder")
                           : QStringLiteral("$open_shortcut_folder");
}

QString SettingAutomationModel::folderNote() const
{
    return isApplescript() ? QStringLiteral("$automation_scripts_note")
                           : QStringLiteral("$automation_shortcuts_note");
}

std::optional<QUrl> SettingAutomationModel::guideUrl()
{
    return websitePageUrl(ProcessEnv::infoValue(QStringLiteral("WEBSITE_URL")).value_or(QString()),
                          QStringLiteral("/automation"));
}

void SettingAutomationModel::openGuide() const
{
    // When guideUrl() gives no address, the call ends without opening anything.
    if (const auto url = guideUrl())
        openURL(url->toString());
}

QString SettingAutomationModel::folder() const
{
    return hookFolder(m_variant);
}

void SettingAutomationModel::openFolder() const
{
    const QString path = folder();
    // mkpath() also succeeds when the folder is already there, so opening it again works. When it
    // fails, the permissions are left alone and nothing is shown.
    if (!QDir().mkpath(path))
        return;
    // Hook files run only from a folder nobody else can write.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // The callback may be left unset, and calling an empty std::function would throw.
    if (m_services.revealFolder)
        m_services.revealFolder(path);
}

bool SettingAutomationModel::isOn(Intent intent) const
{
    return m_services.automationSettings.isOn(intent, m_variant);
}

void SettingAutomationModel::setOn(Intent intent, bool on)
{
    m_services.automationSettings.set(intent, m_variant, on);
    // Sent at each call, even when the switch already had this value. "variant" carries the
    // event's file name, while "type" carries the kind of hook that the code calls variant.
    m_services.instr.track(UsageInstrumentation::EventName::SetAutomation,
                           QVariantMap{{QStringLiteral("variant"), AppleScriptHook::fileName(intent)},
                                       {QStringLiteral("type"), AppleScriptHook::toString(m_variant)},
                                       {QStringLiteral("enabled"), on}});
}

void SettingAutomationModel::test(Intent intent) const
{
    // Both kinds get the same example text and differ only in their route: a script goes straight
    // to resolveApplescript(), a shortcut into the queue paired with its event.
    const QString example = testDict();
    if (isApplescript())
        m_services.applescriptHook.resolveApplescript(intent, example, true);
    else
        m_services.applescriptHook.maybeAddToShortcutQueue({intent, example}, true);
}

QString SettingAutomationModel::testDict() const
{
    // The clock is read once so that the dates and the durations agree: at 10:00 the example runs
    // from 09:00 to 10:00, which is the 3,600 seconds given below. Change the offset and both
    // durations together.
    const QDateTime now = m_services.clock.now();
    SessionMetadataShortcutPayload payload;
    payload.title = QStringLiteral("example data");
    payload.type = QStringLiteral("fullFocus");
    // The category is made up here with an empty id, so a test needs no stored category.
    payload.category = {QString(), QStringLiteral("example project"), ProjectStatus::active,
                        QStringLiteral("#FFF")};
    payload.startDate = now.addSecs(-3600);
    payload.pauseDate = now;
    payload.endDate = now;
    payload.notes = QStringLiteral("example notes");
    payload.durationSecond = 3600;
    payload.passedSecond = 3600;
    payload.fromAnotherDevice = false;
    return toJSON(payload);
}

} // namespace kairu
