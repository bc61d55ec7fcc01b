/*
 * Shows the calendar container for the day that holds the given date and paints a backdrop behind
 * it. The day's bounds are worked out once, in the constructor, and the start is what the
 * container is given and what equality compares. The backdrop is a gradient with a faint wash of
 * the active colour over it.
 */
#include "gui/calendar/CalendarDayView.h"

#include "app/calendar/TotalFocusHourTexts.h"
#include "app/design/AppTheme.h"
#include "gui/calendar/NewCalendarViewContainer.h"
#include "gui/design/Gradients.h"
#include "gui/shell/ViewContext.h"
#include "platform/ui/Theme.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kairu {

CalendarDayView::CalendarDayView(const ViewContext& context, const QDateTime& date, bool isIphone,
                                 bool withProjectedSession, QWidget* parent)
    : QWidget(parent), m_context(context), m_isIphone(isIphone), m_withProjectedSession(withProjectedSession)
{
    const DayWindow day = dayWindowOf(date);
    m_today = day.start;
    m_tomorrow = day.end;
    const ViewServices& services = context.services();
    // The pane never draws the projected blocks here, whatever the caller asked.
    m_calendar = new NewCalendarViewContainer(
        {m_today, false, ComponentPosition::AnalyticsPage},
        {services.appState, services.calendarStateManager, services.calendarManager, services.projectService,
         services.instr, services.scrollOffsetCalendarViewModel, context.clock(), context.scheduler(), &context},
        services.managedObjectContext, this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    column->addWidget(m_calendar);
    // The active colour is read while painting and not kept, so a repaint is all that a change of
    // it needs.
    connect(&services.appTheme, &AppTheme::activeColorChanged, this, qOverload<>(&QWidget::update));
}

void CalendarDayView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF box = rect();
    painter.fillRect(box, resolved(BGGradCal(), box, this));
    QColor tint = ui::color(m_context.services().appTheme.activeColor(), this);
    // Scales the colour's own alpha: an opaque colour ends at 0.03, a half-transparent one at
    // 0.015.
    tint.setAlphaF(float(tint.alphaF() * tintOpacity));
    painter.fillRect(box, tint);
}

} // namespace kairu
