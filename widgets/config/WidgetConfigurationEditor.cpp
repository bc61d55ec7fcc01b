/*
 * Edits and reads the JSON configuration of the two intent-configured widgets. An edit puts the
 * choice in an intent, asks IntentHandler for that intent's handler, casts it to the interface
 * that settles the choice, and writes the settled value into a copy of the configuration. Reading
 * goes the other way: the key's value is passed to the transport decoder, which rebuilds the
 * intent for the provider. Both directions must agree on the keys and the stored form.
 */
#include "widgets/config/WidgetConfigurationEditor.h"

#include "app/automation/types/LegacyIntentHandling.h"
#include "app/automation/types/LegacyIntentTransport.h"
#include "intents/handler/IntentHandler.h"

#include <QJsonArray>
#include <QJsonValue>

namespace kairu {

namespace {

// These names are both the stored JSON keys and the intents' parameter names, so renaming one
// loses the choices already stored under it.
const QString periodKey = QStringLiteral("period");
const QString projectKey = QStringLiteral("project");

// The intent of `Intent`'s class as the configuration holds it; the default intent when it is missing or
// does not decode (a file edited by hand).
template <class Intent> Intent intentFrom(const QJsonObject& configuration, const QString& key)
{
    QVariantMap parameters;
    // A missing key stays out of the map rather than going in as an invalid value.
    if (configuration.contains(key))
        parameters.insert(key, configuration.value(key).toVariant());
    const auto decoded = legacyIntentFromTransport(Intent::staticClassName(), parameters);
    if (!decoded)
        return Intent();
    // The cast relies on the decoder giving an object of the class whose name was asked for. The
    // intent is copied out before `decoded` goes away.
    return static_cast<const Intent&>(**decoded);
}

} // namespace

WidgetConfigurationEditor::WidgetConfigurationEditor(const IntentHandler& intentHandler)
    : m_intentHandler(intentHandler)
{
}

QList<LastPeriod> WidgetConfigurationEditor::lastPeriodChoices() const
{
    return {LastPeriod::lastSevenDays, LastPeriod::lastFourteenDays, LastPeriod::lastTwentyEightDays};
}

tl::expected<QJsonObject, QString> WidgetConfigurationEditor::choosePeriod(const QJsonObject& configuration,
                                                                           LastPeriod period) const
{
    LastPeriodIntent intent;
    intent.period = period;
    const auto handler = m_intentHandler.handler(intent);
    // The cast gives null when there is no handler or when it cannot settle periods, and the edit
    // is then refused.
    auto* handling = dynamic_cast<LastPeriodIntentHandling*>(handler.get());
    if (!handling)
        return tl::unexpected(QStringLiteral("no handler settles the period"));
    const LastPeriodResolutionResult resolved = handling->resolvePeriod(intent);
    // Success alone is not enough: the raw value must also be one that LastPeriod knows, so that
    // no unknown number is stored.
    if (resolved.kind != ResolutionKind::success || !lastPeriodFromRaw(qint64(resolved.value)))
        return tl::unexpected(QStringLiteral("the period %1 was not settled").arg(int(period)));
    // Working on a copy keeps the configuration's other keys and leaves the caller's object
    // unchanged.
    QJsonObject edited = configuration;
    edited.insert(periodKey, qint64(resolved.value));
    return edited;
}

LastPeriodIntent WidgetConfigurationEditor::lastPeriodIntent(const QJsonObject& configuration)
{
    return intentFrom<LastPeriodIntent>(configuration, periodKey);
}

QFuture<QList<ProjectWidgetModel>> WidgetConfigurationEditor::projectChoices() const
{
    const SelectProjectIntent intent;
    std::shared_ptr<LegacyIntentHandler> handler = m_intentHandler.handler(intent);
    auto* handling = dynamic_cast<SelectProjectIntentHandling*>(handler.get());
    // Without a fitting handler the caller gets an empty list in a future that has already
    // finished, not an error.
    if (!handling)
        return QtFuture::makeReadyFuture(QList<ProjectWidgetModel>());
    // The handler is kept until its options arrive.
    return handling->provideProjectOptionsCollection(intent).then(
        QtFuture::Launch::Sync, [handler](const QList<ProjectWidgetModel>& models) { return models; });
}

tl::expected<QJsonObject, QString>
WidgetConfigurationEditor::chooseProjects(const QJsonObject& configuration,
                                          const QList<ProjectWidgetModel>& picked) const
{
    SelectProjectIntent intent;
    intent.project = picked;
    const auto handler = m_intentHandler.handler(intent);
    auto* handling = dynamic_cast<SelectProjectIntentHandling*>(handler.get());
    if (!handling)
        return tl::unexpected(QStringLiteral("no handler settles the categories"));
    QJsonArray kept;
    // One unsettled category refuses the whole edit: with three picked and the second refused,
    // nothing is stored, though the first was already in `kept`.
    for (const ProjectWidgetModelResolutionResult& result : handling->resolveProject(intent)) {
        if (result.kind != ResolutionKind::success || result.models.size() != 1)
            return tl::unexpected(QStringLiteral("a category was not settled"));
        // None picked settles as one empty category, which names nothing to show.
        if (!result.models.first().identifier || result.models.first().identifier->isEmpty())
            continue;
        kept.append(QJsonValue::fromVariant(toTransport(result.models.first())));
    }
    QJsonObject edited = configuration;
    // When no category is left this stores an empty array, which replaces an earlier choice.
    edited.insert(projectKey, kept);
    return edited;
}

SelectProjectIntent WidgetConfigurationEditor::selectProjectIntent(const QJsonObject& configuration)
{
    return intentFrom<SelectProjectIntent>(configuration, projectKey);
}

} // namespace kairu
