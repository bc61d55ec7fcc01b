/*
 * Turns named arguments from a caller into the start of a session. fromArguments() checks them and
 * stops at the first one it refuses, startSessionParams() translates the result for the engine,
 * and perform() passes that to the shared session steps with a function that works out the
 * session's name. Durations are held in minutes in the parameters and in seconds for the engine.
 */
#include "app/automation/StartSessionAppIntent.h"

#include "app/automation/types/IntegerVariant.h"
#include "app/automation/types/URLSchemeParams.h"
#include "app/model/session/TaskNormalizer.h"
#include "app/store/ProjectService.h"

#include <QMetaType>

namespace kairu {

namespace {

QString wrongType(const QString& key, const char* expected)
{
    return QStringLiteral("\"%1\" must be %2").arg(key, QLatin1String(expected));
}

} // namespace

tl::expected<StartSessionAppIntent::Parameters, QString>
StartSessionAppIntent::Parameters::fromArguments(const QVariantMap& arguments)
{
    // The order counts: below, entry 0 is the intention, entry 1 the category, and whatever else
    // is in the list goes to the notes. A further text key needs its own case there.
    static const QStringList texts{QStringLiteral("intention"), QStringLiteral("category"),
                                   QStringLiteral("notes")};
    static const QString duration = QStringLiteral("durationMinute");
    Parameters parameters;
    // QVariantMap runs in key order, so with both "category" and "notes" of the wrong type the
    // reason names "category".
    for (auto it = arguments.constBegin(); it != arguments.constEnd(); ++it) {
        if (texts.contains(it.key())) {
            if (it.value().metaType().id() != QMetaType::QString)
                return tl::unexpected(wrongType(it.key(), "text"));
            std::optional<QString>& field = it.key() == texts[0]   ? parameters.intention
                                            : it.key() == texts[1] ? parameters.category
                                                                   : parameters.notes;
            // An empty text still sets the field; only a missing key leaves it unset.
            field = it.value().toString();
        } else if (it.key() == duration) {
            // Tested before toLongLong(), which would turn the text "25" into 25 and other text
            // into 0.
            if (!isIntegerVariant(it.value()))
                return tl::unexpected(wrongType(it.key(), "an integer"));
            // Unsigned values past the signed range read as negative and are refused with the rest.
            auto seconds = checkedMinutesInSeconds(it.value().toLongLong(), duration);
            if (!seconds)
                return tl::unexpected(seconds.error());
            // The check answers in seconds, so 25 minutes come back as 1,500 and are stored as 25
            // again.
            parameters.durationMinute = *seconds / 60;
        } else {
            return tl::unexpected(QStringLiteral("unknown parameter \"%1\"").arg(it.key()));
        }
    }
    return parameters;
}

StartSessionAppIntent::StartSessionAppIntent(Parameters parameters, SessionIntentSteps steps)
    : m_parameters(std::move(parameters)), m_steps(std::move(steps))
{
}

StartSessionParams StartSessionAppIntent::startSessionParams(bool skipBreathe) const
{
    StartSessionParams params;
    params.variant = StartSessionParams::Variant::free;
    params.title = m_parameters.intention;
    params.projectId = m_parameters.category;
    // Without a duration the engine's own default stays in place. The longest one fromArguments()
    // lets through, 10,080 minutes, makes 604,800 seconds.
    if (m_parameters.durationMinute)
        params.durationSecond = *m_parameters.durationMinute * 60;
    // Missing notes become the empty text, while a missing title or category is passed on as
    // unset.
    params.notes = m_parameters.notes.value_or(QString());
    params.skipBreathe = skipBreathe;
    return params;
}

QFuture<IntentOutcome> StartSessionAppIntent::perform()
{
    // The name comes from what was asked, not from what the engine shows later.
    return m_steps.startSession(startSessionParams(false), [intention = m_parameters.intention,
                                                            category = m_parameters.category](
                                                               AppIntentServices& services) {
        // The title stays unset when no category was asked for. An id that is not found takes the
        // title of the category the lookup falls back to. The function works on its own copies of
        // the intention and the category, so it does not need this intent to exist any longer.
        std::optional<QString> title;
        if (category)
            title =
                services.projectService.getProjectFromProjectIdFallbackToActiveIfNotExists(*category).title;
        return TaskNormalizer::normalizeTaskNameAndProjectName(intention, std::nullopt, title);
    });
}

} // namespace kairu
