#pragma once

#include "platform/time/Scheduler.h"
#include "platform/widgetkit/WidgetRenderContext.h"
#include "widgets/bundle/WidgetContent.h"
#include "widgets/host/Placement.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <memory>

namespace kairu {

class Clock;

// The colours a tinted widget is drawn in: the accent group in `accent`, everything else in `primary`.
struct TintColors
{
    QColor accent;
    QColor primary;
    friend bool operator==(const TintColors&, const TintColors&) = default;
};

// Drives one placement through its timeline: shows the entry that is due, wakes by one timer for the next
// entry or the renewal the policy asks for (none for a timeline renewed only on the app's ping), renews when
// asked, and draws again only when the entry or the appearance changed. While its window is hidden or
// minimised it holds no content, so no live timer text runs. GUI thread.
class PlacementDriver final : public QObject
{
    Q_OBJECT

public:
    PlacementDriver(Placement placement, std::unique_ptr<WidgetTimelineSource> source, Scheduler& scheduler,
                    const Clock& clock, TintColors tint, QObject* parent = nullptr);
    ~PlacementDriver() override;

    const Placement& placement() const { return m_placement; }
    // The fixed-size surface the window or the panel shows; the drawn entry fills it.
    QWidget* surface() const { return m_surface; }
    QWidget* content() const { return m_content; }

    // Asks the provider for a new timeline and shows it.
    void renew();
    void setAppearance(WidgetAppearance appearance, TintColors tint);
    // A new configuration with the provider made for it; the widget is drawn from its first timeline.
    void setConfiguration(QJsonObject configuration, std::unique_ptr<WidgetTimelineSource> source);
    void setShown(bool shown);
    void setPosition(QPoint position) { m_placement.position = position; }

    int renewals() const { return m_renewals; }
    int frames() const { return m_frames; }
    bool hasWake() const { return m_wake.isActive(); }

Q_SIGNALS:
    // A new frame is on the surface.
    void drawn(int frame);

private:
    void received(std::shared_ptr<const AnyTimeline> timeline);
    void apply(bool justRenewed);
    void draw(qsizetype index);
    void dropContent();

    Placement m_placement;
    std::unique_ptr<WidgetTimelineSource> m_source;
    Scheduler& m_scheduler;
    const Clock& m_clock;
    TintColors m_tint;
    QPointer<QWidget> m_surface;
    QPointer<QWidget> m_content;
    std::shared_ptr<const AnyTimeline> m_timeline;
    std::shared_ptr<const AnyTimeline> m_drawnTimeline;
    qsizetype m_drawnIndex = -1;
    Cancellable m_wake;
    bool m_shown = true;
    int m_request = 0; // a completion for an older request is dropped
    int m_renewals = 0;
    int m_frames = 0;
};

} // namespace kairu
