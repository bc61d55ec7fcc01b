#pragma once

#include "app/preferences/ProfileDetailViewParams.h"
#include "app/preferences/WorkingProfile.h"
#include "app/preferences/types/SettingProfileDetailAlertType.h"
#include "app/preferences/types/SettingProfileDetailMenu.h"

#include <QObject>
#include <functional>
#include <optional>

namespace kairu {

class EventDispatchable;
class Instrumentable;
class SheetNavigatable;
class ToastManagable;

// The profile editor sheet's state: the profile as it was when the sheet opened, the working copy its pages
// change, the page shown first, the pages offered, and the parameters each override page gets. Whether
// anything changed compares the working copy with the original field by field.
class ProfileEditorModel : public QObject
{
    Q_OBJECT

public:
    ProfileEditorModel(const Profile& profile, std::optional<SettingProfileDetailMenu> initialMenu,
                       QObject* parent = nullptr);

    const Profile& originalProfile() const { return m_original; }
    WorkingProfile& workingProfile() { return m_working; }
    const WorkingProfile& workingProfile() const { return m_working; }
    bool isDefault() const { return m_original.isDefault(); }
    SettingProfileDetailMenu firstPage() const { return m_firstPage; }
    // The desktop pages; the default profile has no General page.
    QList<SettingProfileDetailMenu> menus() const;

    // The record whose values the override pages show as defaults: the built-in one until the stored
    // default profile's own overrides are handed in.
    const UserSettingOptional& defaultSetting() const { return m_defaultSetting; }
    void setDefaultSetting(const UserSettingOptional& setting);
    // Writes through the binding change the working profile's overrides.
    ProfileDetailViewParams pageParams();

    // Id, exact name, rule tree and overrides, each against the original.
    bool hasChanges() const;

    // Where saving and deleting go and what they tell.
    struct Services
    {
        EventDispatchable& eventControllerRepository;
        SheetNavigatable& appState;
        Instrumentable& instr;
        // The main window's queue: a save or delete that is done.
        ToastManagable& mainToastQueue;
        // The sheet's own queue: a save the event log refused, with the sheet left open.
        ToastManagable& popUpToastQueue;
    };
    // Without changes nothing happens. Otherwise one edit event with what changed; when it is recorded, the
    // blocker switches that changed to a value send their usage events, the sheet closes and the main queue
    // says so; when it is refused, the sheet stays open with its edits and says why. True when saved.
    bool handleSubmit(const Services& services);
    // Closes the sheet, then records the delete; the main queue tells how it went. The default profile is
    // never deleted: the sheet stays open and its own queue says why.
    void deleteProfile(const Services& services);
    static QString defaultProfileKeptMessage();

    // The confirmation asked for, if any.
    const std::optional<SettingProfileDetailAlertType>& alertType() const { return m_alertType; }
    void setAlertType(std::optional<SettingProfileDetailAlertType> type);
    // Leaving the sheet by its close control: without changes it closes, with changes it asks first.
    void handleClose(SheetNavigatable& appState);
    // Leaving it for somewhere else (the dismiss guard): without changes `leave` runs and the sheet closes;
    // with changes it asks first and `leave` never runs, so a held-back menu switch does not happen.
    void handleBack(SheetNavigatable& appState, const std::function<void()>& leave);

    // The page given, else Session for the default profile, else General.
    static SettingProfileDetailMenu initialPage(const Profile& profile,
                                                std::optional<SettingProfileDetailMenu> initialMenu);

Q_SIGNALS:
    void alertTypeChanged();

private:
    Profile m_original;
    WorkingProfile m_working;
    SettingProfileDetailMenu m_firstPage;
    UserSettingOptional m_defaultSetting;
    std::optional<SettingProfileDetailAlertType> m_alertType;
};

} // namespace kairu
