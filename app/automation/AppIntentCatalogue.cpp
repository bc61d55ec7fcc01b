/*
 * Turns a type name and a map of parameters into an intent ready to perform, or into a text saying
 * why not. Intents that differ only in a step or a fact come from fixed tables, the others from
 * branches of their own. `make` tries start-session first, then the other intents with parameters,
 * then the facts, then the parameterless table and the contextual action. The `steps` travel along
 * this chain and are moved out only in a branch that returns, so each later stage still finds them
 * whole.
 */
#include "app/automation/AppIntentCatalogue.h"

#include "app/automation/ContextualActionAppIntent.h"
#include "app/automation/CurrentSessionFactAppIntent.h"
#include "app/automation/IntentParameters.h"
#include "app/automation/ParameterlessAppIntent.h"
#include "app/automation/StartSessionAppIntent.h"
#include "app/automation/TotalFocusTimeAppIntent.h"
#include "app/automation/UpdateCurrentIntentionAppIntent.h"
#include "app/automation/UpdateCurrentSessionAppIntent.h"

#include <array>

namespace kairu::AppIntentCatalogue {

namespace {

struct Parameterless
{
    const char* typeName;
    const char* title;
    ParameterlessAppIntent::Step step;
};

const std::array<Parameterless, 7>& parameterless()
{
    // Built on the first call and the same object ever after, which lets `make` compare an
    // iterator with the `end()` of another call. The seven is part of the type: an eighth row does
    // not compile until it is raised, while a removed row leaves a null name behind.
    static const std::array<Parameterless, 7> intents{{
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
        // Their titles are the texts themselves, not keys.
        {"IncrementTimerByFiveAppIntent", "+5",
         [](SessionIntentSteps& steps) { return steps.adjustBy5(true); }},
        {"DecrementTimerByFiveAppIntent", "-5",
         [](SessionIntentSteps& steps) { return steps.adjustBy5(false); }},
    }};
    return intents;
}

const QString startSessionType = QStringLiteral("StartSessionAppIntent");
const QString contextualActionType = QStringLiteral("ContextualActionAppIntent");
const QString updateIntentionType = QStringLiteral("UpdateCurrentIntentionAppIntent");
const QString updateSessionType = QStringLiteral("UpdateCurrentSessionAppIntent");
const QString totalFocusTimeType = QStringLiteral("TotalFocusTimeAppIntent");

using Fact = CurrentSessionFactAppIntent::Fact;
// Read by both `typeNames` and `make`, so a row added here is listed and can be made at once; the
// count must follow the rows.
const std::array<std::pair<const char*, Fact>, 8> facts{{
    {"CurrentSessionTitleAppIntent", Fact::title},
    {"CurrentSessionCategoryTitleAppIntent", Fact::categoryTitle},
    {"CurrentSessionStateAppIntent", Fact::state},
    {"CurrentSessionStartDateAppIntent", Fact::startDate},
    {"CurrentSessionNotesAppIntent", Fact::notes},
    {"CurrentSessionTotalSecondAppIntent", Fact::totalSecond},
    {"CurrentSessionSecondRemainingAppIntent", Fact::secondRemaining},
    {"CurrentSessionInJSONAppIntent", Fact::inJSON},
}};

// The intents with parameters of their own; none when `typeName` is not one of them.
std::optional<tl::expected<std::unique_ptr<AppIntent>, QString>>
makeWithParameters(const QString& typeName, const QVariantMap& parameters, SessionIntentSteps& steps)
{
    using Made = tl::expected<std::unique_ptr<AppIntent>, QString>;
    if (typeName == updateIntentionType) {
        // The prompt is shown whatever was filled in, and the value is not used.
        auto texts = textParameters(parameters, {QStringLiteral("intention")});
        if (!texts)
            return Made(tl::unexpected(texts.error()));
        return Made(std::make_unique<UpdateCurrentIntentionAppIntent>(std::move(steps)));
    }
    if (typeName == updateSessionType) {
        const QString intention = QStringLiteral("intention");
        const QString category = QStringLiteral("category");
        auto texts = textParameters(parameters, {intention, category});
        if (!texts)
            return Made(tl::unexpected(texts.error()));
        // Keeps a missing key apart from a present one: with only `category` given, the intention
        // becomes `nullopt` rather than an empty text.
        const auto value = [&](const QString& key) {
            return texts->contains(key) ? std::optional(texts->value(key)) : std::nullopt;
        };
        return Made(std::make_unique<UpdateCurrentSessionAppIntent>(value(intention), value(category),
                                                                    std::move(steps)));
    }
    if (typeName == totalFocusTimeType) {
        const QVariant raw = parameters.value(QStringLiteral("period"));
        // The type is tested before converting, since `toString` would also turn a number into
        // text. A missing key gives an invalid variant, which fails the same test.
        const auto period =
            raw.metaType().id() == QMetaType::QString ? datePeriodFromRawValue(raw.toString()) : std::nullopt;
        // A good `period` beside a second entry makes the size 2 and is refused too, so an extra
        // parameter is not silently dropped.
        if (parameters.size() != 1 || !period)
            return Made(tl::unexpected(QStringLiteral("\"period\" must be \"day\", \"week\" or \"month\"")));
        return Made(std::make_unique<TotalFocusTimeAppIntent>(*period, steps.services(), steps.context()));
    }
    // Tells `make` that the name belongs elsewhere, which is different from a refusal; `steps` has
    // not been moved from on this path.
    return std::nullopt;
}

} // namespace

// Lists five names by hand and the rest from the tables, 5 + 7 + 8 = 20 in all. An intent given
// its own branch in `make` has to be added by hand here as well.
QStringList typeNames()
{
    QStringList names{startSessionType, contextualActionType, updateIntentionType, updateSessionType,
                      totalFocusTimeType};
    for (const Parameterless& intent : parameterless())
        names.append(QLatin1String(intent.typeName));
    for (const auto& fact : facts)
        names.append(QLatin1String(fact.first));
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
    // A filled optional means the name was recognised, not that the intent was made: a refused
    // parameter also returns here, with its error.
    if (auto made = makeWithParameters(typeName, parameters, steps))
        return std::move(*made);
    const auto fact =
        std::find_if(facts.begin(), facts.end(), [&](const auto& entry) { return typeName == entry.first; });
    if (fact != facts.end()) {
        if (!parameters.isEmpty())
            return tl::unexpected(QStringLiteral("%1 takes no parameters").arg(typeName));
        return std::make_unique<CurrentSessionFactAppIntent>(fact->second, steps.services());
    }
    const auto known = std::find_if(parameterless().begin(), parameterless().end(),
                                    [&](const Parameterless& intent) { return typeName == intent.typeName; });
    // The contextual action is in no table, so it is let past by name. Testing the name before the
    // parameters makes an unknown name with parameters complain of the name.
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
