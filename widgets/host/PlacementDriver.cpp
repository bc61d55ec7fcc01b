/*
 * Runs one placement as a loop: renew asks the source for a timeline, received stores it, apply
 * works out the due entry and sets one timer, and draw puts the entry on the surface. The timer
 * leads back to apply, which draws the next entry or renews. Changes of appearance, configuration
 * or visibility enter the same loop, dropping the content where it must be built afresh.
 */
#include "widgets/host/PlacementDriver.h"

#include "platform/time/Clock.h"
#include "platform/widgetkit/TimelineSchedule.h"
#include "widgets/host/HostLog.h"

#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

namespace kairu {

namespace {

// A timer wakes the process at most this far ahead; farther wakes are set again when it fires.
constexpr qint64 longestWakeMs = 24LL * 3600 * 1000;
// A fresh timeline that is due at once is shown and asked again this much later, never in a loop.
constexpr std::chrono::minutes dueRetry{1};

WidgetRenderingMode modeFor(WidgetAppearance appearance)
{
    return appearance == WidgetAppearance::tinted ? WidgetRenderingMode::accented
                                                  : WidgetRenderingMode::fullColor;
}
} // namespace

PlacementDriver::PlacementDriver(Placement placement, std::unique_ptr<WidgetTimelineSource> source,
                                 Scheduler& scheduler, const Clock& clock, TintColors tint, QObject* parent)
    : QObject(parent), m_placement(std::move(placement)), m_source(std::move(source)), m_scheduler(scheduler),
      m_clock(clock), m_tint(std::move(tint)), m_surface(new QWidget)
{
    m_surface->setObjectName(QStringLiteral("placementSurface"));
    m_surface->setFixedSize(widgetSize(m_placement.family).toSize());
    auto* layout = new QVBoxLayout(m_surface);
    layout->setContentsMargins(0, 0, 0, 0);
}

PlacementDriver::~PlacementDriver()
{
    // The window or panel showing the surface may already have taken it down with itself.
    delete m_surface.data();
}

// The old timeline stays in place until the answer comes, so the widget keeps its last entry
// meanwhile. The wake is cancelled so that it cannot start a second renewal while this one is
// under way.
void PlacementDriver::renew()
{
    m_wake.cancel();
    ++m_renewals;
    qCInfo(widgetHostLog).noquote() << "renewed" << m_placement.id << toString(m_placement.kind);
    const int request = ++m_request;
    // The answer may come after the driver is gone or after a later request, so it is matched by
    // guarded pointer and number: if requests 4 and 5 are both open, the answer to 4 is ignored.
    m_source->getTimeline({m_placement.family, false}, [self = QPointer<PlacementDriver>(this),
                                                        request](std::shared_ptr<const AnyTimeline> t) {
        if (self && request == self->m_request)
            self->received(std::move(t));
    });
}

void PlacementDriver::received(std::shared_ptr<const AnyTimeline> timeline)
{
    m_timeline = std::move(timeline);
    apply(true);
}

// `justRenewed` stops a timeline that is due at once from being asked for again straight away: it
// is drawn as it is and retried after dueRetry.
void PlacementDriver::apply(bool justRenewed)
{
    m_wake.cancel();
    if (!m_timeline)
        return;
    const QDateTime now = m_clock.now();
    const TimelineSchedule schedule = timelineSchedule(m_timeline->entryDates(), m_timeline->policy(), now);
    if (schedule.renewNow && !justRenewed) {
        renew(); // an outdated entry is never drawn
        return;
    }
    if (schedule.entryIndex >= 0)
        draw(schedule.entryIndex);
    std::optional<QDateTime> wake = schedule.nextWake;
    if (schedule.renewNow)
        wake = now.addSecs(std::chrono::duration_cast<std::chrono::seconds>(dueRetry).count());
    // Without a wake the driver rests until it is called from outside.
    if (!wake)
        return;
    // An overdue wake gives 0 rather than a negative delay. One 30 hours ahead first waits 24;
    // apply then works out the remaining 6 afresh.
    const qint64 delay = std::clamp<qint64>(now.msecsTo(*wake), 0, longestWakeMs);
    m_wake = m_scheduler.after(Scheduler::Duration(delay), [this] { apply(false); });
}

void PlacementDriver::draw(qsizetype index)
{
    if (!m_shown)
        return;
    // Within one timeline the index tells whether the entry changed; after a renewal the entries
    // themselves are compared, so an equal one causes no redraw.
    if (m_content && m_drawnTimeline &&
        (m_drawnTimeline == m_timeline ? m_drawnIndex == index
                                       : m_timeline->sameEntry(index, *m_drawnTimeline, m_drawnIndex)))
        return;
    const WidgetRenderContext render(m_placement.family, modeFor(m_placement.appearance), m_tint.accent,
                                     m_tint.primary);
    // The new view is built before the old one goes, and the surface's layout then takes ownership
    // of it.
    std::unique_ptr<QWidget> content = m_timeline->view(index, render);
    dropContent();
    m_content = content.release();
    m_surface->layout()->addWidget(m_content);
    m_content->show();
    m_drawnTimeline = m_timeline;
    m_drawnIndex = index;
    ++m_frames;
    qCInfo(widgetHostLog).noquote() << "drew" << m_placement.id << toString(m_placement.kind) << "frame"
                                    << m_frames;
    Q_EMIT drawn(m_frames);
}

void PlacementDriver::dropContent()
{
    delete m_content.data();
    m_content = nullptr;
}

void PlacementDriver::setAppearance(WidgetAppearance appearance, TintColors tint)
{
    if (appearance == m_placement.appearance && tint == m_tint)
        return;
    m_placement.appearance = appearance;
    m_tint = std::move(tint);
    // Without this, draw would find the same entry on the surface and keep the old colours.
    dropContent();
    apply(true);
}

void PlacementDriver::setConfiguration(QJsonObject configuration,
                                       std::unique_ptr<WidgetTimelineSource> source)
{
    m_placement.configuration = std::move(configuration);
    m_source = std::move(source);
    // The old provider's entries must not be drawn for the new configuration, so the surface stays
    // empty until the first answer.
    m_timeline.reset();
    m_drawnTimeline.reset();
    dropContent();
    renew(); // also drops an answer still on its way from the old provider
}

void PlacementDriver::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    if (!shown) {
        dropContent();
        return;
    }
    // Entries may have passed while hidden, so the schedule is worked out again, which may renew
    // before anything is drawn.
    apply(false);
}

} // namespace kairu
