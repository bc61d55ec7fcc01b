#pragma once

#include "app/model/LocalizedKey.h"

#include <QString>

namespace kairu {

// A failure the intents layer finds itself; the timer's refusals keep their own type.
class AppIntentError
{
public:
    enum class Kind { message, general };

    static AppIntentError message(LocalizedKey resource) { return {Kind::message, std::move(resource)}; }
    static AppIntentError general()
    {
        return {Kind::general, {QStringLiteral("$unknown_error_occurred"), {}}};
    }

    Kind kind() const { return m_kind; }
    // Resolved in the current locale; never empty.
    QString errorDescription() const { return m_resource.text(); }
    const LocalizedKey& localizedStringResource() const { return m_resource; }

    friend bool operator==(const AppIntentError&, const AppIntentError&) = default;

private:
    AppIntentError(Kind kind, LocalizedKey resource) : m_kind(kind), m_resource(std::move(resource)) {}

    Kind m_kind;
    LocalizedKey m_resource;
};

} // namespace kairu
