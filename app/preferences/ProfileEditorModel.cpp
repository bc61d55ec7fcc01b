/*
 * Holds a profile twice, as opened and as edited, and decides from the difference what saving,
 * closing or leaving does. Pages write through the binding from pageParams into the working copy,
 * hasChanges compares it with the original, and handleSubmit dispatches the difference as an
 * event. Messages go to the sheet's queue while it stays open and to the main queue once it is
 * dismissed. Leaving with unsaved edits only sets the alert type, and the signal tells listeners
 * to ask.
 */
#include "app/preferences/ProfileEditorModel.h"

#include "app/design/ErrorReporting.h"
#include "app/design/types/ToastManagable.h"
#include "app/design/types/ToastMessage.h"
#include "app/growth/types/Instrumentable.h"
#include "app/main/types/SheetNavigatable.h"
#include "app/model/diff/Diffable.h"
#include "app/sync/types/EventDispatchable.h"

namespace kairu {

ProfileEditorModel::ProfileEditorModel(const Profile& profile,
                                       std::optional<SettingProfileDetailMenu> initialMenu, QObject* parent)
    : QObject(parent), m_original(profile), m_working(profile),
      m_firstPage(initialPage(profile, initialMenu)), m_defaultSetting(userDefaultSettingOptional())
{
}

SettingProfileDetailMenu ProfileEditorModel::initialPage(const Profile& profile,
                                                         std::optional<SettingProfileDetailMenu> initialMenu)
{
    if (initialMenu)
        return *initialMenu;
    return profile.isDefault() ? SettingProfileDetailMenu::Session : SettingProfileDetailMenu::General;
}

QList<SettingProfileDetailMenu> ProfileEditorModel::menus() const
{
    QList<SettingProfileDetailMenu> menus = SettingProfileDetailMenus::macMenus();
    // With General gone from this list, initialPage has to start the default profile on Session.
    if (isDefault())
        menus.removeAll(SettingProfileDetailMenu::General);
    return menus;
}

// Reaches only parameters built afterwards, because pageParams copies the record. Pages that
// already hold parameters need new ones to show the new defaults.
void ProfileEditorModel::setDefaultSetting(const UserSettingOptional& setting)
{
    m_defaultSetting = setting;
}

ProfileDetailViewParams ProfileEditorModel::pageParams()
{
    // The closures keep the address of m_working rather than a copy, so what one page writes is
    // what the next one reads. They must not be called once this model is destroyed.
    WorkingProfile* working = &m_working;
    return {m_defaultSetting,
            m_original.setting,
            {[working] { return working->profile().setting; },
             [working](const UserSettingOptional& setting) { working->setSetting(setting); }},
            isDefault()};
}

// Compares values, not the history of edits: a letter typed into the name and removed again counts
// as unchanged.
bool ProfileEditorModel::hasChanges() const
{
    const Profile& now = m_working.profile();
    // The name compares as typed: a name changed only in its Unicode form is still a change.
    return now.id != m_original.id || now.name.compare(m_original.name, Qt::CaseSensitive) != 0 ||
           now.condition != m_original.condition || now.setting != m_original.setting;
}

namespace {

void trackBlockerChanges(Instrumentable& instr, const UserSettingOptional& now,
                         const UserSettingOptional& before)
{
    using Event = UsageInstrumentation::EventName;
    const std::pair<UserSettingKeyPath<bool>, Event> blockers[] = {
        {&UserSettingOptional::enableSessionAppBlocker, Event::SetSessionAppBlocker},
        {&UserSettingOptional::enableBreakAppBlocker, Event::SetBreakAppBlocker},
        {&UserSettingOptional::enableSessionWebsiteBlocker, Event::SetSessionWebsiteBlocker},
        {&UserSettingOptional::enableBreakWebsiteBlocker, Event::SetBreakWebsiteBlocker}};
    // Going from unset to false sends enabled = false. Going from true to unset is also a
    // difference, but there is no value to send, and the has_value test keeps the dereference
    // valid.
    for (const auto& [field, event] : blockers) {
        // Back to the default is no choice of the user's own.
        if (now.*field != before.*field && (now.*field).has_value())
            instr.track(event, QVariantMap{{QStringLiteral("enabled"), *(now.*field)}});
    }
}

ToastMessage doneToast(const QString& key)
{
    return ToastMessage{std::nullopt, DisplayText(key), {}};
}

} // namespace

bool ProfileEditorModel::handleSubmit(const Services& services)
{
    if (!hasChanges())
        return false;
    const Profile& now = m_working.profile();
    // The dispatch comes first because the steps below it, from the usage events to the success
    // message, assume the change is recorded.
    const auto committed = services.eventControllerRepository.dispatchWithResult(
        EventObject::Profile(ProfileType::EditProfile{{diffed(now, m_original)}}));
    // A refused save keeps the user's edits on screen.
    if (!committed) {
        handleErrorToToast(committed.error(), services.popUpToastQueue);
        return false;
    }
    // Reads the working copy and the original, both owned by this model, before the sheet is
    // dismissed; after that only `services` is used.
    trackBlockerChanges(services.instr, now.setting, m_original.setting);
    services.appState.dismissSheet();
    services.mainToastQueue.add(doneToast(QStringLiteral("$profile_updated")));
    return true;
}

void ProfileEditorModel::deleteProfile(const Services& services)
{
    // The sheet hides the button for the default profile; whatever asks anyway is refused, the sheet open.
    if (isDefault()) {
        services.popUpToastQueue.add(ToastMessage{DisplayText(QStringLiteral("$profile_not_deleted")),
                                                  DisplayText::verbatim(defaultProfileKeptMessage()),
                                                  {}});
        return;
    }
    // Copied to a local so that the event built after dismissSheet reads none of this model's
    // members.
    const QString id = m_original.id;
    services.appState.dismissSheet();
    const auto committed = services.eventControllerRepository.dispatchWithResult(
        EventObject::Profile(ProfileType::DeleteProfile{BulkDeletePayload{{id}}}));
    if (!committed) {
        // The sheet is already dismissed at this point, so a failure cannot be shown on its own
        // queue.
        handleErrorToToast(committed.error(), services.mainToastQueue);
        return;
    }
    services.mainToastQueue.add(doneToast(QStringLiteral("$profile_deleted")));
}

QString ProfileEditorModel::defaultProfileKeptMessage()
{
    return QStringLiteral("The default profile holds the settings every profile starts from; it cannot be "
                          "deleted.");
}

void ProfileEditorModel::setAlertType(std::optional<SettingProfileDetailAlertType> type)
{
    // Setting the same type again emits nothing. The alert type therefore has to be reset to
    // nullopt once a confirmation is answered, or the next attempt to leave would not signal it.
    if (m_alertType == type)
        return;
    m_alertType = type;
    Q_EMIT alertTypeChanged();
}

void ProfileEditorModel::handleClose(SheetNavigatable& appState)
{
    if (hasChanges())
        setAlertType(SettingProfileDetailAlertType::confirmCancelChanges);
    else
        appState.dismissSheet();
}

void ProfileEditorModel::handleBack(SheetNavigatable& appState, const std::function<void()>& leave)
{
    if (hasChanges()) {
        setAlertType(SettingProfileDetailAlertType::confirmCancelChanges);
        return;
    }
    // Calling an empty std::function throws, so the test lets a caller pass none and simply close.
    // `leave` runs before the sheet is dismissed.
    if (leave)
        leave();
    appState.dismissSheet();
}

} // namespace kairu
