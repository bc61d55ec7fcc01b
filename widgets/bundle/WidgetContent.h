#pragma once

#include "platform/color/NamedColor.h"
#include "platform/widgetkit/Timeline.h"
#include "platform/widgetkit/TimelineProvider.h"
#include "platform/widgetkit/WidgetRenderContext.h"

#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

namespace kairu {

class AppChannel;
class Clock;
class ExtensionContext;
class Scheduler;

// What the host lends a widget's provider and views.
struct WidgetHostServices
{
    ExtensionContext* extension; // null: no shared data to read (previews)
    AppChannel& appChannel;
    Scheduler& scheduler;
    const Clock& clock;
};

// A timeline of any entry type as the host drives it: the entries' dates, the policy, each entry drawn.
class AnyTimeline
{
public:
    virtual ~AnyTimeline() = default;
    virtual QList<QDateTime> entryDates() const = 0;
    virtual TimelineReloadPolicy policy() const = 0;
    // Whether entry `index` draws as `other`'s entry `otherIndex` does, so nothing needs painting again.
    virtual bool sameEntry(qsizetype index, const AnyTimeline& other, qsizetype otherIndex) const = 0;
    virtual std::unique_ptr<QWidget> view(qsizetype index, const WidgetRenderContext& render) const = 0;
};

// A widget's provider together with its content, as the host asks it.
class WidgetTimelineSource
{
public:
    virtual ~WidgetTimelineSource() = default;
    virtual std::unique_ptr<QWidget> placeholderView(const WidgetRenderContext& render) = 0;
    virtual void getTimeline(const TimelineProviderContext& context,
                             std::function<void(std::shared_ptr<const AnyTimeline>)> completion) = 0;
};

// The configuration's content closure: an entry drawn for a family and rendering mode.
template <typename Entry>
using WidgetContent = std::function<std::unique_ptr<QWidget>(const Entry&, const WidgetRenderContext&)>;

template <typename Entry> class TypedTimeline final : public AnyTimeline
{
public:
    TypedTimeline(Timeline<Entry> timeline, WidgetContent<Entry> content)
        : m_timeline(std::move(timeline)), m_content(std::move(content))
    {
    }

    QList<QDateTime> entryDates() const override
    {
        QList<QDateTime> dates;
        for (const Entry& entry : m_timeline.entries)
            dates.append(entry.date);
        return dates;
    }
    TimelineReloadPolicy policy() const override { return m_timeline.policy; }
    bool sameEntry(qsizetype index, const AnyTimeline& other, qsizetype otherIndex) const override
    {
        const auto* typed = dynamic_cast<const TypedTimeline*>(&other);
        return typed && index >= 0 && otherIndex >= 0 && index < m_timeline.entries.size() &&
               otherIndex < typed->m_timeline.entries.size() &&
               m_timeline.entries[index] == typed->m_timeline.entries[otherIndex];
    }
    std::unique_ptr<QWidget> view(qsizetype index, const WidgetRenderContext& render) const override
    {
        return m_content(m_timeline.entries.at(index), render);
    }

private:
    Timeline<Entry> m_timeline;
    WidgetContent<Entry> m_content;
};

// A static configuration's provider with its content closure.
template <typename Entry> class ProviderSource final : public WidgetTimelineSource
{
public:
    ProviderSource(std::shared_ptr<TimelineProvider<Entry>> provider, WidgetContent<Entry> content)
        : m_provider(std::move(provider)), m_content(std::move(content))
    {
    }

    std::unique_ptr<QWidget> placeholderView(const WidgetRenderContext& render) override
    {
        return m_content(m_provider->placeholder({render.family(), true}), render);
    }
    void getTimeline(const TimelineProviderContext& context,
                     std::function<void(std::shared_ptr<const AnyTimeline>)> completion) override
    {
        m_provider->getTimeline(context, [content = m_content, completion](Timeline<Entry> timeline) {
            completion(std::make_shared<TypedTimeline<Entry>>(std::move(timeline), content));
        });
    }

private:
    std::shared_ptr<TimelineProvider<Entry>> m_provider;
    WidgetContent<Entry> m_content;
};

// Framed to fill: the content stretched over the whole widget, on `background` (none: nothing painted)
// through the render context's container background, resolved at each paint so it follows the desktop.
class FilledWidgetFrame final : public QWidget
{
public:
    FilledWidgetFrame(std::unique_ptr<QWidget> content, const WidgetRenderContext& render,
                      std::optional<ui::NamedColor> background = std::nullopt);

    QWidget* content() const { return m_content; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QWidget* m_content;
    WidgetRenderContext m_render;
    std::optional<ui::NamedColor> m_background;
};

} // namespace kairu
