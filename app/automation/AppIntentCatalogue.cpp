#include "app/automation/AppIntentCatalogue.h"

#include "app/automation/ContextualActionAppIntent.h"
#include "app/automation/ParameterlessAppIntent.h"
#include "app/automation/StartSessionAppIntent.h"

#include <array>

namespace kairu::AppIntentCatalogue {

namespace {

struct Parameterless
{
    const char* typeName;
    const char* title;
    ParameterlessAppIntent::Step step;
};

const std::array<Parameterless, 5>& parameterless()
{
    static const std::array<Parameterless, 5> intents{{
        {"StartRecentSessionAppIntent", "$start_recent_session",
         [](SessionIntentSteps& steps) { return steps.startRecentSession(false); }},
        {"TogglePauseSessionAppIntent", "$pause_session",
         [](SessionIntentSteps& steps) { return steps.togglePause(); }},
        // Reflection after the session is not skipped from here.
        {"StopWorkingAppIntent", "$stop_working",
         [](SessionIntentSteps& steps) { return steps.stopWorking(false); }},
        {"AbandonSessionAppIntent", "$abandon_session",
         [](SessionIntentSteps& steps) { return steps.abandonSession(); }},
        {"TakeABreakAppIntent", "$take_a_break",
         [](SessionIntentSteps& steps) { return steps.stopBreak(false); }},
    }};
    return intents;
}

const QString startSessionType = QStringLiteral("StartSessionAppIntent");
const QString contextualActionType = QStringLiteral("ContextualActionAppIntent");

} // namespace

QStringList typeNames()
{
    QStringList names{startSessionType, contextualActionType};
    for (const Parameterless& intent : parameterless())
        names.append(QLatin1String(intent.typeName));
    return names;
}

tl::expected<std::unique_ptr<AppIntent>, QString> make(const QString& typeName, const QVariantMap& parameters,
                                                       SessionIntentSteps steps)
{
    if (typeName == startSessionType) {
        auto checked = StartSessionAppIntent::Parameters::fromArguments(parameters);
        if (!checked)
            return tl::unexpected(checked.error());
        return std::make_unique<StartSessionAppIntent>(std::move(*checked), std::move(steps));
    }
    const auto known = std::find_if(parameterless().begin(), parameterless().end(),
                                    [&](const Parameterless& intent) { return typeName == intent.typeName; });
    if (known == parameterless().end() && typeName != contextualActionType)
        return tl::unexpected(QStringLiteral("no intent \"%1\"").arg(typeName));
    if (!parameters.isEmpty())
        return tl::unexpected(QStringLiteral("%1 takes no parameters").arg(typeName));
    if (known == parameterless().end())
        return std::make_unique<ContextualActionAppIntent>(std::move(steps));
    return std::make_unique<ParameterlessAppIntent>(QLatin1String(known->title), known->step,
                                                    std::move(steps));
}

} // namespace kairu::AppIntentCatalogue
