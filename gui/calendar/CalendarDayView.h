#pragma once

#include <QDateTime>
#include <QWidget>

namespace kairu {

class NewCalendarViewContainer;
class ViewContext;

// One day of the day calendar on its own, without navigator, pager or buttons, on the calendar's gradient
// tinted with the running category's colour. Two views of the same day are equal.
class CalendarDayView : public QWidget
{
    Q_OBJECT

public:
    static constexpr double tintOpacity = 0.03;
    static constexpr int spacing = 12;

    // The context outlives the view.
    CalendarDayView(const ViewContext& context, const QDateTime& date, bool isIphone,
                    bool withProjectedSession, QWidget* parent = nullptr);

    const QDateTime& today() const { return m_today; }
    const QDateTime& tomorrow() const { return m_tomorrow; }
    bool isIphone() const { return m_isIphone; }
    bool withProjectedSession() const { return m_withProjectedSession; }
    NewCalendarViewContainer* calendar() const { return m_calendar; }

    friend bool operator==(const CalendarDayView& a, const CalendarDayView& b)
    {
        return a.m_today == b.m_today;
    }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const ViewContext& m_context;
    bool m_isIphone;
    bool m_withProjectedSession;
    QDateTime m_today;
    QDateTime m_tomorrow;
    NewCalendarViewContainer* m_calendar;
};

} // namespace kairu
