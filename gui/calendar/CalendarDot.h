#pragma once

#include "app/calendar/types/UserCalendar.h"

#include <QWidget>
#include <optional>

namespace kairu {

// The 8-point disc of a calendar's colour in front of its title; clear without a calendar, grey for a
// colour the store could not give.
class CalendarDot : public QWidget
{
    Q_OBJECT

public:
    static constexpr int side = 8;

    explicit CalendarDot(const std::optional<UserCalendar>& calendar = std::nullopt,
                         QWidget* parent = nullptr);

    void setCalendar(const std::optional<UserCalendar>& calendar);
    // The colour painted now, in the widget's appearance.
    QColor fill() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<UserCalendar> m_calendar;
};

} // namespace kairu
