#pragma once

#include "app/model/project/Project.h"
#include "app/model/session/SessionTaskStruct.h"
#include "app/model/session/SessionTaskStructOptional.h"

#include <QJsonObject>
#include <QString>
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

// A change of a stored session record.
class SessionType
{
public:
    struct AddSession
    {
        SessionTaskStruct task;
        friend bool operator==(const AddSession&, const AddSession&) = default;
    };
    struct EditSession
    {
        SessionTaskStructOptional overlay;
        friend bool operator==(const EditSession&, const EditSession&) = default;
    };
    struct DeleteSession
    {
        DeleteSessionPayload payload;
        friend bool operator==(const DeleteSession&, const DeleteSession&) = default;
    };
    using Value = std::variant<AddSession, EditSession, DeleteSession>;

    template <class Case>
    requires std::is_constructible_v<Value, Case> SessionType(Case change)
        : m_value(std::move(change)) // NOLINT: a case is a session change
    {
    }
    const Value& value() const { return m_value; }
    // "ADD_SESSION", "EDIT_SESSION" or "DELETE_SESSION".
    QString type() const;

    friend bool operator==(const SessionType&, const SessionType&) = default;

private:
    Value m_value;
};

// A change of the category list. The edit and delete cases join with the event log.
class ProjectType
{
public:
    struct AddProject
    {
        Project project;
        friend bool operator==(const AddProject&, const AddProject&) = default;
    };
    using Value = std::variant<AddProject>;

    template <class Case>
    requires std::is_constructible_v<Value, Case> ProjectType(Case change)
        : m_value(std::move(change)) // NOLINT: a case is a category change
    {
    }
    const Value& value() const { return m_value; }
    // "ADD_PROJECT".
    QString type() const;

    friend bool operator==(const ProjectType&, const ProjectType&) = default;

private:
    Value m_value;
};

// The running timer's status as the log keeps it: the kind text ("SESSION", "REST", "ENDED",
// "PAUSE_SESSION") and the status payload in its JSON form (snake-case keys, ISO-8601 dates). The timer
// builds the typed status; the log only stores and sends it.
struct SessionStatusEvent
{
    QString type;
    QJsonObject payload;
    friend bool operator==(const SessionStatusEvent&, const SessionStatusEvent&) = default;
};

// The payload of one event of the log. The other kinds (profiles, account setting) join with the event log.
class EventObject
{
public:
    using Value = std::variant<SessionType, ProjectType, SessionStatusEvent>;

    static EventObject Session(SessionType session) { return EventObject(std::move(session)); }
    static EventObject Project(ProjectType project) { return EventObject(std::move(project)); }
    static EventObject SessionStatus(SessionStatusEvent status) { return EventObject(std::move(status)); }

    const Value& value() const { return m_value; }
    const SessionType* session() const { return std::get_if<SessionType>(&m_value); }
    const ProjectType* project() const { return std::get_if<ProjectType>(&m_value); }
    const SessionStatusEvent* sessionStatus() const { return std::get_if<SessionStatusEvent>(&m_value); }
    // The log's event type text, such as "ADD_SESSION", or the status's kind text.
    QString type() const;
    // The object kind text: "SESSION", "PROJECT" or "SESSION_STATUS".
    QString objectId() const;

    friend bool operator==(const EventObject&, const EventObject&) = default;

private:
    explicit EventObject(Value value) : m_value(std::move(value)) {}

    Value m_value;
};

} // namespace kairu
