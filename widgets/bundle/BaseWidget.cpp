/*
 * Builds the configuration values the host's gallery reads, and finds a listed one by its kind. A
 * widget's body() starts from a static or intent configuration holding its kind and a source
 * factory, then chains modifiers for the texts, sizes and margins. No view is drawn while this
 * happens: the factory runs when a placement needs its source, and the content closure later
 * still, when an entry is drawn. The summaries share one modifier chain, while the running session
 * and the category widget write out their own.
 */
#include "widgets/bundle/BaseWidget.h"

#include "widgets/bundle/SummaryWidgetSource.h"
#include "widgets/timeline/RunningSessionProvider.h"
#include "widgets/view/RunningSessionView.h"
#include "widgets/view/RunningSessionWidget.h"

namespace kairu::widgets {

namespace {

// Initialised at start-up in no fixed order against other source files, so body() must not be
// called from another file's static initialiser.
const QList<WidgetFamily> smallAndMedium{WidgetFamily::systemSmall, WidgetFamily::systemMedium};

// The running session's content: its view for the entry, framed to fill, with no background at this level.
WidgetSourceFactory runningSessionSource()
{
    return [](const WidgetHostServices& services,
              const QJsonObject&) -> std::unique_ptr<WidgetTimelineSource> {
        auto provider = std::make_shared<RunningSessionProvider>(
            RunningSessionProvider::forExtension(*services.extension, services.clock));
        // The source keeps the content closure after this factory returns, so the closure takes
        // its own copy of viewServices and does not touch the `services` reference.
        const WidgetViewServices viewServices{services.appChannel, services.scheduler, services.clock};
        WidgetContent<RunningSessionEntry> content = [viewServices](const RunningSessionEntry& entry,
                                                                    const WidgetRenderContext& render) {
            const RunningSessionView view(render.family(), entry);
            std::unique_ptr<QWidget> drawn = view.body().model.systemView(viewServices, render);
            // No background is passed, so the frame's paintEvent returns at once and paints
            // nothing.
            return std::unique_ptr<QWidget>(std::make_unique<FilledWidgetFrame>(std::move(drawn), render));
        };
        return std::make_unique<ProviderSource<RunningSessionEntry>>(std::move(provider), std::move(content));
    };
}

// The summaries' gallery keys are the name key and the same with "_details".
WidgetConfiguration summaryBody(const WidgetConfiguration& configuration, const QString& nameKey)
{
    // A modifier returns a changed copy, so the end of the chain must be returned and
    // `configuration` stays as it was. For "$weekly_summary" the description key becomes
    // "$weekly_summary_details".
    return configuration.configurationDisplayName(nameKey)
        .withDescription(nameKey + QStringLiteral("_details"))
        .supportedFamilies(smallAndMedium)
        .contentMarginsDisabledIfAvailable();
}

} // namespace

WidgetConfiguration RunningSessionWidget::body() const
{
    return WidgetConfiguration::staticConfiguration(kind, runningSessionSource())
        .configurationDisplayName(QStringLiteral("$current_active_session"))
        .withDescription(QStringLiteral("$current_active_session_details"))
        .supportedFamilies(smallAndMedium)
        .contentMarginsDisabledIfAvailable();
}

WidgetConfiguration WeeklySummaryWidget::body() const
{
    return summaryBody(
        WidgetConfiguration::staticConfiguration(kind, summaryWidgetSource(WidgetKind::WeeklySummary)),
        QStringLiteral("$weekly_summary"));
}

WidgetConfiguration MonthlySummaryWidget::body() const
{
    return summaryBody(
        WidgetConfiguration::staticConfiguration(kind, summaryWidgetSource(WidgetKind::MonthlySummary)),
        QStringLiteral("$monthly_summary"));
}

WidgetConfiguration LastNSummaryWidget::body() const
{
    // The factory decodes the period from the placement's JSON, which is why this summary needs an
    // intent and the other two do not.
    return summaryBody(WidgetConfiguration::intentConfiguration(kind, QStringLiteral("LastPeriodIntent"),
                                                                summaryWidgetSource(WidgetKind::LastNDays)),
                       QStringLiteral("$custom_summary"));
}

WidgetConfiguration ProjectWidget::body() const
{
    // BaseWidget::body() leaves this one out, so BaseWidget::widget() gives no value for its kind.
    return WidgetConfiguration::intentConfiguration(kind, QStringLiteral("SelectProjectIntent"),
                                                    projectWidgetSource())
        .configurationDisplayName(QStringLiteral("Project"))
        .withDescription(QStringLiteral("By project"))
        .supportedFamilies({WidgetFamily::systemSmall, WidgetFamily::systemMedium, WidgetFamily::systemLarge})
        .contentMarginsDisabledIfAvailable();
}

QList<WidgetConfiguration> BaseWidget::body() const
{
    return {RunningSessionWidget().body(), WeeklySummaryWidget().body(), MonthlySummaryWidget().body(),
            LastNSummaryWidget().body()};
}

std::optional<WidgetConfiguration> BaseWidget::widget(const QString& kind) const
{
    // The list is built anew for each call and the match is returned as a copy, so the result
    // outlives it. "LastNDays" finds the last-days widget, "lastndays" gives none.
    for (const WidgetConfiguration& configuration : body())
        if (configuration.kind == kind)
            return configuration;
    return std::nullopt;
}

} // namespace kairu::widgets
