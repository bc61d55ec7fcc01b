#pragma once

#include "app/automation/AppIntent.h"
#include "app/automation/SessionIntentSteps.h"

#include <QVariantMap>
#include <optional>
#include <tl/expected.hpp>

namespace kairu {

// Starts a focus session with what the caller filled in; every parameter may stay empty.
class StartSessionAppIntent final : public AppIntent
{
public:
    struct Parameters
    {
        std::optional<QString> intention;
        // A category id.
        std::optional<QString> category;
        std::optional<QString> notes;
        std::optional<qint64> durationMinute;

        // Keys "intention", "category", "notes" (texts) and "durationMinute" (an integer, 1 to 10,080); a
        // missing key leaves its parameter empty. An unknown key or a value of another type is refused
        // whole, with the reason.
        static tl::expected<Parameters, QString> fromArguments(const QVariantMap& arguments);

        friend bool operator==(const Parameters&, const Parameters&) = default;
    };

    StartSessionAppIntent(Parameters parameters, SessionIntentSteps steps);

    QString title() const override { return QStringLiteral("$start_session"); }
    QFuture<IntentOutcome> perform() override;

    // The engine's start as these parameters fill it.
    StartSessionParams startSessionParams(bool skipBreathe) const;

private:
    Parameters m_parameters;
    SessionIntentSteps m_steps;
};

} // namespace kairu
