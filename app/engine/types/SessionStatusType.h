#pragma once

#include "app/engine/types/SessionStatusPayload.h"

#include <QString>
#include <QStringView>
#include <optional>

namespace kairu {

// The running timer's status as the machine builds and commits it: a kind with the timer's fields. The
// event log carries it as the payload of a status event.
class SessionStatusType
{
public:
    enum class Kind { StartSession, StartRest, EndTimer, PauseSession };

    SessionStatusType(Kind kind, SessionStatusPayload payload) : m_kind(kind), m_payload(std::move(payload))
    {
    }
    static SessionStatusType StartSession(SessionStatusPayload p)
    {
        return {Kind::StartSession, std::move(p)};
    }
    static SessionStatusType StartRest(SessionStatusPayload p) { return {Kind::StartRest, std::move(p)}; }
    static SessionStatusType EndTimer(SessionStatusPayload p) { return {Kind::EndTimer, std::move(p)}; }
    static SessionStatusType PauseSession(SessionStatusPayload p)
    {
        return {Kind::PauseSession, std::move(p)};
    }

    Kind kind() const { return m_kind; }
    const SessionStatusPayload& payload() const { return m_payload; }
    // "SESSION", "REST", "ENDED" or "PAUSE_SESSION"; also the event type of a status event.
    QString stringifiedType() const;
    // The kind named by one of those texts (exact match); none for any other text.
    static std::optional<Kind> kindFromStringifiedType(QStringView type);

    friend bool operator==(const SessionStatusType&, const SessionStatusType&) = default;

private:
    Kind m_kind;
    SessionStatusPayload m_payload;
};

} // namespace kairu
