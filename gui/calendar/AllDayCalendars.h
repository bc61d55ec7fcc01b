#pragma once

#include "app/calendar/types/NewCalendarItemModel.h"
#include "gui/calendar/CalendarItemAllDayNewView.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace kairu {

// The day calendar's all-day row: the day's all-day events one under another, 1 apart, each as wide as the
// row. Rows are kept by event from one update to the next. They take no keyboard focus; the day calendar
// routes their clicks and drags.
class AllDayCalendars : public QWidget
{
    Q_OBJECT

public:
    explicit AllDayCalendars(QWidget* parent = nullptr);

    // Only events are shown; other blocks take no row.
    void setItems(const QList<NewCalendarItemModel>& items);
    // In order.
    QList<CalendarItemAllDayNewView*> rows() const;

Q_SIGNALS:
    void rowAdded(kairu::CalendarItemAllDayNewView* row);

private:
    QVBoxLayout* m_column;
    QList<std::pair<QString, CalendarItemAllDayNewView*>> m_rows;
};

} // namespace kairu
