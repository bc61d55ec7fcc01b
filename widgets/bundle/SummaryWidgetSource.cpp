/*
 * Makes the factories that turn the host's services and a placement's configuration into a
 * timeline source. A factory pairs a provider, which supplies the dated entries, with a content
 * closure that turns one entry into a widget. The weekly and monthly providers take no
 * configuration; the last-days and category ones get an intent decoded from the placement's JSON
 * when the source is made. The closures outlive the factory call and refer to the host's app
 * channel, and in the summaries its clock, so these must live as long as the source.
 */
#include "widgets/bundle/SummaryWidgetSource.h"

#include "app/automation/types/LegacyIntent.h"
#include "app/design/Palette.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/store/AppGroup.h"
#include "app/store/ExtensionContext.h"
#include "platform/time/Clock.h"
#include "platform/ui/Theme.h"
#include "platform/widgetkit/AppChannel.h"
#include "widgets/config/WidgetConfigurationEditor.h"
#include "widgets/project/ProjectEntryView.h"
#include "widgets/project/SimpleProvider.h"

#include "widgets/timeline/LastNDaysProvider.h"
#include "widgets/timeline/MonthlySummaryProvider.h"
#include "widgets/timeline/WeeklySummaryProvider.h"
#include "widgets/view/AnalyticsChartWidget.h"
#include "widgets/view/AnalyticsChartWidgetView.h"

namespace kairu {

namespace {

// An intent-configured provider as the host drives a static one: bound to the placement's configuration.
template <class Entry, class Intent> class ConfiguredProvider final : public TimelineProvider<Entry>
{
public:
    // The configuration is fixed here for the provider's life, so an edited placement needs a new
    // provider.
    ConfiguredProvider(std::shared_ptr<IntentTimelineProvider<Entry, Intent>> provider, Intent configuration)
        : m_provider(std::move(provider)), m_configuration(std::move(configuration))
    {
    }

    Entry placeholder(const TimelineProviderContext& context) override
    {
        // The placeholder is asked for without the configuration, so the user's choice has no part
        // in it.
        return m_provider->placeholder(context);
    }
    void getSnapshot(const TimelineProviderContext& context, std::function<void(Entry)> completion) override
    {
        m_provider->getSnapshot(m_configuration, context, std::move(completion));
    }
    void getTimeline(const TimelineProviderContext& context,
                     std::function<void(Timeline<Entry>)> completion) override
    {
        m_provider->getTimeline(m_configuration, context, std::move(completion));
    }

private:
    std::shared_ptr<IntentTimelineProvider<Entry, Intent>> m_provider;
    Intent m_configuration;
};

// The content closure the summaries share; the axis labels read the running session's snapshot as each
// entry is drawn.
WidgetContent<DateStatisticEntry> summaryContent(const WidgetHostServices& services)
{
    // `services` is a reference that may be gone when an entry is drawn, so the closure captures
    // the addresses of the channel and clock themselves. The snapshot repository is made once,
    // with the closure, and read again for each entry.
    return [channel = &services.appChannel, clock = &services.clock,
            snapshots = runningSessionModelRepository(services.clock, services.extension->suite())](
               const DateStatisticEntry& entry, const WidgetRenderContext& render) {
        std::unique_ptr<QWidget> chart = AnalyticsChartWidgetView(entry).widget(
            *channel, render, SummaryLabelContext::read(*snapshots, *clock));
        return std::unique_ptr<QWidget>(
            std::make_unique<FilledWidgetFrame>(std::move(chart), render, DSWhite()));
    };
}

// Provider needs a static forExtension() taking the extension context and the clock, and must
// itself be a provider of DateStatisticEntry.
template <typename Provider> WidgetSourceFactory staticSummarySource()
{
    return
        [](const WidgetHostServices& services, const QJsonObject&) -> std::unique_ptr<WidgetTimelineSource> {
            return std::make_unique<ProviderSource<DateStatisticEntry>>(
                std::make_shared<Provider>(Provider::forExtension(*services.extension, services.clock)),
                summaryContent(services));
        };
}

} // namespace

WidgetSourceFactory summaryWidgetSource(WidgetKind kind)
{
    switch (kind) {
    case WidgetKind::WeeklySummary:
        return staticSummarySource<WeeklySummaryProvider>();
    case WidgetKind::MonthlySummary:
        return staticSummarySource<MonthlySummaryProvider>();
    // Takes in LastNDays but also the kinds not named above, Project for instance, so callers must
    // pass one of the three summary kinds.
    default:
        return [](const WidgetHostServices& services,
                  const QJsonObject& configuration) -> std::unique_ptr<WidgetTimelineSource> {
            // The period is decoded once, here; a later edit takes effect when the factory is
            // called again with the new configuration.
            return std::make_unique<IntentProviderSource<DateStatisticEntry, LastPeriodIntent>>(
                std::make_shared<LastNDaysProvider>(
                    LastNDaysProvider::forExtension(*services.extension, services.clock)),
                WidgetConfigurationEditor::lastPeriodIntent(configuration), summaryContent(services));
        };
    }
}

WidgetSourceFactory projectWidgetSource()
{
    return [](const WidgetHostServices& services, const QJsonObject& configuration) {
        // SimpleProvider expects an intent with a request, while ProviderSource drives a provider
        // that takes none; ConfiguredProvider joins the two by supplying the decoded intent.
        auto provider = std::make_shared<ConfiguredProvider<SimpleEntry, SelectProjectIntent>>(
            std::make_shared<SimpleProvider>(AppGroup::projectsRepository(), services.clock),
            WidgetConfigurationEditor::selectProjectIntent(configuration));
        // The closure's capture refers to the AppChannel itself, not to this local name, so it
        // stays valid after the factory returns for as long as the channel lives.
        AppChannel& channel = services.appChannel;
        return std::make_unique<ProviderSource<SimpleEntry>>(
            provider, [&channel](const SimpleEntry& entry, const WidgetRenderContext& render) {
                // Unlike the summaries, the view's own widget is returned with no
                // FilledWidgetFrame around it.
                return ProjectEntryView(entry, render.family()).body(channel);
            });
    };
}

} // namespace kairu
