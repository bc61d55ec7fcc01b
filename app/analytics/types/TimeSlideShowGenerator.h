#pragma once

#include <QDateTime>
#include <QObject>

namespace kairu {

// A pager over days: so far only the selected day, which the analytics issue gives its pages and steps.
// Until a day is set none is selected, and readers fall back to the present day.
class TimeSlideShowGenerator : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The start of the selected day; invalid while none is selected.
    const QDateTime& selectedDate() const { return m_selectedDate; }
    void setDate(const QDateTime& date, bool skipRerender = false);

Q_SIGNALS:
    void selectedDateChanged(const QDateTime& date);

private:
    QDateTime m_selectedDate;
};

} // namespace kairu
