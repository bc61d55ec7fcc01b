#include "widgets/bundle/SummaryWidgetSource.h"

#include "app/design/Palette.h"
#include "app/store/AppGroup.h"
#include "platform/time/Clock.h"
#include "platform/ui/Theme.h"
#include "platform/widgetkit/AppChannel.h"
#include "widgets/config/WidgetConfigurationEditor.h"
#include "widgets/project/ProjectEntryView.h"
#include "widgets/project/SimpleProvider.h"

#include <QLabel>

namespace kairu {

namespace {

// An intent-configured provider as the host drives a static one: bound to the placement's configuration.
template <class Entry, class Intent> class ConfiguredProvider final : public TimelineProvider<Entry>
{
public:
    ConfiguredProvider(std::shared_ptr<IntentTimelineProvider<Entry, Intent>> provider, Intent configuration)
        : m_provider(std::move(provider)), m_configuration(std::move(configuration))
    {
    }

    Entry placeholder(const TimelineProviderContext& context) override
    {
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
    PlaceholderCardProvider(QString titleKey, bool renewsAtMidnight, const Clock& clock)
        : m_titleKey(std::move(titleKey)), m_renewsAtMidnight(renewsAtMidnight), m_clock(clock)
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
        timeline.policy =
            m_renewsAtMidnight
                ? TimelineReloadPolicy::after(m_clock.now().toLocalTime().date().addDays(1).startOfDay())
                : TimelineReloadPolicy::never();
        completion(std::move(timeline));
    }

private:
    QString m_titleKey;
    bool m_renewsAtMidnight;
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

WidgetSourceFactory placeholderCardSource(QString titleKey, bool renewsAtMidnight)
{
    return [titleKey, renewsAtMidnight](const WidgetHostServices& services, const QJsonObject&) {
        return std::make_unique<ProviderSource<PlaceholderCardEntry>>(
            std::make_shared<PlaceholderCardProvider>(titleKey, renewsAtMidnight, services.clock),
            placeholderCard);
    };
}

} // namespace

WidgetSourceFactory summaryWidgetSource(WidgetKind kind)
{
    switch (kind) {
    case WidgetKind::WeeklySummary:
        return placeholderCardSource(QStringLiteral("$weekly_summary"), true);
    case WidgetKind::MonthlySummary:
        return placeholderCardSource(QStringLiteral("$monthly_summary"), false);
    default:
        return placeholderCardSource(QStringLiteral("$custom_summary"), true);
    }
}

WidgetSourceFactory projectWidgetSource()
{
    return [](const WidgetHostServices& services, const QJsonObject& configuration) {
        auto provider = std::make_shared<ConfiguredProvider<SimpleEntry, SelectProjectIntent>>(
            std::make_shared<SimpleProvider>(AppGroup::projectsRepository(), services.clock),
            WidgetConfigurationEditor::selectProjectIntent(configuration));
        AppChannel& channel = services.appChannel;
        return std::make_unique<ProviderSource<SimpleEntry>>(
            provider, [&channel](const SimpleEntry& entry, const WidgetRenderContext& render) {
                return ProjectEntryView(entry, render.family()).body(channel);
            });
    };
}

} // namespace kairu
