#pragma once

#include "platform/codable/EnumText.h"

#include <QString>

namespace kairu {

// The event type texts of the log, in their declared order; the text is the case name. "SESSION" is both the
// type of a started focus timer (object kind "SESSION_STATUS") and the object kind of a stored session.
enum class EventType {
    ADD_SESSION,
    EDIT_SESSION,
    DELETE_SESSION,
    ADD_PROJECT,
    EDIT_PROJECT,
    DELETE_PROJECT,
    EDIT_PROJECTS,
    SESSION,
    REST,
    ENDED,
    PAUSE_SESSION,
    ADD_PROFILES,
    EDIT_PROFILES,
    DELETE_PROFILES,
    EDIT_SETTING,
};

KAIRU_ENUM_TEXT(EventType, {EventType::ADD_SESSION, "ADD_SESSION"}, {EventType::EDIT_SESSION, "EDIT_SESSION"},
                {EventType::DELETE_SESSION, "DELETE_SESSION"}, {EventType::ADD_PROJECT, "ADD_PROJECT"},
                {EventType::EDIT_PROJECT, "EDIT_PROJECT"}, {EventType::DELETE_PROJECT, "DELETE_PROJECT"},
                {EventType::EDIT_PROJECTS, "EDIT_PROJECTS"}, {EventType::SESSION, "SESSION"},
                {EventType::REST, "REST"}, {EventType::ENDED, "ENDED"},
                {EventType::PAUSE_SESSION, "PAUSE_SESSION"}, {EventType::ADD_PROFILES, "ADD_PROFILES"},
                {EventType::EDIT_PROFILES, "EDIT_PROFILES"}, {EventType::DELETE_PROFILES, "DELETE_PROFILES"},
                {EventType::EDIT_SETTING, "EDIT_SETTING"})

// The object kind of a payload as read: one of the five kinds, or any other text, which is kept. Its text is
// always the text it was read from.
class ObjectEnum
{
public:
    enum class Kind { UNKNOWN, SESSION, SESSION_STATUS, PROJECT, PROFILE, SETTING };

    static ObjectEnum fromText(const QString& text);
    static ObjectEnum of(Kind kind);

    Kind kind() const { return m_kind; }
    // The kind's name, or for UNKNOWN the text it carries.
    QString text() const { return m_text; }

    friend bool operator==(const ObjectEnum&, const ObjectEnum&) = default;

private:
    ObjectEnum(Kind kind, QString text) : m_kind(kind), m_text(std::move(text)) {}

    Kind m_kind;
    QString m_text;
};

} // namespace kairu
