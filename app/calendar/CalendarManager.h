#pragma once

#include <QObject>

namespace kairu {

// Access to the user's calendars. Reading the calendar folders and their permission comes with the
// calendar issue; until then there is nothing to re-read.
class CalendarManager : public QObject
{
    Q_OBJECT

public:
    explicit CalendarManager(QObject* parent = nullptr) : QObject(parent) {}

    // Re-reads whether the app may use the calendars.
    void invalidateCalendarAuthorizationStatus() {}
};

} // namespace kairu
