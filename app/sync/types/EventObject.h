#pragma once

#include "app/engine/types/SessionStatusType.h"
#include "app/model/diff/ChangeDictionary.h"
#include "app/model/project/OptionalProject.h"
#include "app/model/project/Project.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/SessionTaskStructOptional.h"
#include "app/settings/types/Profile.h"
#include "app/sync/types/EventType.h"
#include "app/sync/types/UnknownMetadata.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <type_traits>
#include <variant>

namespace kairu {

// The id of the session or category an event deletes.
struct DeleteSessionPayload
{
    QString id;

    static constexpr auto jsonFields() { return std::tuple{field("id", &DeleteSessionPayload::id)}; }
    friend bool operator==(const DeleteSessionPayload&, const DeleteSessionPayload&) = default;
};

// The ids of the profiles an event deletes.
struct BulkDeletePayload
{
    QStringList ids;

    static constexpr auto jsonFields() { return std::tuple{field("ids", &BulkDeletePayload::ids)}; }
    friend bool operator==(const BulkDeletePayload&, const BulkDeletePayload&) = default;
};

// The cases of the log's changes. Each carries its event type and the one record that is its payload
// (`record` names that member), so reading and writing treat every case alike.
namespace event {

struct AddSession
{
    SessionTaskStruct task;
    static constexpr EventType eventType = EventType::ADD_SESSION;
    static constexpr auto record = &AddSession::task;
    friend bool operator==(const AddSession&, const AddSession&) = default;
};
struct EditSession
{
    SessionTaskStructOptional overlay;
    static constexpr EventType eventType = EventType::EDIT_SESSION;
    static constexpr auto record = &EditSession::overlay;
    friend bool operator==(const EditSession&, const EditSession&) = default;
};
struct DeleteSession
{
    DeleteSessionPayload payload;
    static constexpr EventType eventType = EventType::DELETE_SESSION;
    static constexpr auto record = &DeleteSession::payload;
    friend bool operator==(const DeleteSession&, const DeleteSession&) = default;
};
struct AddProject
{
    kairu::Project project;
    static constexpr EventType eventType = EventType::ADD_PROJECT;
    static constexpr auto record = &AddProject::project;
    friend bool operator==(const AddProject&, const AddProject&) = default;
};
struct EditProject
{
    ChangeDictionary changes;
    static constexpr EventType eventType = EventType::EDIT_PROJECT;
    static constexpr auto record = &EditProject::changes;
    friend bool operator==(const EditProject&, const EditProject&) = default;
};
struct DeleteProject
{
    DeleteSessionPayload payload;
    static constexpr EventType eventType = EventType::DELETE_PROJECT;
    static constexpr auto record = &DeleteProject::payload;
    friend bool operator==(const DeleteProject&, const DeleteProject&) = default;
};
struct EditProjects
{
    QList<OptionalProject> projects;
    static constexpr EventType eventType = EventType::EDIT_PROJECTS;
    static constexpr auto record = &EditProjects::projects;
    friend bool operator==(const EditProjects&, const EditProjects&) = default;
};
struct AddProfile
{
    QList<kairu::Profile> profiles;
    static constexpr EventType eventType = EventType::ADD_PROFILES;
    static constexpr auto record = &AddProfile::profiles;
    friend bool operator==(const AddProfile&, const AddProfile&) = default;
};
struct EditProfile
{
    QList<ChangeDictionary> changes;
    static constexpr EventType eventType = EventType::EDIT_PROFILES;
    static constexpr auto record = &EditProfile::changes;
    friend bool operator==(const EditProfile&, const EditProfile&) = default;
};
struct DeleteProfile
{
    BulkDeletePayload payload;
    static constexpr EventType eventType = EventType::DELETE_PROFILES;
    static constexpr auto record = &DeleteProfile::payload;
    friend bool operator==(const DeleteProfile&, const DeleteProfile&) = default;
};
struct EditSetting
{
    ChangeDictionary changes;
    static constexpr EventType eventType = EventType::EDIT_SETTING;
    static constexpr auto record = &EditSetting::changes;
    friend bool operator==(const EditSetting&, const EditSetting&) = default;
};

template <class T>
concept EventCase = requires
{
    T::eventType;
    T::record;
};

// A change of one kind of object: one of `Cases`.
template <EventCase... Cases> class EventCases
{
public:
    using Value = std::variant<Cases...>;

    template <class C>
    requires std::is_constructible_v<Value, C> EventCases(C change) : m_value(std::move(change)) // NOLINT
    {
    }
    const Value& value() const { return m_value; }
    template <class C> const C* get() const { return std::get_if<C>(&m_value); }
    EventType eventType() const
    {
        return std::visit([](const auto& change) { return std::decay_t<decltype(change)>::eventType; },
                          m_value);
    }
    // The event type text, such as "ADD_SESSION".
    QString type() const { return toString(eventType()); }

    friend bool operator==(const EventCases&, const EventCases&) = default;

private:
    Value m_value;
};

} // namespace event

// A change of a stored focus session.
class SessionType : public event::EventCases<event::AddSession, event::EditSession, event::DeleteSession>
{
public:
    using AddSession = event::AddSession;
    using EditSession = event::EditSession;
    using DeleteSession = event::DeleteSession;
    using EventCases::EventCases;
};

// A change of the category list.
class ProjectType : public event::EventCases<event::AddProject, event::EditProject, event::DeleteProject,
                                             event::EditProjects>
{
public:
    using AddProject = event::AddProject;
    using EditProject = event::EditProject;
    using DeleteProject = event::DeleteProject;
    using EditProjects = event::EditProjects;
    using EventCases::EventCases;
};

// A change of the settings profiles.
class ProfileType : public event::EventCases<event::AddProfile, event::EditProfile, event::DeleteProfile>
{
public:
    using AddProfile = event::AddProfile;
    using EditProfile = event::EditProfile;
    using DeleteProfile = event::DeleteProfile;
    using EventCases::EventCases;
};

// A change of the account setting.
class SettingType : public event::EventCases<event::EditSetting>
{
public:
    using EditSetting = event::EditSetting;
    using EventCases::EventCases;
};

// The payload of one event of the log: what changed and how. The object kind and the event type follow
// from the case; they are never stored apart from it.
class EventObject
{
public:
    using Value =
        std::variant<SessionType, ProjectType, SessionStatusType, ProfileType, SettingType, UnknownMetadata>;

    static EventObject Session(SessionType change) { return EventObject(std::move(change)); }
    static EventObject Project(ProjectType change) { return EventObject(std::move(change)); }
    static EventObject SessionStatus(SessionStatusType status) { return EventObject(std::move(status)); }
    static EventObject Profile(ProfileType change) { return EventObject(std::move(change)); }
    static EventObject AccountSetting(SettingType change) { return EventObject(std::move(change)); }
    static EventObject Unknown(UnknownMetadata metadata) { return EventObject(std::move(metadata)); }

    const Value& value() const { return m_value; }
    const SessionType* session() const { return std::get_if<SessionType>(&m_value); }
    const ProjectType* project() const { return std::get_if<ProjectType>(&m_value); }
    const SessionStatusType* sessionStatus() const { return std::get_if<SessionStatusType>(&m_value); }
    const ProfileType* profile() const { return std::get_if<ProfileType>(&m_value); }
    const SettingType* accountSetting() const { return std::get_if<SettingType>(&m_value); }
    const UnknownMetadata* unknown() const { return std::get_if<UnknownMetadata>(&m_value); }

    // The event type text ("ADD_SESSION", "REST", …); for an unknown event the type text it was read with.
    QString type() const;
    // The object kind text: "SESSION", "PROJECT", "SESSION_STATUS", "PROFILE", "SETTING", or for an
    // unknown event the kind text it was read with.
    QString objectId() const;

    friend bool operator==(const EventObject&, const EventObject&) = default;

private:
    explicit EventObject(Value value) : m_value(std::move(value)) {}

    Value m_value;
};

} // namespace kairu
