/*
 * Draws the timer's block from state it reads afresh each time: block() combines the services with
 * the stored time m_now, and projectedBlockGeometry() turns the result into a rectangle. Service
 * signals and the periodic tick both lead to invalidate(), which schedules a repaint of a limited
 * area. For that, paintEvent() leaves the rectangle it last drew in m_painted. The tick runs from
 * the first show until the widget is hidden by the application.
 */
#include "gui/calendar/ProjectedTimerCalendar.h"

#include "app/calendar/CalendarStateManager.h"
#include "app/design/AppTheme.h"
#include "app/design/Constant.h"
#include "app/engine/CountdownTimer.h"
#include "app/engine/machine/SessionMachineService.h"
#include "app/main/IdleViewModel.h"
#include "app/store/ProjectService.h"
#include "gui/calendar/ProjectedBlockGeometry.h"
#include "gui/design/Stripes.h"
#include "gui/shell/ViewContext.h"
#include "platform/time/Clock.h"

#include <QHideEvent>
#include <QPainter>
#include <QPainterPath>
#include <QShowEvent>
#include <cmath>

namespace kairu {

ProjectedTimerCalendar::ProjectedTimerCalendar(const ViewContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_now(context.clock().now())
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const ViewServices& s = context.services();
    connect(&s.sessionMachine, &SessionMachineObservable::stateChanged, this,
            &ProjectedTimerCalendar::invalidate);
    connect(&s.countdownTimer, &CountdownTimer::startDateChanged, this, &ProjectedTimerCalendar::invalidate);
    connect(&s.countdownTimer, &CountdownTimer::totalSecondChanged, this,
            &ProjectedTimerCalendar::invalidate);
    connect(&s.idleViewModel, &IdleViewModel::totalSecondChanged, this, &ProjectedTimerCalendar::invalidate);
    connect(&s.idleViewModel, &IdleViewModel::typeChanged, this, &ProjectedTimerCalendar::invalidate);
    connect(&s.appTheme, &AppTheme::activeColorChanged, this, &ProjectedTimerCalendar::invalidate);
    connect(&s.calendarStateManager, &CalendarStateManager::calendarMagnificationChanged, this,
            &ProjectedTimerCalendar::invalidate);
}

ProjectedTimerCalendar::~ProjectedTimerCalendar() = default;

// A dial of 300 seconds is passed on as -300 when its type is rest and as 300 otherwise. The time
// used is m_now, not the present, so a repaint between two ticks does not move the block by
// itself.
ProjectedTimerBlock ProjectedTimerCalendar::block() const
{
    const ViewServices& s = m_context.services();
    // The dial keeps its length whole and its side apart: turned to a break, it reads below zero.
    const qint64 dial = s.idleViewModel.type() == BaseType::rest ? -s.idleViewModel.totalSecond()
                                                                 : s.idleViewModel.totalSecond();
    return projectedTimerBlock(s.sessionMachine, dial, s.appTheme.activeColor(), m_now, s.projectService,
                               s.calendarStateManager.CALENDAR_HEIGHT());
}

QSize ProjectedTimerCalendar::sizeHint() const
{
    // Width 0 leaves the width to the parent; the height is rounded up so that a fractional hour
    // height does not cut off the end of the day.
    return QSize(0, int(std::ceil(m_context.services().calendarStateManager.totalCalendarHeight())));
}

void ProjectedTimerCalendar::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The timer is still active when the window returns from being minimised, since hideEvent()
    // leaves it running then.
    if (m_timer.isActive())
        return;
    // Back on screen after a while away, the block starts from the present, not from when it left.
    m_now = m_context.clock().now();
    m_timer = m_context.scheduler().everyAligned(REFRESH_INTERVAL, [this] { tick(); });
}

void ProjectedTimerCalendar::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Only leaving the screen stops the clock, not a window minimised around it.
    if (!event->spontaneous())
        m_timer = {};
}

void ProjectedTimerCalendar::tick()
{
    m_now = m_context.clock().now();
    invalidate();
}

void ProjectedTimerCalendar::invalidate()
{
    // If the block was last painted from 300 to 340 and now spans 310 to 350, the area from 299 to
    // 351 is repainted: the union, plus a pixel on each side for smoothed edges. Before the first
    // paint m_painted is null, and the union is the new rectangle alone.
    const QRectF now = projectedBlockGeometry(block().block, width()).block;
    update(m_painted.united(now).toAlignedRect().adjusted(-1, -1, 1, 1));
}

void ProjectedTimerCalendar::paintEvent(QPaintEvent*)
{
    const ProjectedTimerBlock timer = block();
    const ProjectedBlockGeometry g = projectedBlockGeometry(timer.block, width());
    // Stored before the early return, so that an empty block replaces the old rectangle as well.
    m_painted = g.block;
    if (g.block.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(g.block, CONSTANT::CORNER_RADIUS::CAL, CONSTANT::CORNER_RADIUS::CAL);
    painter.setClipPath(shape);
    paintStripes(painter, g.block, {timer.color, ui::NamedColor::fixed(QColor(255, 255, 255, 26)), 45, 4, 4},
                 this);
}

} // namespace kairu
