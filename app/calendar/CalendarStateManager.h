#pragma once

#include <QObject>
#include <memory>

namespace kairu {

class SessionTaskManager;

// The day calendar's interaction state (zoom, selection, drags). The calendar issue gives it the rest of its
// state; until then it keeps the zoom the menus change and the session manager its edits will go through.
class CalendarStateManager : public QObject
{
    Q_OBJECT
    Q_PROPERTY(double calendarMagnification READ calendarMagnification NOTIFY calendarMagnificationChanged)

public:
    explicit CalendarStateManager(std::unique_ptr<SessionTaskManager> sessionTaskManager,
                                  QObject* parent = nullptr);
    ~CalendarStateManager() override;

    SessionTaskManager& sessionTaskManager() const { return *m_sessionTaskManager; }

    static constexpr double ZOOM_INCREMENT = 0.25;
    static constexpr double MIN_ZOOM = 0.5;
    static constexpr double MAX_ZOOM = 3;

    // The day calendar's zoom factor, 1 at first.
    double calendarMagnification() const { return m_calendarMagnification; }
    // One step in, up to the largest zoom; one step out, down to the smallest. Nothing is stored.
    void magnify();
    void demagnify();

Q_SIGNALS:
    void calendarMagnificationChanged(double magnification);

private:
    void setCalendarMagnification(double magnification);

    std::unique_ptr<SessionTaskManager> m_sessionTaskManager;
    double m_calendarMagnification = 1;
};

} // namespace kairu
