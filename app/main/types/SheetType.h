#pragma once

#include "app/calendar/types/CalendarEvent.h"
#include "app/main/types/AddSessionFormSource.h"
#include "app/main/types/MainModalType.h"
#include "app/model/date/StartAndEndDate.h"
#include "app/model/project/Project.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/preferences/types/SettingProfileDetailMenu.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace kairu {

struct Profile;

// The sheets of the main window: what a requester stores in `AppState.sheet` (or `nestedSheet`) and the
// sheet renderer shows. Two requests are the same sheet when their ids are.
class SheetType
{
public:
    enum class Kind {
        addSessionManually,
        addCalendar,
        editCalendar,
        editSession,
        temporaryPopUp,
        projectList,
        profileDetail,
        whatsNew,
        analyticsDatePicker
    };

    // The payloads, in the order of `Kind`.
    struct AddSessionManually
    {
        // Prefills the form when present.
        std::optional<SessionTaskStruct> initialData;
        AddSessionFormSource formSource;
    };
    struct AddCalendar
    {
        // The time span of the new event.
        StartAndEndDate initialData;
    };
    struct EditCalendar
    {
        CalendarEvent event;
    };
    struct EditSession
    {
        SessionTaskStruct task;
    };
    struct TemporaryPopUp
    {
        MainModalType type;
    };
    struct ProjectList
    {
        // Called with the chosen category.
        std::function<void(const Project&)> action;
        // When present, the list lets several categories be chosen and reports them here.
        std::function<void(const QList<Project>&)> multiAction;
        // The entries selected when the list opens.
        QSet<QString> initialSelection;
    };
    struct ProfileDetail
    {
        // The profile store owns profiles; this library only names them.
        std::shared_ptr<const Profile> profile;
        std::optional<SettingProfileDetailMenu> initialMenu;
    };
    struct WhatsNew
    {
    };
    struct AnalyticsDatePicker
    {
    };

    static SheetType addSessionManually(std::optional<SessionTaskStruct> initialData,
                                        AddSessionFormSource formSource)
    {
        return SheetType(AddSessionManually{std::move(initialData), formSource});
    }
    static SheetType addCalendar(StartAndEndDate initialData) { return SheetType(AddCalendar{initialData}); }
    static SheetType editCalendar(CalendarEvent event) { return SheetType(EditCalendar{std::move(event)}); }
    static SheetType editSession(SessionTaskStruct task) { return SheetType(EditSession{std::move(task)}); }
    // A small modal shown as a sheet.
    static SheetType temporaryPopUp(MainModalType type) { return SheetType(TemporaryPopUp{std::move(type)}); }
    static SheetType projectList(std::function<void(const Project&)> action,
                                 std::function<void(const QList<Project>&)> multiAction,
                                 QSet<QString> initialSelection)
    {
        return SheetType(ProjectList{std::move(action), std::move(multiAction), std::move(initialSelection)});
    }
    static SheetType profileDetail(std::shared_ptr<const Profile> profile,
                                   std::optional<SettingProfileDetailMenu> initialMenu)
    {
        return SheetType(ProfileDetail{std::move(profile), initialMenu});
    }
    static SheetType whatsNew() { return SheetType(WhatsNew{}); }
    static SheetType analyticsDatePicker() { return SheetType(AnalyticsDatePicker{}); }

    Kind kind() const { return Kind(m_payload.index()); }
    // The payload when the sheet is of that case, else null.
    template <typename Payload> const Payload* payload() const { return std::get_if<Payload>(&m_payload); }

    // Fixed per case, except that an edit request carries what it edits.
    QString id() const;

    friend bool operator==(const SheetType& a, const SheetType& b) { return a.id() == b.id(); }

private:
    using Payload = std::variant<AddSessionManually, AddCalendar, EditCalendar, EditSession, TemporaryPopUp,
                                 ProjectList, ProfileDetail, WhatsNew, AnalyticsDatePicker>;

    explicit SheetType(Payload payload) : m_payload(std::move(payload)) {}

    Payload m_payload;
};

} // namespace kairu
