#pragma once

#include "app/automation/AppIntent.h"
#include "app/automation/SessionIntentSteps.h"

#include <optional>

namespace kairu {

// Sets the running session's intention and category from its parameters, asking nothing; an empty one
// keeps what the session has.
class UpdateCurrentSessionAppIntent final : public AppIntent
{
public:
    // `category` is a category id; one no longer active gives the active category.
    UpdateCurrentSessionAppIntent(std::optional<QString> intention, std::optional<QString> category,
                                  SessionIntentSteps steps);

    QString title() const override { return QStringLiteral("$update_current_session"); }
    QFuture<IntentOutcome> perform() override;

private:
    std::optional<QString> m_intention;
    std::optional<QString> m_category;
    SessionIntentSteps m_steps;
};

} // namespace kairu
