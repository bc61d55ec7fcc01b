#include "widgets/bundle/SummaryWidgetSource.h"

#include "app/automation/types/LegacyIntent.h"
#include "app/design/Palette.h"
#include "app/engine/RunningSessionModelRepository.h"
#include "app/store/ExtensionContext.h"
#include "platform/time/Clock.h"
#include "platform/ui/Theme.h"

#include "widgets/timeline/LastNDaysProvider.h"
#include "widgets/timeline/MonthlySummaryProvider.h"
#include "widgets/timeline/WeeklySummaryProvider.h"
#include "widgets/view/AnalyticsChartWidget.h"
#include "widgets/view/AnalyticsChartWidgetView.h"

#include <QLabel>

namespace kairu {

namespace {

// What a placeholder card shows from its date on.
struct PlaceholderCardEntry
{
    QDateTime date;
    QString titleKey;

    friend bool operator==(const PlaceholderCardEntry&, const PlaceholderCardEntry&) = default;
};

class PlaceholderCardProvider final : public TimelineProvider<PlaceholderCardEntry>
{
public:
    PlaceholderCardProvider(QString titleKey, const Clock& clock)
        : m_titleKey(std::move(titleKey)), m_clock(clock)
    {
    }

    PlaceholderCardEntry placeholder(const TimelineProviderContext&) override
    {
        // Dated at the start of the day, so a renewal that brings nothing new draws nothing.
        return {m_clock.now().toLocalTime().date().startOfDay(), m_titleKey};
    }
    void getSnapshot(const TimelineProviderContext& context,
                     std::function<void(PlaceholderCardEntry)> completion) override
    {
        completion(placeholder(context));
    }
    void getTimeline(const TimelineProviderContext& context,
                     std::function<void(Timeline<PlaceholderCardEntry>)> completion) override
    {
        Timeline<PlaceholderCardEntry> timeline;
        timeline.entries.append(placeholder(context));
        timeline.policy = TimelineReloadPolicy::never();
        completion(std::move(timeline));
    }

private:
    QString m_titleKey;
    const Clock& m_clock;
};

std::unique_ptr<QWidget> placeholderCard(const PlaceholderCardEntry& entry, const WidgetRenderContext& render)
{
    auto label = std::make_unique<QLabel>(qtTrId(entry.titleKey.toUtf8().constData()));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, render.color(ui::color(DSBlack(), nullptr), true));
    label->setPalette(palette);
    return std::make_unique<FilledWidgetFrame>(std::move(label), render, DSWhite());
}

WidgetSourceFactory placeholderCardSource(QString titleKey)
{
    return [titleKey](const WidgetHostServices& services, const QJsonObject&) {
        return std::make_unique<ProviderSource<PlaceholderCardEntry>>(
            std::make_shared<PlaceholderCardProvider>(titleKey, services.clock), placeholderCard);
    };
}

// The content closure the summaries share; the axis labels read the running session's snapshot as each
// entry is drawn.
WidgetContent<DateStatisticEntry> summaryContent(const WidgetHostServices& services)
{
    return [channel = &services.appChannel, clock = &services.clock,
            snapshots = runningSessionModelRepository(services.clock, services.extension->suite())](
               const DateStatisticEntry& entry, const WidgetRenderContext& render) {
        std::unique_ptr<QWidget> chart = AnalyticsChartWidgetView(entry).widget(
            *channel, render, SummaryLabelContext::read(*snapshots, *clock));
        return std::unique_ptr<QWidget>(
            std::make_unique<FilledWidgetFrame>(std::move(chart), render, DSWhite()));
    };
}

LastPeriodIntent lastPeriodIntent(const QJsonObject& configuration)
{
    LastPeriodIntent intent;
    intent.period = lastPeriodFromRaw(configuration.value(QStringLiteral("period")).toInteger(0))
                        .value_or(LastPeriod::unknown);
    return intent;
}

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
    default:
        return [](const WidgetHostServices& services,
                  const QJsonObject& configuration) -> std::unique_ptr<WidgetTimelineSource> {
            return std::make_unique<IntentProviderSource<DateStatisticEntry, LastPeriodIntent>>(
                std::make_shared<LastNDaysProvider>(
                    LastNDaysProvider::forExtension(*services.extension, services.clock)),
                lastPeriodIntent(configuration), summaryContent(services));
        };
    }
}

WidgetSourceFactory projectWidgetSource()
{
    return placeholderCardSource(QStringLiteral("Project"));
}

} // namespace kairu
