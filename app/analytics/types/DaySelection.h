#pragma once

#include <QDateTime>
#include <QObject>

namespace kairu {

// The selected day of the day view, until the analytics menu holds a full pager per period kind.
// Until a day is set none is selected, and readers fall back to the present day.
class DaySelection : public QObject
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
