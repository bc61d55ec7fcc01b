/*
 * Offers two ways to add something to the day the calendar shows and hands the chosen one to the
 * calendar manager or the session manager. Both start from m_referenceDate, which is taken at
 * construction and again on each paint, while the focus length and active project are read only at
 * the click. FloatingAddContextModel does the date arithmetic; this widget supplies the inputs and
 * closes itself through the shown flag.
 */
#include "gui/main/FloatingAddContext.h"
#include "app/analytics/TimeSlideShowGenerator.h"
#include "app/calendar/types/CalendarManager.h"
#include "app/engine/SessionMachineObservable.h"
#include "app/main/FloatingAddContextModel.h"
#include "app/store/ProjectService.h"
#include "app/store/SessionTaskManager.h"
#include "gui/shell/ViewBuilders.h"
#include "gui/shell/ViewContext.h"
#include "platform/time/Clock.h"

#include <QVBoxLayout>

namespace kairu {

FloatingAddContext::FloatingAddContext(const ViewContext& context, Services services,
                                       ui::Binding<bool> isContextShown,
                                       std::shared_ptr<SessionTaskManager> sessionTaskManager,
                                       QWidget* parent)
    : QWidget(parent), m_services(services), m_isContextShown(std::move(isContextShown)),
      m_sessionTaskManager(std::move(sessionTaskManager))
{
    // Gives the entries a valid date even if one is run before the first paint.
    takeReferenceDate();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(0);
    column->setAlignment(Qt::AlignHCenter);
    const struct
    {
        QString title;
        QString description;
        QString image;
        void (FloatingAddContext::*action)();
    } entries[] = {
        {QStringLiteral("$add_calendar_event"), QStringLiteral("$add_calendar_event_description"),
         QStringLiteral("calendar"), &FloatingAddContext::addCalendarEvent},
        {QStringLiteral("$add_session"), QStringLiteral("$add_session_description"), QStringLiteral("plus"),
         &FloatingAddContext::addSession},
    };
    // Each action copies the member pointer out of the local table and calls it on this menu, so
    // nothing refers to the table after the constructor ends.
    for (const auto& entry : entries)
        column->addWidget(context.builders().pickerItem.build(
            context, this,
            {.title = entry.title,
             .description = entry.description,
             .systemImage = entry.image,
             .action = [this, action = entry.action] { (this->*action)(); }}));
}

void FloatingAddContext::addCalendarEvent()
{
    // The range starts from the date as last drawn, not from the moment of the click.
    m_services.calendarManager.showAddCalendarModal(FloatingAddContextModel::calendarEventRange(
        m_referenceDate, m_services.sessionMachine.sessionDuration()));
    m_isContextShown.set(false);
}

void FloatingAddContext::addSession()
{
    // The new record is filed under the project that is active at the click, and button is passed
    // as the source of the request.
    m_sessionTaskManager->addSessionManually(
        FloatingAddContextModel::sessionRecord(m_referenceDate, m_services.sessionMachine.sessionDuration(),
                                               m_services.projectService.activeProject().id),
        AddSessionFormSource::button);
    m_isContextShown.set(false);
}

void FloatingAddContext::paintEvent(QPaintEvent*)
{
    // Nothing is drawn here: the paint is used as the moment to renew the date, so a repaint after
    // the selected day or the time has moved on brings both entries up to date.
    takeReferenceDate();
}

void FloatingAddContext::takeReferenceDate()
{
    m_referenceDate = FloatingAddContextModel::referenceDate(m_services.daySlideShow.selectedDate(),
                                                             m_services.clock.now());
}

} // namespace kairu
