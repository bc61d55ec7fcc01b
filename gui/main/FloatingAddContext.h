#pragma once

#include "platform/ui/Binding.h"

#include <QDateTime>
#include <QWidget>
#include <memory>

namespace kairu {

class CalendarManager;
class Clock;
class ProjectService;
class SessionMachineObservable;
class SessionTaskManager;
class TimeSlideShowGenerator;
class ViewContext;

// The floating add button's menu: add a calendar event or a past session, one focus length on the day the
// calendar shows at the present time of day. Either entry hands over, then clears the menu's flag.
class FloatingAddContext : public QWidget
{
    Q_OBJECT

public:
    static constexpr int padding = 24;

    // Everything here outlives the menu; the session manager is the menu's own or shared with it.
    struct Services
    {
        CalendarManager& calendarManager;
        const SessionMachineObservable& sessionMachine;
        const ProjectService& projectService;
        const TimeSlideShowGenerator& daySlideShow;
        const Clock& clock;
    };

    FloatingAddContext(const ViewContext& context, Services services, ui::Binding<bool> isContextShown,
                       std::shared_ptr<SessionTaskManager> sessionTaskManager, QWidget* parent = nullptr);

    // The day and time both entries start from, as last drawn.
    const QDateTime& referenceDate() const { return m_referenceDate; }

    void addCalendarEvent();
    void addSession();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void takeReferenceDate();

    Services m_services;
    ui::Binding<bool> m_isContextShown;
    std::shared_ptr<SessionTaskManager> m_sessionTaskManager;
    QDateTime m_referenceDate;
};

} // namespace kairu
