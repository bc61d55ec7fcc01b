#pragma once

#include "app/model/LocalizedKey.h"

#include <QString>

namespace kairu {

// A timer command that does not fit the current state.
class SessionTransitionError
{
public:
    enum class Kind { message, general };

    static SessionTransitionError message(LocalizedKey resource)
    {
        return {Kind::message, std::move(resource)};
    }
    static SessionTransitionError general()
    {
        return {Kind::general, {QStringLiteral("$unknown_error_occurred"), {}}};
    }

    Kind kind() const { return m_kind; }
    // The text shown to the user; always present.
    QString errorDescription() const { return m_resource.text(); }
    const LocalizedKey& localizedStringResource() const { return m_resource; }

    friend bool operator==(const SessionTransitionError&, const SessionTransitionError&) = default;

private:
    SessionTransitionError(Kind kind, LocalizedKey resource) : m_kind(kind), m_resource(std::move(resource))
    {
    }

    Kind m_kind;
    LocalizedKey m_resource;
};

} // namespace kairu
